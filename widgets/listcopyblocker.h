#pragma once

#include <QObject>

class QAbstractItemView;

// An item view copies its current item's text on the Copy key by itself.
// The window's Copy action owns that key: while the action is disabled
// (nothing selected) the key reaches the view, and this blocker keeps the
// view from overwriting the clipboard.
class ListCopyBlocker : public QObject
{
    Q_OBJECT

public:
    // Guards `view`, as a child of it.
    explicit ListCopyBlocker(QAbstractItemView *view);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};
