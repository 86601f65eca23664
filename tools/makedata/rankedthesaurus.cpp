#include "makedata/rankedthesaurus.h"

#include <QStringDecoder>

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
        if (c == u'\r' && i + 1 < text.size() && text.at(i + 1) == u'\n')
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines.append(text.mid(start));
    return lines;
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

    RankedThesaurus result;
    QString out;
    out.reserve(text.size());
    for (const QString &line : splitLines(text)) {
        QStringList fields = line.split(u',');
        const QString root = fields.takeFirst();
        out += root;
        for (const QString &s : rankSynonyms(fields, frequencies)) {
            out += u',';
            out += s;
        }
        out += u'\n';
        ++result.roots;
        result.pairs += fields.size();
    }
    result.text = out.toUtf8();
    return result;
}

} // namespace makedata
