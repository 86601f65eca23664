/*
 * Pins the arithmetic that decides where a window goes: centring in an area, standing beside
 * another window, coming back onto a screen, and cutting stored geometry to usable values. Each
 * data function fills rows that the matching test function fetches by column name and passes
 * straight to the functions under test. No state passes from one test to the next, so rows can be
 * added or reordered freely. The expected values are exact pixels, including how odd differences
 * round and which side wins at a boundary, so a change of one pixel in the rules fails here.
 */
#include "dialogs/placement.h"
#include "tests/support/testsupport.h"

#include <climits>

using namespace lexivault;

// The placement rules run on plain rectangles: no application object, no
// window, any screen layout.
class TestPlacement : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs a slot once per row of the slot that has the same name plus _data, so the two
    // names must change together.
    void floorHalfRoundsDown_data();
    void floorHalfRoundsDown();
    void centered_data();
    void centered();
    void beside_data();
    void beside();
    void reachable_data();
    void reachable();
    void bounded_data();
    void bounded();
};

// The negative odd rows matter most: C++ division gives -5 / 2 = -2, but the expected half is -3,
// so the result must round towards minus infinity. A window larger than its area produces just
// such negative differences.
void TestPlacement::floorHalfRoundsDown_data()
{
    QTest::addColumn<int>("value");
    QTest::addColumn<int>("half");
    QTest::newRow("even") << 10 << 5;
    QTest::newRow("odd") << 11 << 5;
    QTest::newRow("zero") << 0 << 0;
    QTest::newRow("minus one") << -1 << -1;
    QTest::newRow("minus five") << -5 << -3;
    QTest::newRow("minus six") << -6 << -3;
}

void TestPlacement::floorHalfRoundsDown()
{
    QFETCH(int, value);
    QFETCH(int, half);
    QCOMPARE(floorHalf(value), half);
}

// Expected x is the area's left edge plus half the spare width, and y likewise from the top, held
// at the top-left corner when there is no spare room. In the first row x is (1440 - 556) / 2 = 442
// and y is 25 + (875 - 439) / 2 = 243.
void TestPlacement::centered_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");

    const QRect laptop(0, 25, 1440, 875);
    const QRect plain(0, 0, 1440, 900);
    QTest::newRow("centred below the menu bar") << laptop << QSize(556, 439) << QPoint(442, 243);
    // Spare widths of 3 and 2 both halve to 1, so this row and the next expect the same x.
    QTest::newRow("1437 wide fits") << plain << QSize(1437, 400) << QPoint(1, 250);
    QTest::newRow("1438 wide still centred") << plain << QSize(1438, 400) << QPoint(1, 250);
    QTest::newRow("as wide as the area") << plain << QSize(1440, 400) << QPoint(0, 250);
    // Half of 1440 - 2000 is -280, which would put the left edge off the screen, so x is raised to
    // 0.
    QTest::newRow("wider than the area: left edge") << plain << QSize(2000, 400) << QPoint(0, 250);
    QTest::newRow("as high as the area") << laptop << QSize(556, 875) << QPoint(442, 25);
    QTest::newRow("higher than the area: top edge") << laptop << QSize(556, 923) << QPoint(442, 25);
    QTest::newRow("larger than the area both ways") << laptop << QSize(3000, 2000) << QPoint(0, 25);
    QTest::newRow("screen at an offset to the right")
        << QRect(1920, 0, 1920, 1080) << QSize(800, 600) << QPoint(2480, 240);
    // A negative x is right here: -1280 + (1280 - 600) / 2 = -940. The limit has to be the area's
    // own edge, not 0.
    QTest::newRow("screen at an offset below and left")
        << QRect(-1280, 1080, 1280, 1024) << QSize(600, 400) << QPoint(-940, 1392);
    QTest::newRow("larger than an offset screen: its top-left")
        << QRect(1920, 200, 1024, 768) << QSize(1200, 900) << QPoint(1920, 200);
    // The spare width of -1 halves to -1 when floored, which gives x = 1, one pixel outside the
    // area, and the clamp then brings it back to 2.
    QTest::newRow("one wider than an offset area rounds down, then kept inside")
        << QRect(2, 0, 1000, 800) << QSize(1001, 400) << QPoint(2, 200);
}

void TestPlacement::centered()
{
    QFETCH(QRect, area);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    const QPoint at = centeredPosition(area, window);
    QCOMPARE(at, expected);
    // Every centred window starts inside the area.
    QVERIFY(area.contains(at));
}

