/*
 * Drives the uninstall dialogue of MainWindow from start to end, without harm to the machine. A
 * run puts a private folder on PATH with small scripts in place of rm and trash, starts a timer
 * that answers the modal boxes, calls show_uninstall(), and then compares the boxes seen, the
 * arguments the scripts recorded, the log and the writePreferences flag. Tests that need an
 * installed bundle run in a second copy of this program, inside a private mount namespace where
 * /Applications is a tmpfs. Those need root and are skipped elsewhere.
 */
#include "app/errorlog.h"
#include "app/helptext.h"
#include "app/programconstants.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QScopeGuard>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>

#include <sys/statfs.h>
#include <unistd.h>

using namespace lexivault;

namespace {

const QString bundlePath = QStringLiteral("/Applications/Lexivault.app");
// Set only for the child process. The outer bundle test skips itself when it is set and the inner
// one when it is not.
const QString namespaceVariable = QStringLiteral("LEXIVAULT_TEST_IN_NAMESPACE");
// The value statfs() reports in f_type for a tmpfs; bundleBranches() will not write unless
// /Applications has it.
constexpr long tmpfsMagic = 0x01021994;

// Box texts are compared exactly, so the line break and the sixteen spaces after it are part of
// the expected text.
const QString questionStart
    = QStringLiteral("<span style=\"font-size: 14pt;\">\n") + QString(16, QLatin1Char(' '));
// These constants follow the "title|text" form that BoxScript records, so one comparison covers
// both.
const QString removeQuestion = QStringLiteral("Lexivault|") + questionStart
    + QStringLiteral("Do you want to remove Lexivault from this computer?</span>");
const QString prefsQuestion = QStringLiteral("Lexivault|") + questionStart
    + QStringLiteral("Do you want to send Lexivault's preferences file to the Trash?</span>");
const QString notFound
    = QStringLiteral("Lexivault Error|<b>Error:</b><br>Lexivault.app was not found in /Applications.");
const QString cannotRemove = QStringLiteral("Lexivault Error|<b>Error:</b><br>Cannot remove file "
                                            "\"/Applications/Lexivault.app\".");
// The paths are known only once a run has its temporary folder, so {settings} and {log} are filled
// in by branches().
const QString cannotTrash = QStringLiteral(
    "Lexivault Error|<b>Error:</b><br>Cannot send files \"{settings}\" and \"{log}\" to the Trash.");
const QString cannotTrashSettings
    = QStringLiteral("Lexivault Error|<b>Error:</b><br>Cannot send file \"{settings}\" to the Trash.");
// Marks a box as an error and is cut off to get the bare message that the log should hold.
const QString errorBoxStart = QStringLiteral("Lexivault Error|<b>Error:</b><br>");

// Answers a run of modal boxes in order, one button each (NoButton closes
// the box), and records each as "title|text". Boxes beyond the script are
// closed and recorded too, so that an unexpected box fails the test.
class BoxScript : public QObject
{
public:
    explicit BoxScript(QList<QMessageBox::StandardButton> answers) : m_answers(std::move(answers))
    {
        // Connecting to a member function pointer works for a receiver without Q_OBJECT, so this
        // class needs no moc run. The timer keeps firing while a box is open, because the box runs
        // its own event loop on this thread.
        connect(&m_timer, &QTimer::timeout, this, &BoxScript::poll);
        m_timer.start(10);
    }

    QStringList seen;

private:
    void poll()
    {
        auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        // Nothing is recorded and no answer is used up until a message box is really visible; the
        // next tick looks again.
        if (!box || !box->isVisible())
            return;
        // The text is taken before the box is answered, since answering closes it.
        seen.append(box->windowTitle() + QLatin1Char('|') + box->text());
        const QMessageBox::StandardButton answer
            = m_answers.isEmpty() ? QMessageBox::NoButton : m_answers.takeFirst();
        // An answer whose button the box does not have also ends in close(), so a wrong script
        // shows up as a different course of boxes instead of a hang.
        if (QAbstractButton *b = answer == QMessageBox::NoButton ? nullptr : box->button(answer))
            b->click();
        else
            box->close();
    }

