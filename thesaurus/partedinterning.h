#pragma once

#include "thesaurus/textinterner.h"

#include <QByteArrayView>

#include <vector>

namespace lexivault {

// One line of the data: its root and its synonyms, a range of the pairs.
struct RootLine
{
    TextId root;
    quint32 offset;
    quint32 count;
};

// Interns every field of valid UTF-8 `text` (see scanFields) into the empty
// `interner`, appending each line's synonyms to `pairs` and the line to
// `lines`, all in file order: the same handles, pairs and lines as interning
// field by field. The text is cut into up to `parts` runs of whole lines;
// each run is interned on a thread of its own into a table of its own, and
// the runs' tables are then merged in file order, which keeps the handles
// in order of first appearance. All threads are joined before it returns.
void internInParts(QByteArrayView text, int parts, TextInterner &interner, std::vector<TextId> &pairs,
                   std::vector<RootLine> &lines);

} // namespace lexivault
