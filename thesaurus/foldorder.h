#pragma once

#include "thesaurus/textinterner.h"

#include <span>
#include <vector>

namespace lexivault {

// The fold rank of every text: texts with equal full case foldings share a
// rank, and ranks ascend with the foldings compared code point by code
// point. `spans[id]` says where text `id` lies in `texts` (valid UTF-8).
// Each distinct text is folded once; the work is spread over `threads`
// threads, and the ranks do not depend on how many.
std::vector<quint32> foldRanks(std::span<const TextSpan> spans, const char *texts, int threads = 1);

// One root's synonyms: a range of a synonym array.
struct SynonymRange
{
    quint32 offset;
    quint32 count;
};

// Fills `alpha` (as large as `file`) with each range's synonyms from
// `file`, ordered by fold rank, equal ranks in file order (a stable sort by
// rank). Parts of `file` outside every range are left as they are. The
// ranges are sorted on `threads` threads; the result does not depend on
// how many.
void sortByFoldRank(std::span<const TextId> file, std::span<const SynonymRange> ranges,
                    std::span<const quint32> ranks, std::span<TextId> alpha, int threads = 1);

} // namespace lexivault
