#include "thesaurus/thesaurussearch.h"

#include "thesaurus/casefold.h"
#include "thesaurus/globpattern.h"

#include <algorithm>

namespace lexivault {

namespace {

// A text's full case folding, to test other texts for equal foldings.
class FoldedText
{
public:
    explicit FoldedText(QStringView text) : m_folded(foldCase(text))
    {
        m_ascii = std::all_of(m_folded.cbegin(), m_folded.cend(), [](QChar c) { return c.unicode() < 0x80; });
    }

    bool foldsEqually(QStringView text) const
    {
        // Folding is per character, and no character folds to fewer ASCII
        // code units than it has itself, so a longer text cannot fold to
        // ASCII text. This spares reading the characters of most roots.
        const qsizetype n = text.size();
        if (m_ascii && n > m_folded.size())
            return false;
        // Most roots are ASCII, whose folding is plain lower case and keeps
        // the length, so only the others are folded.
        const QChar *p = text.data();
        for (qsizetype i = 0; i < n; ++i) {
            if (p[i].unicode() >= 0x80)
                return foldCase(text) == m_folded;
        }
        if (n != m_folded.size())
            return false;
        const QChar *q = m_folded.constData();
        for (qsizetype i = 0; i < n; ++i) {
            if (asciiLower(p[i].unicode()) != q[i].unicode())
                return false;
        }
        return true;
    }

private:
    QString m_folded;
    bool m_ascii = true;
};

// Walks the root lines in file order. Each root costs two dependent cache
// misses (the string object, then its characters); fetching both some
// lines ahead lets those misses overlap instead of queueing one after the
// other.
template<typename Visit> void forEachRootText(const ThesaurusIndex &index, Visit visit)
{
    constexpr size_t objectsAhead = 16;
    constexpr size_t charsAhead = 8;
    const std::span<const TextId> lines = index.rootLines();
    const size_t n = lines.size();
    for (size_t line = 0; line < n; ++line) {
        if (line + objectsAhead < n)
            __builtin_prefetch(&index.text(lines[line + objectsAhead]));
        if (line + charsAhead < n)
            __builtin_prefetch(index.text(lines[line + charsAhead]).constData());
        visit(qsizetype(line), index.text(lines[line]));
    }
}

} // namespace

std::optional<RootRows> findRootsMatching(const ThesaurusIndex &index, const QString &entry)
{
    const GlobMatcher matcher(entry, GlobMatcher::Extent::Start);
    if (!matcher.isValid())
        return std::nullopt;
    const FoldedText entryFold(entry);
    RootRows rows;
    forEachRootText(index, [&](qsizetype line, const QString &root) {
        if (!matcher.matches(root))
            return;
        if (entryFold.foldsEqually(root))
            rows.equalRows.push_back(qsizetype(rows.lines.size()));
        rows.lines.push_back(line);
    });
    return rows;
}

RootRows allRootRows(const ThesaurusIndex &index, QStringView reference)
{
    const FoldedText referenceFold(reference);
    RootRows rows;
    rows.lines.reserve(index.rootLines().size());
    forEachRootText(index, [&](qsizetype line, const QString &root) {
        rows.lines.push_back(line);
        if (referenceFold.foldsEqually(root))
            rows.equalRows.push_back(line);
    });
    return rows;
}

std::vector<qsizetype> findRootsWithSynonym(const ThesaurusIndex &index, QStringView word)
{
    // Handles are compared instead of texts; a word the thesaurus does not
    // hold at all is no root's synonym.
    std::vector<qsizetype> found;
    const std::optional<TextId> wordId = index.find(word);
    if (!wordId)
        return found;
    const std::span<const TextId> lines = index.rootLines();
    for (qsizetype line = 0; line < qsizetype(lines.size()); ++line) {
        const std::span<const TextId> synonyms = index.synonyms(lines[size_t(line)]);
        if (std::find(synonyms.begin(), synonyms.end(), *wordId) != synonyms.end())
            found.push_back(line);
    }
    return found;
}

std::optional<std::vector<qsizetype>> findRootsWithSynonymMatching(const ThesaurusIndex &index,
                                                                   const QString &glob)
{
    const GlobMatcher matcher(glob, GlobMatcher::Extent::Whole);
    if (!matcher.isValid())
        return std::nullopt;
    // Each distinct text is matched once, in handle order; the roots then
    // only look up.
    const qsizetype textCount = index.textCount();
    std::vector<char> hit(static_cast<size_t>(textCount));
    for (qsizetype id = 0; id < textCount; ++id)
        hit[size_t(id)] = matcher.matches(index.text(TextId(id)));

    std::vector<qsizetype> found;
    const std::span<const TextId> lines = index.rootLines();
    for (qsizetype line = 0; line < qsizetype(lines.size()); ++line) {
        const std::span<const TextId> synonyms = index.synonyms(lines[size_t(line)]);
        if (std::any_of(synonyms.begin(), synonyms.end(), [&](TextId id) { return hit[id]; }))
            found.push_back(line);
    }
    return found;
}

QStringList rootTexts(const ThesaurusIndex &index, std::span<const qsizetype> lines)
{
    const std::span<const TextId> rootLines = index.rootLines();
    QStringList texts;
    texts.reserve(qsizetype(lines.size()));
    // Sharing a text touches its scattered header, so those are fetched
    // ahead as in the walk above.
    constexpr size_t ahead = 8;
    for (size_t i = 0; i < lines.size(); ++i) {
        if (i + ahead < lines.size())
            __builtin_prefetch(index.text(rootLines[size_t(lines[i + ahead])]).constData());
        texts.append(index.text(rootLines[size_t(lines[i])]));
    }
    return texts;
}

} // namespace lexivault
