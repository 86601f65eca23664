/*
 * Starts the program and a probe as child processes and checks what the arguments MAKEHELP and
 * DEBUG do and how the first run differs from the next. Each test works in its own Sandbox, and
 * the evidence is the child's exit code, its output and the files it leaves there. Expected help
 * pages are made in this process by pageFor() from the global help text, so initTestCase() has to
 * fill that text first. For window positions observe() turns the child's printed lines into
 * rectangles.
 */
#include "app/helptext.h"
#include "app/programconstants.h"
#include "dialogs/placement.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPoint>
#include <QRect>
#include <QSettings>
#include <QTemporaryDir>

#include <unistd.h>

using namespace lexivault;

namespace {

// Serves both as the file to look for in a sandbox's work folder and as the name an error message
// has to mention.
const QString helpFile = QStringLiteral("LexivaultHelp.html");

// A sandbox with a tiny thesaurus beside the probe.
struct Sandbox : testsupport::ProbeSandbox
{
    // Written by the constructor, so the data is in place before a test can start a child.
    Sandbox() { writeData(testsupport::xzCompress("glad,happy\nhappy,glad,content\n")); }

    // The real program; without an application object it needs no platform,
    // so a platform that does not exist shows that none was created.
    testsupport::ProcessResult program(const QStringList &args, const QProcessEnvironment &e)
    {
        return runProgram(args, e);
    }
    // The options travel in the environment, which leaves the command line to the arguments under
    // test.
    testsupport::ProcessResult probe(const QStringList &args, const QString &options = QStringLiteral("quit"))
    {
        return run(args, env(options));
    }

    // True for a folder of that name as well, so makeHelpCannotWrite() asks this only in its
    // read-only half, where nothing else takes the name.
    bool helpWritten() const { return QFileInfo::exists(work + QLatin1Char('/') + helpFile); }
    // A missing page and an empty one both come back as an empty string; helpWritten() tells them
    // apart.
    QString helpPage() const
    {
        QFile f(work + QLatin1Char('/') + helpFile);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
};

// The page as a run with `home` builds it.
QString pageFor(const QString &home)
{
    // Works on a copy, because replace() changes the string in place and the tests share
    // _help_text. The text holds this process's log path, while the child has another home, so one
    // path is swapped for the other. A path with spaces would not be found, as the page writes
    // those as no-break spaces.
    QString page = _help_text;
    return page.replace(logfile.toHtmlEscaped(), logFilePath(home, _app_name).toHtmlEscaped());
}

// A rectangle whose line never arrived stays null, and isValid() is then false. The raw output is
// kept for the failure messages.
struct Observed
{
    QRect screen;
    QRect main;
    QRect help;
    bool helpVisible = false;
    QString raw;
};

// Does not clear the sandbox: settings left by an earlier run steer this one, which firstRun()
// relies on.
Observed observe(Sandbox &box)
{
    const testsupport::ProcessResult r = box.probe({}, QStringLiteral("geometry"));
    Observed o;
    o.raw = QString::fromLocal8Bit(r.out + r.err);
    // The rectangles are still null here, so the caller's isValid() check fails and prints the raw
    // output.
    if (r.exitCode != 0)
        return o;
    for (const QString &line : QString::fromLocal8Bit(r.out).split(QLatin1Char('\n'))) {
        // Splitting gives at least one field even for an empty line, so f[0] exists. The size
        // checks below are what keep rect() within the list.
        const QStringList f = line.split(QLatin1Char(' '));
        // Reads four fields from the given place on: "MAIN 7 9 800 600" has five fields, and
        // rect(1) gives the point 7, 9 and the size 800 by 600. A HELP line carries the visible
        // flag first, so it has six fields and its rectangle starts at 2.
        const auto rect = [&f](int at) {
            return QRect(f[at].toInt(), f[at + 1].toInt(), f[at + 2].toInt(), f[at + 3].toInt());
        };
        if (f[0] == QStringLiteral("SCREEN") && f.size() == 5)
            o.screen = rect(1);
        else if (f[0] == QStringLiteral("MAIN") && f.size() == 5)
            o.main = rect(1);
        else if (f[0] == QStringLiteral("HELP") && f.size() == 6) {
            o.helpVisible = f[1] == QStringLiteral("1");
            o.help = rect(2);
        }
    }
    return o;
}

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void makeHelp_data();
    void makeHelp();
    void makeHelpEmptiesAnOldPage();
    void makeHelpHidesTheMakersHome();
    void makeHelpCannotWrite();
    void ordinaryArguments_data();
    void ordinaryArguments();
    void firstRun();
};

void TestCommandLine::initTestCase()
{
    // Runs once before the other tests; pageFor() would otherwise start from a text that has not
    // been built.
    initHelpText();
    initAboutText();
}

void TestCommandLine::makeHelp_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("MAKEHELP alone") << QStringList {QStringLiteral("MAKEHELP")};
    // DEBUG in second place must have no effect: makeHelp() expects an empty error output, so a
    // single trace would fail this row.
    QTest::newRow("MAKEHELP first, DEBUG second")
        << QStringList {QStringLiteral("MAKEHELP"), QStringLiteral("DEBUG")};
}

