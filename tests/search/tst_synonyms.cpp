/*
 * Tests the synonym side of the main window: filling and sorting the synonym list, enabling the
 * actions, and finding the roots that have a given synonym. Selecting a root runs a handler that
 * refills the synonym list, and that refill can run the synonym list's own selection handler, so
 * the state of the actions depends on the order of the steps. Many tests therefore describe a
 * session as short text steps, which perform() turns into widget operations on a window built from
 * the data below. The expected lists are in file order unless sorting is switched on.
 */
#include "tests/search/searchfixture.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>

using namespace searchtest;

namespace {

// "dup" heads two lines; the later one's synonyms stand for both.
const QString data = QStringLiteral("happy,glad,Content,bliss,content,ábc,zest\n"
                                    "glad,happy,pleased\n"
                                    "bare\n"
                                    "pleased,glad,Glad\n"
                                    "gladsome,gladly\n"
                                    "open,,ajar\n"
                                    "happy2,Glad\n"
                                    "dup,x\n"
                                    "dup,glad,y\n");

const QStringList allRoots = {"happy", "glad", "bare", "pleased", "gladsome", "open", "happy2", "dup", "dup"};

struct ActionStates
{
    bool copy;
    bool contextCopy;
    bool matchRoots;
};

// The values are assigned by position, so their order must follow the members of ActionStates.
ActionStates states(const MainWindow &w)
{
    return {w.copy_act->isEnabled(), w.context_copy_act->isEnabled(), w.context_match_roots_act->isEnabled()};
}

// Turns "0,2" into rows 0 and 2. Empty parts are skipped, so an empty text gives no rows instead
// of row 0.
QList<int> toRows(const QString &text)
{
    QList<int> rows;
    for (const QString &part : text.split(QLatin1Char(','), Qt::SkipEmptyParts))
        rows.append(part.toInt());
    return rows;
}

// One step of a user's session: "root:TEXT" selects a root, "syn:0,2"
// selects synonym rows, "noroot"/"nosyn" clear a selection, "dbl:N"
// double-clicks synonym row N, "match" triggers Find Matching Roots,
// "sort" clicks Alphabetize Synonyms, "find" clicks Show Roots With This
// Synonym.
bool perform(MainWindow &w, const QString &step)
{
    // Takes what follows the first colon. Steps without a colon give an empty argument, which
    // their branches do not use.
    const QString arg = step.section(QLatin1Char(':'), 1);
    if (step.startsWith(QLatin1String("root:"))) {
        QListWidgetItem *item = row(w.rootWidget, arg);
        // An unknown root fails the step, so a misspelt name in a table cannot pass as a step
        // without effect.
        if (!item)
            return false;
        w.rootWidget->setCurrentItem(item);
    } else if (step.startsWith(QLatin1String("syn:"))) {
        selectRows(w.synonymWidget, toRows(arg));
    } else if (step == QLatin1String("noroot")) {
        w.rootWidget->clearSelection();
    } else if (step == QLatin1String("nosyn")) {
        w.synonymWidget->clearSelection();
    } else if (step.startsWith(QLatin1String("dbl:"))) {
        QListWidgetItem *item = w.synonymWidget->item(arg.toInt());
        if (!item)
            return false;
        // Emitting the signal runs the connected handlers without a shown window or a mouse
        // position. They may delete the item, so it must not be used after this line.
        Q_EMIT w.synonymWidget->itemDoubleClicked(item);
    } else if (step == QLatin1String("match")) {
        w.context_match_roots_act->trigger();
    } else if (step == QLatin1String("sort")) {
        // Each click toggles the box, so a second "sort" step goes back to file order.
        w.checkBoxSort->click();
    } else if (step == QLatin1String("find")) {
        w.showRootsWithSynButton->click();
    } else {
        return false;
    }
    return true;
}

} // namespace

