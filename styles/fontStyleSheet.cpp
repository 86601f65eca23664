#include "styles/fontStyleSheet.h"

#include <QFont>
#include <QStringList>

namespace lexivault {

QString qfont_to_css(const QFont &font)
{
    QStringList declarations;

    // The family goes in unescaped: it comes from the font dialog, which
    // only offers installed families.
    if (!font.family().isEmpty())
        declarations << QStringLiteral("font-family: '") + font.family() + QLatin1Char('\'');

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
