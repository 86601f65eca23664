#include "thesaurus/partedinterning.h"

#include "thesaurus/fieldscanner.h"
#include "thesaurus/loadthreads.h"

#include <algorithm>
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

} // namespace

void internInParts(QByteArrayView text, int parts, InternedTexts &texts, std::vector<TextId> &pairs,
                   std::vector<RootLine> &lines)
{
    const char *const begin = text.data();
    const char *const end = begin + text.size();
    parts = std::max(parts, 1);

    // A run starts right after a "\n", which always ends a line.
    std::vector<Run> runs;
    qsizetype from = 0;
    for (int part = 1; part <= parts && from < text.size(); ++part) {
        qsizetype to = text.size();
        if (part < parts) {
            const qsizetype at = std::max(from, text.size() * part / parts);
            const void *lf = std::memchr(begin + at, '\n', size_t(text.size() - at));
            to = lf ? static_cast<const char *>(lf) - begin + 1 : text.size();
        }
        Run run;
        run.from = from;
        run.to = to;
        runs.push_back(std::move(run));
        from = to;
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
    qsizetype pairCount = 0;
    qsizetype lineCount = 0;
    std::vector<qsizetype> pairBase, lineBase;
    for (const Run &run : runs) {
        pairBase.push_back(pairCount);
        lineBase.push_back(lineCount);
        pairCount += run.fields - run.lineCount;
        lineCount += run.lineCount;
    }
    pairs.resize(size_t(pairCount));
    lines.resize(size_t(lineCount));
    runParts(int(runs.size()), [&](int r) {
        Run &run = runs[size_t(r)];
        for (TextId id = 0; id < run.owners.size(); ++id) {
            const Owner o = run.owners[id];
            if (o.run != quint32(r))
                run.global[id] = runs[o.run].global[o.local];
        }
        const quint32 *id = run.ids;
        TextId *pair = pairs.data() + pairBase[size_t(r)];
        RootLine *line = lines.data() + lineBase[size_t(r)];
        for (qsizetype i = 0; i < run.fields; ++i) {
            const TextId global = run.global[id[i] & ~kStartsLine];
            if (id[i] & kStartsLine)
                *line++ = {global, quint32(pair - pairs.data()), 0};
            else
                *pair++ = global;
        }
        run.interner.reset();
    });
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].count
            = (i + 1 < lines.size() ? lines[i + 1].offset : quint32(pairs.size())) - lines[i].offset;
}

} // namespace lexivault
