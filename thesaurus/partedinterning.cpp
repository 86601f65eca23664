#include "thesaurus/partedinterning.h"

#include "thesaurus/fieldscanner.h"
#include "thesaurus/loadthreads.h"

#include <algorithm>
#include <atomic>
#include <cstring>
#include <memory>

namespace lexivault {

namespace {

// A field's handle in its run, with this bit set when it starts a line.
constexpr quint32 kStartsLine = 0x80000000u;

// Where a run's text was seen first: that run and its handle there.
struct Owner
{
    quint32 run;
    TextId local;
};

struct Run
{
    qsizetype from;
    qsizetype to;
    quint32 *ids = nullptr; // its fields' own handles, flagged
    qsizetype fields = 0;
    qsizetype lineCount = 0;
    std::unique_ptr<TextInterner> interner;
    std::vector<TextSpan> spans; // by the run's own handles
    std::vector<quint32> hashes;
    std::vector<Owner> owners;
    std::vector<TextId> global;
    TextId firstId = 0; // the handle of its first text seen in no earlier run
    quint32 firstByte = 0; // where that text goes in the pool
};

// Which range of hashes `hash` falls in, of `shards`: the high bits, as
// the tables index by the low ones.
quint32 shardOf(quint32 hash, quint32 shards)
{
    return quint32((quint64(hash) * shards) >> 32);
}

// The texts of one range of hashes, over all runs: which run saw each first.
class Shard
{
public:
    // `texts`: how many of the runs' texts fall in this range. The table's
    // memory is taken here and first touched by run().
    Shard(const std::vector<Run> &runs, quint32 shard, quint32 shards, qsizetype texts)
        : m_runs(runs), m_shard(shard), m_shards(shards), m_newTexts(runs.size(), 0),
          m_newBytes(runs.size(), 0)
    {
        size_t size = 16;
        while (size < size_t(texts) * 2 + 2)
            size *= 2;
        m_slots.reserve(size);
    }

    void run(std::vector<Run> &runs)
    {
        m_slots.assign(m_slots.capacity(), Entry {0, 0, kNoText});
        const auto mask = quint32(m_slots.size() - 1);
        for (quint32 r = 0; r < runs.size(); ++r) {
            Run &run = runs[r];
            const char *const pool = run.interner->pool().data();
            const char *const poolEnd = pool + run.interner->pool().size();
            for (TextId id = 0; id < run.hashes.size(); ++id) {
                const quint32 h = run.hashes[id];
                if (shardOf(h, m_shards) != m_shard)
                    continue;
                const TextSpan span = run.spans[id];
                quint32 slot = h & mask;
                for (;;) {
                    Entry &e = m_slots[slot];
                    if (e.local == kNoText) {
                        e = Entry {h, r, id};
                        run.owners[id] = Owner {r, id};
                        ++m_newTexts[r];
                        m_newBytes[r] += span.length;
                        break;
                    }
                    if (e.hash == h) {
                        const Run &other = m_runs[e.run];
                        const TextSpan o = other.spans[e.local];
                        const std::vector<char> &otherPool = other.interner->pool();
                        if (o.length == span.length
                            && equalBytes(otherPool.data() + o.offset, otherPool.data() + otherPool.size(),
                                          pool + span.offset, poolEnd, span.length)) {
                            run.owners[id] = Owner {e.run, e.local};
                            break;
                        }
                    }
                    slot = (slot + 1) & mask;
                }
            }
        }
        std::vector<Entry>().swap(m_slots);
    }

