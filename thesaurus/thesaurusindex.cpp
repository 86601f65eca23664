#include "thesaurus/thesaurusindex.h"

#include "thesaurus/casefold.h"

#include <QStringDecoder>
#include <QSysInfo>

#include <algorithm>
#include <array>
#include <bit>
#include <cstring>
#include <vector>

namespace lexivault {

namespace {

constexpr quint32 kNone = 0xFFFFFFFFu;

// The bytes p[0..n) (n < 8) as a little-endian word, zero above. `limit`
// bounds what may be read: where eight bytes are readable they are loaded
// at once and masked.
quint64 loadTail(const char *p, qsizetype n, const char *limit)
{
    quint64 w = 0;
    if (limit - p >= 8 && QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        std::memcpy(&w, p, 8);
        return n == 0 ? 0 : w & (~quint64(0) >> (64 - 8 * n));
    }
    for (qsizetype i = 0; i < n; ++i)
        w |= quint64(static_cast<unsigned char>(p[i])) << (8 * i);
    return w;
}

// A fast, well-mixing hash of a field's UTF-8 bytes. Lookups by text (find)
// hash the text's UTF-8 form the same way.
quint32 hashBytes(const char *p, qsizetype n, const char *limit)
{
    quint64 h = 0x9E3779B97F4A7C15ull ^ quint64(n);
    for (; n >= 8; p += 8, n -= 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        h = (h ^ w) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    if (n > 0) {
        h = (h ^ loadTail(p, n, limit)) * 0xBF58476D1CE4E5B9ull;
        h ^= h >> 29;
    }
    h *= 0x94D049BB133111EBull;
    h ^= h >> 32;
    return quint32(h);
}

bool asciiTrailingSpace(unsigned char c)
{
    static const auto table = [] {
        std::array<bool, 128> t {};
        for (char32_t ch = 0; ch < 128; ++ch)
            t[ch] = lexivault::isTrailingSpace(ch);
        return t;
    }();
    return table[c];
}

// The end of [begin, end) once trailing white space is removed. The bytes
// are valid UTF-8, so a character is decoded backwards from its lead byte.
const char *trimTrailing(const char *begin, const char *end)
{
    while (end > begin) {
        const auto last = static_cast<unsigned char>(end[-1]);
        if (last < 0x80) {
            if (!asciiTrailingSpace(last))
                break;
            --end;
            continue;
        }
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
        if (!lexivault::isTrailingSpace(c))
            break;
        end = lead;
    }
    return end;
}

// QString::fromUtf8 drops a byte-order mark at the start of its input; a
// text that begins with one (or several) keeps it as a character.
QString textFromUtf8(const char *p, qsizetype n)
{
    if (n >= 3 && std::memcmp(p, "\xEF\xBB\xBF", 3) == 0) {
        QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
        return decoder(QByteArrayView(p, n));
    }
    return QString::fromUtf8(p, n);
}

struct FoldKey
{
    quint64 prefix; // the first eight bytes of the folded UTF-8, big-endian
    quint32 offset; // of the whole folded text in the pool
    quint32 length;
    TextId id;
};

quint64 bigEndianPrefix(const char *p, qsizetype n)
{
    quint64 v = 0;
    for (qsizetype i = 0; i < 8; ++i)
        v = (v << 8) | (i < n ? static_cast<unsigned char>(p[i]) : 0u);
    return v;
}

} // namespace

struct ThesaurusIndex::Data
{
    struct Entry
    {
        quint32 offset;
        quint32 count;
    };

    std::vector<QString> texts; // by TextId
    std::vector<quint32> ranks; // by TextId
    std::vector<quint32> rootEntry; // by TextId: index into entries, or kNone
    std::vector<Entry> entries; // one per distinct root, its last line
    std::vector<TextId> fileOrder; // the entries' synonyms, back to back
    std::vector<TextId> alphaOrder; // the same ranges, alphabetical
    std::vector<TextId> lines; // every line's root, in file order
    std::vector<quint32> table {std::vector<quint32>(16, kNone)}; // open addressing over TextIds
    qsizetype pairs = 0;

