#pragma once

#include "thesaurus/textid.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <vector>

namespace lexivault {

// The bytes p[0..n) (n <= 8) as a little-endian word, zero above. `limit`
// bounds what may be read: where eight bytes are readable they are loaded
// at once and masked.
inline quint64 loadTail(const char *p, qsizetype n, const char *limit)
{
    quint64 w = 0;
    if (limit - p >= 8 && Q_BYTE_ORDER == Q_LITTLE_ENDIAN) {
        std::memcpy(&w, p, 8);
        return n == 0 ? 0 : w & (~quint64(0) >> (64 - 8 * n));
    }
    for (qsizetype i = 0; i < n; ++i)
        w |= quint64(static_cast<unsigned char>(p[i])) << (8 * i);
    return w;
}

namespace textbytes {

constexpr quint64 kMix = 0xBF58476D1CE4E5B9ull;

Q_ALWAYS_INLINE quint64 mixWord(quint64 h, quint64 w)
{
    h = (h ^ w) * kMix;
    return h ^ (h >> 29);
}

// Masks keeping the first n bytes (n <= 16) of two little-endian words,
// by n: looked up, as computing them would branch.
struct ShortMask
{
    quint64 low;
    quint64 high;
};

constexpr std::array<ShortMask, 17> shortMasks()
{
    auto keep = [](int bytes) {
        return bytes <= 0 ? quint64(0) : bytes >= 8 ? ~quint64(0) : ~quint64(0) >> (64 - 8 * bytes);
    };
    std::array<ShortMask, 17> masks {};
    for (int n = 0; n <= 16; ++n)
        masks[size_t(n)] = {keep(n), keep(n - 8)};
    return masks;
}

inline constexpr std::array<ShortMask, 17> kShortMasks = shortMasks();

// Nearly every field is at most 16 bytes long; those are loaded as two
// masked words where 16 bytes are readable, without a loop whose length
// the processor would mispredict on every other field.
Q_ALWAYS_INLINE bool loadShort(const char *p, qsizetype n, const char *limit, quint64 &low, quint64 &high)
{
    if (Q_BYTE_ORDER != Q_LITTLE_ENDIAN || n > 16 || limit - p < 16)
        return false;
    const ShortMask &mask = kShortMasks[size_t(n)];
    std::memcpy(&low, p, 8);
    std::memcpy(&high, p + 8, 8);
    low &= mask.low;
    high &= mask.high;
    return true;
}

} // namespace textbytes

// A fast, well-mixing hash of a text's UTF-8 bytes p[0..n); `limit` bounds
// what may be read. Lookups by text after the load hash the same way. The
// text is taken as little-endian words, the last one zero-padded, and
// always at least two of them, so that short texts hash the same however
// they were loaded.
Q_ALWAYS_INLINE quint32 hashText(const char *p, qsizetype n, const char *limit)
{
    using namespace textbytes;
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    quint64 low, high;
    if (loadShort(p, n, limit, low, high)) {
        h = mixWord(mixWord(h, low), high);
    } else {
        qsizetype words = 0;
        for (; n >= 8; p += 8, n -= 8, ++words) {
            quint64 w;
            std::memcpy(&w, p, 8);
            h = mixWord(h, w);
        }
        if (n > 0) {
            h = mixWord(h, loadTail(p, n, limit));
            ++words;
        }
        for (; words < 2; ++words)
            h = mixWord(h, 0);
    }
    h *= 0x94D049BB133111EBull;
    h ^= h >> 32;
    return quint32(h);
}

// a[0..n) == b[0..n); `aLimit` and `bLimit` bound what may be read.
Q_ALWAYS_INLINE bool equalBytes(const char *a, const char *aLimit, const char *b, const char *bLimit,
                                qsizetype n)
{
    using namespace textbytes;
    quint64 aLow, aHigh, bLow, bHigh;
    if (loadShort(a, n, aLimit, aLow, aHigh) && loadShort(b, n, bLimit, bLow, bHigh))
        return ((aLow ^ bLow) | (aHigh ^ bHigh)) == 0;
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        quint64 x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    return n == 0 || loadTail(a, n, aLimit) == loadTail(b, n, bLimit);
}

// Where one interned text lies in the pool.
struct TextSpan
{
    quint32 offset;
    quint32 length;
};

// After the load, lookups by text go through this table of handles, by
// hash with linear probing. It is filled to at most four fifths: lookups
// by text are rare (one per user action), and its memory is held for the
// whole run.
class TextTable
{
public:
    TextTable() : m_slots(16, kNoText) { }
    // Fills the table anew: handle `id` has the hash `hashes[id]`.
    void build(std::span<const quint32> hashes);
    // `equal(id)` tells whether the text of handle `id` is the one looked up.
    template<typename Equal> std::optional<TextId> find(quint32 hash, Equal &&equal) const
    {
        const auto mask = quint32(m_slots.size() - 1);
        for (quint32 slot = hash & mask;; slot = (slot + 1) & mask) {
            const TextId id = m_slots[slot];
            if (id == kNoText)
                return std::nullopt;
            if (equal(id))
                return id;
        }
    }

private:
    std::vector<quint32> m_slots;
};

// The distinct texts of an interned text, by handle.
struct InternedTexts
{
    std::vector<char> pool; // every text's bytes, back to back
    std::vector<TextSpan> spans; // where each handle's text lies in the pool
    std::vector<quint32> hashes; // each handle's hashText
};

// Interns the fields of the text while it is parsed: every distinct field
// gets the next TextId, in order of first appearance, and equal fields
// share it. Nearly every field is a repeat, so a lookup must touch little
// memory: a slot holds the first 16 bytes of its text, which settles the
// comparison for nearly every field without reading the text itself. The
// texts are also copied into one dense pool, for the longer ones and for
// what is made of the texts afterwards. The table is kept at most half
// full: probe chains stay short, and a mispredicted probe costs more than
// the memory.
class TextInterner
{
public:
    TextInterner();
    // Room for `texts` distinct texts of `bytes` bytes in all, taken now:
    // no growth until either is passed.
    TextInterner(qsizetype texts, qsizetype bytes);