    QList<QMessageBox::StandardButton> m_answers;
    QTimer m_timer;
};

// Writes a stand-in for `tool` into `bin`: it records its arguments,
// NUL-separated, in `bin`/`tool`.args, then exits with `status`, or runs
// the real tool when `status` is negative.
void writeStandIn(const QString &bin, const QString &tool, int status, const QString &realTool = QString())
{
    // For trash with status 0 the script reads: printf '%s\0' "$@" > '<bin>/trash.args', then exit
    // 0. The arguments are written before the exit, so a failing tool is recorded too.
    QFile script(bin + QLatin1Char('/') + tool);
    QVERIFY(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
    QByteArray text
        = "#!/bin/sh\nprintf '%s\\0' \"$@\" > '" + QFile::encodeName(bin) + "/" + tool.toUtf8() + ".args'\n";
    // exec replaces the shell, so the real tool's exit status reaches the caller unchanged.
    // realTool must be a full path, because the search path then holds only the private folder.
    if (status < 0)
        text += "exec '" + QFile::encodeName(realTool) + "' \"$@\"\n";
    else
        text += "exit " + QByteArray::number(status) + "\n";
    script.write(text);
    script.close();
    QVERIFY(script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
}

// The arguments a stand-in recorded, or null when it never ran.
std::optional<QStringList> recordedArgs(const QString &bin, const QString &tool)
{
    QFile record(bin + QLatin1Char('/') + tool + QStringLiteral(".args"));
    if (!record.open(QIODevice::ReadOnly))
        return std::nullopt;
    // Each argument ends with a NUL, so "a\0b\0" splits into a, b and an empty tail, which is
    // dropped. NUL cannot occur inside an argument, so spaces, quotes and line breaks come through
    // intact.
    QStringList args = QString::fromUtf8(record.readAll()).split(QChar(0));
    args.removeLast();
    return args;
}

// Creates the parent folders first, so tests can name settings files in folders that do not exist
// yet. The file is flushed and closed when f goes out of scope.
void writeFile(const QString &path, const QByteArray &content)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    QVERIFY2(f.open(QIODevice::WriteOnly | QIODevice::Truncate), qPrintable(path));
    f.write(content);
}

void resetLog(bool present)
{
    // The order matters: the old file goes, the logger is pointed at the path again, and only then
    // is the earlier entry written. A missing file is no error here.
    QFile::remove(logfile);
    // The log keeps its file open once written; start it afresh.
    logger().setPath(logfile);
    if (present)
        writeFile(logfile, "2026-01-01 00:00:00 ERROR earlier\n");
}

enum class Tool { Missing, StandIn, Real };

// One uninstall run with the settings at `settingsPath` and the tools on a
// private search path.
struct UninstallRun
{
    // Holds the tools and usually the settings, and deletes them when the run is destroyed, so
    // results must be checked while the run is alive.
    QTemporaryDir dir;
    QString bin;
    QString settingsPath;
    QStringList boxes;
    bool writePreferences = true;

    UninstallRun()
    {
        bin = dir.filePath(QStringLiteral("bin"));
        QDir().mkpath(bin);
    }

    void run(QList<QMessageBox::StandardButton> answers)
    {
        const QByteArray savedPath = qgetenv("PATH");
        // Locals are destroyed in reverse order, so PATH is restored only after the script and the
        // window are gone, and savedPath is still alive for the guard to read. Early exits restore
        // it as well.
        const auto restore = qScopeGuard([&savedPath] { qputenv("PATH", savedPath); });
        MainWindow window;
        // Replaces the window's own settings, so that the uninstall acts on the test's file.
        window.settings = std::make_unique<QSettings>(settingsPath, QSettings::IniFormat);
        qputenv("PATH", QFile::encodeName(bin));
        // The script must be running before show_uninstall(), which blocks in its first box.
        BoxScript script(std::move(answers));
        window.show_uninstall();
        boxes = script.seen;
        writePreferences = window.writePreferences;
    }
};

QString realTool(const QString &name)
{
    return QStandardPaths::findExecutable(name);
}

} // namespace

// The first group of tests assumes that no bundle is installed and skips otherwise; the bundle
// tests at the end come as an outer launcher and the inner test it starts.
class TestUninstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void about();
    void branches_data();
    void branches();
    void realTrashMovesTheSettings();
    void logStartsAnewAfterTrash();
    void bundleInPrivateNamespace();
    void bundleBranches_data();
    void bundleBranches();
};

