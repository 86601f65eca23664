/*
 * Checks how the search window keeps its history of entered words: which word a Return or a
 * double-clicked root puts into the combo box, when the list is shortened, and what clearing it
 * leaves alone. Each test builds a fresh window on the small word list below, seeds the history,
 * brings the entry to a starting text and then acts through a slot, a signal, a button or a key.
 * The outcome is read back from the widgets, from QSettings or from the trace lines on standard
 * error. Spies and tracing are started only after the setup, so that they see the tested action
 * alone.
 */
#include "tests/search/searchfixture.h"

#include "app/debugtrace.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryFile>

#include <cstdio>
#include <unistd.h>

using namespace searchtest;

namespace {

// One line per root, with the root before the comma and its synonym after it. Some roots are edge
// cases: hap and Hap differ only in case, hap is also the beginning of happy, and "a (b" has an
// unclosed parenthesis, so it is no valid regular expression. The expected lists in the tests
// follow this order, so a line added here can change them.
const QString data = QStringLiteral("glad,happy\n"
                                    "hap,x\n"
                                    "Hap,caps\n"
                                    "happy,glad\n"
                                    "harp,instrument\n"
                                    "hope,wish\n"
                                    "a (b,paren\n"
                                    "abc,def\n");

// The roots in the order of the lines above, as the window must show them when it lists all.
const QStringList allRoots = {"glad", "hap", "Hap", "happy", "harp", "hope", "a (b", "abc"};

// Gives w01, w02 and so on up to n. With 98 words the last is w98, so the text of the bottom row
// tells how many entries were dropped from the end.
QStringList numbered(int n)
{
    QStringList words;
    for (int i = 1; i <= n; ++i)
        words.append(QStringLiteral("w%1").arg(i, 2, 10, QLatin1Char('0')));
    return words;
}

// Everything written to standard error while `action` runs.
template<typename F> QString capturedStderr(F action)
{
    // The descriptor itself is redirected, not the stderr stream, so output that bypasses stdio is
    // caught as well.
    QTemporaryFile file;
    // The action does not run in this case. The text returned instead equals no expected trace, so
    // the caller's check fails.
    if (!file.open())
        return QStringLiteral("<no capture file>");
    // Text buffered earlier belongs to the real standard error and must leave before the switch.
    std::fflush(stderr);
    // dup2 closes what the descriptor pointed to, so a copy is kept for putting it back.
    const int saved = dup(STDERR_FILENO);
    dup2(file.handle(), STDERR_FILENO);
    action();
    // Flushed while the descriptor still leads to the file; otherwise buffered output of the
    // action would come out after the switch back and be lost to the capture.
    std::fflush(stderr);
    dup2(saved, STDERR_FILENO);
    close(saved);
    // The writes went through a duplicate that shares the file's offset, which now stands at the
    // end of the output.
    file.seek(0);
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace

// Qt Test runs each private slot as a test, and a slot with the suffix _data supplies the rows for
// the one named without it. Renaming one of a pair means renaming the other.
class TestHistory : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void returnKey_data();
    void returnKey();
    void returnKeyAfterQtsOwnInsert();
    void doubleClickRoot_data();
    void doubleClickRoot();
    void doubleClickRootEqualToEntry();
    void trims_data();
    void trims();
    void brokenRootFromDoubleClick();
    void clearHistory_data();
    void clearHistory();
    void historyDoesNotCompleteTyping();
    void returnOnRefusedText_data();
    void returnOnRefusedText();
    void restoredRefusedEntryStaysEditable();
    void debugTraces_data();
    void debugTraces();
};

// The slot alone, without the combo box's own reaction to the key.
void TestHistory::returnKey_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<QStringList>("synonyms");

