#include "thesaurus/foldorder.h"

#include "thesaurus/casefold.h"
#include "thesaurus/loadthreads.h"

#include <QtEndian>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <utility>

#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#include <immintrin.h>
#endif

namespace lexivault {

namespace {

struct FoldKey
{
    quint64 prefix; // the first eight bytes of the folded UTF-8, big-endian
    const char *folded; // the whole folded text
    quint32 length;
    TextId id;
};

// The first eight bytes of p[0..n), big-endian, zero-padded; eight bytes
// from `p` are readable whatever n.
quint64 bigEndianPrefix(const char *p, qsizetype n)
{
    quint64 v;
    std::memcpy(&v, p, 8);
    v = qFromBigEndian(v);
    return n >= 8 ? v : n <= 0 ? 0 : v & ~(~quint64(0) >> (8 * n));
}

// UTF-8 byte order is code point order, so the folded texts sort as plain
// bytes; the prefix settles nearly every comparison, and the next eight
// bytes, read the same way, nearly every other one.
bool foldLess(const FoldKey &a, const FoldKey &b)
{
    if (a.prefix != b.prefix)
        return a.prefix < b.prefix;
    if (a.length <= 8 || b.length <= 8)
        return a.length < b.length;
    const quint64 x = bigEndianPrefix(a.folded + 8, a.length - 8);
    const quint64 y = bigEndianPrefix(b.folded + 8, b.length - 8);
    if (x != y)
        return x < y;
    if (a.length <= 16 || b.length <= 16)
        return a.length < b.length;
    const quint32 n = std::min(a.length, b.length) - 16;
    const int c = std::memcmp(a.folded + 16, b.folded + 16, n);
    return c != 0 ? c < 0 : a.length < b.length;
}

bool foldEqual(const FoldKey &a, const FoldKey &b)
{
    return a.prefix == b.prefix && a.length == b.length
        && (a.length <= 8 || std::memcmp(a.folded + 8, b.folded + 8, a.length - 8) == 0);
}

// Sorts `keys` as foldLess does. A comparison sort mispredicts on nearly
// every comparison, so the keys are first sorted by their prefixes, byte by
// byte from the last (a stable radix sort, through `scratch`, as large);
// only runs of equal prefixes are then compared whole.
void sortKeys(std::span<FoldKey> keys, std::span<FoldKey> scratch)
{
    const size_t n = keys.size();
    if (n < 2)
        return;
    std::array<std::array<quint32, 256>, 8> counts {};
    for (const FoldKey &k : keys) {
        for (int digit = 0; digit < 8; ++digit)
            ++counts[size_t(digit)][(k.prefix >> (8 * digit)) & 0xFF];
    }
    FoldKey *from = keys.data();
    FoldKey *to = scratch.data();
    for (int digit = 0; digit < 8; ++digit) {
        std::array<quint32, 256> &count = counts[size_t(digit)];
        const int shift = 8 * digit;
        // A byte that every key shares orders nothing.
        if (count[(from[0].prefix >> shift) & 0xFF] == n)
            continue;
        quint32 start = 0;
        for (quint32 &c : count)
            start += std::exchange(c, start);
        for (size_t i = 0; i < n; ++i)
            to[count[(from[i].prefix >> shift) & 0xFF]++] = from[i];
        std::swap(from, to);
    }
    if (from != keys.data())
        std::copy(from, from + n, keys.data());
    for (size_t i = 0; i < n;) {
        size_t j = i + 1;
        while (j < n && keys[j].prefix == keys[i].prefix)
            ++j;
        if (j - i > 1)
            std::sort(keys.begin() + qsizetype(i), keys.begin() + qsizetype(j), foldLess);
        i = j;
    }
}

// Texts are folded eight bytes at a time: a byte's high bit is set in
// kHighs, and kOnes times a byte repeats it in every byte.
constexpr quint64 kOnes = 0x0101010101010101ull;
constexpr quint64 kHighs = 0x8080808080808080ull;

// asciiLower on each byte of a word of ASCII bytes (of any others, no
// use). A byte's high bit, clear in every byte, takes the carry of each
// comparison.
quint64 asciiLowerWord(quint64 w)
{
    const quint64 fromA = w + kOnes * (0x80 - 'A'); // high bit set from 'A' on
    const quint64 pastZ = w + kOnes * (0x80 - 'Z' - 1); // and from just past 'Z'
    const quint64 upper = fromA & ~pastZ & kHighs;
    return w | (upper >> 2); // 0x80 >> 2 is the case bit, 0x20
}

// Folds the texts [from, to) into `pool` and gives each its key, sorted.
// `offsets` is scratch space, one entry per text, and `scratch` as many keys.
void foldPart(std::span<const TextSpan> spans, const char *texts, const char *limit, TextId from,
              TextId to, std::vector<char> &pool, std::span<quint32> offsets, std::span<FoldKey> keys,
              std::span<FoldKey> scratch)
{
    for (TextId id = from; id < to; ++id) {
        const char *const data = texts + spans[id].offset;
        const qsizetype length = spans[id].length;
        const size_t at = pool.size();
        offsets[id - from] = quint32(at);
        // Most texts are ASCII, whose full folding is plain lower case. It
        // is written eight bytes at a time, in the same pass that looks for
        // other bytes, and taken back for a text that holds any.
        pool.resize(at + size_t(length) + 8);
        char *const out = pool.data() + at;
        quint64 all = 0;
        for (qsizetype i = 0; i < length; i += 8) {
            const quint64 w = loadTail(data + i, std::min<qsizetype>(length - i, 8), limit);
            all |= w;
            const quint64 lower = asciiLowerWord(w);
            std::memcpy(out + i, &lower, 8);
        }
        if (all & kHighs) {
            pool.resize(at);
            const QByteArray folded = foldCaseUtf8(QByteArrayView(data, length));
            pool.insert(pool.end(), folded.begin(), folded.end());
        } else {
            pool.resize(at + size_t(length));
        }
    }
    // Eight bytes can be read from the start of any folded text, and from
    // its ninth byte where it has one. The pool has stopped growing: its
    // addresses hold from here on.
    const auto foldedEnd = quint32(pool.size());
    pool.resize(pool.size() + 8);
    for (TextId id = from; id < to; ++id) {
        const quint32 offset = offsets[id - from];
        const quint32 end = id + 1 < to ? offsets[id + 1 - from] : foldedEnd;
        const char *folded = pool.data() + offset;
        keys[id - from] = {bigEndianPrefix(folded, end - offset), folded, end - offset, id};
    }
    sortKeys(keys, scratch);
}

} // namespace

std::vector<quint32> foldRanks(std::span<const TextSpan> spans, const char *texts, int threads)
{
    const auto count = TextId(spans.size());
    // Small inputs are not worth a thread.
    const int parts = std::clamp(int(count / 8192), 1, std::max(threads, 1));
    auto pools = std::vector<std::vector<char>>(size_t(parts));
    std::vector<FoldKey, UninitializedAllocator<FoldKey>> keys(count);
    // Scratch for each part's sort first, then for the merges.
    std::vector<FoldKey, UninitializedAllocator<FoldKey>> merged(count);
    std::vector<quint32, UninitializedAllocator<quint32>> offsets(count);
    // Where the texts end: no byte past it is read.
    quint64 end = 0;
    for (const TextSpan &span : spans)
        end = std::max(end, quint64(span.offset) + span.length);
    const char *const limit = texts + end;
    std::vector<TextId> bounds(size_t(parts) + 1);
    for (int part = 0; part <= parts; ++part)
        bounds[size_t(part)] = TextId(quint64(count) * quint64(part) / quint64(parts));
    // Memory for the parts is taken here, on the calling thread: what a
    // thread allocates stays in an arena of its own, which keeps pages
    // resident after the load.
    for (int part = 0; part < parts; ++part) {
        qsizetype size = 0;
        for (TextId id = bounds[size_t(part)]; id < bounds[size_t(part) + 1]; ++id)
            size += spans[id].length;
        pools[size_t(part)].reserve(size_t(size + size / 8 + 16));
    }
    runParts(parts, [&](int part) {
        const TextId from = bounds[size_t(part)];
        const TextId to = bounds[size_t(part) + 1];
        foldPart(spans, texts, limit, from, to, pools[size_t(part)],
                 std::span<quint32>(offsets.data() + from, to - from),
                 std::span<FoldKey>(keys.data() + from, to - from),
                 std::span<FoldKey>(merged.data() + from, to - from));
    });

    // The sorted runs are merged pairwise, each round's merges side by side.
    for (size_t width = 1; width < size_t(parts); width *= 2) {
        const int merges = int((size_t(parts) + 2 * width - 1) / (2 * width));
        runParts(merges, [&](int m) {
            const size_t first = size_t(m) * 2 * width;
            const TextId from = bounds[first];
            const TextId middle = bounds[std::min(first + width, size_t(parts))];
            const TextId to = bounds[std::min(first + 2 * width, size_t(parts))];
            std::merge(keys.begin() + from, keys.begin() + middle, keys.begin() + middle, keys.begin() + to,
                       merged.begin() + from, foldLess);
        });
        keys.swap(merged);
    }

    std::vector<quint32> ranks(count);
    quint32 rank = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && !foldEqual(keys[i - 1], keys[i]))
            ++rank;
        ranks[keys[i].id] = rank;
    }
    return ranks;
}