void TestUninstall::initTestCase()
{
    initHelpText();
    initAboutText();
    testsupport::installThesaurus(QStringLiteral("glad,happy\nhappy,glad,content\n"));
}

void TestUninstall::about()
{
    MainWindow window;
    testsupport::AnsweredBox box;
    // Arranged beforehand because about() does not return until its box is closed.
    testsupport::answerNextBox(QMessageBox::Ok, &box);
    window.about();
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("About Lexivault v7.17"));
    QCOMPARE(box.text, _about_text);
}

// Each row gives the answers, the starting files and the tool's exit status, and then the boxes,
// arguments and flag that must result. writePreferences turns false only when the trash command
// succeeds.
void TestUninstall::branches_data()
{
    QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
    QTest::addColumn<QString>("settingsName");
    QTest::addColumn<bool>("settingsExists");
    QTest::addColumn<bool>("logExists");
    QTest::addColumn<int>("trashStatus"); // -1: no trash on the search path
    QTest::addColumn<QStringList>("expectedBoxes");
    QTest::addColumn<QStringList>("expectedTrashArgs"); // "-" alone: trash never ran
    QTest::addColumn<bool>("expectedWritePreferences");

    using B = QMessageBox::StandardButton;
    using Answers = QList<QMessageBox::StandardButton>;
    const QString plain = QStringLiteral("Example Maker/Lexivault.conf");
    const QStringList notRun {QStringLiteral("-")};
    const QString settings = QStringLiteral("{settings}");
    const QString log = QStringLiteral("{log}");

    QTest::newRow("No, then No: nothing moved")
        << Answers {B::No, B::No} << plain << true << true << 0 << QStringList {removeQuestion, prefsQuestion}
        << notRun << true;
    QTest::newRow("closing the first box counts as No")
        << Answers {B::NoButton, B::No} << plain << true << true << 0
        << QStringList {removeQuestion, prefsQuestion} << notRun << true;
    QTest::newRow("Yes without a bundle: not-found message, then the settings question")
        << Answers {B::Yes, B::Ok, B::No} << plain << true << false << 0
        << QStringList {removeQuestion, notFound, prefsQuestion} << notRun << true;
    // No log exists at the start, but reporting the missing bundle creates one, so by the time
    // trash runs there are two files to move. Compare the row below with no log and no error,
    // where the settings file goes alone.
    QTest::newRow("Yes without a bundle, then Yes: the message's log goes too")
        << Answers {B::Yes, B::Ok, B::Yes} << plain << true << false << 0
        << QStringList {removeQuestion, notFound, prefsQuestion} << QStringList {settings, log} << false;
    QTest::newRow("settings and log to the Trash")
        << Answers {B::No, B::Yes} << plain << true << true << 0
        << QStringList {removeQuestion, prefsQuestion} << QStringList {settings, log} << false;
    QTest::newRow("no log yet: the settings file alone")
        << Answers {B::No, B::Yes} << plain << true << false << 0
        << QStringList {removeQuestion, prefsQuestion} << QStringList {settings} << false;
    QTest::newRow("trash fails: message, preferences still written")
        << Answers {B::No, B::Yes, B::Ok} << plain << true << true << 74
        << QStringList {removeQuestion, prefsQuestion, cannotTrash} << QStringList {settings, log} << true;
    // The message lists what was handed to trash. Reporting the failure creates a log, but too
    // late for it to be named.
    QTest::newRow("trash fails on the settings file alone: the message names it alone")
        << Answers {B::No, B::Yes, B::Ok} << plain << true << false << 74
        << QStringList {removeQuestion, prefsQuestion, cannotTrashSettings} << QStringList {settings} << true;
    // The folder name holds the literal text &amp;, which must appear in the box as &amp;amp; and
    // <s> as &lt;s&gt;, while trash gets the path as it is.
    QTest::newRow("trash fails on a path with markup: shown literally")
        << Answers {B::No, B::Yes, B::Ok} << QStringLiteral("html<s>x&amp;y \"q\"/Lexivault.conf") << true
        << true << 74 << QStringList {removeQuestion, prefsQuestion, cannotTrash}
        << QStringList {settings, log} << true;
    // A tool that cannot be started is reported just like one that fails, except that no arguments
    // are recorded.
    QTest::newRow("trash missing: message, preferences still written")
        << Answers {B::No, B::Yes, B::Ok} << plain << true << true << -1
        << QStringList {removeQuestion, prefsQuestion, cannotTrash} << notRun << true;
    // The second question depends on the settings file alone; an existing log does not bring it
    // up.
    QTest::newRow("no settings file: no second question")
        << Answers {B::No} << plain << false << true << 0 << QStringList {removeQuestion} << notRun << true;
    // The path must arrive as one argument, character for character. Passed through a shell, it
    // would be split and its $HOME and command parts expanded.
    QTest::newRow("path with spaces and shell characters reaches trash unchanged")
        << Answers {B::No, B::Yes}
        << QStringLiteral("odd dir $(touch pwned) ; `touch pwned` 'q' \"d\" * & |/"
                          "Lexivault $HOME.conf")
        << true << true << 0 << QStringList {removeQuestion, prefsQuestion} << QStringList {settings, log}
        << false;
}