// The dialog goes one pixel right of the window frame, 100 + 400 + 1 = 501, centred on its height,
// 100 + (300 - 100) / 2 = 200. When x plus the dialog's width reaches available.right(), the left
// side is used instead, and the result is then held inside the area.
void TestPlacement::beside_data()
{
    QTest::addColumn<QPoint>("windowPos");
    QTest::addColumn<QSize>("windowFrame");
    QTest::addColumn<QSize>("dialogFrame");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QPoint>("expected");

    const QRect screen(0, 0, 1440, 877); // right() 1439, bottom() 876
    const QRect belowBar(0, 25, 1440, 852);
    QTest::newRow("right side, centred")
        << QPoint(100, 100) << QSize(400, 300) << QSize(200, 100) << screen << QPoint(501, 200);
    // 1000 + 237 + 1 = 1238, and 1238 + 200 = 1438 is still below 1439. One more pixel of window
    // width, in the next row, reaches 1439 and sends the dialog to 1000 - 1 - 200 = 799.
    QTest::newRow("right edge one short: stays right")
        << QPoint(1000, 100) << QSize(237, 300) << QSize(200, 100) << screen << QPoint(1238, 200);
    QTest::newRow("right edge reached exactly: left side")
        << QPoint(1000, 100) << QSize(238, 300) << QSize(200, 100) << screen << QPoint(799, 200);
    QTest::newRow("left side leaves the area: clamped, overlapping")
        << QPoint(50, 100) << QSize(1300, 300) << QSize(200, 100) << screen << QPoint(0, 200);
    QTest::newRow("left clamp on a second screen") << QPoint(1500, 100) << QSize(1300, 300) << QSize(200, 100)
                                                   << QRect(1440, 0, 1440, 877) << QPoint(1440, 200);
    // The left side gives 1600 - 1 - 200 = 1399, still too far right, so x becomes 1440 - 200 =
    // 1240.
    QTest::newRow("window past the right edge: the dialog comes back inside")
        << QPoint(1600, 100) << QSize(400, 300) << QSize(200, 100) << screen << QPoint(1240, 200);
    QTest::newRow("dialog wider than the area: left edge")
        << QPoint(100, 100) << QSize(400, 300) << QSize(1500, 100) << screen << QPoint(0, 200);
    QTest::newRow("taller dialog, even difference")
        << QPoint(100, 100) << QSize(400, 300) << QSize(200, 304) << screen << QPoint(501, 98);
    // (300 - 305) / 2 floors to -3, hence 97. Truncation would give 98, which the even row above
    // could not tell apart.
    QTest::newRow("taller dialog, odd difference rounds down")
        << QPoint(100, 100) << QSize(400, 300) << QSize(200, 305) << screen << QPoint(501, 97);
    QTest::newRow("shorter dialog, odd difference rounds down")
        << QPoint(100, 100) << QSize(400, 300) << QSize(200, 95) << screen << QPoint(501, 202);
    QTest::newRow("above the area: clamped to its top")
        << QPoint(100, 30) << QSize(400, 100) << QSize(200, 300) << belowBar << QPoint(501, 25);
    // Centred y is 627 + 50 = 677, and 677 + 200 = 877 passes bottom() at 876, so y drops to 676.
    QTest::newRow("past the bottom by one: moved up to end at bottom")
        << QPoint(100, 627) << QSize(400, 300) << QSize(200, 200) << screen << QPoint(501, 676);
    QTest::newRow("one short of the bottom: stays")
        << QPoint(100, 625) << QSize(400, 300) << QSize(200, 200) << screen << QPoint(501, 675);
    // Top and bottom limits cannot both hold for a dialog this tall, and the top wins: 100 - 350 =
    // -250 becomes 25.
    QTest::newRow("taller than the area: title bar at the area's top")
        << QPoint(100, 100) << QSize(400, 300) << QSize(200, 1000) << belowBar << QPoint(501, 25);
    QTest::newRow("taller than an offset area: its top")
        << QPoint(100, 1200) << QSize(400, 300) << QSize(200, 1000) << QRect(0, 1080, 1440, 852)
        << QPoint(501, 1080);
}

void TestPlacement::beside()
{
    QFETCH(QPoint, windowPos);
    QFETCH(QSize, windowFrame);
    QFETCH(QSize, dialogFrame);
    QFETCH(QRect, available);
    QFETCH(QPoint, expected);
    QCOMPARE(besidePosition(windowPos, windowFrame, dialogFrame, available), expected);
}

