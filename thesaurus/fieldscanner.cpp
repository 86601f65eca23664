#include "thesaurus/fieldscanner.h"

#include "thesaurus/casefold.h"

namespace lexivault {

qsizetype countCommas(QByteArrayView text)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    qsizetype n = 0;
#if defined(__SSE2__)
    // Each byte lane counts its commas for up to 255 blocks of 16 bytes,
    // then the lanes are summed.
    const __m128i comma = _mm_set1_epi8(',');
    while (end - p >= 16) {
        __m128i lanes = _mm_setzero_si128();
        for (int i = 0; i < 255 && end - p >= 16; ++i, p += 16) {
            const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i *>(p));
            lanes = _mm_sub_epi8(lanes, _mm_cmpeq_epi8(v, comma));
        }
        const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
        n += _mm_cvtsi128_si32(sums) + _mm_cvtsi128_si32(_mm_srli_si128(sums, 8));
    }
#endif
    for (; end - p >= 8; p += 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        // One high bit per comma; the multiply sums them into the top byte.
        n += qsizetype(((fieldscan::bytesEqual(w, ',') >> 7) * fieldscan::kOnes) >> 56);
    }
    for (; p < end; ++p)
        n += *p == ',';
    return n;
}

const char *trimTrailing(const char *begin, const char *end)
{
    while (end > begin) {
        const auto last = static_cast<unsigned char>(end[-1]);
        if (last < 0x80) {
            if (!isTrailingSpace(last))
                break;
            --end;
            continue;
        }
        // A character is decoded backwards from its lead byte.
        const char *lead = end - 1;
        while (lead > begin && end - lead < 4 && (static_cast<unsigned char>(*lead) & 0xC0) == 0x80)
            --lead;
        const auto b0 = static_cast<unsigned char>(*lead);
        const qsizetype len = end - lead;
        char32_t c;
        if (len == 2 && (b0 & 0xE0) == 0xC0)
            c = char32_t(b0 & 0x1F) << 6;
        else if (len == 3 && (b0 & 0xF0) == 0xE0)
            c = char32_t(b0 & 0x0F) << 12;
        else if (len == 4 && (b0 & 0xF8) == 0xF0)
            c = char32_t(b0 & 0x07) << 18;
        else
            break; // not well-formed: no white space to strip
        for (qsizetype i = 1; i < len; ++i)
            c |= char32_t(static_cast<unsigned char>(lead[i]) & 0x3F) << (6 * (len - 1 - i));
        if (!isTrailingSpace(c))
            break;
        end = lead;
    }
    return end;
}

} // namespace lexivault