class TestSynonyms : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void showSynonyms_data();
    void showSynonyms();
    void selectingMarkerRow();
    void actionStates_data();
    void actionStates();
    void rootSwitchRunsEachHandlerOnce();
    void alphabetize_data();
    void alphabetize();
    void doubleClickSynonym_data();
    void doubleClickSynonym();
    void findMatchingRoots_data();
    void findMatchingRoots();
    void rootsWithSynonym_data();
    void rootsWithSynonym();
};

void TestSynonyms::showSynonyms_data()
{
    QTest::addColumn<bool>("alphabetical");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("shown");

    QTest::newRow("file order") << false << "happy"
                                << QStringList {"glad", "Content", "bliss", "content", QStringLiteral("ábc"),
                                                "zest"};
    // Folded comparison by code point, stable for "Content" and "content".
    QTest::newRow("alphabetical") << true << "happy"
                                  << QStringList {"bliss", "Content", "content",
                                                  "glad",  "zest",    QStringLiteral("ábc")};
    // A root without synonyms gives an empty list; the marker is kept for texts that are no root,
    // as in the "nope" case.
    QTest::newRow("no synonyms") << false << "bare" << QStringList {};
    QTest::newRow("no synonyms alphabetical") << true << "bare" << QStringList {};
    // Two commas in a row enclose an empty synonym, which gets a row of its own.
    QTest::newRow("empty synonym") << false << "open" << QStringList {"", "ajar"};
    QTest::newRow("empty synonym sorts first") << true << "open" << QStringList {"", "ajar"};
    QTest::newRow("later line stands") << false << "dup" << QStringList {"glad", "y"};
    QTest::newRow("not a root") << false << "nope" << QStringList {nothingFound};
    // The lookup takes the root exactly as written, so "Happy" does not find "happy", although the
    // root search ignores case for lower-case entries.
    QTest::newRow("key is case-sensitive") << true << "Happy" << QStringList {nothingFound};
    QTest::newRow("marker") << false << nothingFound << QStringList {nothingFound};
}

void TestSynonyms::showSynonyms()
{
    QFETCH(bool, alphabetical);
    QFETCH(QString, root);
    QFETCH(QStringList, shown);

    const auto w = makeWindow(data);
    // The planted row shows whether the list is replaced: if show_synonyms() merely appended,
    // "left over" would still come first.
    w->synonymWidget->addItem(QStringLiteral("left over"));
    // Sets the flag directly and not through the check box, so the call below is the one step that
    // fills the list.
    w->alphaSort = alphabetical;
    w->show_synonyms(root);
    QCOMPARE(texts(w->synonymWidget), shown);
    QVERIFY(w->synonymWidget->selectedItems().isEmpty());
    QVERIFY(!w->synonymWidget->currentItem());
}

void TestSynonyms::selectingMarkerRow()
{
    const auto w = makeWindow(data);
    search(*w, "zzz");
    QCOMPARE(texts(w->rootWidget), QStringList {nothingFound});
    // The failed search shows the marker without selecting it, so Copy is still disabled.
    QVERIFY(!w->copy_act->isEnabled());
    // Selecting the marker row treats its text like a root. The lookup fails and puts the marker
    // into the synonym list, yet Copy is enabled, as for any selected row.
    w->rootWidget->setCurrentRow(0);
    QCOMPARE(texts(w->synonymWidget), QStringList {nothingFound});
    QVERIFY(w->copy_act->isEnabled());
    QVERIFY(w->context_copy_act->isEnabled());
}