void TestCommandLine::makeHelp()
{
    QFETCH(QStringList, args);
    Sandbox box;
    const testsupport::ProcessResult r = box.program(args, box.env(QStringLiteral("no-such-platform")));
    QVERIFY2(r.exitCode == 0 && !r.crashed, r.err.constData());
    // The whole output is compared, so any further line fails the test.
    QCOMPARE(QString::fromLocal8Bit(r.out), QStringLiteral("LexivaultHelp.html written\n"));
    QVERIFY2(r.err.isEmpty(), r.err.constData());
    QCOMPARE(box.helpPage(), pageFor(box.home));
    // The page is all the run may leave behind: neither a log nor a settings file.
    QVERIFY(!box.logExists());
    QVERIFY(!QFileInfo::exists(box.settingsFile()));
}

void TestCommandLine::makeHelpEmptiesAnOldPage()
{
    Sandbox box;
    QFile old(box.work + QLatin1Char('/') + helpFile);
    QVERIFY(old.open(QIODevice::WriteOnly));
    // If the file were opened without being emptied, the old bytes beyond the end of a shorter new
    // page would remain, and the comparison of the whole page would fail.
    old.write(QByteArray(100000, 'x'));
    // Closed before the child starts, so that no bytes are still waiting in this process's buffer.
    old.close();
    const testsupport::ProcessResult r = box.program({QStringLiteral("MAKEHELP")}, box.env());
    QCOMPARE(r.exitCode, 0);
    QCOMPARE(box.helpPage(), pageFor(box.home));
}

void TestCommandLine::makeHelpHidesTheMakersHome()
{
    // The maker's home need not exist: the page only names it.
    Sandbox box;
    QProcessEnvironment env = box.env();
    // Replaces the home folder in a copy of the sandbox's environment, so only this child sees it.
    // In the page the user's folder has to give way to a placeholder, whose angle brackets appear
    // as entities.
    env.insert(QStringLiteral("HOME"), QStringLiteral("/Users/marlo"));
    const testsupport::ProcessResult r = box.program({QStringLiteral("MAKEHELP")}, env);
    QCOMPARE(r.exitCode, 0);
    const QString page = box.helpPage();
    QVERIFY(!page.contains(QStringLiteral("/Users/marlo/")));
    QVERIFY(page.contains(QStringLiteral("<code>\"/Users/&lt;your name&gt;/Lexivault.log\"</code>")));
}

// As root a read-only folder is still writable, so the page's name is taken
// by a folder instead; without root a read-only folder is tried as well.
void TestCommandLine::makeHelpCannotWrite()
{
    Sandbox box;
    QVERIFY(QDir().mkpath(box.work + QLatin1Char('/') + helpFile));
    testsupport::ProcessResult r = box.program({QStringLiteral("MAKEHELP")}, box.env());
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.out.isEmpty());
    QVERIFY2(QString::fromLocal8Bit(r.err).contains(helpFile), r.err.constData());
    QVERIFY(!box.logExists());

    if (::geteuid() != 0) {
        Sandbox readOnly;
        // Read and execute without write: the folder can be entered and listed, but no file can be
        // created in it.
        QVERIFY(QFile::setPermissions(readOnly.work, QFileDevice::ReadOwner | QFileDevice::ExeOwner));
        r = readOnly.program({QStringLiteral("MAKEHELP")}, readOnly.env());
        // The permissions go back before the checks, because a failed QCOMPARE or QVERIFY leaves
        // the function at once and the folder would stay read-only.
        QFile::setPermissions(readOnly.work,
                              QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        QCOMPARE(r.exitCode, 1);
        QVERIFY(r.out.isEmpty());
        QVERIFY(!r.err.isEmpty());
        QVERIFY(!readOnly.helpWritten());
    }
}

void TestCommandLine::ordinaryArguments_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<bool>("traced");
    // The arguments are joined with "|", so "word|DEBUG" stands for two of them.
    QTest::addColumn<QString>("qtArgs"); // what the application object receives

    QTest::newRow("DEBUG first") << QStringList {QStringLiteral("DEBUG")} << true << "";
    // DEBUG is taken out of the list. MAKEHELP then comes first among those left, yet it is passed
    // on like any other word and no page is written.
    QTest::newRow("DEBUG first, MAKEHELP second")
        << QStringList {QStringLiteral("DEBUG"), QStringLiteral("MAKEHELP")} << true << "MAKEHELP";
    // Only the first place counts: here DEBUG is passed on and switches nothing on.
    QTest::newRow("DEBUG second") << QStringList {QStringLiteral("word"), QStringLiteral("DEBUG")} << false
                                  << "word|DEBUG";
    QTest::newRow("MAKEHELP second") << QStringList {QStringLiteral("word"), QStringLiteral("MAKEHELP")}
                                     << false << "word|MAKEHELP";
    // The match is case-sensitive, so the lower-case words are ordinary arguments.
    QTest::newRow("lower-case debug") << QStringList {QStringLiteral("debug")} << false << "debug";
    QTest::newRow("lower-case makehelp") << QStringList {QStringLiteral("makehelp")} << false << "makehelp";
}

