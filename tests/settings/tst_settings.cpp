/*
 * Qt Test suite for how the main window restores, repairs and saves its settings. A typical test
 * seeds the QSettings store, builds a window whose construction reads that store and writes the
 * result back, then compares the window's members, its geometry and the store with what is
 * expected. Store contents therefore have to be in place before the window is built. The store and
 * the application font are shared by the whole process, so both are reset ahead of a test. Later
 * tests drive the reset to factory defaults, quitting, and the state after an uninstall, where
 * nothing may be written.
 */
#include "app/programconstants.h"
#include "dialogs/placement.h"
#include "dialogs/simpledialog.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QFont>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>
#include <QScreen>
#include <QSettings>

#include <climits>
#include <memory>

using namespace lexivault;

namespace {

// The loader is tested elsewhere; these tests need a window that builds and
// one root whose synonyms are not in alphabetical order.
const QString fixture = QStringLiteral("alpha,gamma,beta\nbeta,alpha\n");

using Values = QList<std::pair<QString, QVariant>>;

// Replaces the whole store of this test run by `values` ("Group/Key").
void writeStore(const Values &values)
{
    // With the old contents gone, a key that is absent from `values` is really missing, so a test
    // that seeds one key also runs the defaults of the others.
    testsupport::clearSettings();
    QSettings store;
    for (const auto &[key, value] : values)
        store.setValue(key, value);
    store.sync();
}

// Building the window is enough to restore the settings and to write them back; tests look at both
// right after this call. The caller owns the window, and the end of its scope destroys it.
std::unique_ptr<MainWindow> newWindow()
{
    return std::make_unique<MainWindow>();
}

QStringList allKeys()
{
    // QSettings objects on the same store share their data within a process, so a fresh one sees
    // what a window has just set, even before it reaches the disk.
    QSettings store;
    return store.allKeys();
}

// The complete set of keys a window leaves in the store. Tests compare the whole list, so a
// setting added to the window needs its key here too.
const QStringList sevenKeys = {QStringLiteral("General/ShowHelp"),   QStringLiteral("General/ComboBoxItems"),
                               QStringLiteral("General/LineEdit"),   QStringLiteral("General/alphaSort"),
                               QStringLiteral("General/fontString"), QStringLiteral("MainWindow/Size"),
                               QStringLiteral("MainWindow/Position")};

// Takes a copy, so the caller's list keeps its order. Both sides of a key comparison go through it
// because sevenKeys is not in alphabetical order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// Everything the settings cover, as one comparable value.
struct State
{
    bool showHelp;
    QStringList history;
    QString entry;
    // The option and its check box are held apart: a restore that sets one and forgets the other
    // shows up as a difference.
    bool alphaSort;
    bool checked;
    QString font;
    QSize size;
    QPoint pos;

    static State of(const MainWindow &w)
    {
        // These values fill the fields by position, so they must follow the order of declaration.
        // Two swapped bools would still compile and compare the wrong things.
        return {w.show_first_help,           w.allItems(),       w.lineEdit->text(), w.alphaSort,
                w.checkBoxSort->isChecked(), w.font_.toString(), w.size(),           w.pos()};
    }
    // The defaulted comparison covers all fields, so one added later takes part without a change
    // here.
    bool operator==(const State &) const = default;
};

// A snapshot of keys and values for comparing the store before and after an action. Being a map,
// it does not depend on the order in which the store lists its keys.
QMap<QString, QVariant> storeContents()
{
    QSettings store;
    QMap<QString, QVariant> contents;
    const QStringList keys = store.allKeys();
    for (const QString &key : keys)
        contents.insert(key, store.value(key));
    return contents;
}

// What a window shows when every key took its default.
void verifyDefaults(const MainWindow &w, const QString &expectedFont)
{
    QCOMPARE(w.show_first_help, true);
    QCOMPARE(w.comboBox->count(), 0);
    QCOMPARE(w.lineEdit->text(), QString());
    QCOMPARE(w.alphaSort, false);
    QCOMPARE(w.checkBoxSort->isChecked(), false);
    // The default font is whatever the application font was when the window was built, so the
    // caller has to pass it in.
    QCOMPARE(w.font_.toString(), expectedFont);
    // Exact for a window that has not been shown. Once shown, the layout's minimum may enlarge it,
    // which is why other tests use expandedTo.
    QCOMPARE(w.size(), QSize(560, 386));
    QCOMPARE(w.pos(), QPoint(100, 100));
}

// Where center_window puts a window: centred by its size, kept inside the
// screen by its frame.
QPoint centredOnScreen(const QWidget &w)
{
    const QRect area = w.screen()->availableGeometry();
    // The size is the frame's because pos(), which callers compare with the result, is the top
    // left corner of the frame and not of the contents.
    return keptInside(QRect(centeredPosition(area, w.size()), w.frameGeometry().size()), area);
}

} // namespace