    const QStringList seed = {"seed"};
    // An empty entry is a history entry like others: it is put on top once, and a second Return
    // finds it present.
    QTest::newRow("empty entry enters once")
        << seed << "" << QStringList {"", "seed"} << QStringList {nothingFound};
    QTest::newRow("empty entry present")
        << QStringList {"seed", ""} << "" << QStringList {"seed", ""} << QStringList {nothingFound};
    // "har" matches harp alone, so the root goes into the history and not the typed text.
    QTest::newRow("one match enters the root")
        << seed << "har" << QStringList {"harp", "seed"} << QStringList {"instrument"};
    QTest::newRow("nothing found enters the marker")
        << seed << "zzz" << QStringList {nothingFound, "seed"} << QStringList {nothingFound};
    // "hap" lists hap, Hap and happy; the root equal to the entry is chosen, and its synonym x is
    // shown.
    QTest::newRow("several roots, exact key")
        << seed << "hap" << QStringList {"hap", "seed"} << QStringList {"x"};
    // "h" lists several roots but equals none of them, so the typed text itself is the word, and
    // it has no synonyms.
    QTest::newRow("several roots, no exact key")
        << seed << "h" << QStringList {"h", "seed"} << QStringList {nothingFound};
    // The comparison with the history ignores case. A word already there is neither moved to the
    // top nor respelled: HARP stays in the middle.
    QTest::newRow("present in another case")
        << QStringList {"seed", "HARP", "glad"} << "harp" << QStringList {"seed", "HARP", "glad"}
        << QStringList {"instrument"};
    QTest::newRow("marker present") << QStringList {"seed", nothingFound} << "zzz"
                                    << QStringList {"seed", nothingFound} << QStringList {nothingFound};
}

void TestHistory::returnKey()
{
    QFETCH(QStringList, before);
    QFETCH(QString, entry);
    QFETCH(QStringList, after);
    QFETCH(QStringList, synonyms);

    const auto w = makeWindow(data);
    w->comboBox->addItems(before);
    search(*w, entry);

    // Called directly, so whatever is inserted here comes from the slot and not from the combo
    // box.
    w->on_returnKeyPressed();

    QCOMPARE(history(w->comboBox), after);
    QCOMPARE(texts(w->synonymWidget), synonyms);
    // The word entered may differ from the entry, as with "har" and harp, but the entry keeps what
    // was typed. It ends up fully selected, so the next key typed replaces it.
    QCOMPARE(w->lineEdit->text(), entry);
    QCOMPARE(w->lineEdit->selectedText(), entry);
}

// Qt's editable combo box inserts the entry at the top on its own before
// the slot runs; the slot then finds it present.
void TestHistory::returnKeyAfterQtsOwnInsert()
{
    const auto w = makeWindow(data);
    w->comboBox->addItem(QStringLiteral("seed"));
    // The first item added to an empty combo box becomes current and fills the entry with "seed",
    // which would otherwise stand in front of the typed word.
    w->lineEdit->clear();
    QTest::keyClicks(w->lineEdit, QStringLiteral("hope"));
    QTest::keyClick(w->lineEdit, Qt::Key_Return);
    QCOMPARE(history(w->comboBox), (QStringList {"hope", "seed"}));
    QCOMPARE(texts(w->synonymWidget), QStringList {"wish"});
    QCOMPARE(w->lineEdit->selectedText(), QStringLiteral("hope"));
}

void TestHistory::doubleClickRoot_data()
{
    QTest::addColumn<QStringList>("before");
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("after");
    // The roots shown after the double-click, when the new entry text has been searched. The
    // marker's brackets make it a set of characters, and a root is listed if it begins with one of
    // them in either case: g for glad, h for hap and Hap. "a (b" merely contains the space of that
    // set and stays out.
    QTest::addColumn<QStringList>("listed");

    QTest::newRow("new word on top") << QStringList {"seed"} << "ha"
                                     << "harp" << QStringList {"harp", "seed"} << QStringList {"harp"};
    QTest::newRow("present ignoring case") << QStringList {"seed", "HOPE"} << "h"
                                           << "hope" << QStringList {"seed", "HOPE"} << QStringList {"hope"};
    // The marker, put into the entry, is a bracket expression.
    QTest::newRow("marker") << QStringList {"seed"} << "zzz" << nothingFound
                            << QStringList {nothingFound, "seed"}
                            << QStringList {"glad", "hap", "Hap", "happy", "harp", "hope"};
}