void TestUninstall::branches()
{
    QFETCH(QList<QMessageBox::StandardButton>, answers);
    QFETCH(QString, settingsName);
    QFETCH(bool, settingsExists);
    QFETCH(bool, logExists);
    QFETCH(int, trashStatus);
    QFETCH(QStringList, expectedBoxes);
    QFETCH(QStringList, expectedTrashArgs);
    QFETCH(bool, expectedWritePreferences);

    // The rows that answer Yes expect the not-found message, which an installed bundle would
    // change into a removal.
    if (QFileInfo::exists(bundlePath))
        QSKIP("this machine has /Applications/Lexivault.app; the bundle branches run in a private namespace");

    UninstallRun run;
    run.settingsPath = run.dir.filePath(settingsName);
    if (settingsExists)
        writeFile(run.settingsPath, "[General]\nShowHelp=false\n");
    resetLog(logExists);
    writeStandIn(run.bin, QStringLiteral("rm"), 0);
    if (trashStatus >= 0)
        writeStandIn(run.bin, QStringLiteral("trash"), trashStatus);

    const QString cwd = QDir::currentPath();
    run.run(answers);

    // The box shows rich text, so the paths in it are escaped; the log
    // holds them as they are.
    const auto fill = [&run](QString s, bool escaped) {
        // s is a copy, so replacing in place leaves the row's expected text untouched.
        return s
            .replace(QStringLiteral("{settings}"),
                     escaped ? run.settingsPath.toHtmlEscaped() : run.settingsPath)
            .replace(QStringLiteral("{log}"), escaped ? logfile.toHtmlEscaped() : logfile);
    };
    QStringList boxes;
    for (const QString &b : expectedBoxes)
        boxes.append(fill(b, true));
    QCOMPARE(run.boxes, boxes);
    for (const QString &b : expectedBoxes) {
        if (!b.startsWith(errorBoxStart))
            continue;
        QFile log(logfile);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The line breaks on both sides require the message to stand as a complete line. For a
        // missing bundle that line is "Lexivault: Lexivault.app was not found in /Applications."
        const QString record
            = QStringLiteral("\nLexivault: ") + fill(b.mid(errorBoxStart.size()), false) + '\n';
        QVERIFY2(QString::fromUtf8(log.readAll()).contains(record), qPrintable(record));
    }

    const std::optional<QStringList> trashArgs = recordedArgs(run.bin, QStringLiteral("trash"));
    if (expectedTrashArgs == QStringList {QStringLiteral("-")}) {
        QVERIFY(!trashArgs);
    } else {
        QVERIFY(trashArgs);
        QStringList args;
        for (const QString &a : expectedTrashArgs)
            args.append(fill(a, false));
        QCOMPARE(*trashArgs, args);
    }
    QVERIFY(!recordedArgs(run.bin, QStringLiteral("rm")));
    QCOMPARE(run.writePreferences, expectedWritePreferences);
    // A stand-in moves nothing: the file is still there when the test
    // wrote one, and nobody ran what the path's characters spell.
    QCOMPARE(QFileInfo::exists(run.settingsPath), settingsExists);
    QVERIFY(!QFileInfo::exists(cwd + QStringLiteral("/pwned")));
    QVERIFY(!QFileInfo::exists(run.dir.filePath(QStringLiteral("pwned"))));
}

