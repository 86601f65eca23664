// The clipboard commands and Select All of the real main window.
#include "app/programconstants.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

#include <memory>

namespace {

// Two roots with different first letters, so a prefix such as "sa" picks out just one of them.
const QString fixture = QStringLiteral("happy,glad,content,cheerful\nsad,unhappy,blue\n");
// Put on the clipboard before a command runs. If it is still there afterwards, the command copied
// nothing.
const QString untouched = QStringLiteral("left alone");

QClipboard *clipboard()
{
    return QGuiApplication::clipboard();
}

} // namespace

// Runs the window's commands against the system clipboard, which all the tests share. Each test
// gets a new window from init and loses it in cleanup, so selections and the enabled state of
// actions do not carry over. The tests set up the lists or the entry, give a widget the focus, put
// known content on the clipboard, run the command and compare. Most are driven by tables whose
// focus column names the widget to use.
class TestClipboard : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<MainWindow> w;

    // The root list shows both roots; with `selectRoot` "happy" is selected
    // (its synonyms show, as the selection handler puts them). Then the
    // synonym list is given `synonyms` outright, since the commands act on
    // whatever the list holds.
    void showLists(bool selectRoot, const QStringList &synonyms)
    {
        w->rootWidget->clear();
        w->rootWidget->addItems({QStringLiteral("happy"), QStringLiteral("sad")});
        if (selectRoot)
            w->rootWidget->item(0)->setSelected(true);
        w->synonymWidget->clear();
        w->synonymWidget->addItems(synonyms);
    }

    // The entry is reached through its member, other widgets by object name. An unknown name gives
    // null, which callers check before use.
    QWidget *widgetNamed(const QString &name)
    {
        if (name == QLatin1String("lineEdit"))
            return w->lineEdit;
        return w->findChild<QWidget *>(name);
    }

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void copyFromFocusedList_data();
    void copyFromFocusedList();
    void copyActionsAndShortcut();
    void copyKeyWithNothingSelected_data();
    void copyKeyWithNothingSelected();
    void copyLineEdit_data();
    void copyLineEdit();
    void paste_data();
    void paste();
    void rootListFollowsPaste();
    void pasteShortcutWhileListFocused();
    void pasteFollowsClipboard_data();
    void pasteFollowsClipboard();
    void everyCopyEnablesPaste_data();
    void everyCopyEnablesPaste();
    void entryCopyFollowsSelection();

    void selectAllOfSynonyms_data();
    void selectAllOfSynonyms();
    void selectAllRunsNoSelectionHandler();
};

void TestClipboard::initTestCase()
{
    // Has to be done before init builds the first window.
    testsupport::installThesaurus(fixture);
}

void TestClipboard::init()
{
    // Gives every window the same clipboard at the start, whatever the last test left there.
    clipboard()->setText(untouched);
    w = std::make_unique<MainWindow>();
    w->show();
    w->activateWindow();
    // A widget reports focus only while its window is active, so the focus checks in the tests
    // would fail without this wait.
    QVERIFY(QTest::qWaitForWindowActive(w.get(), testsupport::patientWaitMs));
}

void TestClipboard::cleanup()
{
    w.reset();
}

void TestClipboard::copyFromFocusedList_data()
{
    QTest::addColumn<QString>("focus");
    QTest::addColumn<bool>("rootSelected");
    QTest::addColumn<QStringList>("synonyms");
    QTest::addColumn<QList<int>>("selectedRows");
    QTest::addColumn<QString>("expected");

    const QStringList words = {"glad", "content", "cheerful"};
    QTest::newRow("three synonyms") << "synonymWidget" << true << words << QList<int> {0, 1, 2}
                                    << "glad\ncontent\ncheerful\n";
    // Row 2 is selected before row 0, so "cheerful" comes first in the copied text.
    QTest::newRow("selection order, not row order")
        << "synonymWidget" << true << words << QList<int> {2, 0} << "cheerful\nglad\n";
    QTest::newRow("one root") << "rootWidget" << true << words << QList<int> {} << "happy\n";
    QTest::newRow("root list focused beats selected synonyms")
        << "rootWidget" << true << words << QList<int> {0, 1} << "happy\n";
    // The selected root is no substitute: only the list with the focus is asked.
    QTest::newRow("synonym list focused without selection")
        << "synonymWidget" << true << words << QList<int> {} << untouched;
    QTest::newRow("root list focused without selection")
        << "rootWidget" << false << words << QList<int> {1} << untouched;
    // With the focus outside both lists nothing is copied, although a root and a synonym are
    // selected.
    QTest::newRow("focus in the entry") << "lineEdit" << true << words << QList<int> {0} << untouched;
    QTest::newRow("focus on a button") << "helpButton" << true << words << QList<int> {0} << untouched;
    // The marker is an ordinary item to the copy command.
    QTest::newRow("marker") << "synonymWidget" << false << QStringList {"[nothing found]"} << QList<int> {0}
                            << "[nothing found]\n";
    // Every item is followed by a line feed, so the empty one adds just that: "glad\n", "\n",
    // "blue\n".
    QTest::newRow("empty item gives a lone line feed")
        << "synonymWidget" << false << QStringList {"glad", "", "blue"} << QList<int> {0, 1, 2}
        << "glad\n\nblue\n";
}

