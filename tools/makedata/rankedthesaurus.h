#pragma once

#include "makedata/synonymranking.h"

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

// Reorders the synonyms of every line of `source` ("root,synonym,...", UTF-8)
// by `rankSynonyms`; roots and fields stay exactly as they are and in source
// order. Fails, saying why in `error`, when `source` is not valid UTF-8.
std::optional<RankedThesaurus> rankThesaurus(const QByteArray &source, const WordFrequencies &frequencies,
                                             QString *error);

} // namespace makedata
