#include "thesaurus/utf8check.h"

#include <cstdint>
#include <cstring>

namespace lexivault {

std::optional<qsizetype> findInvalidUtf8(QByteArrayView text)
{
    const auto *s = reinterpret_cast<const uint8_t *>(text.data());
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        // The data is nearly all ASCII: skip it eight bytes at a time.
        while (i + 8 <= n) {
            uint64_t w;
            std::memcpy(&w, s + i, 8);
            if (w & 0x8080808080808080ull)
                break;
            i += 8;
        }
        if (i >= n)
            break;
        const uint8_t b0 = s[i];
        if (b0 < 0x80) {
            ++i;
            continue;
        }
        // The second byte's range depends on the lead byte; that is where
        // overlong forms, surrogates and values above U+10FFFF are refused.
        qsizetype len;
        uint8_t lo = 0x80, hi = 0xBF;
        if (b0 >= 0xC2 && b0 <= 0xDF) {
            len = 2;
        } else if (b0 >= 0xE0 && b0 <= 0xEF) {
            len = 3;
            if (b0 == 0xE0)
                lo = 0xA0;
            else if (b0 == 0xED)
                hi = 0x9F;
        } else if (b0 >= 0xF0 && b0 <= 0xF4) {
            len = 4;
            if (b0 == 0xF0)
                lo = 0x90;
            else if (b0 == 0xF4)
                hi = 0x8F;
        } else {
            return i;
        }
        if (n - i < len)
            return i;
        if (s[i + 1] < lo || s[i + 1] > hi)
            return i;
        for (qsizetype k = 2; k < len; ++k) {
            if ((s[i + k] & 0xC0) != 0x80)
                return i;
        }
        i += len;
    }
    return std::nullopt;
}

} // namespace lexivault