void TestClipboard::copyFromFocusedList()
{
    QFETCH(QString, focus);
    QFETCH(bool, rootSelected);
    QFETCH(QStringList, synonyms);
    QFETCH(QList<int>, selectedRows);
    QFETCH(QString, expected);

    showLists(rootSelected, synonyms);
    // Rows are selected one at a time in the order given, which is what the row about selection
    // order depends on.
    for (int row : selectedRows)
        w->synonymWidget->item(row)->setSelected(true);
    QWidget *target = widgetNamed(focus);
    QVERIFY(target);
    target->setFocus();
    // The focus may arrive only after events have been handled, so wait for it instead of checking
    // once.
    QTRY_VERIFY_WITH_TIMEOUT(target->hasFocus(), testsupport::patientWaitMs);
    // Set again after the selections, right before the command, so that any difference comes from
    // the copy itself.
    clipboard()->setText(untouched);

    w->copy_synonym_to_clipboard();

    QCOMPARE(clipboard()->text(), expected);
}

void TestClipboard::copyActionsAndShortcut()
{
    showLists(true, {"glad", "content", "cheerful"});
    w->synonymWidget->item(0)->setSelected(true);
    w->synonymWidget->item(2)->setSelected(true);
    w->synonymWidget->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w->synonymWidget->hasFocus(), testsupport::patientWaitMs);

    // The selection handler has enabled both Copy actions by now.
    QVERIFY(w->copy_act->isEnabled());
    QVERIFY(w->context_copy_act->isEnabled());

    // The clipboard is reset before each of the three routes. Otherwise the result of the context
    // action would let a dead menu action or shortcut pass.
    clipboard()->setText(untouched);
    w->context_copy_act->trigger();
    QCOMPARE(clipboard()->text(), QStringLiteral("glad\ncheerful\n"));

    clipboard()->setText(untouched);
    w->copy_act->trigger();
    QCOMPARE(clipboard()->text(), QStringLiteral("glad\ncheerful\n"));

    clipboard()->setText(untouched);
    // The key goes to the list, as it would from a user working there.
    QTest::keyClick(w->synonymWidget, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard()->text(), QStringLiteral("glad\ncheerful\n"));
}

void TestClipboard::copyKeyWithNothingSelected_data()
{
    QTest::addColumn<QString>("list");
    QTest::addColumn<bool>("rootSelected");

    QTest::newRow("synonym list") << "synonymWidget" << false;
    QTest::newRow("synonym list, a root selected") << "synonymWidget" << true;
    QTest::newRow("root list") << "rootWidget" << false;
}

