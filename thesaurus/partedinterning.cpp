#include "thesaurus/partedinterning.h"

#include "thesaurus/fieldscanner.h"
#include "thesaurus/loadthreads.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace lexivault {

namespace {

// A stretch of whole lines of the text, [from, to).
struct Stretch
{
    qsizetype from;
    qsizetype to;
};

// Cuts the text into up to `parts` stretches of about equal size; each
// starts right after a "\n", which always ends a line.
std::vector<Stretch> splitAtLines(QByteArrayView text, int parts)
{
    std::vector<Stretch> stretches;
    qsizetype from = 0;
    for (int part = 1; part <= parts && from < text.size(); ++part) {
        qsizetype to = text.size();
        if (part < parts) {
            const qsizetype at = std::max(from, text.size() * part / parts);
            const void *lf = std::memchr(text.data() + at, '\n', size_t(text.size() - at));
            to = lf ? static_cast<const char *>(lf) - text.data() + 1 : text.size();
        }
        stretches.push_back({from, to});
        from = to;
    }
    return stretches;
}

// One hash table for all stretches, filled by their threads side by side.
// Its memory is a few megabytes whatever the number of threads, where a
// table per stretch would take that many times more, nearly all of it
// first touched during the load. A slot holds a text's hash and where its
// record lies in one pool; it is set once, by a compare-and-swap, after
// the record is written. A record is the text's entry number and length,
// then its bytes, padded so that reading a text as two words never reads
// another record (which another thread may be writing). Each thread takes
// entry numbers and pool space in blocks of its own, so that the threads
// share no counter and write no cache line that another one writes. The
// table never grows: when its entries run out, interning through it fails.
class SharedTable
{
public:
    static constexpr quint32 kFull = 0xFFFFFFFFu;

    // A thread's own block of entries and of pool space.
    struct Block
    {
        quint32 nextEntry = 0;
        quint32 endEntry = 0;
        quint32 nextByte = 0;
        quint32 endByte = 0;
    };

    // Room for `entries` texts taken from `text` by `threads` threads;
    // none when the pool's offsets would not fit 32 bits.
    SharedTable(QByteArrayView text, quint32 entries, int threads)
        : m_capacity(entries), m_entries(std::make_unique_for_overwrite<Entry[]>(entries))
    {
        // Records take at most their text and 24 bytes each, and a thread
        // leaves less than a record unused at the end of each block.
        const quint64 records = quint64(text.size()) + quint64(entries) * (sizeof(Record) + 16);
        const quint64 poolSize = 2 * records + quint64(threads + 1) * kPoolBlock;
        if (poolSize >= 0xFFFFFFFFull) {
            m_capacity = 0;
            return;
        }
        m_poolSize = quint32(poolSize);
        m_pool = std::make_unique_for_overwrite<char[]>(m_poolSize);
        size_t size = 1024;
        while (size < size_t(entries) * 2)
            size *= 2;
        // Left as it is; the threads clear it (clearSlots) before any probe.
        m_slots = std::make_unique_for_overwrite<quint64[]>(size);
        m_slotCount = size;
    }

    quint32 capacity() const { return m_capacity; }
    // Clears part `part` of `parts` of the table; every part must be
    // cleared, on any threads, before the first lookup.
    void clearSlots(int part, int parts)
    {
        const size_t from = m_slotCount * size_t(part) / size_t(parts);
        const size_t to = m_slotCount * size_t(part + 1) / size_t(parts);
        std::fill(m_slots.get() + from, m_slots.get() + to, 0);
    }

    void prefetchSlot(quint32 hash) const { __builtin_prefetch(&m_slots[hash & mask()]); }
    void prefetchRecord(quint32 hash)
    {
        const quint64 v = std::atomic_ref<quint64>(m_slots[hash & mask()]).load(std::memory_order_relaxed);
        if (v != 0)
            __builtin_prefetch(m_pool.get() + quint32(v));
    }

    // The entry of p[0..n) (`limit` bounds what may be read there), whose
    // hash is `hash`; a new one comes from `block`. kFull when it is new
    // and no entry or pool space is left.
    quint32 intern(const char *p, quint32 n, const char *limit, quint32 hash, Block &block)
    {
        const char *const pool = m_pool.get();
        for (quint32 slot = hash & mask();; slot = (slot + 1) & mask()) {
            std::atomic_ref<quint64> cell(m_slots[slot]);
            quint64 v = cell.load(std::memory_order_acquire);
            if (v == 0) {
                const quint32 offset = add(p, n, hash, block);
                if (offset == 0)
                    return kFull;
                // A record that loses the race for its slot is never seen.
                if (cell.compare_exchange_strong(v, (quint64(hash) << 32) | offset, std::memory_order_acq_rel,
                                                 std::memory_order_acquire))
                    return record(offset).entry;
            }
            if (quint32(v >> 32) == hash) {
                const Record r = record(quint32(v));
                if (r.length == n
                    && equalBytes(pool + quint32(v) + sizeof(Record), pool + m_poolSize, p, limit, n))
                    return r.entry;
            }
        }
    }

