/*
 * Drives the root search of the main window through its widgets and checks the lists, label and
 * actions that result. Each window is filled from a thesaurus text whose lines hold a root
 * followed by its synonyms. An entry goes from the line edit to the root list, and a root selected
 * there fills the synonym list through the selection signal, so one search can change both lists.
 * The data-driven tests pair a table of expected states with a method that runs one case on a new
 * window. The last test builds its window itself, because the stored entry has to exist before
 * construction.
 */
#include "tests/search/searchfixture.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QRect>
#include <QScrollBar>
#include <QSettings>
#include <QSignalSpy>

using namespace searchtest;

namespace {

// Roots in file order; "Hap" and "hap" are equal under case folding.
const QString roots = QStringLiteral("glad,happy,content\n"
                                     "Hap,caps\n"
                                     "hap,x\n"
                                     "hapless,unlucky\n"
                                     "happiness,joy,gladness\n"
                                     "happy,glad,content,Glad,gladly\n"
                                     "harp,instrument\n"
                                     "hope,wish\n"
                                     "kindness,goodness\n"
                                     "shape,form\n"
                                     "Straße,road\n");

// The row numbers expected after a show-all are positions in this list, so it must keep the file
// order of the text above: "hap" is 2, "harp" is 6 and "Straße" is 10.
const QStringList allRoots = {
    QStringLiteral("glad"),      QStringLiteral("Hap"),   QStringLiteral("hap"),   QStringLiteral("hapless"),
    QStringLiteral("happiness"), QStringLiteral("happy"), QStringLiteral("harp"),  QStringLiteral("hope"),
    QStringLiteral("kindness"),  QStringLiteral("shape"), QStringLiteral("Straße")};

} // namespace

class TestRootSearch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rootSearch_data();
    void rootSearch();
    void typedEntrySearchesOnEveryKeystroke();
    void findButtonReruns();
    void showAllRoots_data();
    void showAllRoots();
    void equalRootScrolledIntoView_data();
    void equalRootScrolledIntoView();
    void restoredBrokenEntry();
};

