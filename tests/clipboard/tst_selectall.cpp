// The fast select-all on bare list widgets.
#include "app/programconstants.h"
#include "tests/support/testsupport.h"
#include "widgets/selectAllQList.h"

#include <QApplication>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSignalSpy>

#include <stdexcept>

// QTest::addColumn() and QFETCH carry values through the meta-type system, so the enum has to be
// known there before it can be the "mode" column of selectsEveryRow_data().
Q_DECLARE_METATYPE(QAbstractItemView::SelectionMode)

namespace {

// Appends the rows "word 0" to "word <rows - 1>"; with a count of zero the list stays as it is.
void fill(QListWidget &list, int rows)
{
    for (int i = 0; i < rows; ++i)
        list.addItem(QStringLiteral("word %1").arg(i));
}

// Asks the selection model and not the list's selectedItems(), which gives the tests a second
// count to compare. The cast matters because QCOMPARE wants both sides to be of one type.
int selectedRows(const QListWidget &list)
{
    return int(list.selectionModel()->selectedRows().size());
}

// A selection model whose select() fails, to show the list's state is put
// back all the same.
class FailingSelectionModel : public QItemSelectionModel
{
public:
    using QItemSelectionModel::QItemSelectionModel;
    // The overload for a single index builds a QItemSelection and calls this one, so it fails too.
    // Declaring this overload hides the other, which is why the using line below brings it back.
    void select(const QItemSelection &, QItemSelectionModel::SelectionFlags) override
    {
        throw std::runtime_error("select failed");
    }
    using QItemSelectionModel::select;
};

} // namespace

class TestSelectAll : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void nullListIsIgnored();
    void emptyListIsLeftAlone();
    // QTest runs the slot ending in _data first, then its namesake once for each row that was
    // added.
    void selectsEveryRow_data();
    void selectsEveryRow();
    void noListSignalButOneSelectionChange();
    void blockedSignalsStayBlocked();
    void updateFlagIsRestored_data();
    void updateFlagIsRestored();
    void stateRestoredWhenSelectThrows();
};

void TestSelectAll::nullListIsIgnored()
{
    // Nothing to compare here: the test passes if the call returns.
    selectAllQList::selectAll(nullptr);
}

void TestSelectAll::emptyListIsLeftAlone()
{
    QListWidget list;
    // A new list starts in SingleSelection, so a list put back to the default instead of its own
    // mode would be noticed.
    list.setSelectionMode(QAbstractItemView::NoSelection);
    QSignalSpy modelSpy(list.selectionModel(), &QItemSelectionModel::selectionChanged);
    QVERIFY(modelSpy.isValid());
    selectAllQList::selectAll(&list);
    QCOMPARE(list.selectionMode(), QAbstractItemView::NoSelection);
    QCOMPARE(modelSpy.count(), 0);
    QVERIFY(list.updatesEnabled());
    QVERIFY(!list.signalsBlocked());
}

void TestSelectAll::selectsEveryRow_data()
{
    QTest::addColumn<QAbstractItemView::SelectionMode>("mode");
    QTest::addColumn<int>("rows");
    QTest::addColumn<int>("preselected");

    // A last value of -1 means that no row is selected beforehand.
    QTest::newRow("extended, one row") << QAbstractItemView::ExtendedSelection << 1 << -1;
    QTest::newRow("extended, many rows") << QAbstractItemView::ExtendedSelection << 1500 << -1;
    // Row 7 is selected before the call and must be counted once: the result is 20 rows, not 19 or
    // 21.
    QTest::newRow("extended, one already selected") << QAbstractItemView::ExtendedSelection << 20 << 7;
    QTest::newRow("single selection") << QAbstractItemView::SingleSelection << 20 << 3;
    QTest::newRow("no selection") << QAbstractItemView::NoSelection << 5 << -1;
    QTest::newRow("multi selection") << QAbstractItemView::MultiSelection << 5 << -1;
}

