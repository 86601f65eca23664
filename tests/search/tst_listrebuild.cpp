// A list rebuilt by keeping its row items must look and signal as one that
// is cleared and filled anew: same rows, selection, current row, scroll
// positions and ranges, and the same selection signals at the same step.
#include "tests/support/testsupport.h"
#include "widgets/listrebuild.h"
#include "widgets/widestrowdelegate.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QListWidget>
#include <QListWidgetItem>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringList>
#include <QWidget>

#include <memory>

namespace {

// Counts from 0: a count of 5 gives the stem followed by 0 to 4.
QStringList numbered(const QString &stem, int count)
{
    QStringList out;
    for (int i = 0; i < count; ++i)
        out.append(stem + QString::number(i));
    return out;
}

QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

QList<int> selectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            rows.append(i);
    }
    return rows;
}

// Item views put off their layout to the event loop, and handling one event can post another, so a
// single pass may not be enough.
void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// The selection signals a list emits, counted.
struct Signals
{
    explicit Signals(QListWidget *list)
        : selection(list, &QListWidget::itemSelectionChanged),
          current(list, &QListWidget::currentItemChanged), row(list, &QListWidget::currentRowChanged)
    { }
    // The order is selection, current item, current row; two results are compared as whole lists.
    QList<int> counts() const { return {int(selection.count()), int(current.count()), int(row.count())}; }

    QSignalSpy selection;
    QSignalSpy current;
    QSignalSpy row;
};

// Two lists as the window has them, side by side: the reference one is
// cleared and filled, the other rebuilt.
struct ListPair
{
    // Declared before the lists because their initializers take its address. As their parent it
    // also deletes them.
    QWidget window;
    QListWidget *reference = new QListWidget(&window);
    QListWidget *rebuilt = new QListWidget(&window);

    explicit ListPair(QAbstractItemView::SelectionMode mode)
    {
        for (QListWidget *list : {reference, rebuilt}) {
            new WidestRowDelegate(list);
            list->setSelectionMode(mode);
            // As in the window, where the entry holds the focus: a list
            // that takes the focus makes its first row current by itself.
            list->setFocusPolicy(Qt::NoFocus);
        }
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(reference);
        layout->addWidget(rebuilt);
        // Small enough for a few hundred rows to overflow, which gives the scroll bars a range
        // worth comparing.
        window.resize(240, 200);
        window.show();
    }
};

// Takes a as the expected list and b as the actual one. A failed check returns from this helper
// only; the test is marked as failed, but its caller runs on.
void compareLists(const QListWidget *a, const QListWidget *b)
{
    QCOMPARE(texts(b), texts(a));
    QCOMPARE(selectedRows(b), selectedRows(a));
    QCOMPARE(b->currentRow(), a->currentRow());
    for (const auto bar :
         {&QAbstractScrollArea::verticalScrollBar, &QAbstractScrollArea::horizontalScrollBar}) {
        QCOMPARE((b->*bar)()->maximum(), (a->*bar)()->maximum());
        QCOMPARE((b->*bar)()->value(), (a->*bar)()->value());
    }
    // The texts compared above already guarantee equal row counts, so b has an item for each row
    // of a.
    for (int row = 0; row < a->count(); ++row)
        QCOMPARE(b->visualItemRect(b->item(row)), a->visualItemRect(a->item(row)));
}

} // namespace

class TestListRebuild : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsClearAndFill_data();
    void sameAsClearAndFill();
    void unfilledRebuildEmpties();
    void rowsStayUsable();
};

void TestListRebuild::sameAsClearAndFill_data()
{
    QTest::addColumn<QStringList>("before");
    // Rows selected one after the other; the last of them is also the current row.
    QTest::addColumn<QList<int>>("selectBefore");
    QTest::addColumn<bool>("scrolledDown");
    QTest::addColumn<QStringList>("after");
    QTest::addColumn<bool>("extended");

    const QStringList many = numbered(QStringLiteral("row "), 300);
    const QStringList few = numbered(QStringLiteral("other "), 5);
    const QStringList wide = {QStringLiteral("a"), QStringLiteral("a far wider row than the list can show")};
    QTest::newRow("empty to many") << QStringList {} << QList<int> {} << false << many << false;
    QTest::newRow("many to few, selected") << many << QList<int> {120} << false << few << false;
    QTest::newRow("few to many, selected") << few << QList<int> {2} << false << many << false;
    QTest::newRow("same rows again, scrolled") << many << QList<int> {} << true << many << false;
    // Row 290 does not exist among the 280 new rows, so neither the selection nor the scroll
    // position can simply be carried over.
    QTest::newRow("many to other many, scrolled, selected")
        << many << QList<int> {290} << true << numbered(QStringLiteral("r"), 280) << false;
    QTest::newRow("to nothing") << many << QList<int> {3} << true << QStringList {} << false;
    QTest::newRow("wider rows") << few << QList<int> {} << false << wide << false;
    QTest::newRow("narrower rows") << wide << QList<int> {1} << false << few << false;
    // Needs extended selection, since a list in single selection mode holds no more than one
    // selected row.
    QTest::newRow("several selected") << many << QList<int> {1, 5, 7} << false << few << true;
    QTest::newRow("one marker row") << many << QList<int> {} << true
                                    << QStringList {QStringLiteral("[nothing found]")} << false;
}