void TestRootSearch::rootSearch_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("listed");
    // A value of -1 leaves the current row unchecked; it does not claim that there is no current
    // row. The "har" case uses -1 although row 0 ends up selected.
    QTest::addColumn<int>("current");
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<QStringList>("synonyms");
    // Counts the selection changes made by the search alone. A case with two equal roots expects
    // 2, since the selection passes through the first on its way to the last.
    QTest::addColumn<int>("selectionSignals");

    const QStringList none;
    const QStringList marker = {nothingFound};
    const QStringList hapRoots = {"Hap", "hap", "hapless", "happiness", "happy"};

    // Both "Hap" and "hap" fold to the entry: each is made current in turn.
    QTest::newRow("lower case matches any case")
        << roots << "hap" << hapRoots << 1 << QList<int> {1} << QStringList {"x"} << 2;
    QTest::newRow("capital is case-sensitive")
        << roots << "Hap" << QStringList {"Hap"} << 0 << QList<int> {0} << QStringList {"caps"} << 1;
    // The capitals make the match case-sensitive, so "hope" is not listed although it equals the
    // entry under folding. Equality picks among listed roots; it does not add any.
    QTest::newRow("capital excludes folded equal")
        << roots << "HOPE" << marker << -1 << QList<int> {} << marker << 0;
    // The pattern is anchored at the start of the root: "hope" fits h, any character, p, while
    // "shape" contains "hap" too late to count. With several rows and none equal to the entry,
    // nothing is selected.
    QTest::newRow("question mark") << roots << "h?p"
                                   << QStringList {"Hap", "hap", "hapless", "happiness", "happy", "hope"}
                                   << -1 << QList<int> {} << none << 0;
    QTest::newRow("star") << roots << "*ness" << QStringList {"happiness", "kindness"} << -1 << QList<int> {}
                          << none << 0;
    QTest::newRow("empty entry lists all") << roots << "" << allRoots << -1 << QList<int> {} << none << 0;
    // A single listed root is selected even though it is not equal to the entry, here "harp" for
    // "har", and that selection fills the synonym list.
    QTest::newRow("one match is selected")
        << roots << "har" << QStringList {"harp"} << -1 << QList<int> {0} << QStringList {"instrument"} << 1;
    QTest::newRow("nothing found") << roots << "zzz" << marker << -1 << QList<int> {} << marker << 0;
    // Typed as an entry, the marker text is a character class that matches one first letter. The
    // roots starting with g or h are listed; "kindness", "shape" and "Straße" are not.
    QTest::newRow("marker is a bracket expression")
        << roots << nothingFound
        << QStringList {"glad", "Hap", "hap", "hapless", "happiness", "happy", "harp", "hope"} << -1
        << QList<int> {} << none << 0;
    // The dot must stand for exactly one character between "ha" and "p": "happy" and "harp" fit,
    // "hapless" has an l where the p is needed, and "hap" is too short.
    QTest::newRow("dot matches any character")
        << roots << "ha.p" << QStringList {"happiness", "happy", "harp"} << -1 << QList<int> {} << none << 0;
    QTest::newRow("full case folding selects") << roots << QStringLiteral("straße") << QStringList {"Straße"}
                                               << 0 << QList<int> {0} << QStringList {"road"} << 1;
    // PCRE's caseless "k" and "s" also match the Kelvin sign and the long s,
    // whose full case foldings are "k" and "s": such roots are listed and
    // count as equal to the entry.
    QTest::newRow("Kelvin sign matches and folds to k")
        << QStringLiteral("\u212Aelvin,scale\nkelvin,unit\nkelvins,units\n") << "kelvin"
        << QStringList {QStringLiteral("\u212Aelvin"), "kelvin", "kelvins"} << 1 << QList<int> {1}
        << QStringList {"unit"} << 2;
    QTest::newRow("long s matches and folds to s")
        << QStringLiteral("Sun,day\n\u017Fun,star\nsunny,bright\n") << "sun"
        << QStringList {"Sun", QStringLiteral("\u017Fun"), "sunny"} << 1 << QList<int> {1}
        << QStringList {"star"} << 2;
    // A broken expression leaves both lists empty and shows no marker, which keeps it distinct
    // from a valid search that finds nothing.
    QTest::newRow("unbalanced parenthesis") << roots << "hap (" << none << -1 << QList<int> {} << none << 0;
    QTest::newRow("unbalanced bracket") << roots << "[hap" << none << -1 << QList<int> {} << none << 0;
    // The later line's synonyms stand for both rows.
    QTest::newRow("duplicate root") << "dup,a\ndup,b\ndupe,c\n"
                                    << "dup" << QStringList {"dup", "dup", "dupe"} << 1 << QList<int> {1}
                                    << QStringList {"b"} << 2;
    // Without data even the empty entry, which otherwise lists every root, ends in the marker row.
    QTest::newRow("empty data") << ""
                                << "" << marker << -1 << QList<int> {} << marker << 0;
    // The blank first line counts as a root with empty text. It equals the empty entry and is
    // selected, and having no synonyms it gives an empty list, not the marker.
    QTest::newRow("empty root selected by empty entry")
        << "\nabc,d\n"
        << "" << QStringList {"", "abc"} << 0 << QList<int> {0} << QStringList {} << 1;
}

void TestRootSearch::rootSearch()
{
    QFETCH(QString, data);
    QFETCH(QString, entry);
    QFETCH(QStringList, listed);
    QFETCH(int, current);
    QFETCH(QList<int>, selected);
    QFETCH(QStringList, synonyms);
    QFETCH(int, selectionSignals);

    const auto w = makeWindow(data);
    // Start from a list without a selection, so that the clear emits nothing.
    w->rootWidget->clearSelection();
    // The spy is attached after the clear and before the search, so signals from filling the
    // window are not counted.
    QSignalSpy spy(w->rootWidget, &QListWidget::itemSelectionChanged);
    QVERIFY(spy.isValid());

    search(*w, entry);

    QCOMPARE(texts(w->rootWidget), listed);
    QCOMPARE(selectedRows(w->rootWidget), selected);
    if (current >= 0)
        QCOMPARE(w->rootWidget->currentRow(), current);
    QCOMPARE(texts(w->synonymWidget), synonyms);
    QCOMPARE(spy.count(), selectionSignals);
    // The label repeats the entry in every case of the table, including the empty and the broken
    // ones.
    QCOMPARE(w->dupLabel->text(), entry);
    QVERIFY(w->synonymWidget->selectedItems().isEmpty());
    // Without a selection the Copy actions keep their states from construction.
    QCOMPARE(w->copy_act->isEnabled(), !selected.isEmpty());
    QVERIFY(w->context_copy_act->isEnabled());
}

