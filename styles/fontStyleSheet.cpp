#include "styles/fontStyleSheet.h"

#include <QFont>
#include <QStringList>

#include <cctype>

namespace lexivault {

namespace {

// A family name can hold any character, a quote or a backslash among them;
// inside a quoted style-sheet string both are written with a backslash.
// Qt's parser reads a backslash and hex digits as a character code even
// after an escaped backslash, so a hex digit there goes in as a code of
// its own, in the six-digit form that needs no terminator.
QString quotedText(const QString &text)
{
    QString escaped;
    escaped.reserve(text.size());
    bool afterBackslash = false;
    for (const QChar c : text) {
        if (afterBackslash && c.unicode() < 0x80 && std::isxdigit(c.unicode()))
            escaped += QStringLiteral("\\%1").arg(c.unicode(), 6, 16, QLatin1Char('0'));
        else if (c == QLatin1Char('\'') || c == QLatin1Char('\\'))
            escaped += QLatin1Char('\\') + c;
        else
            escaped += c;
        afterBackslash = c == QLatin1Char('\\');
    }
    return escaped;
}

} // namespace

QString qfont_to_css(const QFont &font)
{
    QStringList declarations;

    if (!font.family().isEmpty())
        declarations << QStringLiteral("font-family: '") + quotedText(font.family()) + QLatin1Char('\'');

    if (font.pointSize() > 0)
        declarations << QStringLiteral("font-size: ") + QString::number(font.pointSize())
                + QStringLiteral("pt");
    else if (font.pixelSize() > 0)
        declarations << QStringLiteral("font-size: ") + QString::number(font.pixelSize())
                + QStringLiteral("px");

    declarations << (font.bold() ? QStringLiteral("font-weight: bold")
                                 : QStringLiteral("font-weight: normal"));
    declarations << (font.italic() ? QStringLiteral("font-style: italic")
                                   : QStringLiteral("font-style: normal"));

    QStringList decoration;
    if (font.underline())
        decoration << QStringLiteral("underline");
    if (font.strikeOut())
        decoration << QStringLiteral("line-through");
    if (!decoration.isEmpty())
        declarations << QStringLiteral("text-decoration: ") + decoration.join(QLatin1Char(' '));

    return declarations.join(QStringLiteral("; "));
}

} // namespace lexivault
