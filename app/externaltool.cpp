/*
 * Looks up an outside program, starts it and blocks until it ends or the limit passes, with a
 * separate outcome for each way this can go wrong.
 */
#include "app/externaltool.h"

#include <QProcess>
#include <QStandardPaths>

#ifdef Q_OS_LINUX
#include <csignal>
#include <sys/prctl.h>
#endif

namespace lexivault {

ToolOutcome runTool(const QString &name, const QStringList &args, std::chrono::milliseconds limit)
{
    const QString program = QStandardPaths::findExecutable(name);
    if (program.isEmpty())
        return ToolOutcome::NotFound;
    QProcess process;
    process.setProgram(program);
    process.setArguments(args);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    // A tool that asks a question reads end of file at once and does not wait for an answer.
    process.setStandardInputFile(QProcess::nullDevice());
#ifdef Q_OS_LINUX
    // Runs in the child between fork and exec: if we are killed while it
    // runs, the kernel ends it too.
    process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
#endif
    process.start();
    if (!process.waitForStarted())
        return ToolOutcome::NotStarted;
    if (!process.waitForFinished(int(limit.count()))) {
        // kill() only sends the signal; the second wait gives the child time to end before
        // `process` is destroyed.
        process.kill();
        process.waitForFinished();
        return ToolOutcome::TimedOut;
    }
    if (process.exitStatus() != QProcess::NormalExit || process.exitCode() != 0)
        return ToolOutcome::Failed;
    return ToolOutcome::Succeeded;
}

} // namespace lexivault