    qsizetype newTexts(size_t run) const { return m_newTexts[run]; }
    qsizetype newBytes(size_t run) const { return m_newBytes[run]; }

private:
    struct Entry
    {
        quint32 hash;
        quint32 run;
        TextId local;
    };
    const std::vector<Run> &m_runs;
    quint32 m_shard;
    quint32 m_shards;
    std::vector<Entry> m_slots;
    std::vector<qsizetype> m_newTexts; // by run
    std::vector<qsizetype> m_newBytes;
};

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

// The fields of one stretch as interned there: a handle of the stretch's
// own per field, flagged with kStartsLine.
struct StretchFields
{
    const quint32 *ids;
    qsizetype fields;
    qsizetype lines;
};

// Writes every stretch's fields to `pairs` and `lines` by their global
// handles, each stretch on a thread of its own; `global(s, local)` turns
// stretch s's handle into the global one.
template<typename Global>
void writeFields(const std::vector<StretchFields> &stretches, TextIds &pairs, std::vector<RootLine> &lines,
                 Global &&global)
{
    qsizetype pairCount = 0;
    qsizetype lineCount = 0;
    std::vector<qsizetype> pairBase, lineBase;
    for (const StretchFields &s : stretches) {
        pairBase.push_back(pairCount);
        lineBase.push_back(lineCount);
        pairCount += s.fields - s.lines;
        lineCount += s.lines;
    }
    pairs.resize(size_t(pairCount));
    lines.resize(size_t(lineCount));
    runParts(int(stretches.size()), [&](int r) {
        const StretchFields &s = stretches[size_t(r)];
        TextId *pair = pairs.data() + pairBase[size_t(r)];
        RootLine *line = lines.data() + lineBase[size_t(r)];
        for (qsizetype i = 0; i < s.fields; ++i) {
            const TextId id = global(r, s.ids[i] & ~kStartsLine);
            if (s.ids[i] & kStartsLine)
                *line++ = {id, quint32(pair - pairs.data()), 0};
            else
                *pair++ = id;
        }
    });
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].count
            = (i + 1 < lines.size() ? lines[i + 1].offset : quint32(pairs.size())) - lines[i].offset;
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
// false, with no text and no line written, when the text holds more. Each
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
        std::vector<quint32> firsts; // the entries this stretch saw, in the order it first saw them
        qsizetype ownedTexts = 0;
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
    if (full.load())
        return false;

    // A stretch's own texts, those no earlier stretch saw, take the next
    // handles in the order it saw them first: first-appearance order.
    auto owns = [&](size_t r, quint32 e) {
        for (size_t q = 0; q < r; ++q) {
            if (work[q].seen[e >> 6] & (quint64(1) << (e & 63)))
                return false;
        }
        return true;
    };
    runParts(int(work.size()), [&](int r) {
        Work &w = work[size_t(r)];
        for (const quint32 e : w.firsts) {
            if (owns(size_t(r), e)) {
                ++w.ownedTexts;
                w.ownedBytes += table.span(e).length;
            }
        }
    });
    TextId textCount = 0;
    qsizetype byteCount = 0;
    for (Work &w : work) {
        w.firstId = textCount;
        w.firstByte = quint32(byteCount);
        textCount += TextId(w.ownedTexts);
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
            if (!owns(size_t(r), e))
                continue;
            const TextSpan span = table.span(e);
            std::memcpy(texts.pool.data() + byte, pool + span.offset, span.length);
            texts.spans[id] = {byte, span.length};
            texts.hashes[id] = table.hash(e);
            global[e] = id++;
            byte += span.length;
        }
    });

    qsizetype lineCount = 0;
    for (const Work &w : work)
        lineCount += qsizetype(w.lines.size());
    lines.resize(size_t(lineCount));
    std::vector<qsizetype> lineBase;
    lineCount = 0;
    for (const Work &w : work) {
        lineBase.push_back(lineCount);
        lineCount += qsizetype(w.lines.size());
    }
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

