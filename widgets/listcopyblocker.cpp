/*
 * Filters an item view's events and swallows key presses that match the platform's Copy shortcut,
 * letting other events through.
 */
#include "widgets/listcopyblocker.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>

ListCopyBlocker::ListCopyBlocker(QAbstractItemView *view) : QObject(view)
{
    view->installEventFilter(this);
}

bool ListCopyBlocker::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent *>(event)->matches(QKeySequence::Copy)) {
        // Accepted as well, so the key does not travel on to the parent widget.
        event->accept();
        return true;
    }
    return QObject::eventFilter(watched, event);
}