// The key itself, pressed on a list that has a current item but no
// selection: the list view's own copy of its current item must not run.
void TestClipboard::copyKeyWithNothingSelected()
{
    QFETCH(QString, list);
    QFETCH(bool, rootSelected);

    showLists(rootSelected, {"glad", "content", "cheerful"});
    auto *view = qobject_cast<QListWidget *>(widgetNamed(list));
    QVERIFY(view);
    // NoUpdate moves the current item without selecting it, which is the state this test needs.
    view->setCurrentRow(1, QItemSelectionModel::NoUpdate);
    if (view == w->synonymWidget)
        view->clearSelection();
    QVERIFY(view->selectedItems().isEmpty());
    QVERIFY(view->currentItem());
    // The rows take different ways. With a root selected the Copy action is enabled, so its
    // shortcut runs and finds nothing selected in the synonym list. With the action disabled the
    // shortcut does not fire and the key reaches the list view itself.
    QCOMPARE(w->copy_act->isEnabled(), rootSelected);
    view->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(view->hasFocus(), testsupport::patientWaitMs);

    clipboard()->setText(untouched);
    QTest::keyClick(view, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(clipboard()->text(), untouched);
}

void TestClipboard::copyLineEdit_data()
{
    // A selectionStart of -1 means that nothing is selected.
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("expected");

    // Four characters from position 6 of "happy days" are "days".
    QTest::newRow("selected part") << "happy days" << 6 << 4 << "days";
    QTest::newRow("nothing selected: the whole text") << "happy days" << -1 << 0 << "happy days";
    // The apostrophe would be refused as pasted input, but copying applies no such filter.
    QTest::newRow("text set by the program") << "don't" << -1 << 0 << "don't";
    // An empty entry must not wipe what is on the clipboard.
    QTest::newRow("empty entry") << "" << -1 << 0 << untouched;
}

void TestClipboard::copyLineEdit()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, expected);

    w->lineEdit->setText(text);
    if (selectionStart >= 0)
        w->lineEdit->setSelection(selectionStart, selectionLength);
    else
        w->lineEdit->deselect();
    clipboard()->setText(untouched);

    w->copy_lineEdit_to_clipboard();

    QCOMPARE(clipboard()->text(), expected);
}

// A selectionStart of -1 puts the cursor at the end of the text. Rows marked as refused expect the
// entry unchanged, because one bad character rejects the whole paste and the good ones are not
// picked out.
void TestClipboard::paste_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("selectionStart");
    QTest::addColumn<int>("selectionLength");
    QTest::addColumn<QString>("clip");
    QTest::addColumn<QString>("expected");

    QTest::newRow("at the cursor") << "ha" << -1 << 0 << "ppy"
                                   << "happy";
    // The one character selected at position 1 is the "o", and "a" takes its place.
    QTest::newRow("replaces the selection") << "hoppy" << 1 << 1 << "a"
                                            << "happy";
    QTest::newRow("wildcards, hyphen and blanks") << "a" << -1 << 0 << "-b *?"
                                                  << "a-b *?";
    QTest::newRow("blanks only") << "a" << -1 << 0 << "  "
                                 << "a  ";
    // The result is "ha" and not "happy": the digit costs the letters before it too.
    QTest::newRow("digit refused") << "ha" << -1 << 0 << "ppy1"
                                   << "ha";
    QTest::newRow("apostrophe refused") << "ha" << -1 << 0 << "'s"
                                        << "ha";
    QTest::newRow("accented letter refused") << "caf" << -1 << 0 << QStringLiteral("\u00e9") << "caf";
    QTest::newRow("line feed refused") << "ha" << -1 << 0 << "ppy\n"
                                       << "ha";
    // The program's own list copies contain line feeds, so they cannot be pasted into the entry.
    QTest::newRow("a list copy is refused") << "" << -1 << 0 << "glad\ncontent\n"
                                            << "";
    // The selected text must survive as well; a refused paste may not delete it first.
    QTest::newRow("refused also over a selection") << "happy" << 0 << 5 << "sad1"
                                                   << "happy";
    QTest::newRow("empty clipboard") << "ha" << -1 << 0 << ""
                                     << "ha";
    // Text the program put there is not filtered, and while it stands the
    // entry refuses no edit, a paste included.
    QTest::newRow("accepted while program-set text stands") << "don't" << -1 << 0 << "s1"
                                                            << "don'ts1";
}

void TestClipboard::paste()
{
    QFETCH(QString, text);
    QFETCH(int, selectionStart);
    QFETCH(int, selectionLength);
    QFETCH(QString, clip);
    QFETCH(QString, expected);

    w->lineEdit->setText(text);
    if (selectionStart >= 0)
        w->lineEdit->setSelection(selectionStart, selectionLength);
    else
        w->lineEdit->end(false);
    if (clip.isEmpty())
        clipboard()->clear();
    else
        clipboard()->setText(clip);
    // Created after the text is set, so only changes made by the paste are counted. Replacing a
    // selection must also count as one change, not as a removal and an insertion.
    QSignalSpy changed(w->lineEdit, &QLineEdit::textChanged);
    QVERIFY(changed.isValid());

    w->paste_clipboard_to_lineEdit();

    QCOMPARE(w->lineEdit->text(), expected);
    // A change reaches the root search like typing does.
    QCOMPARE(changed.count(), expected == text ? 0 : 1);
    // Pasting leaves the clipboard as it was, also when the text is refused.
    QCOMPARE(clipboard()->text(), clip);
}

