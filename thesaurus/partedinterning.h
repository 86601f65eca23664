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

// Interns every field of valid UTF-8 `text` (see scanFields) into `texts`,
// appending each line's synonyms to `pairs` and the line to `lines`, all in
// file order: the same handles, pairs and lines as interning field by
// field. The text is cut into up to `parts` runs of whole lines, each
// interned on a thread of its own, all through one table that the threads
// fill side by side; a text takes its handle from the first run that saw
// it, in the order that run saw its texts, which keeps the handles in order
// of first appearance. False, with nothing written, for a text with more
// distinct fields than that table takes (one in 128 bytes): that one is
// interned field by field instead. All threads are joined before it returns.
[[nodiscard]] bool internInParts(QByteArrayView text, int parts, InternedTexts &texts, TextIds &pairs,
                                 std::vector<RootLine> &lines);

} // namespace lexivault
