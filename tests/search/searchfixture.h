#pragma once

#include "app/programconstants.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QComboBox>
#include <QItemSelection>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QListWidgetItem>
#include <QStringList>

#include <memory>

namespace searchtest {

inline const QString nothingFound = QStringLiteral("[nothing found]");

// A real main window on `data`, with an empty settings store, so that it
// starts with an empty entry and an empty history.
inline std::unique_ptr<MainWindow> makeWindow(const QString &data)
{
    testsupport::clearSettings();
    testsupport::installThesaurus(data);
    return std::make_unique<MainWindow>();
}

inline QStringList texts(const QListWidget *list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

inline QList<int> selectedRows(const QListWidget *list)
{
    QList<int> rows;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            rows.append(i);
    }
    return rows;
}

inline QStringList history(const QComboBox *box)
{
    QStringList out;
    for (int i = 0; i < box->count(); ++i)
        out.append(box->itemText(i));
    return out;
}

// Runs the root search on `entry`, also when the entry holds it already
// (setting an unchanged text emits no change).
inline void search(MainWindow &w, const QString &entry)
{
    if (w.lineEdit->text() == entry)
        w.on_LineEditChange();
    else
        w.lineEdit->setText(entry);
}

// The first row of `list` whose text is `text`.
inline QListWidgetItem *row(const QListWidget *list, const QString &text)
{
    const QList<QListWidgetItem *> found = list->findItems(text, Qt::MatchExactly | Qt::MatchCaseSensitive);
    return found.isEmpty() ? nullptr : found.first();
}

// Selects exactly `rows` of `list` in one step, as one click or one
// shift-click would.
inline void selectRows(QListWidget *list, const QList<int> &rows)
{
    QItemSelection selection;
    for (const int r : rows) {
        const QModelIndex index = list->model()->index(r, 0);
        selection.select(index, index);
    }
    list->selectionModel()->select(selection, QItemSelectionModel::ClearAndSelect);
}

} // namespace searchtest
