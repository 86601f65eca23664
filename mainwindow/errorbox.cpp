#include "mainwindow/mainwindow.h"

#include "app/errorlog.h"
#include "app/programconstants.h"

#include <QMessageBox>

#include <cstdio>
#include <cstdlib>

using namespace lexivault;

void MainWindow::show_error(const QString &s, bool exit)
{
    const QString ruler(79, QLatin1Char('-'));
    logger().error(QLatin1Char('\n') + ruler + QLatin1Char('\n') + _app_name + QStringLiteral(": ") + s
                   + QLatin1Char('\n') + ruler);

    QString text = QStringLiteral("<b>Error:</b><br>") + s;
    if (exit)
        text += QStringLiteral("<br><br>Click Ok to close ") + _app_name + QLatin1Char('.');
    QMessageBox::critical(this, _app_name + QStringLiteral(" Error"), text, QMessageBox::Ok);

    if (exit) {
        std::fprintf(stderr, "Exit via %s.show_error()\n", _app_name.toLocal8Bit().constData());
        std::fflush(stderr);
        // Leaves directly: nothing more of the failed operation may run, and
        // this is not a failure for the top-level report.
        std::exit(1);
    }
}
