#include "mainwindow/mainwindow.h"

#include "thesaurus/thesaurussearch.h"
#include "widgets/listrebuild.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QListWidgetItem>

using namespace lexivault;

void MainWindow::show_synonyms(const QString &root)
{
    ListRebuild rows(synonymWidget);
    const SynonymMap &map = alphaSort ? rootsAlphaSyn : roots;
    rows.fill(map.contains(root) ? map.texts(root) : QStringList {nothingFound});
    synonymWidget->scrollToTop();
}

void MainWindow::on_rootSelChanged()
{
    const QList<QListWidgetItem *> selected = rootWidget->selectedItems();
    const bool t = selected.size() == 1;
    if (t)
        show_synonyms(selected.first()->text());
    else
        synonymWidget->clear();
    // Set only now: the clears above can run on_SynSelChanged, which
    // disables both Copy actions.
    copy_act->setEnabled(t);
    context_copy_act->setEnabled(t);
}

void MainWindow::on_SynSelChanged()
{
    const qsizetype t = synonymWidget->selectedItems().size();
    copy_act->setEnabled(t >= 1);
    context_copy_act->setEnabled(t >= 1);
    context_match_roots_act->setEnabled(t == 1);
}

void MainWindow::on_alphaSortCBchanged()
{
    alphaSort = checkBoxSort->isChecked();
    write_settings();
    const QList<QListWidgetItem *> selected = rootWidget->selectedItems();
    if (selected.size() == 1)
        show_synonyms(selected.first()->text());
    else
        synonymWidget->clear();
}

void MainWindow::on_dblClickSyn(QListWidgetItem *item)
{
    // The word is copied out first: clearing the root list below can clear
    // the synonym list too, and so delete `item`.
    QString word;
    if (item) {
        word = item->text();
    } else {
        const QList<QListWidgetItem *> selected = synonymWidget->selectedItems();
        if (selected.size() != 1)
            return;
        word = selected.first()->text();
    }

    {
        ListRebuild rootRows(rootWidget);
        const ThesaurusIndex &index = thesaurusIndex();
        rootRows.fill(rootTexts(index, findRootsWithSynonym(index, word)));
    }
    rootWidget->scrollToTop();

    synonymWidget->clear();
    synonymWidget->addItem(word);
}

void MainWindow::find_roots_with_syn()
{
    {
        ListRebuild rootRows(rootWidget);
        synonymWidget->clear();

        const QString txt = lineEdit->text();
        const ThesaurusIndex &index = thesaurusIndex();
        // A pattern that is no valid expression matches nothing: the
        // rebuild leaves the list empty.
        if (const auto found = findRootsWithSynonymMatching(index, txt))
            rootRows.fill(rootTexts(index, *found));
    }
    rootWidget->scrollToTop();
}