namespace {

// A root of up to 512 synonyms, nearly every root of the shipped data, is
// sorted by a sorting network on eight lanes at a time, where the
// processor has them: its key is the rank above the synonym's place in the
// root, so that equal ranks keep their file order and every key is
// distinct. The network does the same work whatever the order, and never
// branches on the keys.
#if defined(__x86_64__) && (defined(__GNUC__) || defined(__clang__))
#define LEXIVAULT_SORTING_NETWORK 1

constexpr quint32 kNetworkPlaces = 512; // the most synonyms it takes
constexpr int kPlaceBits = 9;

bool hasSortingNetwork()
{
    static const bool avx2 = __builtin_cpu_supports("avx2");
    return avx2;
}

namespace network {

#define LEXIVAULT_AVX2 __attribute__((target("avx2")))

// One compare-exchange step within each vector: every lane meets the lane
// that `partner` brought to it, and the lanes set in `Low` keep the
// smaller key of the two.
template<int Low> LEXIVAULT_AVX2 inline __m256i exchange(__m256i a, __m256i partner)
{
    return _mm256_blend_epi32(_mm256_max_epu32(a, partner), _mm256_min_epu32(a, partner), Low);
}

LEXIVAULT_AVX2 inline __m256i swapNeighbours(__m256i a)
{
    return _mm256_shuffle_epi32(a, 0xB1); // lane i with lane i ^ 1
}

LEXIVAULT_AVX2 inline __m256i swapPairs(__m256i a)
{
    return _mm256_shuffle_epi32(a, 0x4E); // i with i ^ 2
}

LEXIVAULT_AVX2 inline __m256i reverseQuads(__m256i a)
{
    return _mm256_shuffle_epi32(a, 0x1B); // i with i ^ 3
}

LEXIVAULT_AVX2 inline __m256i swapHalves(__m256i a)
{
    return _mm256_permute4x64_epi64(a, 0x4E); // i with i ^ 4
}

LEXIVAULT_AVX2 inline __m256i reverse(__m256i a)
{
    return _mm256_permutevar8x32_epi32(a, _mm256_setr_epi32(7, 6, 5, 4, 3, 2, 1, 0));
}

// Sorts the eight keys of a vector.
LEXIVAULT_AVX2 inline __m256i sortVector(__m256i a)
{
    a = exchange<0x55>(a, swapNeighbours(a));
    a = exchange<0x33>(a, reverseQuads(a));
    a = exchange<0x55>(a, swapNeighbours(a));
    a = exchange<0x0F>(a, reverse(a));
    a = exchange<0x33>(a, swapPairs(a));
    return exchange<0x55>(a, swapNeighbours(a));
}

// The last three steps of a merge, within the vector.
LEXIVAULT_AVX2 inline __m256i finishVector(__m256i a)
{
    a = exchange<0x0F>(a, swapHalves(a));
    a = exchange<0x33>(a, swapPairs(a));
    return exchange<0x55>(a, swapNeighbours(a));
}

} // namespace network

// Sorts keys[0..m) ascending, m a power of two from 8 on, keys 32-byte
// aligned: a bitonic network in its all-ascending form, eight keys to a
// vector. Each stretch of 2k sorted keys is merged from two of k by first
// comparing each key with its mirror image in the stretch, then halving
// the distance; every step's lane pattern is fixed, so that no step
// computes which lane takes the smaller key.
LEXIVAULT_AVX2 void sortByNetwork(quint32 *keys, size_t m)
{
    using namespace network;
    auto *const v = reinterpret_cast<__m256i *>(keys);
    const size_t vectors = m / 8;
    for (size_t x = 0; x < vectors; ++x)
        v[x] = sortVector(v[x]);
    for (size_t stretch = 2; stretch <= vectors; stretch *= 2) { // in vectors
        for (size_t first = 0; first < vectors; first += stretch) {
            for (size_t x = first, y = first + stretch - 1; x < y; ++x, --y) {
                const __m256i a = v[x];
                const __m256i b = reverse(v[y]);
                v[x] = _mm256_min_epu32(a, b);
                v[y] = reverse(_mm256_max_epu32(a, b));
            }
        }
        for (size_t apart = stretch / 4; apart > 0; apart /= 2) {
            for (size_t first = 0; first < vectors; first += 2 * apart) {
                for (size_t x = first; x < first + apart; ++x) {
                    const __m256i a = v[x];
                    const __m256i b = v[x + apart];
                    v[x] = _mm256_min_epu32(a, b);
                    v[x + apart] = _mm256_max_epu32(a, b);
                }
            }
        }
        for (size_t x = 0; x < vectors; ++x)
            v[x] = finishVector(v[x]);
    }
}
#endif

// Sorts the ranges [from, to) of `ranges`.
//
// A comparison sort per root is slow here: its branches mispredict on
// nearly every comparison. Instead the ranks of a root's synonyms are set
// as bits of a two-level bitmap over all ranks, whose set bits are then
// read back in ascending order. A root whose synonyms share a rank (case
// variants, or a word given twice) is sorted the ordinary way, and so is
// a root too small to be worth scanning the bitmap's upper level for.
// Most roots are small enough for the sorting network above, where there
// is one: on the shipped data it takes about a third off the whole.
struct SortScratch
{
    std::vector<quint64> level0;
    std::vector<quint64> level1;
    std::vector<TextId> idOfRank;
    std::vector<quint64> keys;
};

void sortRanges(std::span<const TextId> file, std::span<const SynonymRange> ranges,
                std::span<const quint32> ranks, std::span<TextId> alpha, SortScratch &scratch)
{
    std::vector<quint64> &level0 = scratch.level0;
    std::vector<quint64> &level1 = scratch.level1;
    std::vector<TextId> &idOfRank = scratch.idOfRank;
    std::vector<quint64> &keys = scratch.keys;
    const size_t words1 = level1.size();
#if defined(LEXIVAULT_SORTING_NETWORK)
    // Ranks must leave room for the place below them.
    const bool network = hasSortingNetwork() && idOfRank.size() <= (size_t(1) << (32 - kPlaceBits));
    alignas(32) quint32 networkKeys[kNetworkPlaces];
#endif

    auto sortByKeys = [&](const TextId *from, TextId *to, quint32 n) {
        keys.resize(n);
        for (quint32 j = 0; j < n; ++j)
            keys[j] = (quint64(ranks[from[j]]) << 32) | j;
        std::sort(keys.begin(), keys.end());
        for (quint32 j = 0; j < n; ++j)
            to[j] = from[quint32(keys[j])];
    };

    for (const SynonymRange &range : ranges) {
        const TextId *from = file.data() + range.offset;
        TextId *to = alpha.data() + range.offset;
        const quint32 n = range.count;
        if (n < 2) {
            std::copy(from, from + n, to);
            continue;
        }
#if defined(LEXIVAULT_SORTING_NETWORK)
        if (n <= kNetworkPlaces && network) {
            const size_t m = std::max<size_t>(8, std::bit_ceil(size_t(n)));
            for (quint32 j = 0; j < n; ++j)
                networkKeys[j] = (ranks[from[j]] << kPlaceBits) | j;
            std::fill(networkKeys + n, networkKeys + m, ~quint32(0));
            sortByNetwork(networkKeys, m);
            for (quint32 j = 0; j < n; ++j)
                to[j] = from[networkKeys[j] & ((1u << kPlaceBits) - 1)];
            continue;
        }
#endif
        if (size_t(n) * 4 < words1) {
            sortByKeys(from, to, n);
            continue;
        }
        for (quint32 j = 0; j < n; ++j) {
            const quint32 r = ranks[from[j]];
            level0[r >> 6] |= quint64(1) << (r & 63);
            level1[r >> 12] |= quint64(1) << ((r >> 6) & 63);
            idOfRank[r] = from[j];
        }
        TextId *const start = to;
        for (size_t w1 = 0; w1 < words1; ++w1) {
            quint64 upper = level1[w1];
            if (!upper)
                continue;
            level1[w1] = 0;
            for (; upper; upper &= upper - 1) {
                const size_t w0 = w1 * 64 + size_t(std::countr_zero(upper));
                quint64 lower = level0[w0];
                level0[w0] = 0;
                for (; lower; lower &= lower - 1)
                    *to++ = idOfRank[w0 * 64 + size_t(std::countr_zero(lower))];
            }
        }
        // Synonyms that share a rank share a bit: fewer came out than went
        // in, and the bitmap, read back, is clear again.
        if (to - start != qsizetype(n))
            sortByKeys(from, start, n);
    }
}

} // namespace

