#pragma once

#include <QStringList>

class QListWidget;

// Rebuilds a list widget's rows as QListWidget::clear() followed by
// QListWidget::addItems() does, for the user and for the list's selection
// signals, but keeps the row items instead of deleting them and making new
// ones. Deleting and making an item costs several heap blocks each, which
// for a list of all roots took most of a keystroke's time; a kept item only
// gets its new text. Items a shorter list does not need wait, hidden from
// the list, for a longer one.
//
// A rebuild has two steps, so that a handler keeps the order of its clear
// and its fill. The constructor does what the clear does first: it drops
// the selection and the current row, with their signals, whose slots run at
// once as they do inside a clear. The old rows stay, unselected, until
// fill() or the end of the rebuild replaces them all in one model reset,
// the reset the clear makes; a rebuild that ends without fill() leaves the
// list empty. In between, the list is to be left alone.
//
// The model announces the new rows by that reset alone, with no row
// signals. The rows are assumed to carry only their text, as addItems makes
// them; a sorting list is simply cleared and filled.
class ListRebuild
{
public:
    explicit ListRebuild(QListWidget *list);
    ~ListRebuild();
    ListRebuild(const ListRebuild &) = delete;
    ListRebuild &operator=(const ListRebuild &) = delete;

    // The new rows, in order; at most once per rebuild.
    void fill(const QStringList &texts);

private:
    QListWidget *m_list;
    bool m_filled = false;
};