void TestHistory::doubleClickRoot()
{
    QFETCH(QStringList, before);
    QFETCH(QString, entry);
    QFETCH(QString, root);
    QFETCH(QStringList, after);
    QFETCH(QStringList, listed);

    const auto w = makeWindow(data);
    w->comboBox->addItems(before);
    search(*w, entry);
    QListWidgetItem *item = row(w->rootWidget, root);
    // The row is looked up by its text, so a root that the search did not list stops the test
    // here, before the signal is sent with a null item.
    QVERIFY(item);
    // The signal is emitted directly, which tests the window's handler without depending on mouse
    // positions or on the list being visible.
    Q_EMIT w->rootWidget->itemDoubleClicked(item);

    QCOMPARE(w->lineEdit->text(), root);
    QCOMPARE(w->dupLabel->text(), root);
    QCOMPARE(history(w->comboBox), after);
    QCOMPARE(texts(w->rootWidget), listed);
}

// An unchanged entry emits no change, so the list is not rebuilt; the word
// still goes into the history.
void TestHistory::doubleClickRootEqualToEntry()
{
    const auto w = makeWindow(data);
    w->comboBox->addItem(QStringLiteral("seed"));
    search(*w, "hap");
    QListWidgetItem *item = row(w->rootWidget, "hap");
    QVERIFY(item);
    const QListWidgetItem *firstBefore = w->rootWidget->item(0);
    Q_EMIT w->rootWidget->itemDoubleClicked(item);
    QCOMPARE(w->rootWidget->item(0), firstBefore);
    QCOMPARE(history(w->comboBox), (QStringList {"hap", "seed"}));
}

void TestHistory::trims_data()
{
    // How many numbered words the history holds before the steps run.
    QTest::addColumn<int>("filled");
    QTest::addColumn<QStringList>("steps"); // "dbl:ROOT" or "ret:ENTRY"
    QTest::addColumn<int>("count");
    QTest::addColumn<QString>("top");
    QTest::addColumn<QString>("bottom");

    // The two ways in have different limits. A double-click may fill the combo box to its maximum
    // of 99, whereas Return cuts the history back to 98 entries.
    QTest::newRow("double-click grows to 99") << 98 << QStringList {"dbl:harp"} << 99 << "harp"
                                              << "w98";
    // harp is already present at the second step, so nothing is inserted, yet the trimming still
    // happens: 99 entries become 98 and w98 falls off the end.
    QTest::newRow("Return trims to 98") << 98 << QStringList {"dbl:harp", "ret:harp"} << 98 << "harp"
                                        << "w97";
    QTest::newRow("Return with a new word at 98") << 98 << QStringList {"ret:hope"} << 98 << "hope"
                                                  << "w97";
    // 97 words and the new one make exactly 98, so nothing is dropped and w97 is still the last.
    QTest::newRow("Return below the limit keeps all") << 97 << QStringList {"ret:hope"} << 98 << "hope"
                                                      << "w97";
    // The combo box is full here, so the new top entry pushes out w99.
    QTest::newRow("double-click at 99 keeps 99") << 99 << QStringList {"dbl:harp"} << 99 << "harp"
                                                 << "w98";
}

