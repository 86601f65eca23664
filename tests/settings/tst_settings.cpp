#include "app/programconstants.h"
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
    testsupport::clearSettings();
    QSettings store;
    for (const auto &[key, value] : values)
        store.setValue(key, value);
    store.sync();
}

std::unique_ptr<MainWindow> newWindow()
{
    return std::make_unique<MainWindow>();
}

QStringList allKeys()
{
    QSettings store;
    return store.allKeys();
}

const QStringList sevenKeys = {QStringLiteral("General/ShowHelp"),   QStringLiteral("General/ComboBoxItems"),
                               QStringLiteral("General/LineEdit"),   QStringLiteral("General/alphaSort"),
                               QStringLiteral("General/fontString"), QStringLiteral("MainWindow/Size"),
                               QStringLiteral("MainWindow/Position")};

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
    bool alphaSort;
    bool checked;
    QString font;
    QSize size;
    QPoint pos;

    static State of(const MainWindow &w)
    {
        return {w.show_first_help,           w.allItems(),       w.lineEdit->text(), w.alphaSort,
                w.checkBoxSort->isChecked(), w.font_.toString(), w.size(),           w.pos()};
    }
    bool operator==(const State &) const = default;
};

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
    QCOMPARE(w.font_.toString(), expectedFont);
    QCOMPARE(w.size(), QSize(560, 386));
    QCOMPARE(w.pos(), QPoint(100, 100));
}

} // namespace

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
    void badValues_data();
    void badValues();
    void unparsableFontKeepsDefault_data();
    void unparsableFontKeepsDefault();

    void centeredPosition_data();
    void centeredPosition();
    void centerWindow();

    void reachablePosition_data();
    void reachablePosition();
    void storedPositionOnScreenKept_data();
    void storedPositionOnScreenKept();
    void storedPositionOffScreenMoved();

    void factoryDefaultsDeclined_data();
    void factoryDefaultsDeclined();
    void factoryDefaultsAccepted();
    void factoryDefaultsLeaveShownSynonyms();

    void quitWritesEachTime();
    void quitAfterUninstallWritesNothing();

private:
    QFont platformFont;
};

void TestSettings::initTestCase()
{
    platformFont = QApplication::font();
    testsupport::installThesaurus(fixture);
    // Closing the last window must not try to end a loop the test runs in.
    QApplication::setQuitOnLastWindowClosed(false);
}

void TestSettings::init()
{
    testsupport::clearSettings();
    // Every window makes its stored font the application font; start each
    // test from the platform's.
    QApplication::setFont(platformFont);
}

void TestSettings::firstStartWritesEveryKey()
{
    QVERIFY(allKeys().isEmpty());
    const QString platformFont = QFont().toString();
    auto w = newWindow();

    verifyDefaults(*w, platformFont);
    if (QTest::currentTestFailed())
        return;

    QCOMPARE(sorted(allKeys()), sorted(sevenKeys));
    QSettings store;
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
    QTest::newRow("empty history") << QStringList {} << "" << false;
    QTest::newRow("one entry") << QStringList {"lonely"} << "lonely" << true;
    QTest::newRow("one entry with a comma") << QStringList {"a, b"} << "a, b" << false;
    QTest::newRow("one empty entry") << QStringList {""} << "x" << true;
    QTest::newRow("quotes, semicolons, equals")
        << QStringList {"say \"hi\"", "a;b", "k=v", "back\\slash"} << "it's \"so\"; =" << false;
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

    QFont font(QStringLiteral("Sans Serif"), 17);
    font.setItalic(true);
    State written;
    {
        auto w = newWindow();
        w->comboBox->clear();
        for (const QString &text : history)
            w->comboBox->addItem(text);
        w->lineEdit->setText(entry);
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
    QTest::newRow("case-only repeat skipped")
        << QStringList {"Happy", "glad", "HAPPY", "happy", "Glad"} << QStringList {"Happy", "glad"};

    // 120 texts in which every sixth repeats an earlier one in capitals.
    QStringList many;
    QStringList distinct;
    for (int i = 0; many.size() < 120; ++i) {
        const QString text = QStringLiteral("word%1").arg(i, 3, 10, QLatin1Char('0'));
        many << text;
        distinct << text;
        if (i % 5 == 4 && many.size() < 120)
            many << text.toUpper();
    }
    QCOMPARE(many.size(), 120);
    QCOMPARE(distinct.size(), 100);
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
    const QString entry = QStringLiteral("café's 42!");
    writeStore({{QStringLiteral("General/ComboBoxItems"), QStringList {"first", "second"}},
                {QStringLiteral("General/LineEdit"), entry}});
    auto w = newWindow();
    // The entry text replaces the top history entry that the restore showed.
    QCOMPARE(w->lineEdit->text(), entry);
    QCOMPARE(w->comboBox->count(), 2);
}

void TestSettings::sortOptionRestoredWithoutHandler()
{
    writeStore({{QStringLiteral("General/alphaSort"), true}});
    auto w = newWindow();
    QCOMPARE(w->alphaSort, true);
    QCOMPARE(w->checkBoxSort->isChecked(), true);
}

void TestSettings::badValues_data()
{
    QTest::addColumn<Values>("values");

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
    QTest::newRow("geometry swapped") << Values {{QStringLiteral("MainWindow/Size"), QPoint(9, 9)},
                                                 {QStringLiteral("MainWindow/Position"), QSize(9, 9)}};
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
    QCOMPARE(sorted(allKeys()), sorted(sevenKeys));
}

void TestSettings::unparsableFontKeepsDefault_data()
{
    QTest::addColumn<QString>("fontString");
    QTest::newRow("empty") << QString();
    QTest::newRow("three fields") << QStringLiteral("Serif,12,x");
    QTest::newRow("too many fields") << QString(QStringLiteral("a,").repeated(20));
}

void TestSettings::unparsableFontKeepsDefault()
{
    QFETCH(QString, fontString);
    writeStore({{QStringLiteral("General/fontString"), fontString}});
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QStringLiteral("^QFont::fromString")));
    const QString defaultFont = QFont().toString();
    auto w = newWindow();
    QCOMPARE(w->font_.toString(), defaultFont);
}

