/*
 * Scores texts by how often their words occur in a frequency list, and orders synonyms by that
 * score. fromJson checks the entries one by one and hands them to add, which keeps the counts
 * under folded keys and their sum in step. score cuts a text with scoreWords, looks the words up
 * through count and weighs them against that sum, so the counts have to be loaded before anything
 * is scored.
 */
#include "makedata/synonymranking.h"

#include <QChar>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonParseError>
#include <QJsonValue>

#include <algorithm>
#include <cmath>
#include <numeric>
#include <vector>

namespace makedata {

namespace {

// JSON numbers are doubles: beyond 2^53 a count is no longer exact.
constexpr double maxExactCount = 9007199254740992.0;

bool isWordChar(char32_t c)
{
    return QChar::isLetterOrNumber(c);
}

} // namespace

std::optional<WordFrequencies> WordFrequencies::fromJson(const QByteArray &json, QString *error)
{
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(json, &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        *error = QStringLiteral("not valid JSON at offset %1: %2")
                     .arg(parseError.offset)
                     .arg(parseError.errorString());
        return std::nullopt;
    }
    if (!doc.isArray()) {
        *error = QStringLiteral("the frequency list is not a JSON array");
        return std::nullopt;
    }
    const QJsonArray entries = doc.array();
    WordFrequencies result;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const QJsonValue entry = entries.at(i);
        // toObject gives an empty object for an entry of another type, and looking up a missing
        // name gives an undefined value, so both lookups can come before the checks.
        const QJsonValue word = entry.toObject().value(QLatin1String("word"));
        const QJsonValue count = entry.toObject().value(QLatin1String("count"));
        if (!entry.isObject() || !word.isString() || word.toString().isEmpty()) {
            *error = QStringLiteral("entry %1 has no \"word\" text").arg(i);
            return std::nullopt;
        }
        // The default of -1 makes a count that is no number fail like a negative one. 3.5 fails
        // because floor gives 3, and the upper limit keeps the cast to qint64 exact.
        const double n = count.toDouble(-1);
        if (!count.isDouble() || n < 0 || n > maxExactCount || std::floor(n) != n) {
            *error = QStringLiteral("entry %1 (\"%2\") has no whole, non-negative \"count\"")
                         .arg(i)
                         .arg(word.toString());
            return std::nullopt;
        }
        result.add(word.toString(), qint64(n));
    }
    return result;
}

void WordFrequencies::add(const QString &word, qint64 count)
{
    // A new word starts at 0. Adding "Polish" with 5 and "polish" with 3 leaves one entry of 8,
    // and the corpus size also grows by 8.
    m_counts[word.toCaseFolded()] += count;
    m_corpusSize += count;
}

qint64 WordFrequencies::count(const QString &word) const
{
    // Folds exactly as add does, or capitalised spellings would miss their entry.
    return m_counts.value(word.toCaseFolded(), 0);
}

double WordFrequencies::score(const QString &text) const
{
    const QStringList words = scoreWords(text);
    if (words.isEmpty())
        return 0;
    // Starting from the first word's count rather than corpus size times its
    // relative frequency keeps a single word's score exactly its count.
    double result = double(count(words.first()));
    // Counts of 50 and 20 in a corpus of 1000 score 50 * 20 / 1000 = 1. A score of 0 ends the
    // loop; with no counts added, the first word already gives 0, so nothing is divided by an
    // empty corpus.
    for (qsizetype i = 1; i < words.size() && result > 0; ++i)
        result *= double(count(words.at(i))) / double(m_corpusSize);
    return result;
}

QStringList scoreWords(const QString &text)
{
    QStringList words;
    // Index where the current run began, or -1 between runs. For "a-bc" it goes 0, -1, 2, and the
    // run still open at the end is added after the loop.
    qsizetype start = -1;
    qsizetype i = 0;
    while (i < text.size()) {
        char32_t c = text.at(i).unicode();
        qsizetype width = 1;
        // A surrogate pair is judged as one character and stepped over whole; a lone surrogate is
        // no letter or number, so it ends a run.
        if (QChar::isHighSurrogate(c) && i + 1 < text.size() && text.at(i + 1).isLowSurrogate()) {
            c = QChar::surrogateToUcs4(text.at(i), text.at(i + 1));
            width = 2;
        }
        if (isWordChar(c)) {
            if (start < 0)
                start = i;
        } else if (start >= 0) {
            words.append(text.mid(start, i - start));
            start = -1;
        }
        i += width;
    }
    if (start >= 0)
        words.append(text.mid(start));
    return words;
}

QStringList rankSynonyms(const QStringList &synonyms, const WordFrequencies &frequencies)
{
    std::vector<double> scores;
    scores.reserve(synonyms.size());
    for (const QString &s : synonyms)
        scores.push_back(frequencies.score(s));
    // Positions are sorted instead of texts, so each text is scored just once. Scores 1, 5, 5 turn
    // the order 0, 1, 2 into 1, 2, 0.
    std::vector<qsizetype> order(synonyms.size());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(),
                     [&scores](qsizetype a, qsizetype b) { return scores[a] > scores[b]; });
    QStringList ranked;
    ranked.reserve(synonyms.size());
    for (qsizetype i : order)
        ranked.append(synonyms.at(i));
    return ranked;
}

} // namespace makedata
