#pragma once

#include "thesaurus/thesaurusindex.h"

#include <QString>
#include <QStringList>
#include <QStringView>

#include <optional>
#include <span>
#include <vector>

namespace lexivault {

// The searches of the main window over a thesaurus index, free of widgets.
// Each walks every root line in file order; a result row is the number of
// a root line (an index into ThesaurusIndex::rootLines()), so a root that
// heads two lines can be found twice.

// The result of a root search: the matching lines, and the positions in
// `lines` of those whose root equals the reference text under full case
// folding.
struct RootRows
{
    std::vector<qsizetype> lines;
    std::vector<qsizetype> equalRows;
};

// Every root whose start matches the wildcard text `entry`. Nothing when
// the text forms no valid expression.
std::optional<RootRows> findRootsMatching(const ThesaurusIndex &index, const QString &entry);

// Every root line, with the ones equal to `reference` under case folding.
RootRows allRootRows(const ThesaurusIndex &index, QStringView reference);

// Every root that has `word` among its synonyms (whole text, case-sensitive).
std::vector<qsizetype> findRootsWithSynonym(const ThesaurusIndex &index, QStringView word);

// Every root that has a synonym the wildcard text `glob` matches whole.
// Nothing when the text forms no valid expression.
std::optional<std::vector<qsizetype>> findRootsWithSynonymMatching(const ThesaurusIndex &index,
                                                                   const QString &glob);

// The texts of root lines, shared with the index (no text is copied).
QStringList rootTexts(const ThesaurusIndex &index, std::span<const qsizetype> lines);

} // namespace lexivault