// Qt Test finds the private slots by itself and runs them in this order. A slot ending in _data
// supplies the rows for the test of the same name, and init runs again before each row.
class TestSettings : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void init();

    void firstStartWritesEveryKey();
    void roundTrip_data();
    void roundTrip();
    void historyRestore_data();
    void historyRestore();
    void entryNotFiltered();
    void sortOptionRestoredWithoutHandler();
    void boolTexts_data();
    void boolTexts();
    void badValues_data();
    void badValues();
    void unparsableFontKeepsDefault_data();
    void unparsableFontKeepsDefault();

    void centerWindow();

    void storedPositionOnScreenKept_data();
    void storedPositionOnScreenKept();
    void storedPositionOffScreenMoved();
    void storedGeometryBounded_data();
    void storedGeometryBounded();
    void longEntryKeepsWidth();
    void hugeFontStaysOnScreen_data();
    void hugeFontStaysOnScreen();

    void factoryDefaultsDeclined_data();
    void factoryDefaultsDeclined();
    void factoryDefaultsAccepted();
    void factoryDefaultsLeaveShownSynonyms();

    void quitWritesEachTime();
    void quitAfterUninstallWritesNothing();
    void noWriteAfterUninstall();

private:
    // The application font as it was before any window replaced it; init goes back to it.
    QFont platformFont;
};