void TestUninstall::realTrashMovesTheSettings()
{
    const QString trash = realTool(QStringLiteral("trash"));
    if (trash.isEmpty())
        QSKIP("trash-cli is not installed");
    if (QFileInfo::exists(bundlePath))
        QSKIP("this machine has /Applications/Lexivault.app");

    // In the test's home, so that the home Trash takes it.
    UninstallRun run;
    run.settingsPath = testsupport::testHome() + QStringLiteral("/.config/real trash/Lexivault.conf");
    writeFile(run.settingsPath, "[General]\nShowHelp=false\n");
    resetLog(false);
    // A status of -1 makes the script pass its arguments on to the real tool. With the log removed
    // just above, the settings path is the only argument expected.
    writeStandIn(run.bin, QStringLiteral("trash"), -1, trash);

    run.run({QMessageBox::No, QMessageBox::Yes});
    QCOMPARE(run.boxes, (QStringList {removeQuestion, prefsQuestion}));
    QCOMPARE(*recordedArgs(run.bin, QStringLiteral("trash")), QStringList {run.settingsPath});
    QVERIFY(!QFileInfo::exists(run.settingsPath));
    QVERIFY(QFileInfo::exists(testsupport::testHome()
                              + QStringLiteral("/.local/share/Trash/files/Lexivault.conf")));
    QVERIFY(!run.writePreferences);
}

