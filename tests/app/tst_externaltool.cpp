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

using namespace lexivault;
using namespace std::chrono_literals;

Q_DECLARE_METATYPE(lexivault::ToolOutcome)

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

    QElapsedTimer clock;
    clock.start();
    QCOMPARE(runTool(QStringLiteral("tool"), {}, 300ms), outcome);
    if (outcome != ToolOutcome::TimedOut)
        return;
    // Ended, not left behind: the process that ran the tool is gone.
    QVERIFY2(clock.elapsed() < 30000, "the limit was not kept");
    QFile pid(pidFile);
    QVERIFY(pid.open(QIODevice::ReadOnly));
    const pid_t child = pid_t(pid.readAll().trimmed().toInt());
    QVERIFY(child > 0);
    QCOMPARE(::kill(child, 0), -1);
    QCOMPARE(errno, ESRCH);
}

LEXIVAULT_TEST_MAIN(TestExternalTool)

#include "tst_externaltool.moc"
