/*
 * Checks the message dialog on its own first (browser size, buttons, text format, results of exec)
 * and then as the help window owned by MainWindow. Most tests build fresh widgets on the stack,
 * act on them and compare positions with besidePosition, so the placement rule itself is not
 * restated here. The help tests share one pattern: show the main window, open help, disturb the
 * dialog's position or state, call help() again and see what was kept. Modal tests queue their
 * click or key press before exec(), because exec() does not return until the dialog closes.
 */
#include "app/helptext.h"
#include "app/programconstants.h"
#include "dialogs/dialoggeometry.h"
#include "dialogs/placement.h"
#include "dialogs/simpledialog.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialogButtonBox>
#include <QScreen>
#include <QSignalSpy>
#include <QTextBrowser>
#include <QTimer>
#include <QVBoxLayout>

using namespace lexivault;

namespace {

// Finds the browser by type among the dialog's children, and gives null if there is none.
QTextBrowser *browserOf(const SimpleDialog &dialog)
{
    return dialog.findChild<QTextBrowser *>();
}

// Clicks `button` of the dialog's button box once its event loop runs.
void clickLater(SimpleDialog *dialog, QDialogButtonBox::StandardButton button)
{
    // A zero timer fires only when an event loop runs, which here is the one inside exec(). Using
    // the dialog as context drops the call if the dialog is destroyed first.
    QTimer::singleShot(0, dialog, [dialog, button] {
        // If the button is missing, done(-1) ends exec() with a value that is neither Accepted nor
        // Rejected, so the test fails instead of hanging.
        if (QAbstractButton *b = dialog->buttonBox->button(button))
            b->click();
        else
            dialog->done(-1);
    });
}

} // namespace

// The help tests need a MainWindow that is really on screen, which showMain() provides; the tests
// before them use a SimpleDialog alone.
class TestSimpleDialog : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void minimumSize_data();
    void minimumSize();

    void construction_data();
    void construction();
    void browserSizeFollowsScreen();
    void textFormat_data();
    void textFormat();
    void rejectedOnlyWithCancel();
    void execResults();

    void showBesideWithoutWindow();
    void showBesideWindow();

    void helpHiddenIsPlacedBeside();
    void helpVisibleStaysWhereItIs();
    void helpMinimisedIsRestored();
    void helpHiddenMaximisedIsRestored();

private:
    static void showMain(MainWindow &window);
};

// Qt Test calls this once before the first test, so the texts and a small thesaurus are in place
// before any MainWindow is built.
void TestSimpleDialog::initTestCase()
{
    initHelpText();
    initAboutText();
    testsupport::installThesaurus(QStringLiteral("glad,happy\nhappy,glad,content\n"));
}

// The width is 8 pixels times the whole square root of the length, at most a third of the
// available width. The height is 1.2 times the width, at most half the available height, and
// fractions are dropped at the end. Sixteen characters give 4 x 8 = 32 wide and 38.4, so 38, high.
void TestSimpleDialog::minimumSize_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QSize>("available");
    QTest::addColumn<QSize>("expected");

    const QString smile = QString::fromUcs4(U"\U0001F600");
    QTest::newRow("default text") << QStringLiteral("Text not specified.") << QSize(1440, 877)
                                  << QSize(32, 38);
    QTest::newRow("default text, smallest screen it fits")
        << QStringLiteral("Text not specified.") << QSize(96, 76) << QSize(32, 38);
    // Both limits apply here: 90 / 3 = 30 wide, and 70 / 2 = 35 high, which is less than 30 x 1.2
    // = 36.
    QTest::newRow("default text, narrow short screen")
        << QStringLiteral("Text not specified.") << QSize(90, 70) << QSize(30, 35);
    QTest::newRow("empty") << QString() << QSize(1440, 877) << QSize(0, 0);
    // The square root of 15 is cut to 3, giving 24 x 28; one more character reaches the next step.
    QTest::newRow("15 characters, below a square")
        << QString(15, QLatin1Char('x')) << QSize(1440, 877) << QSize(24, 28);
    QTest::newRow("16 characters, a square")
        << QString(16, QLatin1Char('x')) << QSize(1440, 877) << QSize(32, 38);
    // Each of these characters takes two UTF-16 units. Counting units would give 32, whose root is
    // cut to 5, and so 40 x 48 instead.
    QTest::newRow("code points, not UTF-16 units") << smile.repeated(16) << QSize(1440, 877) << QSize(32, 38);
    QTest::newRow("10,000 characters")
        << QString(10000, QLatin1Char('x')) << QSize(1440, 877) << QSize(480, 438);
    // The height must come from the width before its fraction is dropped: 1280 / 3 x 1.2 is 512,
    // while 426 x 1.2 would only give 511.
    QTest::newRow("width 1280: third times 1.2 is exactly 512")
        << QString(1000000, QLatin1Char('x')) << QSize(1280, 2000) << QSize(426, 512);
    // The result depends on floating-point rounding: the product lands just below 400 and is cut
    // to 399, so reordering the calculation can break this row.
    QTest::newRow("width 1000: third times 1.2 falls just under 400")
        << QString(1000000, QLatin1Char('x')) << QSize(1000, 2000) << QSize(333, 399);
    QTest::newRow("exact quotients on 1366 x 743")
        << QString(1000000, QLatin1Char('x')) << QSize(1366, 743) << QSize(455, 371);
}