void TestHistory::trims()
{
    QFETCH(int, filled);
    QFETCH(QStringList, steps);
    QFETCH(int, count);
    QFETCH(QString, top);
    QFETCH(QString, bottom);

    const auto w = makeWindow(data);
    // The expected counts rest on this maximum; with a smaller one addItems would already leave
    // out some of the words.
    QCOMPARE(w->comboBox->maxCount(), 99);
    w->comboBox->addItems(numbered(filled));
    for (const QString &step : steps) {
        // The step's kind takes up four characters including the colon, and the word follows.
        const QString word = step.mid(4);
        if (step.startsWith(QLatin1String("dbl:"))) {
            // An empty entry lists the root to be clicked, whatever text the step before left
            // behind.
            search(*w, QString());
            QListWidgetItem *item = row(w->rootWidget, word);
            QVERIFY(item);
            Q_EMIT w->rootWidget->itemDoubleClicked(item);
        } else {
            search(*w, word);
            w->on_returnKeyPressed();
        }
    }
    QCOMPARE(w->comboBox->count(), count);
    QCOMPARE(w->comboBox->itemText(0), top);
    QCOMPARE(w->comboBox->itemText(w->comboBox->count() - 1), bottom);
}

// A root that is no valid expression, entering the entry by a double-click:
// the searches end quietly and the window goes on working.
void TestHistory::brokenRootFromDoubleClick()
{
    const auto w = makeWindow(data);
    w->comboBox->addItem(QStringLiteral("seed"));
    search(*w, "a");
    QListWidgetItem *item = row(w->rootWidget, "a (b");
    QVERIFY(item);
    // The root becomes the entry text and is then searched as an expression. The unclosed
    // parenthesis makes it invalid, so both lists end up empty, though the word is still put into
    // the history.
    Q_EMIT w->rootWidget->itemDoubleClicked(item);

    QCOMPARE(w->lineEdit->text(), QStringLiteral("a (b"));
    QCOMPARE(w->dupLabel->text(), QStringLiteral("a (b"));
    QCOMPARE(w->rootWidget->count(), 0);
    QCOMPARE(w->synonymWidget->count(), 0);
    QCOMPARE(history(w->comboBox), (QStringList {"a (b", "seed"}));

    // With no root listed, Return looks up the entry's text literally and finds the synonym
    // "paren". The word is already in the history, which therefore does not grow.
    w->on_returnKeyPressed();
    QCOMPARE(w->rootWidget->count(), 0);
    QCOMPARE(texts(w->synonymWidget), QStringList {"paren"});
    QCOMPARE(history(w->comboBox), (QStringList {"a (b", "seed"}));

    w->showRootsWithSynButton->click();
    QCOMPARE(w->rootWidget->count(), 0);
    QCOMPARE(w->synonymWidget->count(), 0);

    // Showing all roots does not depend on the entry being a valid expression. The row equal to
    // the entry becomes current, which brings back its synonyms.
    w->showAllRootsButton->click();
    QCOMPARE(texts(w->rootWidget), allRoots);
    QCOMPARE(w->rootWidget->currentItem()->text(), QStringLiteral("a (b"));
    QCOMPARE(texts(w->synonymWidget), QStringList {"paren"});
}

void TestHistory::clearHistory_data()
{
    // A start of -1 stands for no selection; the cursor is then placed directly. Positions refer
    // to the four letters of "hope".
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength"); // negative: selected backwards
    QTest::addColumn<int>("cursor");

    QTest::newRow("whole text selected") << 0 << 4 << 4;
    QTest::newRow("part selected") << 1 << 2 << 3;
    // Selects the same "op" as the row above, but from position 3 back to 1, so the cursor must
    // stay at the left end.
    QTest::newRow("part selected backwards") << 3 << -2 << 1;
    QTest::newRow("no selection") << -1 << 0 << 2;
}

