#include "thesaurus/thesaurusindex.h"

#include "thesaurus/fieldscanner.h"
#include "thesaurus/foldorder.h"
#include "thesaurus/loadthreads.h"
#include "thesaurus/partedinterning.h"
#include "thesaurus/textinterner.h"

#include <QStringDecoder>

#include <algorithm>
#include <cstring>
#include <vector>

namespace lexivault {

namespace {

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

using Line = RootLine;

// Interns the fields of `text` one by one, in file order.
void internInOrder(QByteArrayView text, TextInterner &interner, TextIds &pairs, std::vector<Line> &lines)
{
    pairs.reserve(size_t(countCommas(text)));
    // Fields are cut out in batches, and looked up a batch behind: the
    // table slot of a field is fetched when the field is cut out, so that
    // the memory accesses of many fields overlap instead of each lookup
    // waiting for its own. Cutting out and looking up are loops of their
    // own, each tight.
    struct Field
    {
        const char *data;
        qsizetype length;
        quint32 hash;
        bool startsLine;
    };
    constexpr int kBatch = 128;
    Field batches[2][kBatch];
    int batch = 0; // the one being filled
    int filled = 0;
    bool behind = false; // the other batch waits for its lookups
    Line line {kNoText, 0, 0};
    const char *const end = text.data() + text.size();
    auto lookUp = [&](const Field *fields, int count) {
        for (int i = 0; i < count; ++i) {
            const Field &f = fields[i];
            const TextId id = interner.intern(f.data, f.length, end, f.hash);
            if (f.startsLine) {
                if (line.root != kNoText) {
                    line.count = quint32(pairs.size() - line.offset);
                    lines.push_back(line);
                }
                line = Line {id, quint32(pairs.size()), 0};
            } else {
                pairs.push_back(id);
            }
        }
    };
    scanFields(text, [&](const char *data, qsizetype length, bool startsLine) {
        const quint32 h = hashText(data, length, end);
        batches[batch][filled++] = Field {data, length, h, startsLine};
        interner.prefetchSlot(h);
        if (filled == kBatch) {
            if (behind)
                lookUp(batches[batch ^ 1], kBatch);
            behind = true;
            batch ^= 1;
            filled = 0;
        }
    });
    if (behind)
        lookUp(batches[batch ^ 1], kBatch);
    lookUp(batches[batch], filled);
    if (line.root != kNoText) {
        line.count = quint32(pairs.size() - line.offset);
        lines.push_back(line);
    }
}

} // namespace

struct ThesaurusIndex::Data
{
    // By TextId. The roots' texts are made during the load; the others,
    // most of them, only when first shown or searched: a session shows a
    // few of them, and making all of them would be a fair part of the load.
    // Some megabytes, written in full during the load: in huge pages, one
    // fault where 4 KiB pages would take hundreds.
    std::vector<QString, UninitializedAllocator<QString>> texts;
    InternedTexts interned; // the UTF-8 of the texts not made yet
    std::vector<quint32> ranks; // by TextId
    std::vector<quint32> rootEntry; // by TextId: index into entries, or kNoText
    std::vector<SynonymRange> entries; // one per distinct root, its last line
    TextIds fileOrder; // the entries' synonyms, back to back
    TextIds alphaOrder; // the same ranges, alphabetical
    std::vector<TextId> lines; // every line's root, in file order
    TextTable table;
    qsizetype pairs = 0;
};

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
    return fromUtf8(text, usableCores());
}