    // Fetching the slot of a field ahead of its lookup lets the memory
    // accesses of many fields overlap; the table is far larger than the
    // processor's nearer caches and nearly every lookup would wait for it.
    void prefetchSlot(quint32 hash) const { __builtin_prefetch(&m_slots[hash & (m_slots.size() - 1)]); }

    // The handle of p[0..n), whose hash is `hash`; `limit` bounds what may
    // be read after it.
    Q_ALWAYS_INLINE TextId intern(const char *p, qsizetype n, const char *limit, quint32 hash)
    {
        quint64 low, high;
        const bool isShort = leadingWords(p, n, limit, low, high);
        const auto mask = quint32(m_slots.size() - 1);
        quint32 slot = hash & mask;
        for (;;) {
            const Slot &s = m_slots[slot];
            if (s.id == kNoText)
                break;
            if (s.hash == hash && s.length == n && s.low == low && s.high == high
                && (isShort
                    || equalBytes(m_pool.data() + s.offset, m_pool.data() + m_pool.size(), p, limit, n)))
                return s.id;
            slot = (slot + 1) & mask;
        }
        return add(slot, p, n, hash, low, high);
    }

    TextId count() const { return TextId(m_spans.size()); }

    // The texts interned, by handle. The interner is done with: its table
    // is released.
    InternedTexts finish();

private:
    // Two slots to a cache line.
    struct alignas(32) Slot
    {
        quint64 low; // the text's first 16 bytes, zero-padded
        quint64 high;
        quint32 hash;
        TextId id;
        quint32 offset;
        quint32 length;
    };

    // The first 16 bytes of p[0..n), zero-padded, as two little-endian
    // words; true if that is the whole text.
    static bool leadingWords(const char *p, qsizetype n, const char *limit, quint64 &low, quint64 &high)
    {
        if (textbytes::loadShort(p, n, limit, low, high))
            return true;
        // Longer than 16 bytes, or too near the end of its buffer for two
        // whole words.
        low = loadTail(p, std::min<qsizetype>(n, 8), limit);
        high = n > 8 ? loadTail(p + 8, std::min<qsizetype>(n - 8, 8), limit) : 0;
        return n <= 16;
    }

    TextId add(quint32 slot, const char *p, qsizetype n, quint32 hash, quint64 low, quint64 high);
    void grow();

    std::vector<Slot, UninitializedAllocator<Slot>> m_slots;
    std::vector<char> m_pool;
    std::vector<TextSpan> m_spans;
    std::vector<quint32> m_hashes;
};

} // namespace lexivault