void TestSimpleDialog::minimumSize()
{
    QFETCH(QString, text);
    QFETCH(QSize, available);
    QFETCH(QSize, expected);
    QCOMPARE(browserMinimumSize(text, available), expected);
}

void TestSimpleDialog::construction_data()
{
    QTest::addColumn<QString>("title");
    QTest::addColumn<bool>("cancel");
    QTest::addColumn<QString>("expectedTitle");
    QTest::addColumn<QDialogButtonBox::StandardButtons>("buttons");

    QTest::newRow("null title, Ok") << QString() << false << QString()
                                    << QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok);
    // A null and an empty title lead to the same result; QString compares the two as equal.
    QTest::newRow("empty title, Ok") << QStringLiteral("") << false << QString()
                                     << QDialogButtonBox::StandardButtons(QDialogButtonBox::Ok);
    QTest::newRow("title, Ok and Cancel")
        << QStringLiteral("Some Title") << true << QStringLiteral("Some Title")
        << (QDialogButtonBox::Ok | QDialogButtonBox::Cancel);
}

// Checks everything the constructor sets up before the dialog is shown, including that Cancel
// appears only when asked for.
void TestSimpleDialog::construction()
{
    QFETCH(QString, title);
    QFETCH(bool, cancel);
    QFETCH(QString, expectedTitle);
    QFETCH(QDialogButtonBox::StandardButtons, buttons);

    SimpleDialog dialog(nullptr, title, QStringLiteral("Text not specified."), cancel);
    QVERIFY(!dialog.isVisible());
    QCOMPARE(dialog.windowTitle(), expectedTitle);
    QCOMPARE(dialog.buttonBox->standardButtons(), buttons);

    // The layout member is the installed layout: the browser above the buttons.
    QCOMPARE(static_cast<QLayout *>(dialog.layout_), dialog.layout());
    QCOMPARE(dialog.layout_->count(), 2);
    QTextBrowser *browser = browserOf(dialog);
    QVERIFY(browser);
    QCOMPARE(dialog.layout_->itemAt(0)->widget(), browser);
    QCOMPARE(dialog.layout_->itemAt(1)->widget(), dialog.buttonBox);

    QVERIFY(browser->isReadOnly());
    QVERIFY(browser->openExternalLinks());
    QCOMPARE(browser->autoFormatting(), QTextEdit::AutoAll);
    QCOMPARE(browser->toPlainText(), QStringLiteral("Text not specified."));

    // No font of its own: it follows the application font.
    QVERIFY(!dialog.testAttribute(Qt::WA_SetFont));
}

// 2500 characters ask for 50 x 8 = 400 by 480 before the screen limits. The expected value is
// computed from the dialog's own screen, so the test holds on any display.
void TestSimpleDialog::browserSizeFollowsScreen()
{
    const QString text(2500, QLatin1Char('y'));
    SimpleDialog dialog(nullptr, QString(), text);
    const QSize available = dialog.screen()->availableGeometry().size();
    QCOMPARE(browserOf(dialog)->minimumSize(), browserMinimumSize(text, available));
}

void TestSimpleDialog::textFormat_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("shown");
    QTest::newRow("rich text") << QStringLiteral("<b>bold</b> words") << QStringLiteral("bold words");
    // An unclosed tag must not switch the browser to rich text, or part of the message would
    // vanish.
    QTest::newRow("plain text") << QStringLiteral("a < b and <b is kept")
                                << QStringLiteral("a < b and <b is kept");
}

void TestSimpleDialog::textFormat()
{
    QFETCH(QString, text);
    QFETCH(QString, shown);
    SimpleDialog dialog(nullptr, QString(), text);
    QCOMPARE(browserOf(dialog)->toPlainText(), shown);
}

void TestSimpleDialog::rejectedOnlyWithCancel()
{
    for (const bool cancel : {false, true}) {
        SimpleDialog dialog(nullptr, QString(), QStringLiteral("x"), cancel);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog, testsupport::patientWaitMs));
        // The signal is emitted directly because a dialog without Cancel has no button that would
        // cause it. Only the dialog with Cancel may close.
        Q_EMIT dialog.buttonBox->rejected();
        QCOMPARE(dialog.isVisible(), !cancel);
        dialog.hide();
    }
}