// The history goes, the entry stays as it was, and nothing is searched
// again.
void TestHistory::clearHistory()
{
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(int, cursor);

    const auto w = makeWindow(data);
    w->comboBox->addItems({"one", "two", "three"});
    // With a current item, removing the rows makes an editable combo box reset its entry text. The
    // window has to prevent or hide that, and the spies below would notice it.
    w->comboBox->setCurrentIndex(1);
    search(*w, "hope");
    if (selectionStart >= 0)
        w->lineEdit->setSelection(selectionStart, selectionLength);
    else
        w->lineEdit->setCursorPosition(cursor);
    const QString selected = w->lineEdit->selectedText();
    // Stores the three entries first, so that the empty list read at the end shows that the action
    // itself updates the settings.
    w->write_settings();
    // QSettings objects for the same storage in one process see each other's changes at once, so
    // this one serves for reading before and after.
    QSettings stored;
    QCOMPARE(stored.value(QStringLiteral("General/ComboBoxItems")).toStringList().size(), 3);
    QSignalSpy textChanges(w->lineEdit, &QLineEdit::textChanged);
    // An invalid spy would count nothing, and the checks for zero below would then pass without
    // proving anything.
    QVERIFY(textChanges.isValid());
    // A rebuild announces its rows by a reset or by an insertion.
    QSignalSpy rootsRebuilt(w->rootWidget->model(), &QAbstractItemModel::rowsInserted);
    QVERIFY(rootsRebuilt.isValid());
    QSignalSpy rootsReset(w->rootWidget->model(), &QAbstractItemModel::modelReset);
    QVERIFY(rootsReset.isValid());

    w->clear_history_act->trigger();

    QCOMPARE(w->comboBox->count(), 0);
    QCOMPARE(w->lineEdit->text(), QStringLiteral("hope"));
    // Compared as text together with the cursor position, which also tells a backward selection
    // from a forward one.
    QCOMPARE(w->lineEdit->selectedText(), selected);
    QCOMPARE(w->lineEdit->cursorPosition(), cursor);
    QCOMPARE(textChanges.count(), 0);
    QCOMPARE(rootsRebuilt.count(), 0);
    QCOMPARE(rootsReset.count(), 0);
    QCOMPARE(texts(w->rootWidget), QStringList {"hope"});
    QCOMPARE(texts(w->synonymWidget), QStringList {"wish"});
    QVERIFY(stored.value(QStringLiteral("General/ComboBoxItems")).toStringList().isEmpty());
    QCOMPARE(stored.value(QStringLiteral("General/LineEdit")).toString(), QStringLiteral("hope"));
}

// The history is offered in the drop-down only; typing is never completed
// from it.
void TestHistory::historyDoesNotCompleteTyping()
{
    const auto w = makeWindow(data);
    w->comboBox->addItem(QStringLiteral("happy"));
    // The window is shown and the entry focused because a completer acts on a line edit that has
    // the focus.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get()));
    w->lineEdit->setFocus();
    w->lineEdit->clear();

    // Qt's default completer for an editable combo box completes inline: "h" would become "happy"
    // with "appy" selected, and the list would then be searched for the wrong text.
    QTest::keyClick(w->lineEdit, 'h');
    QCOMPARE(w->lineEdit->text(), QStringLiteral("h"));
    QCOMPARE(texts(w->rootWidget), (QStringList {"hap", "Hap", "happy", "harp", "hope"}));
    QTest::keyClicks(w->lineEdit, QStringLiteral("ap"));
    QCOMPARE(w->lineEdit->text(), QStringLiteral("hap"));
    QCOMPARE(texts(w->rootWidget), (QStringList {"hap", "Hap", "happy"}));
    QVERIFY(w->lineEdit->selectedText().isEmpty());
    QTest::keyClick(w->lineEdit, Qt::Key_Return);
    // "hap" is new although "happy" begins with it: the history is compared by whole words.
    QCOMPARE(history(w->comboBox), (QStringList {"hap", "happy"}));
}