void TestSettings::centeredPosition_data()
{
    QTest::addColumn<QRect>("area");
    QTest::addColumn<QSize>("window");
    QTest::addColumn<QPoint>("expected");

    const QRect laptop(0, 25, 1440, 875);
    QTest::newRow("centred below the menu bar") << laptop << QSize(556, 439) << QPoint(442, 218);
    QTest::newRow("1437 wide fits") << QRect(0, 0, 1440, 900) << QSize(1437, 400) << QPoint(1, 250);
    QTest::newRow("1438 wide reaches the right edge")
        << QRect(0, 0, 1440, 900) << QSize(1438, 400) << QPoint(100, 250);
    QTest::newRow("wider than the area") << QRect(0, 0, 1440, 900) << QSize(2000, 400) << QPoint(100, 250);
    QTest::newRow("900 high raised to the top") << laptop << QSize(556, 900) << QPoint(442, 25);
    QTest::newRow("922 high raised to the top") << laptop << QSize(556, 922) << QPoint(442, 25);
    QTest::newRow("923 high reaches the bottom") << laptop << QSize(556, 923) << QPoint(442, 100);
    QTest::newRow("second screen at 1920")
        << QRect(1920, 0, 1920, 1080) << QSize(800, 600) << QPoint(1920, 240);
    // Halving -1 towards zero would give 0 and so x + width = right, which
    // would trip the right-edge test; towards minus infinity it does not.
    QTest::newRow("halving rounds down") << QRect(2, 0, 1000, 800) << QSize(1001, 400) << QPoint(2, 200);
}

void TestSettings::centeredPosition()
{
    QFETCH(QRect, area);
    QFETCH(QSize, window);
    QFETCH(QPoint, expected);
    QCOMPARE(MainWindow::centered_position(area, window), expected);
}

void TestSettings::centerWindow()
{
    auto w = newWindow();
    w->center_window(nullptr);
    QVERIFY(!w->isVisible());

    w->showMinimized();
    w->center_window(w.get());
    QVERIFY(w->isVisible());
    QVERIFY(!(w->windowState() & Qt::WindowMinimized));
    QCOMPARE(w->pos(), MainWindow::centered_position(w->screen()->availableGeometry(), w->size()));
}

void TestSettings::reachablePosition_data()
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
    QTest::newRow("one pixel on screen kept") << QRect(-559, 25, 560, 386) << one << QPoint(-559, 25);
    QTest::newRow("across two screens kept") << QRect(1700, 100, 560, 386) << both << QPoint(1700, 100);
    QTest::newRow("second screen gone") << QRect(2500, 300, 560, 386) << one << QPoint(1360, 300);
    QTest::newRow("above the menu bar") << QRect(100, -500, 560, 386) << one << QPoint(100, 25);
    QTest::newRow("far left and below") << QRect(-3000, 5000, 560, 386) << one << QPoint(0, 694);
    QTest::newRow("just right of the area") << QRect(1920, 100, 560, 386) << one << QPoint(1360, 100);
    QTest::newRow("larger than the area") << QRect(5000, 5000, 2500, 1200) << one << QPoint(0, 25);
}