void TestSimpleDialog::execResults()
{
    SimpleDialog withCancel(nullptr, QString(), QStringLiteral("x"), true);
    clickLater(&withCancel, QDialogButtonBox::Ok);
    QCOMPARE(withCancel.exec(), int(QDialog::Accepted));
    // The same dialog is run a second time, so the first result must not stick.
    clickLater(&withCancel, QDialogButtonBox::Cancel);
    QCOMPARE(withCancel.exec(), int(QDialog::Rejected));

    // Escape still rejects a dialog without Cancel.
    SimpleDialog okOnly;
    QTimer::singleShot(0, &okOnly, [&okOnly] { QTest::keyClick(&okOnly, Qt::Key_Escape); });
    QCOMPARE(okOnly.exec(), int(QDialog::Rejected));
}

// With no window to stand beside, the dialog falls back to the fixed position (100, 100).
void TestSimpleDialog::showBesideWithoutWindow()
{
    SimpleDialog dialog;
    dialog.show_beside_window();
    QVERIFY(dialog.isVisible());
    QCOMPARE(dialog.pos(), QPoint(100, 100));
}

void TestSimpleDialog::showBesideWindow()
{
    QWidget window;
    window.resize(300, 200);
    window.move(40, 60);
    window.show();
    QVERIFY(QTest::qWaitForWindowExposed(&window, testsupport::patientWaitMs));

    SimpleDialog dialog;
    // Starting minimised shows that show_beside_window() also returns the dialog to its normal
    // state.
    dialog.showMinimized();
    dialog.show_beside_window(&window);
    QVERIFY(dialog.isVisible());
    QVERIFY(!dialog.isMinimized());
    QVERIFY(!dialog.isMaximized());
    const QRect available = window.screen()->availableGeometry();
    // Frame sizes are used on both sides, so that window borders count in the distance; the
    // dialog's frame is read after it has been shown.
    QCOMPARE(dialog.pos(),
             lexivault::besidePosition(window.pos(), window.frameGeometry().size(),
                                       dialog.frameGeometry().size(), available));
}

// QVERIFY returns from the enclosing function without a value, so this helper has to be void.
void TestSimpleDialog::showMain(MainWindow &window)
{
    window.resize(300, 200);
    window.move(30, 40);
    window.showNormal();
    QVERIFY(QTest::qWaitForWindowExposed(&window, testsupport::patientWaitMs));
}

// The dialog exists, hidden, as soon as the main window does, and is its child, so it is destroyed
// together with it.
void TestSimpleDialog::helpHiddenIsPlacedBeside()
{
    MainWindow window;
    showMain(window);
    SimpleDialog *hlp = window.help_dialog;
    QVERIFY(hlp);
    QVERIFY(!hlp->isVisible());
    QCOMPARE(hlp->windowTitle(), QStringLiteral("Lexivault Help"));
    QCOMPARE(hlp->parentWidget(), &window);

    window.help();
    QVERIFY(hlp->isVisible());
    const QRect available = window.screen()->availableGeometry();
    const QPoint beside = lexivault::besidePosition(window.pos(), window.frameGeometry().size(),
                                                    hlp->frameGeometry().size(), available);
    QCOMPARE(hlp->pos(), beside);

    // Hidden in the normal state, it is placed beside the window anew.
    hlp->hide();
    window.move(10, 20);
    window.help();
    QCOMPARE(hlp->pos(),
             lexivault::besidePosition(window.pos(), window.frameGeometry().size(),
                                       hlp->frameGeometry().size(), available));
}

// (5, 7) is a spot the placement rule would not choose here, so finding the dialog there shows
// that help() did not place it again.
void TestSimpleDialog::helpVisibleStaysWhereItIs()
{
    MainWindow window;
    showMain(window);
    SimpleDialog *hlp = window.help_dialog;
    window.help();
    hlp->move(5, 7);
    window.activateWindow();
    window.help();
    QVERIFY(hlp->isVisible());
    QCOMPARE(hlp->pos(), QPoint(5, 7));
}

// A minimised dialog still counts as open: help() restores it where the user left it rather than
// beside the window.
void TestSimpleDialog::helpMinimisedIsRestored()
{
    MainWindow window;
    showMain(window);
    SimpleDialog *hlp = window.help_dialog;
    window.help();
    hlp->move(5, 7);
    hlp->showMinimized();
    QVERIFY(hlp->isMinimized());
    window.help();
    QVERIFY(hlp->isVisible());
    QVERIFY(!hlp->isMinimized());
    QCOMPARE(hlp->pos(), QPoint(5, 7));
}

// Hiding does not clear the maximised state. A dialog hidden that way is therefore restored to its
// earlier normal position, unlike one hidden in the normal state, which is placed beside the
// window again.
void TestSimpleDialog::helpHiddenMaximisedIsRestored()
{
    MainWindow window;
    showMain(window);
    SimpleDialog *hlp = window.help_dialog;
    window.help();
    hlp->move(5, 7);
    hlp->showMaximized();
    hlp->hide();
    QVERIFY(!hlp->isVisible());
    QVERIFY(hlp->isMaximized());
    window.help();
    QVERIFY(hlp->isVisible());
    QVERIFY(!hlp->isMaximized());
    QCOMPARE(hlp->pos(), QPoint(5, 7));
}

LEXIVAULT_TEST_MAIN(TestSimpleDialog)

#include "tst_simpledialog.moc"
