#include "app/externaltool.h"
#include "app/programconstants.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <cerrno>
#include <csignal>
#include <unistd.h>

using namespace lexivault;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(lexivault::ToolOutcome)

namespace {

// The processes, running or not yet reaped, whose parent is this one.
QList<pid_t> childProcesses()
{
    QList<pid_t> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &entry : entries) {
        bool number = false;
        const pid_t pid = pid_t(entry.toInt(&number));
        if (!number)
            continue;
        QFile stat(QStringLiteral("/proc/%1/stat").arg(entry));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold spaces and ')'.
        const QByteArray line = stat.readAll();
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1 && fields.at(1).toInt() == ::getpid())
            children.append(pid);
    }
    return children;
}

} // namespace

class TestExternalTool : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void outcomes_data();
    void outcomes();
};

void TestExternalTool::outcomes_data()
{
    QTest::addColumn<QByteArray>("body"); // empty: no tool on the path
    QTest::addColumn<bool>("executable");
    QTest::addColumn<ToolOutcome>("outcome");

    QTest::newRow("status 0") << QByteArray("exit 0") << true << ToolOutcome::Succeeded;
    QTest::newRow("status 74") << QByteArray("exit 74") << true << ToolOutcome::Failed;
    QTest::newRow("killed by a signal") << QByteArray("kill -KILL $$") << true << ToolOutcome::Failed;
    QTest::newRow("missing") << QByteArray() << true << ToolOutcome::NotFound;
    QTest::newRow("not executable") << QByteArray("exit 0") << false << ToolOutcome::NotFound;
    // As trash did on a full disk: it never ends by itself.
    QTest::newRow("runs forever") << QByteArray("exec sleep 600") << true << ToolOutcome::TimedOut;
}

void TestExternalTool::outcomes()
{
    QFETCH(QByteArray, body);
    QFETCH(bool, executable);
    QFETCH(ToolOutcome, outcome);

    QTemporaryDir dir;
    const QString pidFile = dir.filePath(QStringLiteral("pid"));
    if (!body.isEmpty()) {
        QFile script(dir.filePath(QStringLiteral("tool")));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\necho $$ > '" + QFile::encodeName(pidFile) + "'\n" + body + "\n");
        script.close();
        QFileDevice::Permissions permissions = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
        if (executable)
            permissions |= QFileDevice::ExeOwner;
        QVERIFY(script.setPermissions(permissions));
    }
    const QByteArray savedPath = qgetenv("PATH");
    const auto restore = qScopeGuard([&savedPath] { qputenv("PATH", savedPath); });
    qputenv("PATH", QFile::encodeName(dir.path()) + ":/usr/bin:/bin");

    // A tool that ends by itself gets all the time a busy machine needs to
    // start a shell; only the one that never ends meets the short limit.
    const bool endless = outcome == ToolOutcome::TimedOut;
    QElapsedTimer clock;
    clock.start();
    QCOMPARE(runTool(QStringLiteral("tool"), {}, endless ? 300ms : 120000ms), outcome);
    if (!endless)
        return;
    // Far below the tool's ten minutes, with room for a busy machine.
    QVERIFY2(clock.elapsed() < 120000, "the limit was not kept");
    // Ended, not left behind: the process that ran the tool is gone, and
    // with it every child of this process. The tool's own record of its
    // number may be missing, when the limit struck before the shell had
    // run its first line; the children cover that case too.
    QCOMPARE(childProcesses(), QList<pid_t>());
    QFile pid(pidFile);
    if (pid.open(QIODevice::ReadOnly)) {
        const pid_t child = pid_t(pid.readAll().trimmed().toInt());
        if (child > 0) {
            QCOMPARE(::kill(child, 0), -1);
            QCOMPARE(errno, ESRCH);
        }
    }
}

LEXIVAULT_TEST_MAIN(TestExternalTool)

#include "tst_externaltool.moc"
