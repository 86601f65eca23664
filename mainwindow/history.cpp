#include "mainwindow/mainwindow.h"

#include "app/debugtrace.h"

#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QListWidgetItem>
#include <QSignalBlocker>

using namespace lexivault;

namespace {

// A text counts as present when an entry equals it ignoring letter case;
// a present entry keeps its place and its spelling.
void insertIntoHistory(QComboBox *history, const QString &word)
{
    if (history->findText(word, Qt::MatchFixedString) == -1)
        history->insertItem(0, word);
}

// Drops entries from the bottom while the history holds at least `limit`.
// 64 bits, since a combo box without a limit reports INT_MAX.
void trimHistoryTo(QComboBox *history, qint64 limit)
{
    while (history->count() > 0 && history->count() >= limit)
        history->removeItem(history->count() - 1);
}

} // namespace

void MainWindow::on_returnKeyPressed()
{
    _DBG(QStringLiteral("on_returnKeyPressed called"));
    const QString word = rootWidget->count() == 1 ? rootWidget->item(0)->text() : lineEdit->text();
    insertIntoHistory(comboBox, word);
    on_LineEditChange();
    show_synonyms(word);
    // Return trims one entry further than a root double-click does.
    trimHistoryTo(comboBox, comboBox->maxCount());
    lineEdit->selectAll();
}

void MainWindow::on_dblClkRoot(QListWidgetItem *item)
{
    if (!item)
        return;
    // Setting the entry reruns the root search, which deletes `item`.
    const QString word = item->text();
    lineEdit->setText(word);
    insertIntoHistory(comboBox, word);
    trimHistoryTo(comboBox, qint64(comboBox->maxCount()) + 1);
}

void MainWindow::clear_history()
{
    // QComboBox::clear() empties an editable box's line edit too. The entry
    // keeps its text and selection, and as its text does not change in the
    // end, no search runs for the detour through the empty text.
    const QString text = lineEdit->text();
    const int selectionStart = lineEdit->selectionStart();
    const int selectionLength = lineEdit->selectionLength();
    const int cursor = lineEdit->cursorPosition();
    {
        const QSignalBlocker blocker(lineEdit);
        comboBox->clear();
        lineEdit->setText(text);
        if (selectionStart >= 0 && cursor == selectionStart)
            lineEdit->setSelection(selectionStart + selectionLength, -selectionLength);
        else if (selectionStart >= 0)
            lineEdit->setSelection(selectionStart, selectionLength);
        else
            lineEdit->setCursorPosition(cursor);
    }
    write_settings();
}
