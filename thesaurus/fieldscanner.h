#pragma once

#include <QByteArrayView>

#include <bit>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace lexivault {

namespace fieldscan {

constexpr quint64 kOnes = 0x0101010101010101ull;
constexpr quint64 kHighs = 0x8080808080808080ull;

// The high bit of each byte of `w` that equals `c`, exactly.
inline quint64 bytesEqual(quint64 w, char c)
{
    const quint64 x = w ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & ~kHighs) + ~kHighs) | x) & kHighs;
}

} // namespace fieldscan

// The first ",", "\n" or "\r" in [p, end), or end. Fields are short, but
// lines of long phrases are common enough to scan eight bytes at a time.
inline const char *findSeparator(const char *p, const char *end)
{
    if constexpr (Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        for (; end - p >= 8; p += 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            const quint64 hits = fieldscan::bytesEqual(w, ',') | fieldscan::bytesEqual(w, '\n')
                | fieldscan::bytesEqual(w, '\r');
            if (hits)
                return p + std::countr_zero(hits) / 8;
        }
    }
    for (; p < end; ++p) {
        if (*p == ',' || *p == '\n' || *p == '\r')
            return p;
    }
    return end;
}

// The number of commas in `text`: an upper bound of the synonym count, so
// that the synonym array is allocated once, at its final size.
qsizetype countCommas(QByteArrayView text);

// The end of [begin, end) once trailing white space (isTrailingSpace) is
// removed. The bytes are valid UTF-8; a malformed tail is left alone.
const char *trimTrailing(const char *begin, const char *end);

// One bit per byte of p[0..64) that is ",", "\n" or "\r", lowest bit first.
inline quint64 separatorMask(const char *p)
{
#if defined(__SSE2__)
    const __m128i comma = _mm_set1_epi8(',');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    quint64 mask = 0;
    for (int i = 0; i < 4; ++i) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p + 16 * i));
        const __m128i hits = _mm_or_si128(_mm_or_si128(_mm_cmpeq_epi8(v, comma), _mm_cmpeq_epi8(v, lf)),
                                          _mm_cmpeq_epi8(v, cr));
        mask |= quint64(quint32(_mm_movemask_epi8(hits))) << (16 * i);
    }
    return mask;
#else
    quint64 mask = 0;
    for (int i = 0; i < 64; ++i)
        mask |= quint64(p[i] == ',' || p[i] == '\n' || p[i] == '\r') << i;
    return mask;
#endif
}

// Calls `field(data, length, startsLine)` for every field of valid UTF-8
// `text`, in order. Lines end at "\n", "\r\n" or a lone "\r"; the last line
// need not end. Each line loses its trailing white space, then splits at
// every comma; fields are not trimmed, and an empty line is one empty field.
//
// Fields average some ten bytes, so the separators are found 64 bytes at a
// time as a bit mask and visited bit by bit, rather than searched for field
// by field.
template<typename Field> void scanFields(QByteArrayView text, Field &&field)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    const char *start = begin; // of the current field
    bool first = true; // the current field starts a line
    const char *skip = nullptr; // the "\n" of a "\r\n", already handled
    auto separator = [&](const char *q) {
        if (q == skip)
            return;
        if (*q == ',') {
            field(start, qsizetype(q - start), first);
            first = false;
            start = q + 1;
            return;
        }
        field(start, qsizetype(trimTrailing(start, q) - start), first);
        first = true;
        if (*q == '\r' && q + 1 < end && q[1] == '\n')
            skip = q + 1;
        start = q + 1 + (skip == q + 1);
    };
    const char *block = begin;
    for (; end - block >= 64; block += 64) {
        for (quint64 mask = separatorMask(block); mask; mask &= mask - 1)
            separator(block + std::countr_zero(mask));
    }
    if (block < end) {
        // The tail is copied so that no byte past the text is read; the
        // padding holds no separator.
        char tail[64];
        std::memset(tail, 0, sizeof tail);
        std::memcpy(tail, block, size_t(end - block));
        for (quint64 mask = separatorMask(tail); mask; mask &= mask - 1)
            separator(block + std::countr_zero(mask));
    }
    // A last line without a line end, or a line that ends in a comma there.
    if (start < end || !first)
        field(start, qsizetype(trimTrailing(start, end) - start), first);
}

} // namespace lexivault