void TestListRebuild::sameAsClearAndFill()
{
    QFETCH(QStringList, before);
    QFETCH(QList<int>, selectBefore);
    QFETCH(bool, scrolledDown);
    QFETCH(QStringList, after);
    QFETCH(bool, extended);

    ListPair pair(extended ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection);
    for (QListWidget *list : {pair.reference, pair.rebuilt}) {
        WidestRowDelegate::addItems(list, before);
        for (const int row : selectBefore) {
            // Select adds the row without clearing the others, so 1, 5 and 7 end up selected
            // together, with 7 as the current row.
            list->setCurrentRow(row, QItemSelectionModel::Select);
        }
    }
    // The scroll bars get their ranges from the layout, so the maximum used below is right only
    // after it has run.
    settle();
    for (QListWidget *list : {pair.reference, pair.rebuilt}) {
        if (scrolledDown) {
            list->verticalScrollBar()->setValue(list->verticalScrollBar()->maximum());
            list->horizontalScrollBar()->setValue(list->horizontalScrollBar()->maximum());
        }
    }
    // Both lists must start out equal, or a later difference would say nothing about the rebuild.
    compareLists(pair.reference, pair.rebuilt);

    const Signals referenceSignals(pair.reference);
    const Signals rebuiltSignals(pair.rebuilt);
    pair.reference->clear();
    // Kept apart from the final counts so that the rebuild can be checked at its halfway point,
    // before the new rows arrive.
    const QList<int> afterClear = referenceSignals.counts();
    WidestRowDelegate::addItems(pair.reference, after);
    {
        // Construction does the clearing and fill brings the new rows; the block ends the object's
        // life before the lists are compared.
        ListRebuild rebuild(pair.rebuilt);
        // The clear's signals come at the clear, not at the fill.
        QCOMPARE(rebuiltSignals.counts(), afterClear);
        QVERIFY(pair.rebuilt->selectedItems().isEmpty());
        rebuild.fill(after);
    }
    QCOMPARE(rebuiltSignals.counts(), referenceSignals.counts());
    // Compared both before and after events are processed: a difference that only a pending layout
    // would even out could be seen for a moment on the screen.
    compareLists(pair.reference, pair.rebuilt);
    settle();
    compareLists(pair.reference, pair.rebuilt);

    // And once more from the rebuilt state, now with rows kept aside.
    pair.reference->clear();
    WidestRowDelegate::addItems(pair.reference, before);
    {
        // Goes back to the first rows, so each case is also run in the other direction: "many to
        // few" now grows from 5 rows to 300.
        ListRebuild rebuild(pair.rebuilt);
        rebuild.fill(before);
    }
    settle();
    compareLists(pair.reference, pair.rebuilt);
}

void TestListRebuild::unfilledRebuildEmpties()
{
    ListPair pair(QAbstractItemView::SingleSelection);
    WidestRowDelegate::addItems(pair.rebuilt, numbered(QStringLiteral("x"), 40));
    // Makes row 7 both current and selected, so that emptying the list has a selection to give up.
    pair.rebuilt->setCurrentRow(7);
    const Signals rebuiltSignals(pair.rebuilt);
    {
        // Never filled, so the list must be left empty, without a current row, once the object is
        // gone.
        const ListRebuild rebuild(pair.rebuilt);
    }
    QCOMPARE(pair.rebuilt->count(), 0);
    QCOMPARE(pair.rebuilt->currentRow(), -1);
    // The lost selection is announced once, not again when the rebuild ends.
    QCOMPARE(rebuiltSignals.selection.count(), 1);
    settle();
    QCOMPARE(pair.rebuilt->verticalScrollBar()->maximum(), 0);
}

// Kept items are ordinary rows afterwards: a changed text is announced and
// measured, and a taken or deleted row leaves the others in order.
void TestListRebuild::rowsStayUsable()
{
    ListPair pair(QAbstractItemView::SingleSelection);
    QListWidget *list = pair.rebuilt;
    // 50 rows shrink to 10, so the rows tested below come from a rebuild that had more items than
    // it needed.
    WidestRowDelegate::addItems(list, numbered(QStringLiteral("long row number "), 50));
    {
        ListRebuild rebuild(list);
        rebuild.fill(numbered(QStringLiteral("r"), 10));
    }
    QSignalSpy changed(list, &QListWidget::itemChanged);
    list->item(3)->setText(QStringLiteral("a row that is now the widest of all by far"));
    QCOMPARE(changed.count(), 1);
    // takeItem hands the item over to the caller, which has to delete it. The rows behind it move
    // up by one, so the widened row goes from 3 to 2.
    delete list->takeItem(0);
    list->addItem(QStringLiteral("last"));

    // Filled from scratch with the final texts, the reference shows the sizes and scroll ranges
    // that the edited list must have reached.
    pair.reference->addItems(texts(list));
    settle();
    compareLists(pair.reference, list);
    QCOMPARE(list->item(2)->text(), QStringLiteral("a row that is now the widest of all by far"));
    // Ten rows less one, plus the appended one, make ten again, so the new row has index 9.
    QCOMPARE(list->item(9)->text(), QStringLiteral("last"));
}

LEXIVAULT_TEST_MAIN(TestListRebuild)
#include "tst_listrebuild.moc"
