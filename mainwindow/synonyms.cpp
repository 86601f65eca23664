#include "mainwindow/mainwindow.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QList>
#include <QListWidget>
#include <QListWidgetItem>

#include <algorithm>
#include <vector>

using namespace lexivault;

namespace {

const QString nothingFound = QStringLiteral("[nothing found]");

// The file-order synonyms of the root line at `line` of `all_roots`. The
// window's maps and root list share one index, so the handles are read
// directly; a map on another index is asked by the root's text.
std::span<const TextId> lineSynonyms(const SynonymMap &roots, const RootList &allRoots, qsizetype line)
{
    const ThesaurusIndex *index = roots.index();
    if (index && index == allRoots.index())
        return index->synonyms(allRoots.idAt(line));
    return roots.value(allRoots.at(line));
}

} // namespace

void MainWindow::show_synonyms(const QString &root)
{
    synonymWidget->clear();
    const SynonymMap &map = alphaSort ? rootsAlphaSyn : roots;
    if (map.contains(root))
        synonymWidget->addItems(map.texts(root));
    else
        synonymWidget->addItem(nothingFound);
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

    rootWidget->clear();

    // Handles are compared instead of texts; a word the thesaurus does not
    // hold at all is no root's synonym.
    QStringList found;
    const ThesaurusIndex *index = roots.index();
    if (const std::optional<TextId> wordId = index ? index->find(word) : std::nullopt) {
        const QStringList &rootTexts = root_texts();
        for (qsizetype line = 0; line < all_roots.size(); ++line) {
            const std::span<const TextId> synonyms = lineSynonyms(roots, all_roots, line);
            if (std::find(synonyms.begin(), synonyms.end(), *wordId) != synonyms.end())
                found.append(rootTexts.at(line));
        }
    }
    rootWidget->addItems(found);
    rootWidget->scrollToTop();

    synonymWidget->clear();
    synonymWidget->addItem(word);
}

void MainWindow::find_roots_with_syn()
{
    rootWidget->clear();
    synonymWidget->clear();

    const QString txt = lineEdit->text();
    QStringList found;
    const ThesaurusIndex *index = roots.index();
    // A pattern that is no valid expression matches nothing.
    if (const auto matching = index ? texts_matching_whole(*index, txt) : std::nullopt) {
        const std::vector<bool> &hit = *matching;
        const QStringList &rootTexts = root_texts();
        for (qsizetype line = 0; line < all_roots.size(); ++line) {
            const std::span<const TextId> synonyms = lineSynonyms(roots, all_roots, line);
            if (std::any_of(synonyms.begin(), synonyms.end(), [&](TextId id) { return hit[id]; }))
                found.append(rootTexts.at(line));
        }
    }
    rootWidget->addItems(found);
    rootWidget->scrollToTop();
}