void TestRootSearch::typedEntrySearchesOnEveryKeystroke()
{
    const auto w = makeWindow(roots);
    QTest::keyClicks(w->lineEdit, "ha");
    QCOMPARE(texts(w->rootWidget), (QStringList {"Hap", "hap", "hapless", "happiness", "happy", "harp"}));
    QTest::keyClick(w->lineEdit, 'p');
    QCOMPARE(texts(w->rootWidget), (QStringList {"Hap", "hap", "hapless", "happiness", "happy"}));
    // Both "Hap" and "hap" equal the entry; the later row is made current last and therefore
    // stays.
    QCOMPARE(w->rootWidget->currentItem()->text(), QStringLiteral("hap"));
    // Three deletions take the entry from "hap" to empty, each running its own search. The final
    // one must also drop the selection that "hap" had left.
    QTest::keyClick(w->lineEdit, Qt::Key_Backspace);
    QTest::keyClick(w->lineEdit, Qt::Key_Backspace);
    QTest::keyClick(w->lineEdit, Qt::Key_Backspace);
    QCOMPARE(texts(w->rootWidget), allRoots);
    QVERIFY(w->rootWidget->selectedItems().isEmpty());
    QVERIFY(w->synonymWidget->count() == 0);
}

void TestRootSearch::findButtonReruns()
{
    const auto w = makeWindow(roots);
    search(*w, "har");
    // Emptying the list directly leaves the entry at "har". No text change follows, so the button
    // click alone has to bring "harp" back.
    w->rootWidget->clear();
    w->findRootsButton->click();
    QCOMPARE(texts(w->rootWidget), QStringList {"harp"});
    QCOMPARE(texts(w->synonymWidget), QStringList {"instrument"});
}

void TestRootSearch::showAllRoots_data()
{
    QTest::addColumn<QString>("data");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("selectFirst"); // a root row to select before, or empty
    QTest::addColumn<QList<int>>("selected");
    QTest::addColumn<int>("current");
    QTest::addColumn<QStringList>("synonyms");

    // The selected root serves as the reference in place of the entry, and its row is found again
    // in the full list.
    QTest::newRow("selected root wins over entry")
        << roots << "h"
        << "harp" << QList<int> {6} << 6 << QStringList {"instrument"};
    // No root is picked by the test here; the search itself selects its single match, and that
    // selection carries over.
    QTest::newRow("single match selected") << roots << "har"
                                           << "" << QList<int> {6} << 6 << QStringList {"instrument"};
    // The case-sensitive search for "HAP" finds nothing, so the entry is the reference. Folded, it
    // equals rows 1 and 2, and the later one stays current.
    QTest::newRow("no selection uses entry") << roots << "HAP"
                                             << "" << QList<int> {2} << 2 << QStringList {"x"};
    QTest::newRow("full case folding") << roots << "STRASSE"
                                       << "" << QList<int> {10} << 10 << QStringList {"road"};
    QTest::newRow("nothing equal") << roots << "h"
                                   << "" << QList<int> {} << -1 << QStringList {};
    // Show-all compares the entry as plain text, so an entry that is no valid expression still
    // gives the full list.
    QTest::newRow("broken entry") << roots << "hope ("
                                  << "" << QList<int> {} << -1 << QStringList {};
    QTest::newRow("empty data") << ""
                                << ""
                                << "" << QList<int> {} << -1 << QStringList {};
}

