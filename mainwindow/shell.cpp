#include "mainwindow/mainwindow.h"

#include "app/programconstants.h"
#include "dialogs/simpledialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QScreen>
#include <QUrl>

namespace {

// Halving that rounds towards minus infinity, as the centring needs for
// windows larger than the screen.
int floorHalf(int value)
{
    return value >= 0 ? value / 2 : -((-value + 1) / 2);
}

} // namespace

// The centred offsets are measured from 0, not from the area's left and top
// edges; only the overflow tests and the final clamps use the area's
// position, so on a screen that does not start at 0 the window ends up at
// that screen's edge.
QPoint MainWindow::centered_position(const QRect &available, const QSize &window)
{
    int x = floorHalf(available.width() - window.width());
    if (x + window.width() >= available.right())
        x = 100;
    int y = floorHalf(available.height() - window.height());
    if (y + window.height() >= available.bottom())
        y = 100;
    return QPoint(qMax(x, available.left()), qMax(y, available.top()));
}

void MainWindow::center_window(QWidget *window)
{
    if (!window)
        return;
    // The screen's area is taken before showing, which may move the window.
    const QRect scn_geo = window->screen()->availableGeometry();
    window->showNormal();
    window->raise();
    window->move(centered_position(scn_geo, window->size()));
}

void MainWindow::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ThemeChange)
        set_color_appearance();
    QMainWindow::changeEvent(event);
}

// Reached twice in one quit from the Quit button or menu item: closing the
// window ends the event loop, whose aboutToQuit runs this again.
void MainWindow::quit_app()
{
    if (writePreferences)
        write_settings();
    help_dialog->close();
    close();
}

void MainWindow::open_roget()
{
    // Without a browser nothing happens; there is nothing useful to report.
    QDesktopServices::openUrl(QUrl(lexivault::roget_url));
}
