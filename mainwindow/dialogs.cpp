#include "mainwindow/mainwindow.h"

#include "app/helptext.h"
#include "app/programconstants.h"
#include "dialogs/simpledialog.h"

#include <QFileInfo>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QStandardPaths>
#include <QStringList>

using namespace lexivault;

namespace {

// Runs the tool `name` from the executable search path with `args`, each
// one argument of its own and no shell in between, and waits for it. True
// only when it could be started and ended normally with status 0; its
// output goes wherever ours goes and is not read.
bool runTool(const QString &name, const QStringList &args)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return false;
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setStandardInputFile(QProcess::nullDevice());
    process.start();
    if (!process.waitForFinished(-1))
        return false;
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

QString quoted(const QString &path)
{
    return QLatin1Char('"') + path + QLatin1Char('"');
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
            if (!runTool(QStringLiteral("rm"), {QStringLiteral("-rf"), bundlePath}))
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
    if (runTool(QStringLiteral("trash"), paths))
        writePreferences = false;
    else
        show_error(QStringLiteral("Cannot send files ") + quoted(settingsPath) + QStringLiteral(" and ")
                   + quoted(logfile) + QStringLiteral(" to the Trash."));
}