void TestSynonyms::actionStates_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("copy");
    QTest::addColumn<bool>("contextCopy");
    QTest::addColumn<bool>("matchRoots");

    // Find Matching Roots keeps its initial state until a synonym selection changes.
    QTest::newRow("one root") << QStringList {"root:happy"} << true << true << true;
    QTest::newRow("one synonym") << QStringList {"root:happy", "syn:2"} << true << true << true;
    // Copying works on several synonyms, but finding matching roots needs exactly one, so that
    // action alone goes off.
    QTest::newRow("two synonyms") << QStringList {"root:happy", "syn:0,1"} << true << true << false;
    // All three actions end up disabled although "happy" is still selected in the root list: the
    // last selection change decides, not the sum of both lists.
    QTest::newRow("synonyms deselected")
        << QStringList {"root:happy", "syn:0,1", "nosyn"} << false << false << false;
    // The refill clears the synonym selection (disabling everything) before
    // the root's own state is set.
    QTest::newRow("other root while synonyms selected")
        << QStringList {"root:happy", "syn:0,1", "root:glad"} << true << true << false;
    QTest::newRow("root deselected while synonym selected")
        << QStringList {"root:happy", "syn:0", "noroot"} << false << false << false;
    // The double-click refills both lists and so drops the selected synonym, and that change
    // disables Find Matching Roots as well.
    QTest::newRow("synonym double-clicked")
        << QStringList {"root:happy", "syn:0", "dbl:0"} << false << false << false;
    // After the double-click the synonym list holds just the clicked word, so row 0 exists and can
    // be selected.
    QTest::newRow("double-click then synonym selected")
        << QStringList {"root:happy", "dbl:0", "syn:0"} << true << true << true;
    // The refill in the new order drops the synonym selection.
    QTest::newRow("alphabetize with synonyms selected")
        << QStringList {"root:happy", "syn:0,1", "sort"} << false << false << false;
    // No synonym was ever selected here, so no synonym selection change occurs and Find Matching
    // Roots keeps its initial state, unlike after the double-click above.
    QTest::newRow("roots with synonym") << QStringList {"root:happy", "find"} << false << false << true;
}

void TestSynonyms::actionStates()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, copy);
    QFETCH(bool, contextCopy);
    QFETCH(bool, matchRoots);

    const auto w = makeWindow(data);
    // The steps run in order on one window, and a step that cannot be carried out ends the test
    // with its text as the message.
    for (const QString &step : steps)
        QVERIFY2(perform(*w, step), qPrintable(step));
    const ActionStates s = states(*w);
    QCOMPARE(s.copy, copy);
    QCOMPARE(s.contextCopy, contextCopy);
    QCOMPARE(s.matchRoots, matchRoots);
}

// Switching roots while synonyms are selected runs each selection handler
// once, the synonym one nested inside the root one.
void TestSynonyms::rootSwitchRunsEachHandlerOnce()
{
    const auto w = makeWindow(data);
    QVERIFY(perform(*w, "root:happy"));
    QVERIFY(perform(*w, "syn:0,1"));
    // Both spies are attached once "happy" and two synonyms are selected, so they count the switch
    // to "glad" and not the preparation.
    QSignalSpy roots(w->rootWidget, &QListWidget::itemSelectionChanged);
    QSignalSpy synonyms(w->synonymWidget, &QListWidget::itemSelectionChanged);
    QVERIFY(roots.isValid());
    QVERIFY(synonyms.isValid());
    QVERIFY(perform(*w, "root:glad"));
    QCOMPARE(roots.count(), 1);
    QCOMPARE(synonyms.count(), 1);
    QCOMPARE(texts(w->synonymWidget), (QStringList {"happy", "pleased"}));
}

void TestSynonyms::alphabetize_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("alphabetical");
    QTest::addColumn<QStringList>("shown");

    const QStringList fileOrder = {"glad", "Content", "bliss", "content", QStringLiteral("ábc"), "zest"};
    // "Content" stays ahead of "content" because they fold alike and the file has them in that
    // order. "ábc" comes last because the code point of "á" is above that of "z".
    const QStringList alphaOrder = {"bliss", "Content", "content", "glad", "zest", QStringLiteral("ábc")};
    QTest::newRow("root selected") << QStringList {"root:happy", "sort"} << true << alphaOrder;
    QTest::newRow("back to file order") << QStringList {"root:happy", "sort", "sort"} << false << fileOrder;
    QTest::newRow("synonym selection dropped")
        << QStringList {"root:happy", "syn:1", "sort"} << true << alphaOrder;
    // With no root selected there is nothing to refill, but the choice is still stored for the
    // next root.
    QTest::newRow("no root selected") << QStringList {"sort"} << true << QStringList {};
    // The double-click leaves its word in the synonym list and no root selected. Sorting refills
    // the list for the selected root, so the word disappears.
    QTest::newRow("after synonym double-click")
        << QStringList {"root:happy", "dbl:0", "sort"} << true << QStringList {};
    QTest::newRow("root chosen after switching") << QStringList {"sort", "root:happy"} << true << alphaOrder;
}

