/*
 * Turns comma-separated thesaurus text into sorted, score-ranked text and supplies the settings
 * for compressing the data file. rankThesaurus decodes the whole source first, then takes each
 * line from splitLines, keeps the first field as the root, passes the rest through rankSynonyms
 * and stores the rebuilt line beside its rootSortKey. The lines are sorted and joined only once
 * all are built.
 */
#include "makedata/rankedthesaurus.h"

#include <QStringDecoder>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <algorithm>
#include <vector>

namespace makedata {

QStringList splitLines(const QString &text)
{
    QStringList lines;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != u'\n' && c != u'\r')
            continue;
        lines.append(text.mid(start, i - start));
        // A pair counts as one line end: in "a\r\nb" the "\r" at 1 ends "a", i moves to 2 and the
        // next line starts at 3. Without the skip an empty line would come between them.
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
}

QByteArray rootSortKey(const QString &root)
{
    // Full folding at most triples the length.
    QString folded(root.size() * 3 + 1, Qt::Uninitialized);
    UErrorCode status = U_ZERO_ERROR;
    const int32_t length = u_strFoldCase(reinterpret_cast<UChar *>(folded.data()), int32_t(folded.size()),
                                         reinterpret_cast<const UChar *>(root.utf16()), int32_t(root.size()),
                                         U_FOLD_CASE_DEFAULT, &status);
    if (U_FAILURE(status))
        qFatal("case folding failed: %s", u_errorName(status));
    // The returned length leaves out the terminating null, so this cuts off both it and the spare,
    // never initialised room.
    folded.truncate(length);
    return folded.toUtf8();
}

std::optional<RankedThesaurus> rankThesaurus(const QByteArray &source, const WordFrequencies &frequencies,
                                             QString *error)
{
    // A byte-order mark would otherwise be dropped silently and change the
    // first root.
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString text = decoder.decode(source);
    if (decoder.hasError()) {
        *error = QStringLiteral("the thesaurus source is not valid UTF-8");
        return std::nullopt;
    }

    struct Line
    {
        QByteArray key;
        QString text;
    };
    std::vector<Line> lines;
    RankedThesaurus result;
    for (const QString &line : splitLines(text)) {
        // split gives at least one field, so takeFirst has something to take. An empty line
        // becomes an empty root without synonyms and still counts in roots.
        QStringList fields = line.split(u',');
        const QString root = fields.takeFirst();
        QString out = root;
        for (const QString &s : rankSynonyms(fields, frequencies)) {
            out += u',';
            out += s;
        }
        out += u'\n';
        lines.push_back({rootSortKey(root), out});
        ++result.roots;
        result.pairs += fields.size();
    }
    std::stable_sort(lines.begin(), lines.end(), [](const Line &a, const Line &b) { return a.key < b.key; });
    QString out;
    // At most one character is gained over the input, when the last line has no line end.
    out.reserve(text.size() + 1);
    for (const Line &line : lines)
        out += line.text;
    result.text = out.toUtf8();
    return result;
}

xzencode::XzOptions dataFileXzOptions(quint32 threads)
{
    xzencode::XzOptions options;
    options.preset = 9 | LZMA_PRESET_EXTREME;
    options.check = LZMA_CHECK_CRC64;
    // 4 << 20 is 4194304 bytes. A block size other than 0 also selects the encoder that uses
    // threads.
    options.blockSize = quint64(4) << 20;
    options.threads = threads;
    return options;
}

} // namespace makedata
