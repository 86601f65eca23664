#include "mainwindow/mainwindow.h"

#include "widgets/selectAllQList.h"

#include <QAction>
#include <QClipboard>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QListWidgetItem>

#include <utility>

// Only the list that holds the keyboard focus is copied: a selection left
// in the other list is never taken.
void MainWindow::copy_synonym_to_clipboard()
{
    QList<QListWidgetItem *> selected = synonymWidget->selectedItems();
    if (!synonymWidget->hasFocus() || selected.isEmpty()) {
        selected = rootWidget->selectedItems();
        if (!rootWidget->hasFocus() || selected.isEmpty())
            return;
    }

    // Each text ends in a line feed, in the selection's own order.
    QString txt;
    for (const QListWidgetItem *item : std::as_const(selected)) {
        txt += item->text();
        txt += QLatin1Char('\n');
    }
    clipboard->clear();
    clipboard->setText(txt);
}

void MainWindow::copy_lineEdit_to_clipboard()
{
    QString txt = lineEdit->selectedText();
    if (txt.isEmpty())
        txt = lineEdit->text();
    if (txt.isEmpty())
        return;
    clipboard->clear();
    clipboard->setText(txt);
}

// insert() runs the entry's validator, so a paste is judged like typing;
// the focus stays where it is.
void MainWindow::paste_clipboard_to_lineEdit()
{
    const QString txt = clipboard->text();
    if (!txt.isEmpty())
        lineEdit->insert(txt);
}

void MainWindow::on_clipboardDataChanged()
{
    paste_lineEdit_act->setEnabled(!clipboard->text().isEmpty());
}

void MainWindow::on_lineEditSelChanged()
{
    copy_lineEdit_act->setEnabled(!lineEdit->selectedText().isEmpty());
}

// Not QLineEdit::selectAll: this selects the synonym list.
void MainWindow::selectAll()
{
    selectAllQList::selectAll(synonymWidget);
}