void TestSelectAll::selectsEveryRow()
{
    QFETCH(QAbstractItemView::SelectionMode, mode);
    QFETCH(int, rows);
    QFETCH(int, preselected);

    QListWidget list;
    fill(list, rows);
    // NoUpdate moves the current row without selecting it. With 20 rows the current one is 19, so
    // a select-all that moves it to the first row fails below.
    list.setCurrentRow(rows - 1, QItemSelectionModel::NoUpdate);
    list.setSelectionMode(mode);
    if (preselected >= 0)
        list.item(preselected)->setSelected(true);

    selectAllQList::selectAll(&list);

    QCOMPARE(selectedRows(list), rows);
    QCOMPARE(int(list.selectedItems().size()), rows);
    // The mode is back; that leaves the selection as it is.
    QCOMPARE(list.selectionMode(), mode);
    QCOMPARE(list.currentRow(), rows - 1);
    QVERIFY(list.updatesEnabled());
    QVERIFY(!list.signalsBlocked());
}

void TestSelectAll::noListSignalButOneSelectionChange()
{
    QListWidget list;
    fill(list, 2000);
    list.show();
    QVERIFY(QTest::qWaitForWindowExposed(&list, testsupport::patientWaitMs));
    // The selection model is an object of its own, so blocking the list's signals does not silence
    // it. That is how the list's spy can count 0 while the model's counts 1.
    QSignalSpy listSpy(&list, &QListWidget::itemSelectionChanged);
    QSignalSpy modelSpy(list.selectionModel(), &QItemSelectionModel::selectionChanged);
    QVERIFY(listSpy.isValid());
    QVERIFY(modelSpy.isValid());

    selectAllQList::selectAll(&list);

    QCOMPARE(listSpy.count(), 0);
    // One selection call, not one per row.
    QCOMPARE(modelSpy.count(), 1);
    QCOMPARE(selectedRows(list), 2000);
}

void TestSelectAll::blockedSignalsStayBlocked()
{
    QListWidget list;
    fill(list, 10);
    // Blocked before the call: the old state has to come back, and simply unblocking at the end
    // would fail.
    list.blockSignals(true);
    selectAllQList::selectAll(&list);
    QVERIFY(list.signalsBlocked());
    QCOMPARE(selectedRows(list), 10);
}

void TestSelectAll::updateFlagIsRestored_data()
{
    QTest::addColumn<bool>("updates");
    QTest::newRow("updates on") << true;
    QTest::newRow("updates off") << false;
}

void TestSelectAll::updateFlagIsRestored()
{
    QFETCH(bool, updates);
    QListWidget list;
    fill(list, 10);
    list.setUpdatesEnabled(updates);
    selectAllQList::selectAll(&list);
    QCOMPARE(list.updatesEnabled(), updates);
    QCOMPARE(selectedRows(list), 10);
}

void TestSelectAll::stateRestoredWhenSelectThrows()
{
    QListWidget list;
    fill(list, 10);
    list.setSelectionMode(QAbstractItemView::SingleSelection);
    // A view accepts a selection model only if it works on the view's own item model, hence
    // list.model(). The list is the parent and deletes it.
    auto *failing = new FailingSelectionModel(list.model(), &list);
    list.setSelectionModel(failing);

    bool thrown = false;
    try {
        selectAllQList::selectAll(&list);
    } catch (const std::runtime_error &) {
        thrown = true;
    }
    // Without this check the test would also pass if select() were never reached or the exception
    // were swallowed.
    QVERIFY(thrown);
    QCOMPARE(list.selectionMode(), QAbstractItemView::SingleSelection);
    QVERIFY(list.updatesEnabled());
    QVERIFY(!list.signalsBlocked());
}

// The Q_OBJECT class is defined in this source file, so moc's output for it has to be included
// here, after the class.
LEXIVAULT_TEST_MAIN(TestSelectAll)
#include "tst_selectall.moc"
