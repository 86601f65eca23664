#include "mainwindow/screenbound.h"

#include <QEvent>
#include <QLayout>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QWidget>

namespace lexivault {

ScreenBound::ScreenBound(QMainWindow *window) : QObject(window), m_window(window)
{
    window->installEventFilter(this);
}

namespace {

// The least size at which the window's widgets fit: the central widget's
// layout minimum, with the menu bar above and the status bar below.
QSize leastSize(const QMainWindow &window)
{
    const QWidget *central = window.centralWidget();
    QSize size = central && central->layout() ? central->layout()->totalMinimumSize()
        : central                             ? central->minimumSizeHint()
                                              : QSize(0, 0);
    if (const QWidget *menuBar = window.menuWidget())
        size.rheight() += menuBar->sizeHint().height();
    if (const QStatusBar *statusBar = window.findChild<QStatusBar *>(QString(), Qt::FindDirectChildrenOnly))
        size.rheight() += statusBar->sizeHint().height();
    return size;
}

} // namespace

void ScreenBound::apply()
{
    const QScreen *screen = m_window->screen();
    if (!screen)
        return;
    // The frame must fit too; before the first show it adds nothing.
    const QSize frameExtra = m_window->frameGeometry().size() - m_window->size();
    const QSize available = (screen->availableGeometry().size() - frameExtra).expandedTo(QSize(1, 1));
    // An explicit minimum is one the layout leaves alone, so this one holds
    // until the next layout request sets it anew from the widgets.
    m_window->setMinimumSize(leastSize(*m_window).boundedTo(available));
    if (m_window->width() > available.width() || m_window->height() > available.height())
        m_window->resize(m_window->size().boundedTo(available));
}

// Runs before the layout sees the event: the layout then keeps the
// minimum set here.
bool ScreenBound::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_window) {
        switch (event->type()) {
        case QEvent::Polish:
        case QEvent::Show:
        case QEvent::ScreenChangeInternal:
            apply();
            break;
        case QEvent::LayoutRequest:
            if (m_window->isVisible())
                apply();
            break;
        default:
            break;
        }
    }
    return QObject::eventFilter(watched, event);
}

} // namespace lexivault