void TestHistory::returnOnRefusedText_data()
{
    // The way the text gets into the entry: "root" and "marker" by a double-click, "history" by
    // choosing a combo box item.
    QTest::addColumn<QString>("how");
    QTest::addColumn<int>("key");
    QTest::addColumn<QString>("text");
    // The word expected in the history, which differs from the entry's text when the marker row is
    // taken instead.
    QTest::addColumn<QString>("entered");
    QTest::addColumn<QStringList>("synonyms");

    // A broken expression lists no root, so the entry's text is the word.
    QTest::newRow("double-clicked root, Return") << "root" << int(Qt::Key_Return) << "a (b"
                                                 << "a (b" << QStringList {"paren"};
    QTest::newRow("double-clicked root, Enter") << "root" << int(Qt::Key_Enter) << "a (b"
                                                << "a (b" << QStringList {"paren"};
    QTest::newRow("double-clicked marker")
        << "marker" << int(Qt::Key_Return) << nothingFound << nothingFound << QStringList {nothingFound};
    QTest::newRow("history entry") << "history" << int(Qt::Key_Return) << "hope ("
                                   << "hope (" << QStringList {nothingFound};
    // Nothing matches, so the marker row is the word.
    QTest::newRow("history entry matching nothing")
        << "history" << int(Qt::Key_Return) << QStringLiteral("café") << nothingFound
        << QStringList {nothingFound};
}

// QLineEdit signals Return only for text its validator accepts; text the
// program put into the entry must reach the Return handler all the same,
// once per key.
void TestHistory::returnOnRefusedText()
{
    QFETCH(QString, how);
    QFETCH(int, key);
    QFETCH(QString, text);
    QFETCH(QString, entered);
    QFETCH(QStringList, synonyms);

    const auto w = makeWindow(data);
    w->comboBox->addItem(QStringLiteral("seed"));
    if (how == QLatin1String("root")) {
        search(*w, "a");
        Q_EMIT w->rootWidget->itemDoubleClicked(row(w->rootWidget, text));
    } else if (how == QLatin1String("marker")) {
        search(*w, "zzz");
        Q_EMIT w->rootWidget->itemDoubleClicked(w->rootWidget->item(0));
    } else {
        w->comboBox->addItem(text);
        w->comboBox->setCurrentIndex(1);
    }
    QCOMPARE(w->lineEdit->text(), text);
    // The precondition of the whole test: for acceptable text QLineEdit would signal Return by
    // itself.
    QVERIFY(!w->lineEdit->hasAcceptableInput());

    // Tracing covers the key press alone. It is switched off before the checks, since a failed
    // check leaves the function at once and would leave tracing on for later tests.
    lexivault::setDebugTracing(true);
    const QString written = capturedStderr([&] { QTest::keyClick(w->lineEdit, Qt::Key(key)); });
    lexivault::setDebugTracing(false);

    // Exactly one call: none would mean that the key was swallowed, two that it was handled by
    // more than one route.
    QCOMPARE(written.count(QStringLiteral("on_returnKeyPressed called")), 1);
    QCOMPARE(texts(w->synonymWidget), synonyms);
    QCOMPARE(history(w->comboBox).count(entered), 1);
    QCOMPARE(w->lineEdit->text(), text);
    QCOMPARE(w->lineEdit->selectedText(), text);
}