void TestSynonyms::alphabetize()
{
    QFETCH(QStringList, steps);
    QFETCH(bool, alphabetical);
    QFETCH(QStringList, shown);

    const auto w = makeWindow(data);
    for (const QString &step : steps)
        QVERIFY2(perform(*w, step), qPrintable(step));
    // The flag and the check box must agree after any number of clicks, or the box would show an
    // order that the list does not have.
    QCOMPARE(w->alphaSort, alphabetical);
    QCOMPARE(w->checkBoxSort->isChecked(), alphabetical);
    QCOMPARE(texts(w->synonymWidget), shown);
    QVERIFY(w->synonymWidget->selectedItems().isEmpty());
}

void TestSynonyms::doubleClickSynonym_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("alphabetical");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("found");

    // "happy2" has just "Glad" and "gladsome" just "gladly", so neither is found. Both "dup" rows
    // are, through the later line.
    QTest::newRow("exact word") << "" << false << "happy"
                                << "glad" << QStringList {"happy", "pleased", "dup", "dup"};
    QTest::newRow("case-sensitive") << "" << false << "pleased"
                                    << "Glad" << QStringList {"pleased", "happy2"};
    QTest::newRow("whole word only") << "" << false << "gladsome"
                                     << "gladly" << QStringList {"gladsome"};
    QTest::newRow("empty synonym") << "" << false << "open"
                                   << "" << QStringList {"open"};
    // The failed search for "zzz" leaves the marker as the only root; selecting it puts the marker
    // into the synonym list too. Double-clicking that finds no root and leaves the root list
    // empty, without a marker.
    QTest::newRow("synonym no root has") << "zzz" << false << nothingFound << nothingFound << QStringList {};
    QTest::newRow("from the alphabetical list") << "" << true << "happy"
                                                << "bliss" << QStringList {"happy"};
}

void TestSynonyms::doubleClickSynonym()
{
    QFETCH(QString, entry);
    QFETCH(bool, alphabetical);
    QFETCH(QString, root);
    QFETCH(QString, word);
    QFETCH(QStringList, found);

    const auto w = makeWindow(data);
    // A known history item makes it visible if a double-click adds to the history or clears it.
    w->comboBox->addItem(QStringLiteral("past"));
    search(*w, entry);
    if (alphabetical)
        w->checkBoxSort->click();
    // The label and the entry are saved before the double-click, which must change neither: the
    // clicked word is not treated as typed.
    const QString label = w->dupLabel->text();
    const QString typed = w->lineEdit->text();
    // Double-clicking clears the root list, whose selection handler then
    // clears the synonym list and deletes the clicked item.
    QVERIFY(perform(*w, "root:" + root));
    QListWidgetItem *item = row(w->synonymWidget, word);
    QVERIFY(item);
    Q_EMIT w->synonymWidget->itemDoubleClicked(item);

    QCOMPARE(texts(w->rootWidget), found);
    QCOMPARE(texts(w->synonymWidget), QStringList {word});
    QVERIFY(w->rootWidget->selectedItems().isEmpty());
    QVERIFY(w->synonymWidget->selectedItems().isEmpty());
    QCOMPARE(w->lineEdit->text(), typed);
    QCOMPARE(w->dupLabel->text(), label);
    QCOMPARE(history(w->comboBox), QStringList {"past"});
}

void TestSynonyms::findMatchingRoots_data()
{
    QTest::addColumn<QString>("selection");
    QTest::addColumn<bool>("changes");

    QTest::newRow("no synonym selected") << "" << false;
    QTest::newRow("one synonym selected") << "1" << true;
    QTest::newRow("two synonyms selected") << "0,1" << false;
}

