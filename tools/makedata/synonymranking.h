#pragma once

#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

namespace makedata {

// Word counts of a frequency list, looked up with letter case folded.
//
// The ranking score of a text:
// - its words are the maximal runs of letters and digits in it, so "well-being"
//   is "well" and "being", and "ne'er" is "ne" and "er", the way the frequency
//   list itself was tokenised;
// - a single word scores its count (the counts of every spelling that folds to
//   the same text, added up);
// - a phrase scores as if its words were independent: the product of their
//   relative frequencies times the corpus size (the sum of all counts), so a
//   phrase never outranks any of its own words;
// - a text with a word the list lacks, or with no word at all, scores 0.
class WordFrequencies
{
public:
    // Reads the list's JSON form: an array of objects, each with a text "word"
    // and a whole, non-negative number "count". On failure returns nothing and
    // says why in `error`.
    static std::optional<WordFrequencies> fromJson(const QByteArray &json, QString *error);

    void add(const QString &word, qint64 count);

    qint64 count(const QString &word) const;
    qint64 corpusSize() const { return m_corpusSize; }
    int size() const { return int(m_counts.size()); }

    double score(const QString &text) const;

private:
    QHash<QString, qint64> m_counts; // keyed by the case-folded word
    qint64 m_corpusSize = 0;
};

// The words of `text` as the score sees them, in order, not yet folded.
QStringList scoreWords(const QString &text);

// `synonyms` ordered by score, highest first; equal scores keep their order.
QStringList rankSynonyms(const QStringList &synonyms, const WordFrequencies &frequencies);

} // namespace makedata