void TestClipboard::rootListFollowsPaste()
{
    // The entry starts empty, so the paste alone decides which roots are listed.
    w->lineEdit->clear();
    clipboard()->setText(QStringLiteral("sa"));
    w->paste_lineEdit_act->trigger();
    QCOMPARE(w->lineEdit->text(), QStringLiteral("sa"));
    // Of "happy" and "sad" only the second begins with "sa".
    QCOMPARE(w->rootWidget->count(), 1);
    QCOMPARE(w->rootWidget->item(0)->text(), QStringLiteral("sad"));
    // The label repeats the text of the entry.
    QCOMPARE(w->dupLabel->text(), QStringLiteral("sa"));
}

void TestClipboard::pasteShortcutWhileListFocused()
{
    w->lineEdit->setText(QStringLiteral("ha"));
    w->lineEdit->end(false);
    w->synonymWidget->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w->synonymWidget->hasFocus(), testsupport::patientWaitMs);
    clipboard()->setText(QStringLiteral("ppy"));
    // A disabled action ignores its shortcut, so this has to hold before the key is pressed.
    QVERIFY(w->paste_lineEdit_act->isEnabled());

    // The key is pressed in the synonym list, yet the text goes to the entry, and the focus stays
    // where it was.
    QTest::keyClick(w->synonymWidget, Qt::Key_V, Qt::ControlModifier);

    QCOMPARE(w->lineEdit->text(), QStringLiteral("happy"));
    QVERIFY(w->synonymWidget->hasFocus());
}

void TestClipboard::pasteFollowsClipboard_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("text") << "text" << true;
    // Blanks count as text, in line with the entry accepting them.
    QTest::newRow("blanks") << "blanks" << true;
    QTest::newRow("image") << "image" << false;
    QTest::newRow("cleared") << "cleared" << false;
}

void TestClipboard::pasteFollowsClipboard()
{
    QFETCH(QString, kind);
    QFETCH(bool, enabled);

    // Start from the opposite state, so the change is the one under test.
    if (enabled)
        clipboard()->clear();
    else
        clipboard()->setText(QStringLiteral("glad"));
    // Confirms the opposite state first; without it a row could pass though the action never
    // reacted to the clipboard.
    QCOMPARE(w->paste_lineEdit_act->isEnabled(), !enabled);

    if (kind == QLatin1String("text"))
        clipboard()->setText(QStringLiteral("glad"));
    else if (kind == QLatin1String("blanks"))
        clipboard()->setText(QStringLiteral("   "));
    else if (kind == QLatin1String("image")) {
        // An image offers no text, so there is nothing to paste although the clipboard is not
        // empty.
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        clipboard()->setImage(image);
    } else
        clipboard()->clear();

    QCOMPARE(w->paste_lineEdit_act->isEnabled(), enabled);
    // Paste over an image or nothing leaves the entry alone.
    w->lineEdit->setText(QStringLiteral("ha"));
    w->lineEdit->end(false);
    w->paste_clipboard_to_lineEdit();
    // The enabled rows check the action only; what a paste does to the text is covered by paste().
    if (!enabled)
        QCOMPARE(w->lineEdit->text(), QStringLiteral("ha"));
}

void TestClipboard::everyCopyEnablesPaste_data()
{
    QTest::addColumn<bool>("listCopy");
    QTest::newRow("list copy") << true;
    QTest::newRow("entry copy") << false;
}

void TestClipboard::everyCopyEnablesPaste()
{
    QFETCH(bool, listCopy);
    QImage image(8, 8, QImage::Format_RGB32);
    image.fill(Qt::blue);
    // Starting from an image leaves Paste disabled, so the copy below is the only thing that can
    // enable it.
    clipboard()->setImage(image);
    QVERIFY(!w->paste_lineEdit_act->isEnabled());

    if (listCopy) {
        // The selected root "happy" is what gets copied; the synonym is not selected.
        showLists(true, {"glad"});
        w->rootWidget->setFocus();
        QTRY_VERIFY_WITH_TIMEOUT(w->rootWidget->hasFocus(), testsupport::patientWaitMs);
        w->copy_synonym_to_clipboard();
    } else {
        // Nothing is selected in the entry, so its whole text is copied.
        w->lineEdit->setText(QStringLiteral("glad"));
        w->copy_lineEdit_to_clipboard();
    }
    QVERIFY(!clipboard()->text().isEmpty());
    // Paste is enabled even after the list copy, whose line feed the entry would refuse. The
    // action depends on text being there, not on its being acceptable.
    QVERIFY(w->paste_lineEdit_act->isEnabled());
}