    // Read once every thread is joined.
    TextSpan span(quint32 e) const { return m_entries[e].span; }
    quint32 hash(quint32 e) const { return m_entries[e].hash; }
    // The pool as far as it was used; the spans point into it.
    QByteArrayView pool() const { return QByteArrayView(m_pool.get(), m_poolUsed.load()); }

private:
    static constexpr quint32 kEntryBlock = 256;
    static constexpr quint32 kPoolBlock = 16384;

    struct Record
    {
        quint32 entry;
        quint32 length;
    };
    struct Entry
    {
        TextSpan span; // of the text's bytes in the pool
        quint32 hash;
    };
    quint32 mask() const { return quint32(m_slotCount - 1); }
    Record record(quint32 offset) const
    {
        Record r;
        std::memcpy(&r, m_pool.get() + offset, sizeof r);
        return r;
    }

    // The offset of a new record for p[0..n), or 0 when no room is left.
    quint32 add(const char *p, quint32 n, quint32 hash, Block &block)
    {
        if (block.nextEntry == block.endEntry) {
            const quint32 first = m_used.fetch_add(kEntryBlock, std::memory_order_relaxed);
            if (first >= m_capacity)
                return 0;
            block.nextEntry = first;
            block.endEntry = std::min(first + kEntryBlock, m_capacity);
        }
        const quint32 room = std::max<quint32>(16, (n + 7) & ~7u);
        const quint32 size = sizeof(Record) + room;
        if (block.endByte - block.nextByte < size) {
            const quint64 take = std::max(size, kPoolBlock);
            const quint64 first = m_poolUsed.fetch_add(take, std::memory_order_relaxed);
            if (first + take > m_poolSize)
                return 0;
            block.nextByte = quint32(first);
            block.endByte = quint32(first + take);
        }
        const quint32 e = block.nextEntry++;
        const quint32 offset = block.nextByte;
        block.nextByte += size;
        char *const at = m_pool.get() + offset;
        const Record r {e, n};
        std::memcpy(at, &r, sizeof r);
        std::memcpy(at + sizeof r, p, n);
        std::memset(at + sizeof r + n, 0, room - n);
        m_entries[e] = {{quint32(offset + sizeof r), n}, hash};
        return offset;
    }

