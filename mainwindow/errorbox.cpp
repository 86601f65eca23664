#include "mainwindow/mainwindow.h"

#include "app/errorlog.h"
#include "app/programconstants.h"
#include "app/signalwatcher.h"

#include <QMessageBox>
#include <QStringView>

#include <cstdio>
#include <cstdlib>
#include <utility>

using namespace lexivault;

namespace {

// The message with the character references that QString::toHtmlEscaped
// writes turned back into their characters: callers escape every path and
// other outside text they put into the box's rich text, and the log keeps
// the true text. Tags the program writes itself ("<br>") stay as they are.
QString unescaped(const QString &rich)
{
    static const std::pair<QLatin1String, QChar> references[] = {
        {QLatin1String("&lt;"), QLatin1Char('<')},
        {QLatin1String("&gt;"), QLatin1Char('>')},
        {QLatin1String("&quot;"), QLatin1Char('"')},
        {QLatin1String("&amp;"), QLatin1Char('&')},
    };
    QString text;
    text.reserve(rich.size());
    for (qsizetype i = 0; i < rich.size(); ++i) {
        bool replaced = false;
        if (rich.at(i) == QLatin1Char('&')) {
            for (const auto &[reference, character] : references) {
                if (QStringView(rich).mid(i).startsWith(reference)) {
                    text += character;
                    i += reference.size() - 1;
                    replaced = true;
                    break;
                }
            }
        }
        if (!replaced)
            text += rich.at(i);
    }
    return text;
}

} // namespace

// `s` is rich text: outside text in it must be escaped by the caller.
void MainWindow::show_error(const QString &s, bool exit)
{
    const QString ruler(79, QLatin1Char('-'));
    logger().error(QLatin1Char('\n') + ruler + QLatin1Char('\n') + _app_name + QStringLiteral(": ")
                   + unescaped(s) + QLatin1Char('\n') + ruler);

    QString text = QStringLiteral("<b>Error:</b><br>") + s;
    if (exit)
        text += QStringLiteral("<br><br>Click Ok to close ") + _app_name + QLatin1Char('.');
    QMessageBox::critical(this, _app_name + QStringLiteral(" Error"), text, QMessageBox::Ok);

    if (exit) {
        // A terminal interrupt or a request to end while the box was up
        // closed it; that signal decides how the program ends.
        if (SignalWatcher::caughtSignal() != 0)
            std::exit(SignalWatcher::finishForCaughtSignal());
        std::fprintf(stderr, "Exit via %s.show_error()\n", _app_name.toLocal8Bit().constData());
        std::fflush(stderr);
        // Leaves directly: nothing more of the failed operation may run, and
        // this is not a failure for the top-level report.
        std::exit(1);
    }
}