// Once the log has gone to the Trash, a later error starts a new log at
// its path instead of writing into the moved file.
void TestUninstall::logStartsAnewAfterTrash()
{
    if (QFileInfo::exists(bundlePath))
        QSKIP("this machine has /Applications/Lexivault.app");

    UninstallRun run;
    run.settingsPath = run.dir.filePath(QStringLiteral("Lexivault.conf"));
    writeFile(run.settingsPath, "[General]\nShowHelp=false\n");
    resetLog(false);
    // The log is open, as after an error earlier in the run.
    logger().error(QStringLiteral("earlier"));
    const QString trashDir = run.dir.filePath(QStringLiteral("Trash"));
    QVERIFY(QDir().mkpath(trashDir));
    {
        // This trash really moves its arguments, with mv, into a folder the test can look into.
        // The "--" keeps a path that starts with a dash from being read as an option, and the
        // closing slash makes mv insist on a folder.
        QFile script(run.bin + QStringLiteral("/trash"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write("#!/bin/sh\nexec '" + QFile::encodeName(realTool(QStringLiteral("mv"))) + "' -- \"$@\" '"
                     + QFile::encodeName(trashDir) + "/'\n");
        script.close();
        QVERIFY(
            script.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner));
    }

    run.run({QMessageBox::No, QMessageBox::Yes});
    QCOMPARE(run.boxes, (QStringList {removeQuestion, prefsQuestion}));
    QVERIFY(!run.writePreferences);
    // The log went along with the settings, so the next error finds no file at the path.
    QVERIFY(!QFileInfo::exists(logfile));

    logger().error(QStringLiteral("later"));
    QFile fresh(logfile);
    QVERIFY(fresh.open(QIODevice::ReadOnly));
    const QString freshText = QString::fromUtf8(fresh.readAll());
    QVERIFY(freshText.contains(QStringLiteral("later")));
    QVERIFY(!freshText.contains(QStringLiteral("earlier")));
    // A rename keeps an open file handle attached to the moved file, so a logger that had not let
    // go would write "later" in here.
    QFile trashed(trashDir + QLatin1Char('/') + QFileInfo(logfile).fileName());
    QVERIFY(trashed.open(QIODevice::ReadOnly));
    QVERIFY(!QString::fromUtf8(trashed.readAll()).contains(QStringLiteral("later")));
}

// The bundle branches need something at /Applications/Lexivault.app. They
// run in a child process with a private mount namespace and a tmpfs on
// /Applications, so that the machine's own folder is never touched.
void TestUninstall::bundleInPrivateNamespace()
{
    if (qEnvironmentVariableIsSet(qPrintable(namespaceVariable)))
        QSKIP("already inside the private namespace");
    if (::geteuid() != 0)
        QSKIP("needs root for a private mount namespace (unshare -m) with a tmpfs on /Applications");
    const QString unshare = realTool(QStringLiteral("unshare"));
    if (unshare.isEmpty())
        QSKIP("unshare is not available");
    // A container may allow the namespace yet refuse the mount (or lack
    // the mount tool): try both on a folder of our own first.
    QTemporaryDir mountTry;
    // The mount belongs to the namespace and disappears when the probe ends, leaving the temporary
    // folder free to be deleted. Private propagation keeps it from showing up outside.
    const testsupport::ProcessResult probe = testsupport::runProcess(
        unshare,
        {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
         QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"),
         QStringLiteral("lexivault-test"), mountTry.path()},
        QDir::tempPath());
    if (probe.exitCode != 0 || probe.crashed)
        QSKIP(qPrintable(QStringLiteral("a private tmpfs cannot be mounted here (unshare -m, mount): ")
                         + QString::fromLocal8Bit(probe.err)));

    // A tmpfs needs a mount point. Where the machine has no /Applications,
    // an empty one stands for the run and goes again afterwards. That
    // folder is shared by every copy of this test on the machine (suites
    // of several build folders at once): without the lock, one copy could
    // remove it while another's namespace has its tmpfs on it, which
    // detaches that tmpfs and leaves the other's bundle writes on the real
    // root.
    QLockFile lock(QDir::tempPath() + QStringLiteral("/lexivault-test-applications.lock"));
    // Only a dead holder's lock is stale, however long a busy run holds it.
    lock.setStaleLockTime(0);
    // The waits below stay within Qt Test's five minutes for one function.
    QVERIFY2(lock.tryLock(120000), "another test run held /Applications for two minutes");
    // Checked and created while the lock is held, so two copies cannot both believe they made the
    // folder.
    bool created = false;
    if (!QFileInfo::exists(QStringLiteral("/Applications"))) {
        QVERIFY(QDir().mkdir(QStringLiteral("/Applications")));
        created = true;
    }
    // Declared after the lock and so destroyed before it: the folder is gone before another copy
    // can proceed. rmdir() removes only an empty folder, and one that existed before is left
    // alone.
    const auto removeMountPoint = qScopeGuard([created] {
        if (created)
            QDir().rmdir(QStringLiteral("/Applications"));
    });

    QProcessEnvironment env;
    env.insert(namespaceVariable, QStringLiteral("1"));
    // The program path follows the -c text and so becomes $0, which spares it any quoting. The
    // test starts only if the mount succeeded, and exec makes its exit status the one returned
    // here. The bundleBranches argument limits the child to that function. This wait and the one
    // for the lock add up to 270 seconds.
    const testsupport::ProcessResult child = testsupport::runProcess(
        unshare,
        {QStringLiteral("-m"), QStringLiteral("--propagation"), QStringLiteral("private"),
         QStringLiteral("/bin/sh"), QStringLiteral("-c"),
         QStringLiteral("mount -t tmpfs lexivault-test /Applications && exec \"$0\" bundleBranches"),
         QCoreApplication::applicationFilePath()},
        QDir::currentPath(), env, 150000);
    const QString output = QString::fromLocal8Bit(child.out + child.err);
    // The whole output is longer than a failure message may be: the
    // failures and where they are come first.
    QStringList failures;
    for (const QString &line : output.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1String("FAIL!")) || line.trimmed().startsWith(QLatin1String("Loc:")))
            failures.append(line);
    }
    // The tail of the output follows the collected failures, for a child that died without
    // reporting any.
    QVERIFY2(
        child.exitCode == 0 && !child.crashed,
        qPrintable(QStringLiteral("status %1%2\n").arg(child.exitCode).arg(child.crashed ? " (crashed)" : "")
                   + failures.join(QLatin1Char('\n')) + QLatin1Char('\n') + output.right(2000)));
    // Exit status 0 alone would also come from a child that skipped its rows, so the summary line
    // must be there and no skip may appear. The capitals matter: the summary itself contains the
    // word "skipped".
    QVERIFY2(output.contains(QStringLiteral("Totals: ")) && !output.contains(QStringLiteral("SKIP")),
             qPrintable(output));
    // Seen from out here, nothing the child created may exist.
    QVERIFY(!QFileInfo::exists(bundlePath));
}