    quint32 m_capacity;
    quint32 m_poolSize = 0;
    std::unique_ptr<quint64[]> m_slots; // hash << 32 | record offset, or 0
    size_t m_slotCount = 0;
    std::unique_ptr<char[]> m_pool;
    std::unique_ptr<Entry[]> m_entries;
    std::atomic<quint32> m_used {0};
    // Offset 0 stays unused, so that a slot's offset is never 0.
    std::atomic<quint64> m_poolUsed {16};
};

// Interns through one SharedTable with room for `entries` distinct texts;
// false, with nothing written, when the text holds more. Each
// stretch writes its synonyms' entries straight to its own part of
// `pairs` (a stretch has as many synonyms as commas), where they are
// turned into handles once every text has one.
bool internThroughSharedTable(QByteArrayView text, const std::vector<Stretch> &stretches, quint32 entries,
                              InternedTexts &texts, TextIds &pairs, std::vector<RootLine> &lines)
{
    SharedTable table(text, entries, int(stretches.size()));
    if (table.capacity() == 0)
        return false;
    struct Work
    {
        qsizetype pairBase = 0;
        qsizetype pairCount = 0;
        std::vector<RootLine> lines; // their roots' entries, and offsets into `pairs`
        std::vector<quint64> seen; // a bit per entry
        // The entries this stretch saw, in the order it first saw them; in
        // the end only those it owns.
        std::vector<quint32> firsts;
        qsizetype ownedBytes = 0;
        TextId firstId = 0;
        quint32 firstByte = 0;
    };
    std::vector<Work> work(stretches.size());
    // The table's memory is first touched here, each thread clearing a part.
    runParts(int(work.size()), [&](int r) {
        table.clearSlots(r, int(work.size()));
        const Stretch s = stretches[size_t(r)];
        work[size_t(r)].pairCount = countCommas(QByteArrayView(text.data() + s.from, s.to - s.from));
    });
    qsizetype pairCount = 0;
    // All memory is taken here, on the calling thread; untouched capacity
    // costs nothing.
    for (size_t r = 0; r < stretches.size(); ++r) {
        work[r].pairBase = pairCount;
        pairCount += work[r].pairCount;
        work[r].lines.reserve(size_t((stretches[r].to - stretches[r].from) / 256 + 16));
        work[r].seen.assign((size_t(entries) + 63) / 64, 0);
        work[r].firsts.reserve(entries);
    }
    pairs.resize(size_t(pairCount));
    const char *const end = text.data() + text.size();
    std::atomic<bool> full {false};
    runParts(int(stretches.size()), [&](int r) {
        Work &w = work[size_t(r)];
        SharedTable::Block block;
        TextId *out = pairs.data() + w.pairBase;
        struct Field
        {
            const char *data;
            quint32 length;
            quint32 hash;
            bool startsLine;
        };
        // Slots are fetched some fields ahead of their lookup, and their
        // records some fields later, as in the one-thread interning.
        constexpr int kRing = 32;
        constexpr int kRecordLag = 8;
        Field ring[kRing];
        qsizetype added = 0;
        qsizetype resolved = 0;
        bool stopped = false;
        auto next = [&] {
            const Field &f = ring[resolved++ & (kRing - 1)];
            const quint32 e = table.intern(f.data, f.length, end, f.hash, block);
            if (e == SharedTable::kFull) {
                stopped = true;
                full.store(true, std::memory_order_relaxed);
                return;
            }
            quint64 &word = w.seen[e >> 6];
            const quint64 bit = quint64(1) << (e & 63);
            if (!(word & bit)) {
                word |= bit;
                w.firsts.push_back(e);
            }
            if (f.startsLine) {
                w.lines.push_back({e, quint32(out - pairs.data()), 0});
            } else {
                Q_ASSERT(out < pairs.data() + w.pairBase + w.pairCount);
                *out++ = e;
            }
        };
        const Stretch s = stretches[size_t(r)];
        scanFields(QByteArrayView(text.data() + s.from, s.to - s.from),
                   [&](const char *data, qsizetype length, bool startsLine) {
                       if (stopped)
                           return;
                       const quint32 h = hashText(data, length, end);
                       ring[added++ & (kRing - 1)] = Field {data, quint32(length), h, startsLine};
                       table.prefetchSlot(h);
                       if (added > kRecordLag)
                           table.prefetchRecord(ring[(added - 1 - kRecordLag) & (kRing - 1)].hash);
                       if (added >= kRing / 2)
                           next();
                       // Another stretch filled the table: this one stops too.
                       if ((added & 1023) == 0 && full.load(std::memory_order_relaxed))
                           stopped = true;
                   });
        while (!stopped && resolved < added)
            next();
    });
    if (full.load()) {
        pairs.clear();
        return false;
    }

    // A stretch's own texts, those no earlier stretch saw, take the next
    // handles in the order it saw them first: first-appearance order.
    auto owns = [&](size_t r, quint32 e) {
        for (size_t q = 0; q < r; ++q) {
            if (work[q].seen[e >> 6] & (quint64(1) << (e & 63)))
                return false;
        }
        return true;
    };
    // Each stretch keeps only the entries it owns; the bitmaps that tell
    // are left as they are.
    runParts(int(work.size()), [&](int r) {
        Work &w = work[size_t(r)];
        std::erase_if(w.firsts, [&](quint32 e) { return !owns(size_t(r), e); });
        for (const quint32 e : w.firsts)
            w.ownedBytes += table.span(e).length;
    });
    TextId textCount = 0;
    qsizetype byteCount = 0;
    for (Work &w : work) {
        w.firstId = textCount;
        w.firstByte = quint32(byteCount);
        textCount += TextId(w.firsts.size());
        byteCount += w.ownedBytes;
    }
    const std::unique_ptr<TextId[]> global = std::make_unique_for_overwrite<TextId[]>(table.capacity());
    const char *const pool = table.pool().data();
    texts.pool.resize(size_t(byteCount));
    texts.spans.resize(textCount);
    texts.hashes.resize(textCount);
    runParts(int(work.size()), [&](int r) {
        const Work &w = work[size_t(r)];
        TextId id = w.firstId;
        quint32 byte = w.firstByte;
        for (const quint32 e : w.firsts) {
            const TextSpan span = table.span(e);
            std::memcpy(texts.pool.data() + byte, pool + span.offset, span.length);
            texts.spans[id] = {byte, span.length};
            texts.hashes[id] = table.hash(e);
            global[e] = id++;
            byte += span.length;
        }
    });

    std::vector<qsizetype> lineBase;
    qsizetype lineCount = 0;
    for (const Work &w : work) {
        lineBase.push_back(lineCount);
        lineCount += qsizetype(w.lines.size());
    }
    lines.resize(size_t(lineCount));
    runParts(int(work.size()), [&](int r) {
        const Work &w = work[size_t(r)];
        TextId *const pair = pairs.data() + w.pairBase;
        for (qsizetype i = 0; i < w.pairCount; ++i)
            pair[i] = global[pair[i]];
        RootLine *line = lines.data() + lineBase[size_t(r)];
        for (const RootLine &l : w.lines)
            *line++ = {global[l.root], l.offset, 0};
    });
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].count
            = (i + 1 < lines.size() ? lines[i + 1].offset : quint32(pairs.size())) - lines[i].offset;
    return true;
}

} // namespace

bool internInParts(QByteArrayView text, int parts, InternedTexts &texts, TextIds &pairs,
                   std::vector<RootLine> &lines)
{
    const std::vector<Stretch> stretches = splitAtLines(text, std::max(parts, 1));
    // Room for one distinct text in 128 bytes, about twice what the shipped
    // data holds.
    const auto entries = quint32(std::clamp<qsizetype>(text.size() / 128, 1 << 16, 1 << 28));
    return internThroughSharedTable(text, stretches, entries, texts, pairs, lines);
}

} // namespace lexivault