void TestClipboard::entryCopyFollowsSelection()
{
    w->lineEdit->setText(QStringLiteral("happy"));
    w->lineEdit->deselect();
    // The action needs a selection, although calling copy_lineEdit_to_clipboard directly without
    // one copies the whole text.
    QVERIFY(!w->copy_lineEdit_act->isEnabled());

    w->lineEdit->setSelection(0, 2);
    QVERIFY(w->copy_lineEdit_act->isEnabled());
    w->lineEdit->deselect();
    QVERIFY(!w->copy_lineEdit_act->isEnabled());

    // Leaves everything selected, so the key typed below replaces all of "happy" with "s".
    w->lineEdit->selectAll();
    QVERIFY(w->copy_lineEdit_act->isEnabled());
    w->lineEdit->setFocus();
    QTRY_VERIFY_WITH_TIMEOUT(w->lineEdit->hasFocus(), testsupport::patientWaitMs);
    // Typing replaces the selection and so clears it.
    QTest::keyClick(w->lineEdit, Qt::Key_S);
    QCOMPARE(w->lineEdit->text(), QStringLiteral("s"));
    QVERIFY(!w->copy_lineEdit_act->isEnabled());
}

void TestClipboard::selectAllOfSynonyms_data()
{
    QTest::addColumn<QStringList>("synonyms");
    QTest::addColumn<bool>("throughMenuAction");
    QTest::newRow("three synonyms") << QStringList {"glad", "content", "cheerful"} << false;
    QTest::newRow("marker") << QStringList {"[nothing found]"} << false;
    // Select All on an empty list must simply select nothing.
    QTest::newRow("empty list") << QStringList {} << false;
    QTest::newRow("through Select All action") << QStringList {"glad", "content", "cheerful"} << true;
}

void TestClipboard::selectAllOfSynonyms()
{
    QFETCH(QStringList, synonyms);
    QFETCH(bool, throughMenuAction);

    // No root is selected, so a selection found in the root list afterwards could only come from
    // the command.
    showLists(false, synonyms);
    (throughMenuAction ? w->selectAll_act : w->context_selectAll_act)->trigger();

    // Both sizes are cast because QCOMPARE wants the same type on each side.
    QCOMPARE(int(w->synonymWidget->selectedItems().size()), int(synonyms.size()));
    // Should the command switch the selection mode to do its work, it has to put it back.
    QCOMPARE(w->synonymWidget->selectionMode(), QAbstractItemView::ExtendedSelection);
    // The root list and the entry are not touched.
    QVERIFY(w->rootWidget->selectedItems().isEmpty());
    QCOMPARE(w->rootWidget->count(), 2);
}

void TestClipboard::selectAllRunsNoSelectionHandler()
{
    showLists(true, {"glad", "content", "cheerful"});
    // One selected synonym makes the handler run and enable "Find Matching Roots".
    w->synonymWidget->item(1)->setSelected(true);
    QVERIFY(w->context_match_roots_act->isEnabled());
    QVERIFY(w->copy_act->isEnabled());
    // Attached after that selection, so the spy counts only what Select All causes.
    QSignalSpy spy(w->synonymWidget, &QListWidget::itemSelectionChanged);
    QVERIFY(spy.isValid());

    w->context_selectAll_act->trigger();

    // Three items end up selected without a single signal, so the handler does not run and the
    // actions keep the state they had with one synonym selected.
    QCOMPARE(spy.count(), 0);
    QCOMPARE(w->synonymWidget->selectedItems().size(), 3);
    // With three selected, "Find Matching Roots" stays enabled, and using
    // it changes nothing since it needs exactly one synonym.
    QVERIFY(w->context_match_roots_act->isEnabled());
    QVERIFY(w->copy_act->isEnabled());
    w->context_match_roots_act->trigger();
    // Both lists keep their size, 2 roots and 3 synonyms: a search for matching roots would have
    // refilled them.
    QCOMPARE(w->rootWidget->count(), 2);
    QCOMPARE(w->synonymWidget->count(), 3);
    // Signals and repainting must be on again afterwards. Left off, later selections would no
    // longer reach the handler and the list would stop redrawing.
    QVERIFY(!w->synonymWidget->signalsBlocked());
    QVERIFY(w->synonymWidget->updatesEnabled());
}

LEXIVAULT_TEST_MAIN(TestClipboard)
#include "tst_clipboard.moc"
