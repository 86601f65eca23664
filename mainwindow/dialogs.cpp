#include "mainwindow/mainwindow.h"

#include "app/errorlog.h"
#include "app/externaltool.h"
#include "app/helptext.h"
#include "app/programconstants.h"
#include "dialogs/simpledialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QStringList>

#include <chrono>

using namespace lexivault;

namespace {

// Long enough for rm to remove a bundle on a slow disk; a tool still
// running then is stuck, and the window must not stay frozen behind it.
constexpr std::chrono::seconds toolTimeLimit(10);

// A path between double quotes for the error box, whose text is rich
// text: a folder named "<s>" must show as such, not strike out the rest.
QString quoted(const QString &path)
{
    return QLatin1Char('"') + path.toHtmlEscaped() + QLatin1Char('"');
}

QString trashFailureMessage(const QStringList &paths)
{
    QStringList named;
    for (const QString &path : paths)
        named << quoted(path);
    return (paths.size() == 1 ? QStringLiteral("Cannot send file ") : QStringLiteral("Cannot send files "))
        + named.join(QStringLiteral(" and ")) + QStringLiteral(" to the Trash.");
}

} // namespace

void MainWindow::help()
{
    SimpleDialog *hlp = help_dialog;
    // A window the user has already placed, or left minimised or maximised,
    // comes back where it was.
    if (hlp->isVisible() || hlp->isMinimized() || hlp->isMaximized()) {
        hlp->showNormal();
        hlp->raise();
    } else {
        hlp->show_beside_window(this);
    }
}

void MainWindow::about()
{
    QMessageBox::about(this, QStringLiteral("About ") + _app_name + QStringLiteral(" v") + _release,
                       _about_text);
}

void MainWindow::show_uninstall()
{
    const QString bundlePath = QStringLiteral("/Applications/") + _app_name + QStringLiteral(".app");
    const QString settingsPath = settings->fileName();

    const QString start
        = QStringLiteral("<span style=\"font-size: 14pt;\">\n") + QString(16, QLatin1Char(' '));
    const QString _uninstall_text = start + QStringLiteral("Do you want to remove ") + _app_name
        + QStringLiteral(" from this computer?</span>");
    const QString _prefs_text = start + QStringLiteral("Do you want to send ") + _app_name
        + QStringLiteral("'s preferences file to the Trash?</span>");

    const auto answer
        = QMessageBox::question(this, _app_name, _uninstall_text, QMessageBox::Yes | QMessageBox::No);
    if (answer == QMessageBox::Yes) {
        if (QFileInfo::exists(bundlePath)) {
            if (runTool(QStringLiteral("rm"), {QStringLiteral("-rf"), bundlePath}, toolTimeLimit)
                != ToolOutcome::Succeeded)
                show_error(QStringLiteral("Cannot remove file ") + quoted(bundlePath) + QLatin1Char('.'));
        } else {
            show_error(_app_name + QStringLiteral(".app was not found in /Applications."));
        }
    }

    // Qt has written any pending change by now: the question above ran an
    // event loop, which delivers the store's own update request.
    if (!QFileInfo::exists(settingsPath))
        return;
    if (QMessageBox::question(this, _app_name, _prefs_text, QMessageBox::Yes | QMessageBox::No)
        != QMessageBox::Yes)
        return;

    // The log file exists only once an error was logged, and trash fails on
    // a path with nothing at it after moving the others: a missing log must
    // not turn a successful move of the settings into a failure.
    QStringList paths {settingsPath};
    if (QFileInfo::exists(logfile))
        paths.append(logfile);
    const ToolOutcome outcome = runTool(QStringLiteral("trash"), paths, toolTimeLimit);
    // Whatever trash managed to move, the log is reopened at its path by
    // the next error, so nothing more goes into a file in the Trash.
    logger().close();
    if (outcome == ToolOutcome::Succeeded)
        writePreferences = false;
    else
        show_error(trashFailureMessage(paths));
}