// Skipping in the data function skips the whole test. The rows vary what lies at the bundle path,
// how rm behaves and the first answer.
void TestUninstall::bundleBranches_data()
{
    if (!qEnvironmentVariableIsSet(qPrintable(namespaceVariable)))
        QSKIP("runs only inside the private namespace made by bundleInPrivateNamespace");
    QTest::addColumn<QString>("bundleKind"); // dir, link, dangling
    QTest::addColumn<int>("rmStatus"); // -1: the real rm, -2: none on the path
    QTest::addColumn<QMessageBox::StandardButton>("firstAnswer");
    QTest::addColumn<QStringList>("expectedBoxes");
    QTest::addColumn<bool>("rmRuns");
    QTest::addColumn<bool>("bundleRemains");

    using B = QMessageBox::StandardButton;
    QTest::newRow("rm succeeds") << QStringLiteral("dir") << 0 << B::Yes
                                 << QStringList {removeQuestion, prefsQuestion} << true << true;
    QTest::newRow("the real rm removes the bundle")
        << QStringLiteral("dir") << -1 << B::Yes << QStringList {removeQuestion, prefsQuestion} << true
        << false;
    QTest::newRow("rm fails: message, then the settings question")
        << QStringLiteral("dir") << 1 << B::Yes << QStringList {removeQuestion, cannotRemove, prefsQuestion}
        << true << true;
    QTest::newRow("rm missing: message, then the settings question")
        << QStringLiteral("dir") << -2 << B::Yes << QStringList {removeQuestion, cannotRemove, prefsQuestion}
        << false << true;
    // An existence check follows links, so a link with a target counts as installed. The dangling
    // link in a later row does not, and rm must not be called for it.
    QTest::newRow("a link to a bundle counts") << QStringLiteral("link") << 0 << B::Yes
                                               << QStringList {removeQuestion, prefsQuestion} << true << true;
    QTest::newRow("a dangling link does not")
        << QStringLiteral("dangling") << 0 << B::Yes << QStringList {removeQuestion, notFound, prefsQuestion}
        << false << false;
    QTest::newRow("No keeps the bundle") << QStringLiteral("dir") << 0 << B::No
                                         << QStringList {removeQuestion, prefsQuestion} << false << true;
}

