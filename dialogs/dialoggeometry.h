#pragma once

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

} // namespace lexivault