// Text restored with characters the validator refuses was set before the
// validator came; the user can still edit it.
void TestHistory::restoredRefusedEntryStaysEditable()
{
    // Settings and word list have to be in place before the window is constructed, because it
    // restores its entry and history from them.
    testsupport::clearSettings();
    {
        QSettings stored;
        stored.setValue(QStringLiteral("General/LineEdit"), QStringLiteral("café 42"));
        // Into an empty history Qt's combo box would make the first entry
        // current, and so replace the entry text.
        stored.setValue(QStringLiteral("General/ComboBoxItems"), QStringList {QStringLiteral("seed")});
    }
    testsupport::installThesaurus(data);
    MainWindow w;
    QCOMPARE(w.lineEdit->text(), QStringLiteral("café 42"));

    // End puts the cursor behind the last character and drops any selection, so Backspace removes
    // just the 2.
    QTest::keyClick(w.lineEdit, Qt::Key_End);
    QTest::keyClick(w.lineEdit, Qt::Key_Backspace);
    // The text is still refused after this edit, by its é and its digit, yet the change has to go
    // through; otherwise the user could never get rid of such text.
    QCOMPARE(w.lineEdit->text(), QStringLiteral("café 4"));
    QCOMPARE(w.dupLabel->text(), QStringLiteral("café 4"));
    // Return reaches the handler on this text too: nothing matched, so the
    // marker row is the word.
    QTest::keyClick(w.lineEdit, Qt::Key_Return);
    QCOMPARE(history(w.comboBox), (QStringList {nothingFound, QStringLiteral("seed")}));
    QCOMPARE(w.lineEdit->text(), QStringLiteral("caf\u00e9 4"));
    QCOMPARE(texts(w.synonymWidget), QStringList {nothingFound});
    // Once the text is acceptable again, the validator refuses as before.
    QTest::keyClick(w.lineEdit, Qt::Key_End);
    // Return has selected the whole entry, so without the End before it this Backspace would
    // delete everything. The three remove the 4, the space and the é, leaving "caf".
    QTest::keyClick(w.lineEdit, Qt::Key_Backspace);
    QTest::keyClick(w.lineEdit, Qt::Key_Backspace);
    QTest::keyClick(w.lineEdit, Qt::Key_Backspace);
    QCOMPARE(w.lineEdit->text(), QStringLiteral("caf"));
    QTest::keyClick(w.lineEdit, '4');
    QCOMPARE(w.lineEdit->text(), QStringLiteral("caf"));
}

void TestHistory::debugTraces_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("trace");

    // The trace of one search. The rows expect it exactly once, so an action that searches twice
    // fails.
    const QString search = QStringLiteral("DEBUG: on_LineEditChange called\n");
    QTest::newRow("entry changed") << "type" << search;
    QTest::newRow("find button") << "find" << search;
    // The handler's own line comes first, then that of the search it runs again.
    QTest::newRow("Return") << "return" << QStringLiteral("DEBUG: on_returnKeyPressed called\n") + search;
    QTest::newRow("root double-click") << "dblroot" << search;
    QTest::newRow("show all") << "all"
                              << "";
    QTest::newRow("synonym double-click") << "dblsyn"
                                          << "";
    QTest::newRow("roots with synonym") << "withsyn"
                                        << "";
}

void TestHistory::debugTraces()
{
    QFETCH(QString, action);
    QFETCH(QString, trace);

    const auto w = makeWindow(data);
    w->comboBox->addItem(QStringLiteral("seed"));
    // "har" leaves harp as the only root, so one more letter or a double-click on the first row
    // changes the entry to harp. This search runs before tracing starts and is not captured.
    search(*w, "har");
    lexivault::setDebugTracing(true);
    const QString written = capturedStderr([&] {
        if (action == QLatin1String("type"))
            QTest::keyClick(w->lineEdit, 'p');
        else if (action == QLatin1String("find"))
            w->findRootsButton->click();
        else if (action == QLatin1String("return"))
            w->on_returnKeyPressed();
        else if (action == QLatin1String("dblroot"))
            Q_EMIT w->rootWidget->itemDoubleClicked(w->rootWidget->item(0));
        else if (action == QLatin1String("all"))
            w->showAllRootsButton->click();
        else if (action == QLatin1String("dblsyn"))
            Q_EMIT w->synonymWidget->itemDoubleClicked(w->synonymWidget->item(0));
        else if (action == QLatin1String("withsyn"))
            w->showRootsWithSynButton->click();
    });
    lexivault::setDebugTracing(false);
    // The whole output is compared, so any other message on standard error during the action fails
    // the test too.
    QCOMPARE(written, trace);
}

LEXIVAULT_TEST_MAIN(TestHistory)
#include "tst_history.moc"