// A frame keeps its position unless too little of its title bar lies on a screen. A frame that
// must move is pushed into the fallback area on each axis separately, and one larger than that
// area goes to its top-left corner.
void TestPlacement::reachable_data()
{
    QTest::addColumn<QRect>("frame");
    QTest::addColumn<QList<QRect>>("areas");
    QTest::addColumn<QPoint>("expected");

    const QRect primary(0, 25, 1920, 1055);
    const QRect right(1920, 0, 1280, 1024);
    const QList<QRect> both {primary, right};
    const QList<QRect> one {primary};

    QTest::newRow("inside primary kept") << QRect(300, 200, 560, 386) << both << QPoint(300, 200);
    QTest::newRow("on the second screen kept") << QRect(2500, 300, 560, 386) << both << QPoint(2500, 300);
    QTest::newRow("across two screens kept") << QRect(1700, 100, 560, 386) << both << QPoint(1700, 100);
    // -512 + 560 leaves 48 columns visible, which is enough to stay. The next row leaves 47 and is
    // moved.
    QTest::newRow("partly off the left, title bar usable")
        << QRect(-512, 25, 560, 386) << one << QPoint(-512, 25);
    QTest::newRow("a title bar one pixel too short of usable")
        << QRect(-513, 25, 560, 386) << one << QPoint(0, 25);
    QTest::newRow("a one-pixel sliver on the left is moved")
        << QRect(-559, 25, 560, 386) << one << QPoint(0, 25);
    QTest::newRow("a one-pixel sliver on the right is moved")
        << QRect(1919, 100, 560, 386) << one << QPoint(1360, 100);
    QTest::newRow("only the bottom row of the title bar on screen")
        << QRect(100, 2, 560, 386) << one << QPoint(100, 25);
    QTest::newRow("title bar usable just below the top") << QRect(100, 9, 560, 386) << one << QPoint(100, 9);
    QTest::newRow("body on screen, title bar above it")
        << QRect(100, -100, 560, 386) << one << QPoint(100, 25);
    // Row 1079 is the last of the area (25 + 1055 - 1), so the frame moves up to 1080 - 386 = 694.
    QTest::newRow("title bar on the bottom row only")
        << QRect(100, 1079, 560, 386) << one << QPoint(100, 694);
    // At 20 pixels wide this window can never show 48 columns, so being wholly on screen has to be
    // enough.
    QTest::newRow("narrow window wholly on screen kept") << QRect(10, 30, 20, 5) << one << QPoint(10, 30);
    QTest::newRow("second screen gone") << QRect(2500, 300, 560, 386) << one << QPoint(1360, 300);
    QTest::newRow("far left and below") << QRect(-3000, 5000, 560, 386) << one << QPoint(0, 694);
    QTest::newRow("just right of the area") << QRect(1920, 100, 560, 386) << one << QPoint(1360, 100);
    QTest::newRow("larger than the area") << QRect(5000, 5000, 2500, 1200) << one << QPoint(0, 25);
    QTest::newRow("primary at an offset")
        << QRect(0, 0, 400, 300) << QList<QRect> {QRect(1920, 100, 1280, 1024)} << QPoint(1920, 100);
}

// The first area doubles as the fallback. Feeding the result back into titleBarReachable holds
// kept and moved positions to the same rule.
void TestPlacement::reachable()
{
    QFETCH(QRect, frame);
    QFETCH(QList<QRect>, areas);
    QFETCH(QPoint, expected);
    const QPoint at = reachablePosition(frame, areas, areas.first());
    QCOMPARE(at, expected);
    QVERIFY(titleBarReachable(QRect(at, frame.size()), areas));
}

// Each coordinate is limited to 16777215 either way, and each dimension to between 0 and the
// available one, independently: 800 x 5000 becomes 800 x 1080.
void TestPlacement::bounded_data()
{
    QTest::addColumn<QPoint>("storedPos");
    QTest::addColumn<QSize>("storedSize");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QPoint>("pos");
    QTest::addColumn<QSize>("size");

    const QSize hd(1920, 1080);
    QTest::newRow("ordinary values unchanged")
        << QPoint(100, 100) << QSize(560, 386) << hd << QPoint(100, 100) << QSize(560, 386);
    QTest::newRow("100000 square fits the area")
        << QPoint(0, 0) << QSize(100000, 100000) << hd << QPoint(0, 0) << hd;
    // Adding a width of INT_MAX to an x of INT_MAX would overflow int, which is undefined
    // behaviour, so both are cut before a QRect is built from them.
    QTest::newRow("INT_MAX everywhere")
        << QPoint(INT_MAX, INT_MAX) << QSize(INT_MAX, INT_MAX) << hd << QPoint(16777215, 16777215) << hd;
    QTest::newRow("INT_MIN position, negative size")
        << QPoint(INT_MIN, -5) << QSize(-1, -40) << hd << QPoint(-16777215, -5) << QSize(0, 0);
    QTest::newRow("one dimension too large")
        << QPoint(5, 5) << QSize(800, 5000) << hd << QPoint(5, 5) << QSize(800, 1080);
}

void TestPlacement::bounded()
{
    QFETCH(QPoint, storedPos);
    QFETCH(QSize, storedSize);
    QFETCH(QSize, available);
    QFETCH(QPoint, pos);
    QFETCH(QSize, size);
    QCOMPARE(boundedPosition(storedPos), pos);
    QCOMPARE(boundedSize(storedSize, available), size);

    // A position and size bounded so can be placed without overflow.
    const QRect frame(boundedPosition(storedPos), boundedSize(storedSize, available));
    const QRect area(QPoint(0, 0), available);
    QVERIFY(area.contains(reachablePosition(frame, {area}, area)));
}

LEXIVAULT_CORE_TEST_MAIN(TestPlacement)

#include "tst_placement.moc"
