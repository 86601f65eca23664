/*
 * Filters a line edit's events and emits a signal when Return or Enter is pressed on text its
 * validator or input mask refuses. The key is not consumed, so the line edit still receives it
 * afterwards.
 */
#include "widgets/returnkeywatcher.h"

#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>

ReturnKeyWatcher::ReturnKeyWatcher(QLineEdit *lineEdit) : QObject(lineEdit), m_lineEdit(lineEdit)
{
    lineEdit->installEventFilter(this);
}

bool ReturnKeyWatcher::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_lineEdit && event->type() == QEvent::KeyPress) {
        // Any modifiers, as QLineEdit itself treats the two keys.
        const int key = static_cast<const QKeyEvent *>(event)->key();
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && !m_lineEdit->hasAcceptableInput())
            Q_EMIT returnPressedOnRefusedText();
    }
    return QObject::eventFilter(watched, event);
}