void TestSynonyms::findMatchingRoots()
{
    QFETCH(QString, selection);
    QFETCH(bool, changes);

    const auto w = makeWindow(data);
    QVERIFY(perform(*w, "root:glad"));
    // With an empty selection the step is "syn:", which selects no rows.
    QVERIFY(perform(*w, "syn:" + selection));
    const QStringList rootsBefore = texts(w->rootWidget);
    const QStringList synonymsBefore = texts(w->synonymWidget);
    const QList<int> selectedBefore = selectedRows(w->synonymWidget);

    QVERIFY(perform(*w, "match"));

    // Row 1 of "glad" is "pleased", and "glad" is the one root with that synonym. The synonym list
    // then holds the word itself, as after a double-click.
    if (changes) {
        QCOMPARE(texts(w->rootWidget), (QStringList {"glad"}));
        QCOMPARE(texts(w->synonymWidget), QStringList {"pleased"});
    } else {
        QCOMPARE(texts(w->rootWidget), rootsBefore);
        QCOMPARE(texts(w->synonymWidget), synonymsBefore);
        QCOMPARE(selectedRows(w->synonymWidget), selectedBefore);
        // In the unchanged cases "glad" must also still be current, which equal list texts alone
        // would not show.
        QCOMPARE(w->rootWidget->currentItem()->text(), QStringLiteral("glad"));
    }
}

void TestSynonyms::rootsWithSynonym_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("found");

    // Case is ignored, so "happy2" is found through "Glad", but the whole synonym must match,
    // which leaves out "gladsome" with its "gladly".
    QTest::newRow("whole synonym any case")
        << "glad" << QStringList {"happy", "pleased", "happy2", "dup", "dup"};
    QTest::newRow("star extends") << "glad*"
                                  << QStringList {"happy", "pleased", "gladsome", "happy2", "dup", "dup"};
    QTest::newRow("question mark") << "gl?d" << QStringList {"happy", "pleased", "happy2", "dup", "dup"};
    QTest::newRow("capital is case-sensitive") << "Glad" << QStringList {"pleased", "happy2"};
    QTest::newRow("empty entry matches empty synonym") << "" << QStringList {"open"};
    // "bare" is missing because it has no synonym at all; "open" is found, since its fields count
    // even when one is empty.
    QTest::newRow("star alone") << "*" << QStringList {"happy", "glad",   "pleased", "gladsome",
                                                       "open",  "happy2", "dup",     "dup"};
    // No match gives an empty root list here, where the root search would show the marker. A
    // broken entry gives the same empty list.
    QTest::newRow("nothing matches") << "zzz" << QStringList {};
    QTest::newRow("broken entry") << "glad (" << QStringList {};
    // Each alternative has to match a whole synonym. "happy" has both words but is listed once.
    QTest::newRow("alternation anchored whole") << "bliss|zest" << QStringList {"happy"};
}

void TestSynonyms::rootsWithSynonym()
{
    QFETCH(QString, entry);
    QFETCH(QStringList, found);

    const auto w = makeWindow(data);
    w->comboBox->addItem(QStringLiteral("past"));
    search(*w, entry);
    // A broken entry leaves no first row, hence the test for null. Where there is one, selecting
    // it shows that the button searches for the entry and not for the selected root.
    if (QListWidgetItem *first = w->rootWidget->item(0))
        w->rootWidget->setCurrentItem(first);
    const QString label = w->dupLabel->text();

    w->showRootsWithSynButton->click();

    QCOMPARE(texts(w->rootWidget), found);
    QVERIFY(w->rootWidget->selectedItems().isEmpty());
    // The selected root had filled this list, and the new search must empty it along with the
    // selection.
    QCOMPARE(w->synonymWidget->count(), 0);
    QCOMPARE(w->lineEdit->text(), entry);
    QCOMPARE(w->dupLabel->text(), label);
    QCOMPARE(history(w->comboBox), QStringList {"past"});
}

LEXIVAULT_TEST_MAIN(TestSynonyms)
#include "tst_synonyms.moc"