void TestSettings::initTestCase()
{
    // Must be read before the first window is built, since a window changes the application font.
    platformFont = QApplication::font();
    testsupport::installThesaurus(fixture);
    // Closing the last window must not try to end a loop the test runs in.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestSettings::init()
{
    // Construction and quitting both write settings, so without this one row's values would become
    // the next row's input.
    testsupport::clearSettings();
    // Every window makes its stored font the application font; start each
    // test from the platform's.
    QApplication::setFont(platformFont);
}

void TestSettings::firstStartWritesEveryKey()
{
    // On a store that already held keys, finding all seven later would prove nothing.
    QVERIFY(allKeys().isEmpty());
    // Taken before the window exists, because building it sets the application font. This local
    // text hides the QFont member of the same name.
    const QString platformFont = QFont().toString();
    auto w = newWindow();

    verifyDefaults(*w, platformFont);
    // A failed QCOMPARE inside verifyDefaults returns from that helper alone, so the failure has
    // to be picked up here to end the test.
    if (QTest::currentTestFailed())
        return;

    // No write has been asked for yet, so these keys come from construction itself.
    QCOMPARE(sorted(allKeys()), sorted(sevenKeys));
    QSettings store;
    // General needs its own check: Qt's INI format uses a [General] section for keys without a
    // group and writes a real group of that name in another form.
    QCOMPARE(store.childGroups(), QStringList({QStringLiteral("General"), QStringLiteral("MainWindow")}));
    QCOMPARE(store.value(QStringLiteral("General/ShowHelp")).toBool(), true);
    QCOMPARE(store.value(QStringLiteral("MainWindow/Size")).toSize(), QSize(560, 386));
    QCOMPARE(store.value(QStringLiteral("MainWindow/Position")).toPoint(), QPoint(100, 100));
}

void TestSettings::roundTrip_data()
{
    QTest::addColumn<QStringList>("history");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("flag");

    QTest::newRow("three entries") << QStringList {"happiness", "joy", "glee"} << "joy" << true;
    // An empty list and a list holding one empty text look much alike once written as text. This
    // row and "one empty entry" make sure they stay different.
    QTest::newRow("empty history") << QStringList {} << "" << false;
    QTest::newRow("one entry") << QStringList {"lonely"} << "lonely" << true;
    // A comma separates list items in an INI file, so this one text must not come back as two.
    QTest::newRow("one entry with a comma") << QStringList {"a, b"} << "a, b" << false;
    QTest::newRow("one empty entry") << QStringList {""} << "x" << true;
    QTest::newRow("quotes, semicolons, equals")
        << QStringList {"say \"hi\"", "a;b", "k=v", "back\\slash"} << "it's \"so\"; =" << false;
    // QSettings writes typed values as texts such as @Size(1 2) and a null value as @Invalid().
    // Ordinary texts that look the same must come back as texts.
    QTest::newRow("non-ASCII and at-sign")
        << QStringList {"café", "@Size(1 2)", "Straße"} << "@Invalid()" << true;
}

// What one run writes, the next run reads back unchanged, whatever the
// texts look like to the store's own encoding.
void TestSettings::roundTrip()
{
    QFETCH(QStringList, history);
    QFETCH(QString, entry);
    QFETCH(bool, flag);

    // Italic at 17 points is unlike an ordinary default font, so a restore that fell back to the
    // default would fail the comparison.
    QFont font(QStringLiteral("Sans Serif"), 17);
    font.setItalic(true);
    State written;
    {
        // The inner scope destroys this window before the second one is built, so the state can
        // pass between them only through the store and the application.
        auto w = newWindow();
        w->comboBox->clear();
        for (const QString &text : history)
            w->comboBox->addItem(text);
        // Set after the items, because the first item added to an empty combo box becomes current
        // and would put its own text in the entry.
        w->lineEdit->setText(entry);
        // ShowHelp defaults to true and alphaSort to false, so a true flag moves both off their
        // defaults and a false flag puts both on them.
        w->show_first_help = !flag;
        w->alphaSort = flag;
        w->checkBoxSort->setChecked(flag);
        w->font_ = font;
        w->resize(601, 402);
        w->move(33, 44);
        written = State::of(*w);
        w->write_settings();
    }
    QCOMPARE(sorted(allKeys()), sorted(sevenKeys));
    {
        QSettings store;
        // The types matter as well as the values: a plain text would not convert back through
        // toSize or toPoint.
        QCOMPARE(store.value(QStringLiteral("MainWindow/Size")).typeId(), QMetaType::QSize);
        QCOMPARE(store.value(QStringLiteral("MainWindow/Position")).typeId(), QMetaType::QPoint);
        QCOMPARE(store.value(QStringLiteral("General/fontString")).toString(), font.toString());
    }
    auto again = newWindow();
    QCOMPARE(State::of(*again), written);
}

void TestSettings::historyRestore_data()
{
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("restored");

    QTest::newRow("order kept, first on top") << QStringList {"A", "B", "C"} << QStringList {"A", "B", "C"};
    // The first spelling wins and keeps its place: "Happy" and "glad" stay, while "HAPPY", "happy"
    // and "Glad" are dropped.
    QTest::newRow("case-only repeat skipped")
        << QStringList {"Happy", "glad", "HAPPY", "happy", "Glad"} << QStringList {"Happy", "glad"};

    // 120 texts in which every sixth repeats an earlier one in capitals.
    QStringList many;
    QStringList distinct;
    // Five new words and one repeat make a group of six, so 20 groups give 120 texts with 100
    // distinct ones. The first repeat comes at i = 4, as WORD004 after word004; the last, WORD099,
    // is the 120th text.
    for (int i = 0; many.size() < 120; ++i) {
        const QString text = QStringLiteral("word%1").arg(i, 3, 10, QLatin1Char('0'));
        many << text;
        distinct << text;
        if (i % 5 == 4 && many.size() < 120)
            many << text.toUpper();
    }
    // Checks the generator itself, since a wrong count here would make the row below test
    // something else.
    QCOMPARE(many.size(), 120);
    QCOMPARE(distinct.size(), 100);
    // The limit counts what is kept, not what is read. Stopping after 99 stored texts would leave
    // just 83 distinct ones; the expected list runs from word000 to word098.
    QTest::newRow("120 with repeats keeps the first 99 distinct") << many << distinct.mid(0, 99);

    QStringList plain;
    for (int i = 0; i < 150; ++i)
        plain << QStringLiteral("t%1").arg(i);
    QTest::newRow("150 distinct keeps the first 99") << plain << plain.mid(0, 99);
}

void TestSettings::historyRestore()
{
    QFETCH(QStringList, stored);
    QFETCH(QStringList, restored);

    writeStore({{QStringLiteral("General/ComboBoxItems"), stored}});
    auto w = newWindow();
    QCOMPARE(w->allItems(), restored);
    // The restored history is what the store holds from now on.
    QCOMPARE(QSettings().value(QStringLiteral("General/ComboBoxItems")).toStringList(), restored);
}

void TestSettings::entryNotFiltered()
{
    // The accent, apostrophe, digits and exclamation mark would show any clean-up applied to the
    // restored text.
    const QString entry = QStringLiteral("café's 42!");
    writeStore({{QStringLiteral("General/ComboBoxItems"), QStringList {"first", "second"}},
                {QStringLiteral("General/LineEdit"), entry}});
    auto w = newWindow();
    // The entry text replaces the top history entry that the restore showed.
    QCOMPARE(w->lineEdit->text(), entry);
    // Still two: restoring the entry does not add its text to the history.
    QCOMPARE(w->comboBox->count(), 2);
}

void TestSettings::sortOptionRestoredWithoutHandler()
{
    // The default is false, so a true value below can have come only from the store.
    writeStore({{QStringLiteral("General/alphaSort"), true}});
    auto w = newWindow();
    QCOMPARE(w->alphaSort, true);
    QCOMPARE(w->checkBoxSort->isChecked(), true);
}

// The digits 1 and 0 count, and so do the words true and false in any mix of case. The remaining
// rows, padded texts among them, must leave the default in force, since nothing is trimmed.
void TestSettings::boolTexts_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("value"); // -1: not a boolean, the default holds

    QTest::newRow("1") << "1" << 1;
    QTest::newRow("0") << "0" << 0;
    QTest::newRow("true") << "true" << 1;
    QTest::newRow("TRUE") << "TRUE" << 1;
    QTest::newRow("True") << "True" << 1;
    QTest::newRow("false") << "false" << 0;
    QTest::newRow("FALSE") << "FALSE" << 0;
    QTest::newRow("fAlSe") << "fAlSe" << 0;
    QTest::newRow("yes") << "yes" << -1;
    QTest::newRow("2") << "2" << -1;
    QTest::newRow("empty") << "" << -1;
    QTest::newRow("padded true") << " true" << -1;
    QTest::newRow("padded 1") << "1 " << -1;
}

