#pragma once

#include "makedata/synonymranking.h"
#include "xzencode/xzencode.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <optional>

namespace makedata {

// The lines of `text`: "\n", "\r\n" and a lone "\r" each end a line, and a
// last line without a line end is still a line; a final line end does not
// start another, empty one.
QStringList splitLines(const QString &text);

struct RankedThesaurus
{
    QByteArray text; // UTF-8, one "\n"-ended line per root
    qsizetype roots = 0;
    qsizetype pairs = 0; // root-synonym pairs: fields after the first, summed over lines
};

// The key the roots are sorted by, the same as the alphabetical synonym
// order's: the text's full Unicode case folding ("Straße" and "STRASSE"
// give "strasse"), as UTF-8, whose byte order is code point order.
QByteArray rootSortKey(const QString &root);

// Reorders the synonyms of every line of `source` ("root,synonym,...", UTF-8)
// by `rankSynonyms`, and the lines by rootSortKey of their roots, lines of
// equal keys in source order; roots and fields stay exactly as they are.
// Fails, saying why in `error`, when `source` is not valid UTF-8.
std::optional<RankedThesaurus> rankThesaurus(const QByteArray &source, const WordFrequencies &frequencies,
                                             QString *error);

// How the data file is compressed: the highest preset, CRC64, and blocks of
// 4 MiB of text, which let the program decode the file on several cores at
// once while the file stays within a third of its one-block size. The
// bytes do not depend on `threads`.
xzencode::XzOptions dataFileXzOptions(quint32 threads);

} // namespace makedata