// Runs that reach the window: no page is written and the traces show
// whether DEBUG took effect.
void TestCommandLine::ordinaryArguments()
{
    QFETCH(QStringList, args);
    QFETCH(bool, traced);
    QFETCH(QString, qtArgs);
    Sandbox box;
    const testsupport::ProcessResult r = box.probe(args, QStringLiteral("args,return"));
    const QString err = QString::fromLocal8Bit(r.err);
    QVERIFY2(r.exitCode == 0 && !r.crashed, qPrintable(err + QString::fromLocal8Bit(r.out)));
    QVERIFY(!r.out.contains("written"));
    QVERIFY(!box.helpWritten());
    // Comparing with the flag checks both ways: traced rows need at least one trace, the others
    // must have none.
    QVERIFY2(err.contains(QStringLiteral("DEBUG: ")) == traced, qPrintable(err));
    if (traced) {
        QVERIFY2(err.contains(QStringLiteral("DEBUG: on_LineEditChange called\n")), qPrintable(err));
        QVERIFY2(err.contains(QStringLiteral("DEBUG: on_returnKeyPressed called\n")), qPrintable(err));
    }
    // The line feed closes the match, so arguments left over after the expected ones would fail
    // it.
    QVERIFY2(r.out.contains("ARGS " + qtArgs.toLocal8Bit() + "\n"), r.out.constData());
}

// Several runs share one sandbox, and the settings file carries the state from each to the next.
// Their order therefore matters, as does removing that file before the watched first run.
void TestCommandLine::firstRun()
{
    Sandbox box;
    QVERIFY(!QFileInfo::exists(box.settingsFile()));

    // The probe's run: status 0, no box, and the flag is stored cleared.
    const testsupport::ProcessResult r = box.probe({});
    QVERIFY2(r.exitCode == 0, r.err.constData());
    QVERIFY2(!r.out.contains("BOX "), r.out.constData());
    {
        // The inner block ends the QSettings object before the file is removed, so it cannot write
        // to the file later.
        QSettings stored(box.settingsFile(), QSettings::IniFormat);
        // Checked apart from the value, because a missing key would also read as false.
        QVERIFY(stored.contains(QStringLiteral("General/ShowHelp")));
        QCOMPARE(stored.value(QStringLiteral("General/ShowHelp")).toBool(), false);
    }

    // A first run again, watched: the window centred, the help beside it.
    QFile::remove(box.settingsFile());
    const Observed first = observe(box);
    QVERIFY2(first.main.isValid() && first.screen.isValid(), qPrintable(first.raw));
    QVERIFY2(first.helpVisible, qPrintable(first.raw));
    // The expected place comes from besidePosition(), fed with the sizes just observed. This shows
    // that the program uses that placement, not that the function's own sums are right.
    QCOMPARE(first.help.topLeft(),
             besidePosition(first.main.topLeft(), first.main.size(), first.help.size(), first.screen));
    // A window of 400 by 300 on a screen of 800 by 600 at 0, 0 belongs at 200, 150. The tolerance
    // below is for both axes together, as manhattanLength() adds the two distances.
    const QPoint centred(first.screen.left() + (first.screen.width() - first.main.width()) / 2,
                         first.screen.top() + (first.screen.height() - first.main.height()) / 2);
    // Centring works on the window's size; its frame may add a few pixels.
    QVERIFY2((first.main.topLeft() - centred).manhattanLength() <= 8, qPrintable(first.raw));

    // The next run neither centres the window nor opens the help.
    {
        QSettings stored(box.settingsFile(), QSettings::IniFormat);
        QCOMPARE(stored.value(QStringLiteral("General/ShowHelp")).toBool(), false);
        // A place that centring would hardly give, so finding the window there shows that the
        // stored position was used. The value reaches the file at the latest when the block ends,
        // before the next child reads it.
        stored.setValue(QStringLiteral("MainWindow/Position"), QPoint(7, 9));
    }
    const Observed second = observe(box);
    QVERIFY2(second.main.isValid(), qPrintable(second.raw));
    QVERIFY2(!second.helpVisible, qPrintable(second.raw));
    QCOMPARE(second.main.topLeft(), QPoint(7, 9));
}

LEXIVAULT_TEST_MAIN(TestCommandLine)

#include "tst_commandline.moc"