void internWithTablePerRun(QByteArrayView text, const std::vector<Stretch> &stretches, InternedTexts &texts,
                           TextIds &pairs, std::vector<RootLine> &lines)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    std::vector<Run> runs(stretches.size());
    for (size_t r = 0; r < runs.size(); ++r) {
        runs[r].from = stretches[r].from;
        runs[r].to = stretches[r].to;
    }

    // A run of n bytes has at most n + 1 fields, so the runs' fields fit
    // side by side in one array of the text's size plus one per run. Its
    // pages are only touched as the fields are written, each run's by its
    // own thread.
    const std::unique_ptr<quint32[]> ids(new quint32[size_t(text.size()) + runs.size()]);
    // Which range of hashes each run's texts fall in, counted by the runs.
    const auto shardCount = quint32(runs.size());
    std::vector<qsizetype> inShard(runs.size() * shardCount, 0);
    // Every run's memory is taken here, on the calling thread, as what a
    // thread allocates stays resident in an arena of its own after the
    // load; the runs' threads are the first to touch it. A run's pool has
    // room for all of its bytes, untouched capacity costing nothing; its
    // table has room for one distinct text in 32 bytes, which the shipped
    // data stays below; a run with more grows its table on its thread.
    for (size_t r = 0; r < runs.size(); ++r) {
        Run &run = runs[r];
        run.ids = ids.get() + run.from + qsizetype(r);
        const qsizetype bytes = run.to - run.from;
        run.interner = std::make_unique<TextInterner>(bytes / 32, bytes, TextInterner::Fill::Later);
        const auto room = size_t(run.interner->room());
        run.spans.reserve(room);
        run.hashes.reserve(room);
        run.owners.reserve(room);
    }

    runParts(int(runs.size()), [&](int r) {
        Run &run = runs[size_t(r)];
        run.interner->fill();
        TextInterner &local = *run.interner;
        quint32 *out = run.ids;
        // The same pipeline as the one-thread interning: slots are fetched
        // some fields ahead of their lookup.
        struct Field
        {
            const char *data;
            qsizetype length;
            quint32 hash;
            quint32 flag;
        };
        constexpr int kRing = 32;
        Field ring[kRing];
        qsizetype added = 0;
        qsizetype resolved = 0;
        auto next = [&] {
            const Field &f = ring[resolved++ & (kRing - 1)];
            *out++ = local.intern(f.data, f.length, end, f.hash) | f.flag;
        };
        scanFields(QByteArrayView(begin + run.from, run.to - run.from),
                   [&](const char *data, qsizetype length, bool startsLine) {
                       const quint32 h = hashText(data, length, end);
                       ring[added++ & (kRing - 1)] = Field {data, length, h, startsLine ? kStartsLine : 0};
                       run.lineCount += startsLine;
                       local.prefetchSlot(h);
                       if (added >= kRing / 2)
                           next();
                   });
        while (resolved < added)
            next();
        run.fields = out - run.ids;
        run.spans.resize(local.count());
        run.hashes.resize(local.count());
        local.spans(run.spans, run.hashes);
        run.owners.resize(local.count());
        qsizetype *counts = inShard.data() + size_t(r) * shardCount;
        for (const quint32 h : run.hashes)
            ++counts[shardOf(h, shardCount)];
    });

    // Which run saw each text first, each range of hashes on its own thread.
    std::vector<Shard> shards;
    shards.reserve(shardCount);
    for (quint32 s = 0; s < shardCount; ++s) {
        qsizetype mine = 0;
        for (size_t r = 0; r < runs.size(); ++r)
            mine += inShard[r * shardCount + s];
        shards.emplace_back(runs, s, shardCount, mine);
    }
    runParts(int(shardCount), [&](int s) { shards[size_t(s)].run(runs); });

    // A run's first-seen texts take the next handles, in the run's order.
    TextId textCount = 0;
    qsizetype byteCount = 0;
    for (size_t r = 0; r < runs.size(); ++r) {
        runs[r].firstId = textCount;
        runs[r].firstByte = quint32(byteCount);
        for (const Shard &shard : shards) {
            textCount += TextId(shard.newTexts(r));
            byteCount += shard.newBytes(r);
        }
        runs[r].global.resize(runs[r].owners.size());
    }
    texts.pool.resize(size_t(byteCount));
    texts.spans.resize(textCount);
    texts.hashes.resize(textCount);
    runParts(int(runs.size()), [&](int r) {
        Run &run = runs[size_t(r)];
        const char *const pool = run.interner->pool().data();
        TextId next = run.firstId;
        quint32 byte = run.firstByte;
        for (TextId id = 0; id < run.owners.size(); ++id) {
            if (run.owners[id].run != quint32(r))
                continue;
            const TextSpan span = run.spans[id];
            std::memcpy(texts.pool.data() + byte, pool + span.offset, span.length);
            texts.spans[next] = {byte, span.length};
            texts.hashes[next] = run.hashes[id];
            run.global[id] = next++;
            byte += span.length;
        }
    });

    // Then every field takes its handle, each run writing its own stretch
    // of the pairs and the lines.
    runParts(int(runs.size()), [&](int r) {
        Run &run = runs[size_t(r)];
        for (TextId id = 0; id < run.owners.size(); ++id) {
            const Owner o = run.owners[id];
            if (o.run != quint32(r))
                run.global[id] = runs[o.run].global[o.local];
        }
        run.interner.reset();
    });
    std::vector<StretchFields> fields;
    for (const Run &run : runs)
        fields.push_back({run.ids, run.fields, run.lineCount});
    writeFields(fields, pairs, lines, [&](int r, quint32 local) { return runs[size_t(r)].global[local]; });
}

} // namespace

void internInParts(QByteArrayView text, int parts, InternedTexts &texts, TextIds &pairs,
                   std::vector<RootLine> &lines)
{
    const std::vector<Stretch> stretches = splitAtLines(text, std::max(parts, 1));
    // Room for one distinct text in 128 bytes, several times what the
    // shipped data holds; a text with more is interned a table per run.
    const auto entries = quint32(std::clamp<qsizetype>(text.size() / 128, 1 << 16, 1 << 28));
    if (internThroughSharedTable(text, stretches, entries, texts, pairs, lines))
        return;
    internWithTablePerRun(text, stretches, texts, pairs, lines);
}

} // namespace lexivault