// Texts a hand-edited or older store may hold, read as QVariant::toBool
// reads them; the two keys have opposite defaults.
void TestSettings::boolTexts()
{
    QFETCH(QString, text);
    QFETCH(int, value);

    // An INI store holds every scalar as text, as a person would edit it.
    writeStore({{QStringLiteral("General/ShowHelp"), text},
                {QStringLiteral("General/alphaSort"), text},
                {QStringLiteral("General/LineEdit"), QStringLiteral("kept")}});
    auto w = newWindow();
    // For "yes" the value is -1, so ShowHelp must be true here and alphaSort false below. Code
    // that turned bad text into one fixed answer would get one of the two wrong.
    QCOMPARE(w->show_first_help, value == -1 ? true : value == 1);
    QCOMPARE(w->alphaSort, value == -1 ? false : value == 1);
    QCOMPARE(w->checkBoxSort->isChecked(), w->alphaSort);
    // The other keys stay as they were.
    QCOMPARE(w->lineEdit->text(), QStringLiteral("kept"));
}

void TestSettings::badValues_data()
{
    QTest::addColumn<Values>("values");

    // The size given equals the default, so verifyDefaults still applies although the store is not
    // empty.
    QTest::newRow("missing General group") << Values {{QStringLiteral("MainWindow/Size"), QSize(560, 386)}};
    QTest::newRow("missing MainWindow group") << Values {{QStringLiteral("General/ShowHelp"), true}};
    QTest::newRow("bools of other types") << Values {{QStringLiteral("General/ShowHelp"), QSize(3, 4)},
                                                     {QStringLiteral("General/alphaSort"), QPoint(1, 1)}};
    QTest::newRow("bools as odd texts")
        << Values {{QStringLiteral("General/ShowHelp"), QStringLiteral("maybe")},
                   {QStringLiteral("General/alphaSort"), QStringLiteral("yes please")}};
    QTest::newRow("texts of other types")
        << Values {{QStringLiteral("General/LineEdit"), QSize(7, 8)},
                   {QStringLiteral("General/fontString"), QPoint(2, 3)},
                   {QStringLiteral("General/ComboBoxItems"), QRect(1, 2, 3, 4)}};
    QTest::newRow("geometry as texts")
        << Values {{QStringLiteral("MainWindow/Size"), QStringLiteral("huge")},
                   {QStringLiteral("MainWindow/Position"), QStringLiteral("left")}};
    // QVariant does not convert between a point and a size, so each key falls back although both
    // values are valid in themselves.
    QTest::newRow("geometry swapped") << Values {{QStringLiteral("MainWindow/Size"), QPoint(9, 9)},
                                                 {QStringLiteral("MainWindow/Position"), QSize(9, 9)}};
    // The list is of a usable type but its items are not texts. The history must end up empty, not
    // with two blank entries.
    QTest::newRow("history list of non-texts")
        << Values {{QStringLiteral("General/ComboBoxItems"), QVariantList {QSize(1, 1), QPoint(2, 2)}}};
}

// Whatever the store holds, each unusable value yields its default.
void TestSettings::badValues()
{
    QFETCH(Values, values);

    writeStore(values);
    const QString defaultFont = QFont().toString();
    auto w = newWindow();
    verifyDefaults(*w, defaultFont);
    if (QTest::currentTestFailed())
        return;
    // The window also repairs the store: keys that were missing or unusable are all present after
    // the start.
    QCOMPARE(sorted(allKeys()), sorted(sevenKeys));
}

void TestSettings::unparsableFontKeepsDefault_data()
{
    QTest::addColumn<QString>("fontString");
    QTest::newRow("empty") << QString();
    QTest::newRow("three fields") << QStringLiteral("Serif,12,x");
    // Twenty commas split into 21 fields, the last one empty.
    QTest::newRow("too many fields") << QString(QStringLiteral("a,").repeated(20));
}

