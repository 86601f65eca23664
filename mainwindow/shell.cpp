#include "mainwindow/mainwindow.h"

#include "app/programconstants.h"
#include "dialogs/placement.h"
#include "dialogs/simpledialog.h"

#include <QDesktopServices>
#include <QEvent>
#include <QScreen>
#include <QUrl>

void MainWindow::center_window(QWidget *window)
{
    if (!window)
        return;
    // The screen's area is taken before showing, which may move the window.
    const QRect scn_geo = window->screen()->availableGeometry();
    window->showNormal();
    window->raise();
    // Centred by its own size, kept inside by its frame's, so that the title
    // bar stays on the screen.
    const QPoint centred = lexivault::centeredPosition(scn_geo, window->size());
    window->move(lexivault::keptInside(QRect(centred, window->frameGeometry().size()), scn_geo));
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
