// Fuzzes the data file's decode-and-parse path: decompression, the UTF-8
// check and the index, and checks every index against a plain re-reading
// of the same text.
//
// The first input byte picks the path: even, the rest is compressed data
// (as the data file); odd, the rest is the text itself, so that the parser
// sees far more shapes of text than valid compressed streams would give.
#include "thesaurus/casefold.h"
#include "thesaurus/thesaurusfile.h"
#include "thesaurus/thesaurusindex.h"
#include "thesaurus/utf8check.h"

#include <QHash>
#include <QString>
#include <QStringDecoder>
#include <QStringList>

#include <algorithm>

#include <cstdint>
#include <cstdio>
#include <cstdlib>

using namespace lexivault;

namespace {

// As the index reads it: a byte-order mark at the start stays a character.
QString decodeUtf8(QByteArrayView utf8)
{
    QStringDecoder decoder(QStringDecoder::Utf8, QStringDecoder::Flag::ConvertInitialBom);
    return decoder(utf8);
}

void require(bool condition, const char *what)
{
    if (!condition) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// The lines of `text` as a straightforward reading gives them: split at
// "\r\n", "\r" or "\n", trailing white space removed, split at commas.
QList<QStringList> referenceLines(const QString &text)
{
    QList<QStringList> lines;
    qsizetype start = 0;
    const qsizetype n = text.size();
    while (start < n) {
        qsizetype end = start;
        while (end < n && text[end] != QLatin1Char('\n') && text[end] != QLatin1Char('\r'))
            ++end;
        QString line = text.mid(start, end - start);
        while (!line.isEmpty()) {
            const bool pair
                = line.size() >= 2 && line.back().isLowSurrogate() && line[line.size() - 2].isHighSurrogate();
            const char32_t c = pair ? QChar::surrogateToUcs4(line[line.size() - 2], line.back())
                                    : char32_t(line.back().unicode());
            if (!lexivault::isTrailingSpace(c))
                break;
            line.chop(pair ? 2 : 1);
        }
        lines.append(line.split(QLatin1Char(',')));
        if (end < n && text[end] == QLatin1Char('\r') && end + 1 < n && text[end + 1] == QLatin1Char('\n'))
            ++end;
        start = end + 1;
    }
    return lines;
}

void checkIndex(const ThesaurusIndex &index, const QString &text)
{
    const QList<QStringList> lines = referenceLines(text);
    const auto rootLines = index.rootLines();
    require(rootLines.size() == size_t(lines.size()), "one root per line");

    // The last line of each root holds its synonyms.
    QHash<QString, QStringList> last;
    for (const QStringList &fields : lines)
        last.insert(fields.first(), fields.mid(1));

    qsizetype pairs = 0;
    for (size_t i = 0; i < rootLines.size(); ++i) {
        const TextId root = rootLines[i];
        require(index.text(root) == lines[qsizetype(i)].first(), "root text");
        require(index.isRoot(root), "every line's root is a root");
        const auto file = index.synonyms(root);
        const auto alpha = index.alphaSynonyms(root);
        require(index.texts(file) == last.value(index.text(root)), "synonyms of the last line");
        require(file.size() == alpha.size(), "both orders hold the same count");
        pairs += qsizetype(file.size());
        // Sorted by rank, stable: equal ranks keep their file order.
        std::vector<TextId> expected(file.begin(), file.end());
        std::stable_sort(expected.begin(), expected.end(),
                         [&](TextId a, TextId b) { return index.foldRank(a) < index.foldRank(b); });
        require(std::equal(expected.begin(), expected.end(), alpha.begin(), alpha.end()),
                "alphabetical order");
        for (size_t k = 1; k < alpha.size(); ++k) {
            const QString a = lexivault::foldCase(index.text(alpha[k - 1]));
            const QString b = lexivault::foldCase(index.text(alpha[k]));
            const int c = lexivault::compareCodePoints(a, b);
            require(c <= 0, "folded texts ascend in code point order");
            require((c == 0) == (index.foldRank(alpha[k - 1]) == index.foldRank(alpha[k])),
                    "equal ranks exactly for equal foldings");
        }
    }
    require(index.pairCount() == pairs, "pair count");
    require(index.rootCount() == last.size(), "distinct roots");
    for (TextId id = 0; id < TextId(index.textCount()); ++id)
        require(index.find(index.text(id)) == id, "every text is found under its own handle");

    // The views the window holds answer the same.
    auto shared = std::make_shared<const ThesaurusIndex>(ThesaurusIndex::fromUtf8(text.toUtf8()));
    const SynonymMap roots(shared, false);
    const RootList all(shared);
    require(all.size() == lines.size(), "root list size");
    for (qsizetype i = 0; i < all.size(); ++i)
        require(roots.texts(all.at(i)) == last.value(all.at(i)), "map lookup by text");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size == 0)
        return 0;
    const QByteArrayView rest(reinterpret_cast<const char *>(data) + 1, qsizetype(size - 1));
    if (data[0] & 1) {
        if (lexivault::findInvalidUtf8(rest))
            return 0;
        const ThesaurusIndex index = ThesaurusIndex::fromUtf8(rest);
        checkIndex(index, decodeUtf8(rest));
        return 0;
    }
    const lexivault::DecodedText decoded = lexivault::decodeThesaurusText(rest);
    if (!decoded.ok) {
        require(!decoded.error.isEmpty() && !decoded.error.contains(QLatin1Char('\n')), "one-line error");
        return 0;
    }
    require(!lexivault::findInvalidUtf8(decoded.utf8), "decoded text is valid UTF-8");
    const ThesaurusIndex index = ThesaurusIndex::fromUtf8(decoded.utf8);
    checkIndex(index, decodeUtf8(decoded.utf8));
    return 0;
}