void TestSettings::unparsableFontKeepsDefault()
{
    QFETCH(QString, fontString);
    writeStore({{QStringLiteral("General/fontString"), fontString}});
    // Has to come before the window is built. An expected message that does not arrive fails the
    // test, so this also proves that the stored text, even an empty one, reaches
    // QFont::fromString.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QFont::fromString")));
    const QString defaultFont = QFont().toString();
    auto w = newWindow();
    QCOMPARE(w->font_.toString(), defaultFont);
}

void TestSettings::centerWindow()
{
    auto w = newWindow();
    // A null argument is accepted and must not bring the window up.
    w->center_window(nullptr);
    QVERIFY(!w->isVisible());

    // Starting minimized makes center_window do three things: restore the window, show it and move
    // it.
    w->showMinimized();
    w->center_window(w.get());
    QVERIFY(w->isVisible());
    QVERIFY(!(w->windowState() & Qt::WindowMinimized));
    // The expected point is worked out after the call, from the frame the window has once it is
    // shown.
    QCOMPARE(w->pos(), centredOnScreen(*w));
}

void TestSettings::storedPositionOnScreenKept_data()
{
    QTest::addColumn<QPoint>("stored");
    QTest::newRow("inside") << QPoint(120, 80);
    // No size is stored, so the default width of 560 applies and 260 pixels remain to the right of
    // the screen's left edge when that edge is at 0.
    QTest::newRow("partly off the left") << QPoint(-300, 80);
    QTest::newRow("partly off the right and bottom") << QPoint(700, 500);
}

void TestSettings::storedPositionOnScreenKept()
{
    QFETCH(QPoint, stored);
    writeStore({{QStringLiteral("MainWindow/Position"), stored}});
    auto w = newWindow();
    // The condition under which a stored position may stand even though part of the window is off
    // the screen.
    QVERIFY(titleBarReachable(w->frameGeometry(), {w->screen()->availableGeometry()}));
    QCOMPARE(w->pos(), stored);
}

void TestSettings::storedPositionOffScreenMoved()
{
    writeStore({{QStringLiteral("MainWindow/Position"), QPoint(20000, 300)},
                {QStringLiteral("MainWindow/Size"), QSize(400, 300)}});
    auto w = newWindow();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    // Makes sure the stored position really lies off the screen; otherwise the window would have
    // had no reason to move.
    QVERIFY(!QRect(QPoint(20000, 300), w->frameGeometry().size()).intersects(area));
    QVERIFY(area.contains(w->frameGeometry()));
    // QRect::right() is the last pixel inside, hence the + 1. With an area 800 wide starting at 0
    // and a frame 400 wide, x is 799 + 1 - 400 = 400. The y of 300 stays as long as the frame's
    // height fits below it.
    QCOMPARE(w->pos(), QPoint(area.right() + 1 - w->frameGeometry().width(), 300));
    // The mended position is what the store holds after the start.
    QCOMPARE(QSettings().value(QStringLiteral("MainWindow/Position")).toPoint(), w->pos());
}

void TestSettings::storedGeometryBounded_data()
{
    QTest::addColumn<QVariant>("size");
    QTest::addColumn<QVariant>("position");

    const QVariant ordinary = QPoint(100, 100);
    QTest::newRow("100000 square") << QVariant(QSize(100000, 100000)) << ordinary;
    QTest::newRow("INT_MAX square") << QVariant(QSize(INT_MAX, INT_MAX)) << ordinary;
    // Adding the window's width to this x goes beyond the range of int, so the code that bounds
    // the position must not compute the far edge in plain int arithmetic.
    QTest::newRow("position near INT_MAX")
        << QVariant(QSize(560, 386)) << QVariant(QPoint(INT_MAX - 5, INT_MAX));
    QTest::newRow("position near INT_MIN")
        << QVariant(QSize(560, 386)) << QVariant(QPoint(INT_MIN, INT_MIN + 3));
    QTest::newRow("everything huge") << QVariant(QSize(INT_MAX, INT_MAX))
                                     << QVariant(QPoint(INT_MAX, INT_MAX));
    // 400 pixels wide from x = -399, the window covers x = 0 as its last column. It does touch the
    // screen, but with too little to take hold of.
    QTest::newRow("a one-pixel sliver on the left")
        << QVariant(QSize(400, 300)) << QVariant(QPoint(-399, 50));
    // One side at zero or below makes a QSize empty, so the good height of 300 is dropped along
    // with the width.
    QTest::newRow("negative size") << QVariant(QSize(-5, 300)) << ordinary;
    QTest::newRow("empty size") << QVariant(QSize(0, 0)) << ordinary;
}