void TestSettings::reachablePosition()
{
    QFETCH(QRect, frame);
    QFETCH(QList<QRect>, areas);
    QFETCH(QPoint, expected);
    QCOMPARE(MainWindow::reachable_position(frame, areas, areas.first()), expected);
}

void TestSettings::storedPositionOnScreenKept_data()
{
    QTest::addColumn<QPoint>("stored");
    QTest::newRow("inside") << QPoint(120, 80);
    QTest::newRow("partly off the left and top") << QPoint(-300, -200);
    QTest::newRow("partly off the right") << QPoint(700, 500);
}

void TestSettings::storedPositionOnScreenKept()
{
    QFETCH(QPoint, stored);
    writeStore({{QStringLiteral("MainWindow/Position"), stored}});
    auto w = newWindow();
    QVERIFY(w->frameGeometry().intersects(w->screen()->availableGeometry()));
    QCOMPARE(w->pos(), stored);
}

void TestSettings::storedPositionOffScreenMoved()
{
    writeStore({{QStringLiteral("MainWindow/Position"), QPoint(20000, 300)},
                {QStringLiteral("MainWindow/Size"), QSize(400, 300)}});
    auto w = newWindow();
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    QVERIFY(!QRect(QPoint(20000, 300), w->frameGeometry().size()).intersects(area));
    QVERIFY(area.contains(w->frameGeometry()));
    QCOMPARE(w->pos(), QPoint(area.right() + 1 - w->frameGeometry().width(), 300));
    // The mended position is what the store holds after the start.
    QCOMPARE(QSettings().value(QStringLiteral("MainWindow/Position")).toPoint(), w->pos());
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
    writeStore({{QStringLiteral("General/ShowHelp"), false},
                {QStringLiteral("General/ComboBoxItems"), QStringList {"one", "two"}},
                {QStringLiteral("General/LineEdit"), QStringLiteral("two")},
                {QStringLiteral("General/alphaSort"), true},
                {QStringLiteral("MainWindow/Size"), QSize(640, 480)},
                {QStringLiteral("MainWindow/Position"), QPoint(50, 60)}});
    auto w = newWindow();
    const State before = State::of(*w);
    const auto storedBefore = storeContents();

    testsupport::AnsweredBox box;
    testsupport::answerNextBox(QMessageBox::StandardButton(button), &box);
    w->set_to_defaults();

    QVERIFY(box.seen);
    QCOMPARE(box.title, _app_name);
    QCOMPARE(box.text,
             QStringLiteral("Do you want to change all ") + _app_name
                 + QStringLiteral(" settings to their factory default values?"));
    QCOMPARE(State::of(*w), before);
    QCOMPARE(storeContents(), storedBefore);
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
    QCOMPARE(w->pos(), MainWindow::centered_position(w->screen()->availableGeometry(), w->size()));
    QCOMPARE(w->styleSheet(), pickedSheet);
    QCOMPARE(qApp->styleSheet(), appSheet);

    // Nothing was written through the empty handle.
    QDirIterator files(testsupport::testHome(), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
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
    const auto shownSynonyms = [&w] {
        QStringList texts;
        for (int i = 0; i < w->synonymWidget->count(); ++i)
            texts << w->synonymWidget->item(i)->text();
        return texts;
    };
    const QList<QListWidgetItem *> alpha
        = w->rootWidget->findItems(QStringLiteral("alpha"), Qt::MatchExactly);
    QCOMPARE(alpha.size(), 1);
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

    w->rootWidget->clearSelection();
    const QList<QListWidgetItem *> again
        = w->rootWidget->findItems(QStringLiteral("alpha"), Qt::MatchExactly);
    QCOMPARE(again.size(), 1);
    w->rootWidget->setCurrentItem(again.first());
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
    QVERIFY(!w->isVisible());
    QVERIFY(!w->help_dialog->isVisible());
    QCOMPARE(QSettings().value(QStringLiteral("General/LineEdit")).toString(), QStringLiteral("first"));

    w->lineEdit->setText(QStringLiteral("second"));
    w->resize(610, 420);
    w->quit_app();
    QSettings store;
    QCOMPARE(store.value(QStringLiteral("General/LineEdit")).toString(), QStringLiteral("second"));
    QCOMPARE(store.value(QStringLiteral("MainWindow/Size")).toSize(), QSize(610, 420));
}

void TestSettings::quitAfterUninstallWritesNothing()
{
    auto w = newWindow();
    w->show();
    testsupport::clearSettings();
    w->writePreferences = false;
    w->lineEdit->setText(QStringLiteral("gone"));
    w->quit_app();
    w->quit_app();
    QVERIFY(!w->isVisible());
    QVERIFY(allKeys().isEmpty());
}

LEXIVAULT_TEST_MAIN(TestSettings)

#include "tst_settings.moc"
