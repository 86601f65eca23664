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

// The distinct texts a run's own table holds. A run of more is interned
// straight into the one table instead, on the calling thread.
constexpr qsizetype kRunTexts = 100000;

struct Run
{
    qsizetype from;
    qsizetype to;
    qsizetype fieldRoom; // at most this many fields
    qsizetype firstField; // where its fields go in the shared array
    qsizetype fields = 0;
    qsizetype lineCount = 0;
    bool full = false; // more distinct texts than its table holds
    std::unique_ptr<TextInterner> interner;
    std::vector<TextId> toGlobal; // by the run's own handles
};

} // namespace

void internInParts(QByteArrayView text, int parts, TextInterner &interner, std::vector<TextId> &pairs,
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
        runs.push_back({from, to, 0, 0, 0, 0, false, nullptr, {}});
        from = to;
    }

    // Every run's memory is taken here, on the calling thread: what a
    // thread allocates stays resident in an arena of its own after the
    // load. A run has at most one field per comma, one per line end and
    // one more, and no more distinct texts or text bytes than that.
    runParts(int(runs.size()), [&](int r) {
        const QByteArrayView run(begin + runs[size_t(r)].from, runs[size_t(r)].to - runs[size_t(r)].from);
        runs[size_t(r)].fieldRoom = countCommas(run) + run.count('\n') + run.count('\r') + 1;
    });
    qsizetype room = 0;
    for (Run &run : runs) {
        run.firstField = room;
        room += run.fieldRoom;
        run.interner = std::make_unique<TextInterner>(std::min(run.fieldRoom, kRunTexts), run.to - run.from);
    }
    // Written by the runs before it is read: left uninitialised.
    const std::unique_ptr<quint32[]> ids(new quint32[size_t(room)]);

    runParts(int(runs.size()), [&](int r) {
        Run &run = runs[size_t(r)];
        TextInterner &local = *run.interner;
        quint32 *out = ids.get() + run.firstField;
        quint32 *const first = out;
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
                       if (local.count() >= kRunTexts) {
                           run.full = true;
                           return;
                       }
                       const quint32 h = hashText(data, length, end);
                       ring[added++ & (kRing - 1)] = Field {data, length, h, startsLine ? kStartsLine : 0};
                       run.lineCount += startsLine;
                       local.prefetchSlot(h);
                       if (added >= kRing / 2)
                           next();
                   });
        while (resolved < added)
            next();
        run.fields = out - first;
    });

    // The runs' texts go into the one interner in file order, each run's in
    // order of first appearance within the run.
    for (Run &run : runs) {
        if (run.full) {
            // Its fields are interned one by one, and are final handles.
            run.interner.reset();
            quint32 *out = ids.get() + run.firstField;
            run.lineCount = 0;
            scanFields(QByteArrayView(begin + run.from, run.to - run.from),
                       [&](const char *data, qsizetype length, bool startsLine) {
                           *out++ = interner.intern(data, length, end, hashText(data, length, end))
                               | (startsLine ? kStartsLine : 0);
                           run.lineCount += startsLine;
                       });
            run.fields = out - (ids.get() + run.firstField);
            continue;
        }
        const TextInterner &local = *run.interner;
        const TextId count = local.count();
        std::vector<TextSpan> spans(count);
        std::vector<quint32> hashes(count);
        local.spans(spans, hashes);
        const char *const pool = local.pool().data();
        const char *const poolEnd = pool + local.pool().size();
        run.toGlobal.resize(count);
        for (TextId id = 0; id < count; ++id) {
            if (id + 16 < count)
                interner.prefetchSlot(hashes[id + 16]);
            run.toGlobal[id]
                = interner.intern(pool + spans[id].offset, spans[id].length, poolEnd, hashes[id]);
        }
        run.interner.reset();
    }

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
        const Run &run = runs[size_t(r)];
        const quint32 *id = ids.get() + run.firstField;
        TextId *pair = pairs.data() + pairBase[size_t(r)];
        RootLine *line = lines.data() + lineBase[size_t(r)];
        for (qsizetype i = 0; i < run.fields; ++i) {
            const TextId global = run.full ? id[i] & ~kStartsLine : run.toGlobal[id[i] & ~kStartsLine];
            if (id[i] & kStartsLine)
                *line++ = {global, quint32(pair - pairs.data()), 0};
            else
                *pair++ = global;
        }
    });
    for (size_t i = 0; i < lines.size(); ++i)
        lines[i].count
            = (i + 1 < lines.size() ? lines[i + 1].offset : quint32(pairs.size())) - lines[i].offset;
}

} // namespace lexivault