// Whatever the store says, the window opens on the screen, no larger than
// its available area, its title bar within reach.
void TestSettings::storedGeometryBounded()
{
    QFETCH(QVariant, size);
    QFETCH(QVariant, position);
    writeStore(
        {{QStringLiteral("MainWindow/Size"), size}, {QStringLiteral("MainWindow/Position"), position}});
    auto w = newWindow();
    w->show();
    // The platform may adjust size, position and frame as the window is shown, so the checks wait
    // until it is really on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), testsupport::patientWaitMs));
    const QRect area = w->screen()->availableGeometry();
    QVERIFY2(w->width() <= area.width() && w->height() <= area.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
    QVERIFY(area.contains(w->frameGeometry().topLeft()));
    // The corner alone is not enough: it could sit on the last pixel of the area with the rest of
    // the title bar outside.
    QVERIFY(titleBarReachable(w->frameGeometry(), {area}));
    // A size that is no size at all gives the default.
    if (size.toSize().isEmpty())
        QCOMPARE(w->size(), QSize(560, 386).expandedTo(w->minimumSize()));
    // Shrunk to the screen, it lies wholly on it.
    if (size.toSize().width() > area.width())
        QVERIFY(area.contains(w->frameGeometry()));
}

// The label under the entry echoes it; a long paste must not widen the
// window (it used to grow to hundreds of thousands of pixels, and that
// width was stored).
void TestSettings::longEntryKeepsWidth()
{
    auto w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), testsupport::patientWaitMs));
    const QSize before = w->size();
    // As long as the entry takes.
    w->lineEdit->setText(QString(100000, QLatin1Char('a')));
    QCOMPARE(w->dupLabel->text(), w->lineEdit->text());
    // QLineEdit cuts text at 32767 characters by default, so the 100000 set above arrive
    // shortened. The label holds that whole text, which makes the unchanged width a real result.
    QVERIFY(w->dupLabel->text().size() >= 32767);
    // Layout changes are handled through posted events. Without this the size would be compared
    // before the layout had reacted to the label.
    QCoreApplication::processEvents();
    QCOMPARE(w->size(), before);
    w->write_settings();
    QCOMPARE(QSettings().value(QStringLiteral("MainWindow/Size")).toSize(), before);
}

void TestSettings::hugeFontStaysOnScreen_data()
{
    QTest::addColumn<bool>("atStart");
    QTest::newRow("stored, the application font at start") << true;
    QTest::newRow("previewed in the font dialog") << false;
}

// A 512 pt font asks for a window of tens of thousands of pixels; it gets
// no more than the screen, and a normal font afterwards gives the normal
// minimum back.
void TestSettings::hugeFontStaysOnScreen()
{
    QFETCH(bool, atStart);
    // If the family is not installed, Qt substitutes another one, but the size of 512 points still
    // holds.
    QFont huge(QStringLiteral("DejaVu Sans"), 512);
    if (atStart)
        writeStore({{QStringLiteral("General/fontString"), huge.toString()}});
    auto w = newWindow();
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), testsupport::patientWaitMs));
    const QSize area = w->screen()->availableGeometry().size();
    // Used only in the preview row, where the window still has its normal font at this point.
    const QSize normalMinimum = w->minimumSize();
    if (!atStart) {
        w->preview_font(huge);
        QCoreApplication::processEvents();
    }
    // Tells the two paths apart: a stored font becomes the application font at start, while a
    // preview leaves the application font alone.
    QCOMPARE(QApplication::font().pointSize(), atStart ? 512 : platformFont.pointSize());
    QVERIFY2(w->width() <= area.width() && w->height() <= area.height(),
             qPrintable(QStringLiteral("%1 x %2").arg(w->width()).arg(w->height())));
    // The minimum is bounded too, since one larger than the screen would force the window past it
    // again.
    QVERIFY(w->minimumWidth() <= area.width() && w->minimumHeight() <= area.height());

    if (!atStart) {
        w->preview_font(QApplication::font());
        QCoreApplication::processEvents();
        // The minimum follows the font through later events, so it is polled instead of read once.
        QTRY_COMPARE_WITH_TIMEOUT(w->minimumSize(), normalMinimum, testsupport::patientWaitMs);
    }
}

void TestSettings::factoryDefaultsDeclined_data()
{
    QTest::addColumn<int>("button");
    QTest::newRow("No") << int(QMessageBox::No);
    QTest::newRow("dismissed") << int(QMessageBox::Cancel);
}