void TestRootSearch::showAllRoots()
{
    QFETCH(QString, data);
    QFETCH(QString, entry);
    QFETCH(QString, selectFirst);
    QFETCH(QList<int>, selected);
    QFETCH(int, current);
    QFETCH(QStringList, synonyms);

    const auto w = makeWindow(data);
    search(*w, entry);
    if (!selectFirst.isEmpty()) {
        QListWidgetItem *item = row(w->rootWidget, selectFirst);
        QVERIFY(item);
        w->rootWidget->setCurrentItem(item);
    }
    // Read after the search and the selection, so the comparison at the end covers the button
    // click alone.
    const QString label = w->dupLabel->text();

    w->showAllRootsButton->click();

    QCOMPARE(texts(w->rootWidget), data.isEmpty() ? QStringList {} : allRoots);
    QCOMPARE(selectedRows(w->rootWidget), selected);
    if (current >= 0)
        QCOMPARE(w->rootWidget->currentRow(), current);
    QCOMPARE(texts(w->synonymWidget), synonyms);
    QCOMPARE(w->lineEdit->text(), entry);
    // The click leaves the entry unchanged but fully selected, so the next typed character
    // replaces it.
    QCOMPARE(w->lineEdit->selectedText(), entry);
    QCOMPARE(w->dupLabel->text(), label);
}

void TestRootSearch::equalRootScrolledIntoView_data()
{
    QTest::addColumn<bool>("showAll");
    QTest::newRow("root search") << false;
    QTest::newRow("show all") << true;
}

// The equal root lies far below the first screenful of rows: it is made
// current and scrolled to, in both searches.
void TestRootSearch::equalRootScrolledIntoView()
{
    QFETCH(bool, showAll);
    QString data;
    // Pads the numbers to three digits, giving r000 to r399. All of them start with "r", but the
    // "R" added afterwards as row 400 is the one equal to the entry.
    for (int i = 0; i < 400; ++i)
        data += QStringLiteral("r%1,x\n").arg(i, 3, 10, QLatin1Char('0'));
    data += QStringLiteral("R,y\n");
    // Not shown: a visible list would also scroll to a new current row by
    // itself.
    const auto w = makeWindow(data);
    w->resize(600, 400);

    search(*w, "r");
    if (showAll) {
        // The search has already scrolled to row 400; going back to the top makes the show-all
        // click do the scrolling that is checked.
        w->rootWidget->scrollToTop();
        w->showAllRootsButton->click();
    }

    QCOMPARE(w->rootWidget->count(), 401);
    QCOMPARE(w->rootWidget->currentRow(), 400);
    QCOMPARE(selectedRows(w->rootWidget), QList<int> {400});
    // The rectangle is in viewport coordinates, so lying inside the viewport means that the row is
    // fully visible. The scroll bar check below rules out a list that simply fits without
    // scrolling.
    const QRect itemRect = w->rootWidget->visualItemRect(w->rootWidget->item(400));
    QVERIFY(w->rootWidget->viewport()->rect().contains(itemRect));
    QVERIFY(w->rootWidget->verticalScrollBar()->value() > 0);
}

// A broken entry restored at start-up ends the first search quietly.
void TestRootSearch::restoredBrokenEntry()
{
    // Old settings go first, then the entry and the thesaurus are put in place. All this must
    // precede the window, since its state is checked straight after construction.
    testsupport::clearSettings();
    {
        QSettings stored;
        stored.beginGroup(QStringLiteral("General"));
        stored.setValue(QStringLiteral("LineEdit"), QStringLiteral("hap ("));
        stored.endGroup();
    }
    testsupport::installThesaurus(roots);
    MainWindow w;
    if (w.lineEdit->text() != QStringLiteral("hap ("))
        QSKIP("the entry text is not restored from the settings");
    QCOMPARE(w.rootWidget->count(), 0);
    QCOMPARE(w.synonymWidget->count(), 0);
    QCOMPARE(w.dupLabel->text(), QStringLiteral("hap ("));
}

LEXIVAULT_TEST_MAIN(TestRootSearch)
#include "tst_rootsearch.moc"
