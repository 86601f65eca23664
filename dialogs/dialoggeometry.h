#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

namespace lexivault {

// The text browser's minimum size for `text` on a screen whose available
// area is `available`: 8 pixels per whole unit of the square root of the
// number of code points, at most a third of the available width; 1.2 times
// that as height, at most half the available height. The thirds and halves
// are exact quotients, the width is multiplied unrounded, and each value is
// truncated only at the end.
QSize browserMinimumSize(const QString &text, const QSize &available);

// Where a dialog goes beside `window`: one pixel right of the window's
// frame, or left of it when it would reach the screen's right edge,
// centred vertically on the window, then kept inside the available area
// (left and top first, bottom last, so a dialog taller than the area ends
// at its bottom). `windowPos` is the top-left corner of the window's frame.
QPoint besidePosition(const QPoint &windowPos, const QSize &windowFrame, const QSize &dialogFrame,
                      const QRect &available);

} // namespace lexivault