void TestSettings::factoryDefaultsDeclined()
{
    QFETCH(int, button);
    // The six values differ from their defaults, so even a partial reset would change the
    // comparisons below.
    writeStore({{QStringLiteral("General/ShowHelp"), false},
                {QStringLiteral("General/ComboBoxItems"), QStringList {"one", "two"}},
                {QStringLiteral("General/LineEdit"), QStringLiteral("two")},
                {QStringLiteral("General/alphaSort"), true},
                {QStringLiteral("MainWindow/Size"), QSize(640, 480)},
                {QStringLiteral("MainWindow/Position"), QPoint(50, 60)}});
    auto w = newWindow();
    // Both snapshots come after construction, because building the window already rewrites the
    // store.
    const State before = State::of(*w);
    const auto storedBefore = storeContents();

    testsupport::AnsweredBox box;
    // Must be arranged before set_to_defaults, which waits for the answer to its question box. The
    // record has to live until that call returns.
    testsupport::answerNextBox(QMessageBox::StandardButton(button), &box);
    w->set_to_defaults();

    QVERIFY(box.seen);
    QCOMPARE(box.title, _app_name);
    QCOMPARE(box.text,
             QStringLiteral("Do you want to change all ") + _app_name
                 + QStringLiteral(" settings to their factory default values?"));
    QCOMPARE(State::of(*w), before);
    QCOMPARE(storeContents(), storedBefore);
    // After a refusal the window's own handle must still be on the real store.
    QCOMPARE(w->settings->fileName(), QSettings().fileName());
}

