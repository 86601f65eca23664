#pragma once

#include <QByteArrayView>

#include <bit>
#include <cstring>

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

// Calls `field(data, length, startsLine)` for every field of valid UTF-8
// `text`, in order. Lines end at "\n", "\r\n" or a lone "\r"; the last line
// need not end. Each line loses its trailing white space, then splits at
// every comma; fields are not trimmed, and an empty line is one empty field.
template<typename Field> void scanFields(QByteArrayView text, Field &&field)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    while (p < end) {
        const char *start = p;
        bool first = true;
        for (;;) {
            const char *q = findSeparator(start, end);
            const bool lastField = q == end || *q != ',';
            const char *fieldEnd = lastField ? trimTrailing(start, q) : q;
            field(start, qsizetype(fieldEnd - start), first);
            first = false;
            if (!lastField) {
                start = q + 1;
                continue;
            }
            if (q < end)
                q += (*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1;
            p = q;
            break;
        }
    }
}

} // namespace lexivault