    quint32 mask() const { return quint32(table.size() - 1); }
};

namespace {

// a[0..n) == b[0..n); `aLimit` and `bLimit` bound what may be read.
bool equalBytes(const char *a, const char *aLimit, const char *b, const char *bLimit, qsizetype n)
{
    for (; n >= 8; a += 8, b += 8, n -= 8) {
        quint64 x, y;
        std::memcpy(&x, a, 8);
        std::memcpy(&y, b, 8);
        if (x != y)
            return false;
    }
    return n == 0 || loadTail(a, n, aLimit) == loadTail(b, n, bLimit);
}

// Interns the fields of the text while it is parsed: every distinct field
// gets the next TextId, and equal fields share it. Nearly every field is a
// repeat, so a lookup must touch little memory: each slot carries the hash
// and where the text lies, and the texts are copied into one dense pool
// rather than compared in place all over the decompressed text.
class Interner
{
public:
    struct Span
    {
        quint32 offset; // in pool()
        quint32 length;
    };

    Interner() : m_slots(1 << 12, Slot {0, kNone, 0, 0}) { m_pool.reserve(1 << 20); }

    // Fetching the slot of a field ahead of its lookup lets the memory
    // accesses of many fields overlap; the table is far larger than the
    // processor's nearer caches and nearly every lookup would wait for it.
    void prefetchSlot(quint32 h) const { __builtin_prefetch(&m_slots[h & (m_slots.size() - 1)]); }
    void prefetchText(quint32 h) const
    {
        const Slot &s = m_slots[h & (m_slots.size() - 1)];
        if (s.id != kNone)
            __builtin_prefetch(m_pool.data() + s.offset);
    }

    // `limit` bounds what may be read after p[0..n).
    TextId intern(const char *p, qsizetype n, const char *limit, quint32 h)
    {
        const auto mask = quint32(m_slots.size() - 1);
        quint32 slot = h & mask;
        for (;;) {
            const Slot &s = m_slots[slot];
            if (s.id == kNone)
                break;
            if (s.hash == h && s.length == n
                && equalBytes(m_pool.data() + s.offset, m_pool.data() + m_pool.size(), p, limit, n))
                return s.id;
            slot = (slot + 1) & mask;
        }
        const TextId id = m_count++;
        m_slots[slot] = Slot {h, id, quint32(m_pool.size()), quint32(n)};
        m_pool.insert(m_pool.end(), p, p + n);
        if (size_t(m_count) * 5 > m_slots.size() * 4)
            grow();
        return id;
    }

    const std::vector<char> &pool() const { return m_pool; }

    // Builds the table that lookups by text use after the load, and
    // returns where each TextId's text lies in the pool. That table holds
    // TextIds only and is filled to at most four fifths: lookups by text are
    // rare (one per user action), memory is held for the whole run.
    std::vector<Span> finish(std::vector<quint32> &table)
    {
        std::vector<Span> spans(m_count);
        size_t size = 16;
        while (size * 4 < size_t(m_count) * 5)
            size *= 2;
        table.assign(size, kNone);
        const auto mask = quint32(size - 1);
        for (const Slot &s : m_slots) {
            if (s.id == kNone)
                continue;
            spans[s.id] = {s.offset, s.length};
            quint32 slot = s.hash & mask;
            while (table[slot] != kNone)
                slot = (slot + 1) & mask;
            table[slot] = s.id;
        }
        std::vector<Slot>().swap(m_slots);
        return spans;
    }

private:
    struct Slot
    {
        quint32 hash;
        TextId id;
        quint32 offset;
        quint32 length;
    };