void TestSettings::factoryDefaultsAccepted()
{
    writeStore({{QStringLiteral("General/ShowHelp"), false},
                {QStringLiteral("General/ComboBoxItems"), QStringList {"one", "two"}},
                {QStringLiteral("General/LineEdit"), QStringLiteral("two")},
                {QStringLiteral("General/alphaSort"), true},
                {QStringLiteral("General/fontString"), QFont(QStringLiteral("Serif"), 7).toString()},
                {QStringLiteral("MainWindow/Size"), QSize(640, 480)},
                {QStringLiteral("MainWindow/Position"), QPoint(50, 60)}});
    auto w = newWindow();
    w->show();
    // Read after the window is built, so this is the stored Serif font, not the platform's. The
    // reset returns to the font the run started with.
    const QString startupFont = QApplication::font().toString();
    // A font picked during the run is a window sheet that the defaults leave alone.
    const QString pickedSheet = QStringLiteral("font-family: 'Mono'; font-size: 6pt");
    w->setStyleSheet(pickedSheet);
    const QString appSheet = qApp->styleSheet();

    testsupport::AnsweredBox box;
    testsupport::answerNextBox(QMessageBox::Yes, &box);
    w->set_to_defaults();
    QVERIFY(box.seen);

    QCOMPARE(w->show_first_help, true);
    QCOMPARE(w->comboBox->count(), 0);
    QCOMPARE(w->lineEdit->text(), QString());
    QCOMPARE(w->alphaSort, false);
    QCOMPARE(w->checkBoxSort->isChecked(), false);
    QCOMPARE(w->font_.toString(), startupFont);
    // Shown, the window cannot be smaller than its layout allows.
    QCOMPARE(w->size(), QSize(560, 386).expandedTo(w->minimumSize()));
    QVERIFY(w->isVisible());
    // The reset centres the window, whereas a first start puts it at (100, 100).
    QCOMPARE(w->pos(), centredOnScreen(*w));
    QCOMPARE(w->styleSheet(), pickedSheet);
    QCOMPARE(qApp->styleSheet(), appSheet);

    // Nothing was written through the empty handle.
    QDirIterator files(testsupport::testHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    // Searches the whole test home, hidden files included, because a stray file could turn up in
    // any folder below it.
    while (files.hasNext())
        QVERIFY2(!files.next().contains(QLatin1String("NoSuchFile")), qPrintable(files.filePath()));
    QVERIFY(!QFileInfo::exists(QStringLiteral("/tmp/NoSuchFile.ini")));

    // The handle is on the real store again, and that store now holds the defaults.
    QCOMPARE(w->settings->fileName(), QSettings().fileName());
    QSettings store;
    QCOMPARE(sorted(store.allKeys()), sorted(sevenKeys));
    QCOMPARE(store.value(QStringLiteral("General/ShowHelp")).toBool(), true);
    QCOMPARE(store.value(QStringLiteral("General/ComboBoxItems")).toStringList(), QStringList());
    QCOMPARE(store.value(QStringLiteral("General/LineEdit")).toString(), QString());
    QCOMPARE(store.value(QStringLiteral("General/alphaSort")).toBool(), false);
    QCOMPARE(store.value(QStringLiteral("General/fontString")).toString(), startupFont);
    // Compared with the window and not with fixed numbers: the store must hold the size after the
    // layout's minimum and the position after centring.
    QCOMPARE(store.value(QStringLiteral("MainWindow/Size")).toSize(), w->size());
    QCOMPARE(store.value(QStringLiteral("MainWindow/Position")).toPoint(), w->pos());
}

// The sort option goes back without its handler: synonyms on screen keep
// their alphabetical order until a root's synonyms are shown again.
void TestSettings::factoryDefaultsLeaveShownSynonyms()
{
    writeStore({{QStringLiteral("General/alphaSort"), true}});
    auto w = newWindow();
    w->show();
    QCOMPARE(w->lineEdit->text(), QString());
    // Reads the rows in the order shown, which is what this test is about.
    const auto shownSynonyms = [&w] {
        QStringList texts;
        for (int i = 0; i < w->synonymWidget->count(); ++i)
            texts << w->synonymWidget->item(i)->text();
        return texts;
    };
    const QList<QListWidgetItem *> alpha
        = w->rootWidget->findItems(QStringLiteral("alpha"), Qt::MatchExactly);
    QCOMPARE(alpha.size(), 1);
    // Choosing the root fills the synonym list. The fixture gives alpha the order gamma, beta, so
    // beta first proves that sorting was on.
    w->rootWidget->setCurrentItem(alpha.first());
    const QStringList alphabetical {QStringLiteral("beta"), QStringLiteral("gamma")};
    QCOMPARE(shownSynonyms(), alphabetical);

    testsupport::AnsweredBox box;
    testsupport::answerNextBox(QMessageBox::Yes, &box);
    w->set_to_defaults();
    QVERIFY(box.seen);
    QCOMPARE(w->alphaSort, false);
    QCOMPARE(w->checkBoxSort->isChecked(), false);
    QCOMPARE(shownSynonyms(), alphabetical);

    // If alpha were still selected, choosing it again would change nothing and the synonyms would
    // not be shown anew.
    w->rootWidget->clearSelection();
    const QList<QListWidgetItem *> again
        = w->rootWidget->findItems(QStringLiteral("alpha"), Qt::MatchExactly);
    QCOMPARE(again.size(), 1);
    w->rootWidget->setCurrentItem(again.first());
    // Now in the order of the fixture. The outer parentheses keep the comma inside the braces from
    // splitting the macro's arguments.
    QCOMPARE(shownSynonyms(), (QStringList {QStringLiteral("gamma"), QStringLiteral("beta")}));
}

// The Quit button runs quit_app, and the quit it starts runs it again from
// aboutToQuit: each run writes the state of its moment.
void TestSettings::quitWritesEachTime()
{
    auto w = newWindow();
    w->show();
    w->help_dialog->show();
    w->lineEdit->setText(QStringLiteral("first"));
    w->quitButton->click();
    // Quitting hides the window but does not destroy it, so the test can go on changing the same
    // object.
    QVERIFY(!w->isVisible());
    QVERIFY(!w->help_dialog->isVisible());
    QCOMPARE(QSettings().value(QStringLiteral("General/LineEdit")).toString(), QStringLiteral("first"));

    w->lineEdit->setText(QStringLiteral("second"));
    w->resize(610, 420);
    // Called directly for the second run. A guard that let only the first run write would leave
    // "first" in the store.
    w->quit_app();
    QSettings store;
    QCOMPARE(store.value(QStringLiteral("General/LineEdit")).toString(), QStringLiteral("second"));
    QCOMPARE(store.value(QStringLiteral("MainWindow/Size")).toSize(), QSize(610, 420));
}

void TestSettings::quitAfterUninstallWritesNothing()
{
    auto w = newWindow();
    w->show();
    // Cleared after the window is built, because construction has already written the keys. From
    // here on a key can come only from quitting.
    testsupport::clearSettings();
    w->writePreferences = false;
    w->lineEdit->setText(QStringLiteral("gone"));
    // Twice, as in a real quit: neither run may write.
    w->quit_app();
    w->quit_app();
    QVERIFY(!w->isVisible());
    QVERIFY(allKeys().isEmpty());
}

// Once uninstall has sent the store to the Trash, no command creates it
// again: not the sort box, Clear History, the factory defaults or quit.
void TestSettings::noWriteAfterUninstall()
{
    auto w = newWindow();
    w->show();
    const QString storePath = QSettings().fileName();
    testsupport::clearSettings();
    // The file itself is removed as well, so that its mere return can be detected at the end.
    QFile::remove(storePath);
    w->writePreferences = false;

    w->comboBox->addItem(QStringLiteral("entry"));
    // click() acts as a user would and sends the clicked signal, so the code behind the box runs.
    // The option still changes in memory; just the write is left out.
    w->checkBoxSort->click();
    QCOMPARE(w->alphaSort, true);
    w->clear_history();
    QCOMPARE(w->comboBox->count(), 0);
    testsupport::AnsweredBox box;
    testsupport::answerNextBox(QMessageBox::Yes, &box);
    w->set_to_defaults();
    QVERIFY(box.seen);
    QCOMPARE(w->show_first_help, true);
    w->quit_app();

    QVERIFY(allKeys().isEmpty());
    // A file created again but left empty would pass the key check above, so the path is tested as
    // well.
    QVERIFY2(!QFileInfo::exists(storePath), qPrintable(storePath));
}

// The test class is declared in a .cpp file, so its moc output has to be included after it, at the
// end.
LEXIVAULT_TEST_MAIN(TestSettings)

#include "tst_settings.moc"