ThesaurusIndex ThesaurusIndex::fromUtf8(QByteArrayView text, int threads)
{
    ThesaurusIndex index;
    Data &d = *index.d;
    InternedTexts &interned = d.interned;

    TextIds pairs;
    std::vector<Line> lines;

    // Texts of a few megabytes and more are interned on several threads,
    // in runs of at least 2 MiB each; one with very many distinct fields
    // for its size, and any smaller one, field by field.
    const int parts = std::min({threads, 16, int(text.size() >> 21)});
    if (parts <= 1 || !internInParts(text, parts, interned, pairs, lines)) {
        // Room for one distinct text in 200 bytes, a little more than the
        // shipped data holds (one in 240): growing the handle arrays near
        // the end would copy them into memory that is new to the process.
        // Room not used costs no memory.
        TextInterner interner(text.size() / 200, text.size() / 16);
        internInOrder(text, interner, pairs, lines);
        interned = interner.finish();
    }
    d.table.build(interned.hashes);
    std::vector<quint32>().swap(interned.hashes);
    const std::vector<TextSpan> &spans = interned.spans;
    const char *const pool = interned.pool.data();
    // The roots' texts are made first, in file order, so that their buffers
    // lie side by side in memory: wide searches walk them all, and the root
    // list is filled from them. They are made on all threads, each a run of
    // the roots.
    std::vector<TextId> roots;
    std::vector<bool> isRoot(spans.size(), false);
    roots.reserve(lines.size());
    for (const Line &l : lines) {
        if (!isRoot[l.root]) {
            isRoot[l.root] = true;
            roots.push_back(l.root);
        }
    }
    d.texts.resize(spans.size());
    const int textParts = std::clamp(int(roots.size() / 8192), 1, std::max(threads, 1));
    runParts(textParts, [&](int part) {
        const size_t from = roots.size() * size_t(part) / size_t(textParts);
        const size_t to = roots.size() * size_t(part + 1) / size_t(textParts);
        // A root's span and its string lie anywhere in their arrays, and
        // making a string is a call the processor cannot look past: both
        // are fetched some roots ahead.
        constexpr size_t kAhead = 8;
        for (size_t i = from; i < to; ++i) {
            if (i + kAhead < to) {
                __builtin_prefetch(&spans[roots[i + kAhead]]);
                __builtin_prefetch(&d.texts[roots[i + kAhead]], 1);
            }
            d.texts[roots[i]] = textFromUtf8(pool + spans[roots[i]].offset, spans[roots[i]].length);
        }
    });

    // Each root keeps its last line only: first mark every root's last line,
    // then turn the marks into entries in file order.
    d.rootEntry.assign(spans.size(), kNoText);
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
        TextIds().swap(pairs);
    }
    for (const Line &l : lines)
        d.pairs += d.entries[d.rootEntry[l.root]].count;

    d.ranks = foldRanks(spans, pool, threads);
    d.alphaOrder.resize(d.fileOrder.size());
    sortByFoldRank(d.fileOrder, d.entries, d.ranks, d.alphaOrder, threads);

    return index;
}

qsizetype ThesaurusIndex::textCount() const
{
    return qsizetype(d->texts.size());
}

const QString &ThesaurusIndex::text(TextId id) const
{
    QString &text = d->texts[id];
    // Only an empty text gives a null string; made again, it costs nothing.
    if (text.isNull()) {
        const TextSpan span = d->interned.spans[id];
        text = textFromUtf8(d->interned.pool.data() + span.offset, span.length);
    }
    return text;
}

std::optional<TextId> ThesaurusIndex::find(QStringView text) const
{
    const QByteArray utf8 = text.toUtf8();
    const quint32 h = hashText(utf8.constData(), utf8.size(), utf8.constData() + utf8.size());
    return d->table.find(h, [&](TextId id) { return QStringView(this->text(id)) == text; });
}

std::span<const TextId> ThesaurusIndex::rootLines() const
{
    return d->lines;
}

bool ThesaurusIndex::isRoot(TextId id) const
{
    return id < d->rootEntry.size() && d->rootEntry[id] != kNoText;
}

std::span<const TextId> ThesaurusIndex::synonyms(TextId root) const
{
    if (!isRoot(root))
        return {};
    const SynonymRange &e = d->entries[d->rootEntry[root]];
    return std::span<const TextId>(d->fileOrder.data() + e.offset, e.count);
}

std::span<const TextId> ThesaurusIndex::alphaSynonyms(TextId root) const
{
    if (!isRoot(root))
        return {};
    const SynonymRange &e = d->entries[d->rootEntry[root]];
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
        out.append(text(id));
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