    void grow()
    {
        std::vector<Slot> bigger(m_slots.size() * 2, Slot {0, kNone, 0, 0});
        const auto mask = quint32(bigger.size() - 1);
        for (const Slot &s : m_slots) {
            if (s.id == kNone)
                continue;
            quint32 slot = s.hash & mask;
            while (bigger[slot].id != kNone)
                slot = (slot + 1) & mask;
            bigger[slot] = s;
        }
        m_slots.swap(bigger);
    }

    std::vector<Slot> m_slots;
    std::vector<char> m_pool;
    TextId m_count = 0;
};

struct Line
{
    TextId root;
    quint32 offset;
    quint32 count;
};

// The fold rank of every text: texts with equal full case foldings share a
// rank, and ranks ascend with the foldings in code point order. Each
// distinct text is folded once, here.
std::vector<quint32> foldRanks(const std::vector<Interner::Span> &spans, const char *texts)
{
    std::vector<char> pool;
    std::vector<FoldKey> keys;
    keys.reserve(spans.size());
    qsizetype poolSize = 0;
    for (const auto &s : spans)
        poolSize += s.length;
    pool.reserve(size_t(poolSize + poolSize / 8 + 16));

    for (TextId id = 0; id < spans.size(); ++id) {
        const char *const data = texts + spans[id].offset;
        const qsizetype length = spans[id].length;
        const auto offset = quint32(pool.size());
        bool ascii = true;
        for (qsizetype i = 0; i < length; ++i) {
            if (static_cast<unsigned char>(data[i]) >= 0x80) {
                ascii = false;
                break;
            }
        }
        // Most texts are ASCII, whose full folding is plain lower case.
        if (ascii) {
            for (qsizetype i = 0; i < length; ++i) {
                const char c = data[i];
                pool.push_back(c >= 'A' && c <= 'Z' ? char(c + ('a' - 'A')) : c);
            }
        } else {
            const QByteArray folded = lexivault::foldCaseUtf8(QByteArrayView(data, length));
            pool.insert(pool.end(), folded.begin(), folded.end());
        }
        keys.push_back({0, offset, quint32(pool.size() - offset), id});
    }
    for (auto &k : keys)
        k.prefix = bigEndianPrefix(pool.data() + k.offset, k.length);

    // UTF-8 byte order is code point order, so the folded texts sort as
    // plain bytes; the prefix settles nearly every comparison.
    const char *base = pool.data();
    auto less = [base](const FoldKey &a, const FoldKey &b) {
        if (a.prefix != b.prefix)
            return a.prefix < b.prefix;
        if (a.length <= 8 || b.length <= 8)
            return a.length < b.length;
        const quint32 n = std::min(a.length, b.length) - 8;
        const int c = std::memcmp(base + a.offset + 8, base + b.offset + 8, n);
        return c != 0 ? c < 0 : a.length < b.length;
    };
    std::sort(keys.begin(), keys.end(), less);

    std::vector<quint32> ranks(spans.size());
    quint32 rank = 0;
    for (size_t i = 0; i < keys.size(); ++i) {
        if (i > 0 && less(keys[i - 1], keys[i]))
            ++rank;
        ranks[keys[i].id] = rank;
    }
    return ranks;
}

// Fills `alpha` with each entry's synonyms from `file`, ordered by fold
// rank, equal ranks in file order (a stable sort by rank).
//
// A comparison sort per root is slow here: its branches mispredict on
// nearly every comparison. Instead the ranks of a root's synonyms are set
// as bits of a two-level bitmap over all ranks, whose set bits are then
// read back in ascending order. A root whose synonyms share a rank (case
// variants, or a word given twice) is sorted the ordinary way, and so is
// a root too small to be worth scanning the bitmap's upper level for.
template<typename Entry>
void sortAlphabetically(const std::vector<TextId> &file, const std::vector<Entry> &entries,
                        const std::vector<quint32> &ranks, std::vector<TextId> &alpha)
{
    alpha.resize(file.size());
    const quint32 rankCount = ranks.empty() ? 0 : *std::max_element(ranks.begin(), ranks.end()) + 1;
    const size_t words0 = (size_t(rankCount) + 63) / 64;
    const size_t words1 = (words0 + 63) / 64;
    std::vector<quint64> level0(words0, 0);
    std::vector<quint64> level1(words1, 0);
    std::vector<TextId> idOfRank(rankCount);
    std::vector<quint64> keys;

    auto sortByKeys = [&](const TextId *from, TextId *to, quint32 n) {
        keys.resize(n);
        for (quint32 j = 0; j < n; ++j)
            keys[j] = (quint64(ranks[from[j]]) << 32) | j;
        std::sort(keys.begin(), keys.end());
        for (quint32 j = 0; j < n; ++j)
            to[j] = from[quint32(keys[j])];
    };

    for (const Entry &entry : entries) {
        const TextId *from = file.data() + entry.offset;
        TextId *to = alpha.data() + entry.offset;
        const quint32 n = entry.count;
        if (n < 2) {
            std::copy(from, from + n, to);
            continue;
        }
        if (size_t(n) * 4 < words1) {
            sortByKeys(from, to, n);
            continue;
        }
        bool shared = false;
        for (quint32 j = 0; j < n; ++j) {
            const quint32 r = ranks[from[j]];
            const quint64 bit = quint64(1) << (r & 63);
            shared |= (level0[r >> 6] & bit) != 0;
            level0[r >> 6] |= bit;
            level1[r >> 12] |= quint64(1) << ((r >> 6) & 63);
            idOfRank[r] = from[j];
        }
        if (shared) {
            for (quint32 j = 0; j < n; ++j) {
                const quint32 r = ranks[from[j]];
                level0[r >> 6] = 0;
                level1[r >> 12] = 0;
            }
            sortByKeys(from, to, n);
            continue;
        }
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
    }
}

constexpr quint64 kOnes = 0x0101010101010101ull;
constexpr quint64 kHighs = 0x8080808080808080ull;

// The high bit of each byte of `w` that equals `c`, exactly.
quint64 bytesEqual(quint64 w, char c)
{
    const quint64 x = w ^ (kOnes * static_cast<unsigned char>(c));
    return ~(((x & ~kHighs) + ~kHighs) | x) & kHighs;
}

// An upper bound of the synonym count (one per comma), so that the synonym
// array is allocated once, at its final size.
qsizetype countCommas(QByteArrayView text)
{
    const char *p = text.data();
    const char *const end = p + text.size();
    qsizetype n = 0;
    for (; end - p >= 8; p += 8) {
        quint64 w;
        std::memcpy(&w, p, 8);
        // One high bit per comma; the multiply sums them into the top byte.
        n += qsizetype(((bytesEqual(w, ',') >> 7) * kOnes) >> 56);
    }
    for (; p < end; ++p)
        n += *p == ',';
    return n;
}

// The first ",", "\n" or "\r" in [p, end), or end. Fields are short, but
// lines of long phrases are common enough to scan eight bytes at a time.
const char *findSeparator(const char *p, const char *end)
{
    if constexpr (QSysInfo::ByteOrder == QSysInfo::LittleEndian) {
        for (; end - p >= 8; p += 8) {
            quint64 w;
            std::memcpy(&w, p, 8);
            const quint64 hits = bytesEqual(w, ',') | bytesEqual(w, '\n') | bytesEqual(w, '\r');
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

} // namespace

ThesaurusIndex::ThesaurusIndex() : d(std::make_unique<Data>()) { }
ThesaurusIndex::~ThesaurusIndex() = default;
ThesaurusIndex::ThesaurusIndex(ThesaurusIndex &&) noexcept = default;
ThesaurusIndex &ThesaurusIndex::operator=(ThesaurusIndex &&) noexcept = default;

ThesaurusIndex ThesaurusIndex::fromText(QStringView text)
{
    return fromUtf8(text.toUtf8());
}

ThesaurusIndex ThesaurusIndex::fromUtf8(QByteArrayView text)
{
    ThesaurusIndex index;
    Data &d = *index.d;
    Interner interner;

    std::vector<TextId> pairs;
    pairs.reserve(size_t(countCommas(text)));
    std::vector<Line> lines;

    // Fields are cut out ahead of their lookup, in a short pipeline: the
    // table slot of a field is fetched some fields before its lookup, and
    // its pooled text a few fields later, so that the memory accesses of
    // many fields overlap instead of each lookup waiting for its own.
    struct Field
    {
        const char *data;
        qsizetype length;
        quint32 hash;
        bool startsLine;
    };
    constexpr int kRing = 64; // a power of two above kLookupLag
    constexpr int kTextLag = 16;
    constexpr int kLookupLag = 32;
    Field ring[kRing];
    qsizetype added = 0;
    qsizetype resolved = 0;
    Line line {kNone, 0, 0};
    const char *const end = text.data() + text.size();
    auto resolve = [&] {
        const Field &f = ring[resolved++ & (kRing - 1)];
        const TextId id = interner.intern(f.data, f.length, end, f.hash);
        if (f.startsLine) {
            if (line.root != kNone) {
                line.count = quint32(pairs.size() - line.offset);
                lines.push_back(line);
            }
            line = Line {id, quint32(pairs.size()), 0};
        } else {
            pairs.push_back(id);
        }
    };
    auto add = [&](const char *data, qsizetype length, bool startsLine) {
        const quint32 h = hashBytes(data, length, end);
        ring[added++ & (kRing - 1)] = Field {data, length, h, startsLine};
        interner.prefetchSlot(h);
        if (added > kTextLag)
            interner.prefetchText(ring[(added - 1 - kTextLag) & (kRing - 1)].hash);
        if (added > kLookupLag)
            resolve();
    };

    const char *p = text.data();
    while (p < end) {
        const char *field = p;
        bool first = true;
        for (;;) {
            const char *q = findSeparator(field, end);
            const bool lastField = q == end || *q != ',';
            const char *fieldEnd = lastField ? trimTrailing(field, q) : q;
            add(field, fieldEnd - field, first);
            first = false;
            if (!lastField) {
                field = q + 1;
                continue;
            }
            if (q < end)
                q += (*q == '\r' && q + 1 < end && q[1] == '\n') ? 2 : 1;
            p = q;
            break;
        }
    }
    while (resolved < added)
        resolve();
    if (line.root != kNone) {
        line.count = quint32(pairs.size() - line.offset);
        lines.push_back(line);
    }

    const std::vector<Interner::Span> spans = interner.finish(d.table);
    const char *const pool = interner.pool().data();
    d.texts.reserve(spans.size());
    for (const auto &s : spans)
        d.texts.push_back(textFromUtf8(pool + s.offset, s.length));

    // Each root keeps its last line only: first mark every root's last line,
    // then turn the marks into entries in file order.
    d.rootEntry.assign(spans.size(), kNone);
    for (quint32 i = 0; i < lines.size(); ++i)
        d.rootEntry[lines[i].root] = i;
    d.lines.reserve(lines.size());
    for (quint32 i = 0; i < lines.size(); ++i) {
        d.lines.push_back(lines[i].root);
        if (d.rootEntry[lines[i].root] == i) {
            d.rootEntry[lines[i].root] = quint32(d.entries.size());
            d.entries.push_back({lines[i].offset, lines[i].count});
        }
    }
    if (d.entries.size() == lines.size()) {
        d.fileOrder = std::move(pairs);
    } else {
        size_t kept = 0;
        for (const auto &e : d.entries)
            kept += e.count;
        d.fileOrder.reserve(kept);
        for (auto &e : d.entries) {
            const auto offset = quint32(d.fileOrder.size());
            d.fileOrder.insert(d.fileOrder.end(), pairs.begin() + e.offset,
                               pairs.begin() + e.offset + e.count);
            e.offset = offset;
        }
        std::vector<TextId>().swap(pairs);
    }
    for (const Line &l : lines)
        d.pairs += d.entries[d.rootEntry[l.root]].count;

    d.ranks = foldRanks(spans, pool);

    sortAlphabetically(d.fileOrder, d.entries, d.ranks, d.alphaOrder);

    return index;
}

qsizetype ThesaurusIndex::textCount() const
{
    return qsizetype(d->texts.size());
}

const QString &ThesaurusIndex::text(TextId id) const
{
    return d->texts[id];
}

std::optional<TextId> ThesaurusIndex::find(QStringView text) const
{
    const QByteArray utf8 = text.toUtf8();
    const quint32 h = hashBytes(utf8.constData(), utf8.size(), utf8.constData() + utf8.size());
    for (quint32 slot = h & d->mask();; slot = (slot + 1) & d->mask()) {
        const quint32 id = d->table[slot];
        if (id == kNone)
            return std::nullopt;
        if (QStringView(d->texts[id]) == text)
            return id;
    }
}

std::span<const TextId> ThesaurusIndex::rootLines() const
{
    return d->lines;
}

bool ThesaurusIndex::isRoot(TextId id) const
{
    return id < d->rootEntry.size() && d->rootEntry[id] != kNone;
}

std::span<const TextId> ThesaurusIndex::synonyms(TextId root) const
{
    if (!isRoot(root))
        return {};
    const Data::Entry &e = d->entries[d->rootEntry[root]];
    return std::span<const TextId>(d->fileOrder.data() + e.offset, e.count);
}

std::span<const TextId> ThesaurusIndex::alphaSynonyms(TextId root) const
{
    if (!isRoot(root))
        return {};
    const Data::Entry &e = d->entries[d->rootEntry[root]];
    return std::span<const TextId>(d->alphaOrder.data() + e.offset, e.count);
}

quint32 ThesaurusIndex::foldRank(TextId id) const
{
    return d->ranks[id];
}

qsizetype ThesaurusIndex::pairCount() const
{
    return d->pairs;
}

qsizetype ThesaurusIndex::rootCount() const
{
    return qsizetype(d->entries.size());
}

QStringList ThesaurusIndex::texts(std::span<const TextId> ids) const
{
    QStringList out;
    out.reserve(qsizetype(ids.size()));
    for (TextId id : ids)
        out.append(d->texts[id]);
    return out;
}

SynonymMap::SynonymMap(std::shared_ptr<const ThesaurusIndex> index, bool alphabetical)
    : m_index(std::move(index)), m_alphabetical(alphabetical)
{ }

bool SynonymMap::contains(const QString &root) const
{
    if (!m_index)
        return false;
    const auto id = m_index->find(root);
    return id && m_index->isRoot(*id);
}

std::span<const TextId> SynonymMap::value(const QString &root) const
{
    if (!m_index)
        return {};
    const auto id = m_index->find(root);
    if (!id)
        return {};
    return value(*id);
}

std::span<const TextId> SynonymMap::value(TextId root) const
{
    if (!m_index)
        return {};
    return m_alphabetical ? m_index->alphaSynonyms(root) : m_index->synonyms(root);
}

QStringList SynonymMap::texts(const QString &root) const
{
    if (!m_index)
        return {};
    return m_index->texts(value(root));
}

qsizetype SynonymMap::size() const
{
    return m_index ? m_index->rootCount() : 0;
}

RootList::RootList(std::shared_ptr<const ThesaurusIndex> index) : m_index(std::move(index)) { }

qsizetype RootList::size() const
{
    return m_index ? qsizetype(m_index->rootLines().size()) : 0;
}

QString RootList::at(qsizetype i) const
{
    return m_index->text(m_index->rootLines()[size_t(i)]);
}

TextId RootList::idAt(qsizetype i) const
{
    return m_index->rootLines()[size_t(i)];
}

std::span<const TextId> RootList::ids() const
{
    return m_index ? m_index->rootLines() : std::span<const TextId>();
}

} // namespace lexivault
