#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

namespace lexivault {

// Where the program's windows go on a screen. Pure arithmetic on the
// available areas that Qt reports, so that any screen layout can be
// tested without a window. Every rule keeps a window's top-left corner and
// title bar inside the available area: a window that fits lies wholly
// inside it, one wider or taller than the area starts at its left or top
// edge.

// Halving that rounds towards minus infinity: -5 gives -3, not -2.
int floorHalf(int value);

// `frame` moved the shortest way into `available`; a frame larger than the
// area goes to the area's left and top edges.
QPoint keptInside(const QRect &frame, const QRect &available);

// A window of `window` centred in `available`, then kept inside it.
QPoint centeredPosition(const QRect &available, const QSize &window);

// Where a dialog goes beside the window whose frame starts at `windowPos`:
// one pixel right of the window's frame, or left of it when it would reach
// the area's right edge; centred vertically on the window; then kept
// inside the area, its bottom one row short of the area's last row.
QPoint besidePosition(const QPoint &windowPos, const QSize &windowFrame, const QSize &dialogFrame,
                      const QRect &available);

// The strip at the top of a frame where a title bar sits, and the least of
// it that must lie on one screen for the user to grab the window.
inline constexpr int titleBarHeight = 24;
inline constexpr QSize usableTitleBar(48, 8);

// True when a usable part of `frame`'s title bar, not a sliver, lies in
// one of the `available` areas.
bool titleBarReachable(const QRect &frame, const QList<QRect> &available);

// A frame whose title bar can be reached stays exactly where it is; any
// other (its monitor was unplugged, or the stored place is far off) is
// moved the shortest way into `primary`, the primary screen's area.
QPoint reachablePosition(const QRect &frame, const QList<QRect> &available, const QRect &primary);

// A stored position or size, which may come from a hand-edited store,
// limited to what Qt can place, so that no later sum overflows.
QPoint boundedPosition(const QPoint &stored);
// A stored size no larger than `available` and no smaller than nothing.
QSize boundedSize(const QSize &stored, const QSize &available);

} // namespace lexivault