void TestUninstall::bundleBranches()
{
    // This check has to stay ahead of everything else, because the steps below delete and create
    // files under /Applications.
    struct statfs fs;
    if (::statfs("/Applications", &fs) != 0 || fs.f_type != tmpfsMagic)
        QFAIL("/Applications is not a private tmpfs; refusing to create anything there");

    QFETCH(QString, bundleKind);
    QFETCH(int, rmStatus);
    QFETCH(QMessageBox::StandardButton, firstAnswer);
    QFETCH(QStringList, expectedBoxes);
    QFETCH(bool, rmRuns);
    QFETCH(bool, bundleRemains);

    // Clears what the row before left. rm removes a link and not its target, so the folder behind
    // the link is named separately.
    QProcess::execute(realTool(QStringLiteral("rm")),
                      {QStringLiteral("-rf"), bundlePath, QStringLiteral("/Applications/elsewhere")});
    const QString target
        = bundleKind == QStringLiteral("dir") ? bundlePath : QStringLiteral("/Applications/elsewhere");
    // A dangling row leaves out the target, so the link made next points at nothing.
    if (bundleKind != QStringLiteral("dangling"))
        writeFile(target + QStringLiteral("/Contents/MacOS/Lexivault"), "program");
    if (bundleKind != QStringLiteral("dir"))
        QVERIFY(QFile::link(QStringLiteral("/Applications/elsewhere"), bundlePath));

    UninstallRun run;
    run.settingsPath = run.dir.filePath(QStringLiteral("Lexivault.conf"));
    writeFile(run.settingsPath, "[General]\nShowHelp=false\n");
    resetLog(false);
    // With -2 no rm is on the private path at all; -1 goes through to the real one.
    if (rmStatus != -2)
        writeStandIn(run.bin, QStringLiteral("rm"), rmStatus, realTool(QStringLiteral("rm")));
    writeStandIn(run.bin, QStringLiteral("trash"), 0);

    // With an error box, Ok closes it and No answers the settings question. Without one, Ok goes
    // to the settings question, and poll() closes a box that has no such button. Either way
    // nothing is to be sent to the Trash, as the last two checks confirm.
    run.run({firstAnswer, QMessageBox::Ok, QMessageBox::No});
    QCOMPARE(run.boxes, expectedBoxes);
    const std::optional<QStringList> rmArgs = recordedArgs(run.bin, QStringLiteral("rm"));
    QCOMPARE(bool(rmArgs), rmRuns);
    // rm gets the bundle path itself even when that is a link, so the link's target is never
    // named.
    if (rmArgs)
        QCOMPARE(*rmArgs, (QStringList {QStringLiteral("-rf"), bundlePath}));
    // exists() is false for a dangling link, so isSymLink() is asked as well. In that row the link
    // must still be there, although bundleRemains is false because no bundle was.
    QCOMPARE(QFileInfo(bundlePath).isSymLink() || QFileInfo::exists(bundlePath),
             bundleRemains || bundleKind == QStringLiteral("dangling"));
    QVERIFY(!recordedArgs(run.bin, QStringLiteral("trash")));
    QVERIFY(run.writePreferences);
}

LEXIVAULT_TEST_MAIN(TestUninstall)

#include "tst_uninstall.moc"
