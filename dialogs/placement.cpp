/*
 * Works out window positions with integer arithmetic and no stored state. The centring, beside and
 * reachability rules find a wanted place first, then clamp it one axis at a time through
 * startInside. The sums are not checked for overflow, so stored values belong in the bounded
 * functions first.
 */
#include "dialogs/placement.h"

#include <algorithm>

namespace lexivault {

namespace {

// Qt's largest widget size (QWIDGETSIZE_MAX): positions and sizes within it
// leave room for every sum below.
constexpr int coordinateLimit = (1 << 24) - 1;

// The start of a span of `length` at `pos`, moved the shortest way into
// [areaStart, areaStart + areaLength); a longer span starts at areaStart.
int startInside(int pos, int length, int areaStart, int areaLength)
{
    // The start is capped first and raised second: in an area from 0 to 1000, length 300 at 900
    // gives 700, while length 1200 gives -200 and then 0.
    return std::max(areaStart, std::min(pos, areaStart + areaLength - length));
}

} // namespace

int floorHalf(int value)
{
    // Integer division truncates towards zero, so a negative value is halved by size, rounded up:
    // -5 gives -(6 / 2) = -3 and -4 gives -(5 / 2) = -2.
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

QPoint keptInside(const QRect &frame, const QRect &available)
{
    return QPoint(startInside(frame.left(), frame.width(), available.left(), available.width()),
                  startInside(frame.top(), frame.height(), available.top(), available.height()));
}

QPoint centeredPosition(const QRect &available, const QSize &window)
{
    const QPoint centred(available.left() + floorHalf(available.width() - window.width()),
                         available.top() + floorHalf(available.height() - window.height()));
    return keptInside(QRect(centred, window), available);
}

QPoint besidePosition(const QPoint &windowPos, const QSize &windowFrame, const QSize &dialogFrame,
                      const QRect &available)
{
    int x = windowPos.x() + windowFrame.width() + 1;
    // right() is the last column, 999 for an area 1000 wide at 0. With a window at 100 and 500
    // wide, x is 601; a dialog 398 wide reaches 999, flips to -299 and is then clamped to 0.
    if (x + dialogFrame.width() >= available.right())
        x = windowPos.x() - dialogFrame.width() - 1;
    int y = windowPos.y() + floorHalf(windowFrame.height() - dialogFrame.height());
    x = startInside(x, dialogFrame.width(), available.left(), available.width());
    if (y + dialogFrame.height() >= available.bottom())
        y = available.bottom() - dialogFrame.height();
    // Last, so that a dialog taller than the area keeps its title bar.
    y = std::max(y, available.top());
    return QPoint(x, y);
}

bool titleBarReachable(const QRect &frame, const QList<QRect> &available)
{
    const QRect titleBar(frame.topLeft(), QSize(frame.width(), std::min(frame.height(), titleBarHeight)));
    // A title bar smaller than the usable part must show in full: one 30 wide needs 30 columns,
    // not 48.
    const QSize needed = usableTitleBar.boundedTo(titleBar.size());
    return std::any_of(available.begin(), available.end(), [&](const QRect &area) {
        const QRect onScreen = titleBar.intersected(area);
        return !onScreen.isEmpty() && onScreen.width() >= needed.width()
            && onScreen.height() >= needed.height();
    });
}

QPoint reachablePosition(const QRect &frame, const QList<QRect> &available, const QRect &primary)
{
    if (titleBarReachable(frame, available) || !primary.isValid())
        return frame.topLeft();
    return keptInside(frame, primary);
}

QPoint boundedPosition(const QPoint &stored)
{
    return QPoint(std::clamp(stored.x(), -coordinateLimit, coordinateLimit),
                  std::clamp(stored.y(), -coordinateLimit, coordinateLimit));
}

QSize boundedSize(const QSize &stored, const QSize &available)
{
    // The inner max keeps the upper bound at 0 or above, since std::clamp is undefined for
    // reversed bounds.
    return QSize(std::clamp(stored.width(), 0, std::max(available.width(), 0)),
                 std::clamp(stored.height(), 0, std::max(available.height(), 0)));
}

} // namespace lexivault
