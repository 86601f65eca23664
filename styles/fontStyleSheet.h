#pragma once

#include <QString>

class QFont;

namespace lexivault {

// The style-sheet form of a font: declarations without selector or braces,
// joined by "; ". Carries family, size (points before pixels), bold, italic
// and the underline/strike-out decorations only; overline, spacing,
// capitalisation, stretch and the exact weight are dropped.
QString qfont_to_css(const QFont &font);

} // namespace lexivault
