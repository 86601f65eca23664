#include "mainwindow/mainwindow.h"

#include "app/debugtrace.h"
#include "thesaurus/globpattern.h"
#include "thesaurus/thesaurussearch.h"
#include "widgets/listrebuild.h"

#include <QLabel>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QListWidgetItem>

#include <optional>
#include <vector>

using namespace lexivault;

namespace {

// Makes every equal row current, visible and selected in turn, as adding
// the rows one at a time would: each selection still reaches the root
// list's selection handler, and with a single-selection list the last
// equal row is the one that stays.
void selectEqualRows(QListWidget *list, const std::vector<qsizetype> &equalRows)
{
    for (const qsizetype row : equalRows) {
        QListWidgetItem *item = list->item(int(row));
        list->setCurrentItem(item);
        list->scrollToItem(item);
        item->setSelected(true);
    }
}

} // namespace

const QString MainWindow::nothingFound = QStringLiteral("[nothing found]");

QRegularExpression MainWindow::glob_to_re(const QString &glob_text) const
{
    return globToRegularExpression(glob_text);
}

const ThesaurusIndex &MainWindow::thesaurusIndex() const
{
    // Before the data is loaded the maps have no index; searches then find
    // nothing.
    static const ThesaurusIndex empty;
    const ThesaurusIndex *index = all_roots.index();
    return index ? *index : empty;
}

// The root list is rebuilt from scratch on every keystroke.
void MainWindow::on_LineEditChange()
{
    _DBG(QStringLiteral("on_LineEditChange called"));
    ListRebuild rootRows(rootWidget);
    synonymWidget->clear();

    const QString entry = lineEdit->text();
    dupLabel->setText(entry);
    const ThesaurusIndex &index = thesaurusIndex();
    const std::optional<RootRows> rows = findRootsMatching(index, entry);
    // Text the program put into the entry can be a broken expression; the
    // search then just finds nothing, without the marker, and the rebuild
    // leaves the root list empty.
    if (!rows)
        return;
    if (rows->lines.empty()) {
        rootRows.fill({nothingFound});
        synonymWidget->addItem(nothingFound);
        return;
    }
    rootRows.fill(rootTexts(index, rows->lines));
    selectEqualRows(rootWidget, rows->equalRows);

    if (rootWidget->count() == 1) {
        QListWidgetItem *only = rootWidget->item(0);
        only->setSelected(true);
        show_synonyms(only->text());
    }
}

void MainWindow::show_all_roots()
{
    const QList<QListWidgetItem *> selected = rootWidget->selectedItems();
    const QString reference = selected.size() == 1 ? selected.first()->text() : lineEdit->text();

    ListRebuild rootRows(rootWidget);
    synonymWidget->clear();

    const ThesaurusIndex &index = thesaurusIndex();
    const RootRows rows = allRootRows(index, reference);
    rootRows.fill(rootTexts(index, rows.lines));
    selectEqualRows(rootWidget, rows.equalRows);

    lineEdit->selectAll();
}
