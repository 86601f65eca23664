#include "widgets/selectAllQList.h"

#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QModelIndex>
#include <QScopeGuard>

namespace selectAllQList {

void selectAll(QListWidget *lw)
{
    if (!lw || lw->count() == 0)
        return;

    // Extended for the length of the call; putting the old mode back
    // afterwards leaves the selection as it is.
    const QAbstractItemView::SelectionMode oldMode = lw->selectionMode();
    lw->setSelectionMode(QAbstractItemView::ExtendedSelection);

    const QAbstractItemModel *model = lw->model();
    QItemSelectionModel *selectionModel = lw->selectionModel();
    if (!model || !selectionModel) {
        lw->setSelectionMode(oldMode);
        return;
    }

    // One cell, widened by Rows | Columns to all of column 0: the whole
    // list in one range instead of one range per row.
    const QModelIndex mi = model->index(0, 0);
    const QItemSelection selection(mi, mi);

    const bool updates_enabled = lw->updatesEnabled();
    const bool signals_blocked = lw->blockSignals(true);
    lw->setUpdatesEnabled(false);
    // Restores the caller's blocking rather than unblocking, so a list that
    // was blocked before stays blocked.
    const auto restore = qScopeGuard([&] {
        lw->setUpdatesEnabled(updates_enabled);
        lw->blockSignals(signals_blocked);
        lw->viewport()->update();
        lw->setSelectionMode(oldMode);
    });

    selectionModel->select(
        selection, QItemSelectionModel::Select | QItemSelectionModel::Rows | QItemSelectionModel::Columns);
}

} // namespace selectAllQList