void sortByFoldRank(std::span<const TextId> file, std::span<const SynonymRange> ranges,
                    std::span<const quint32> ranks, std::span<TextId> alpha, int threads)
{
    const quint32 rankCount = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;
    // Parts of about equal synonym counts, each a run of whole ranges; a
    // part is worth a thread from some hundred thousand synonyms on.
    const int parts = std::clamp(int(file.size() / 131072), 1, std::max(threads, 1));
    std::vector<size_t> bounds {0};
    quint64 done = 0;
    for (size_t i = 0; i < ranges.size(); ++i) {
        done += ranges[i].count;
        if (bounds.size() < size_t(parts) && done * quint64(parts) >= quint64(file.size()) * bounds.size())
            bounds.push_back(i + 1);
    }
    bounds.push_back(ranges.size());
    // The scratch memory is taken on the calling thread (see foldRanks).
    const size_t words0 = (size_t(rankCount) + 63) / 64;
    std::vector<SortScratch> scratch(bounds.size() - 1);
    for (size_t part = 0; part < scratch.size(); ++part) {
        SortScratch &s = scratch[part];
        s.level0.assign(words0, 0);
        s.level1.assign((words0 + 63) / 64, 0);
        s.idOfRank.resize(rankCount);
        quint32 largest = 0;
        for (size_t i = bounds[part]; i < bounds[part + 1]; ++i)
            largest = std::max(largest, ranges[i].count);
        s.keys.reserve(largest);
    }
    runParts(int(scratch.size()), [&](int part) {
        const size_t from = bounds[size_t(part)];
        const size_t to = bounds[size_t(part) + 1];
        sortRanges(file, ranges.subspan(from, to - from), ranks, alpha, scratch[size_t(part)]);
    });
}

} // namespace lexivault
