/*
 * Checks how the program starts, reports errors and ends. Behaviour that finishes the process
 * cannot be tested from within, so most tests run a separate probe program in a sandbox and then
 * judge its exit status, its output, the message boxes it lists, its log and its settings file. An
 * option string tells the probe which event to bring about. The few cases that return normally,
 * such as an error box that is merely closed, run in this process.
 */
#include "app/programconstants.h"
#include "app/startup.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextDocument>

namespace {

// The equals ruler frames reports of unexpected failures; the dash ruler below frames ordinary
// errors in the log. Both are 79 characters wide.
const QString equalsRuler(79, QLatin1Char('='));
const QString dashRuler(79, QLatin1Char('-'));

// One probe run in a sandbox of its own, with a tiny thesaurus.
struct ProbeRun : testsupport::ProbeSandbox
{
    // The constructor does the whole run, so a test only reads the results afterwards. The order
    // matters: the log path is blocked and the thesaurus written before the probe starts.
    explicit ProbeRun(const QString &options, bool logBlocked = false)
    {
        if (logBlocked)
            QDir().mkpath(logPath());
        // Real compressed data, so start-up gets past loading and reaches the event the options
        // ask for.
        writeData(testsupport::xzCompress("happy,glad,content\nglad,happy\n"));
        run({}, env(options));
    }
};

// Matches a stamp line with nothing after "ERROR ", as left by a message that begins with a line
// feed.
const QRegularExpression stamp(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ERROR $"));

} // namespace

class TestStartup : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void reportLayout();
    void showErrorReturns();
    void showErrorGoesOn();
    void showErrorExits();
    void showErrorWithUnwritableLog();
    void outsideTextShownLiterally();
    void throwingWindowIsReported();
    void terminalInterrupt();
    void userBreakWinsOverFatalBox();
    void terminationSavesSettings_data();
    void terminationSavesSettings();
    void exitStatusAfterLoop_data();
    void exitStatusAfterLoop();
    void dropFirstArgument();
};

void TestStartup::reportLayout()
{
    // The text already ends in a line feed, and the closing ruler follows it directly with no
    // blank line between.
    QCOMPARE(lexivault::unexpectedFailureReport(QStringLiteral("boom\n")),
             equalsRuler
                 + QStringLiteral("\nLexivault: Unexpected error: diagnostic information follows:\nboom\n")
                 + equalsRuler);
}

void TestStartup::showErrorReturns()
{
    testsupport::installThesaurus(QStringLiteral("happy,glad\n"));
    // Records are appended, so an old log would spoil the line count below.
    QFile::remove(lexivault::logfile);
    MainWindow window;
    testsupport::AnsweredBox box;
    // The answer has to be arranged before the call, because the box opens and closes inside
    // show_error.
    testsupport::answerNextBox(QMessageBox::Ok, &box);
    window.show_error(QStringLiteral("first<br>second"));
    QVERIFY(box.seen);
    QCOMPARE(box.title, QStringLiteral("Lexivault Error"));
    QCOMPARE(box.text, QStringLiteral("<b>Error:</b><br>first<br>second"));

    QFile log(lexivault::logfile);
    QVERIFY(log.open(QIODevice::ReadOnly));
    const QStringList lines = QString::fromUtf8(log.readAll()).split(QLatin1Char('\n'));
    // Stamp, ruler, message, ruler, and the empty piece after the last line feed.
    QCOMPARE(lines.size(), 5);
    QVERIFY(stamp.match(lines[0]).hasMatch());
    QCOMPARE(lines[1], dashRuler);
    // The log has the program name in front of the message, where the box has its bold heading.
    QCOMPARE(lines[2], QStringLiteral("Lexivault: first<br>second"));
    QCOMPARE(lines[3], dashRuler);
    QCOMPARE(lines[4], QString());
}

void TestStartup::showErrorGoesOn()
{
    const ProbeRun run(QStringLiteral("error"));
    QVERIFY(!run.result.crashed);
    QCOMPARE(run.result.exitCode, 0);
    // One box and status 0: a plain error is shown and logged, and the program carries on to a
    // normal end.
    QCOMPARE(run.boxes(), QStringList {QStringLiteral("Lexivault Error|<b>Error:</b><br>probe trouble")});
    QVERIFY2(!run.err().contains(QStringLiteral("Exit via")), qPrintable(run.err()));
    QCOMPARE(run.log().count(QStringLiteral(" ERROR ")), 1);
}

void TestStartup::showErrorExits()
{
    const ProbeRun run(QStringLiteral("fatal"));
    QCOMPARE(run.result.exitCode, 1);
    QVERIFY(!run.result.crashed);
    QVERIFY2(run.out().contains(QStringLiteral(
                 "BOX Lexivault Error|<b>Error:</b><br>probe failure<br><br>Click Ok to close Lexivault.\n")),
             qPrintable(run.out()));
    // Comparing the end of the output shows that nothing more was printed on the way out.
    QVERIFY(run.err().endsWith(QStringLiteral("Exit via Lexivault.show_error()\n")));
    QVERIFY(!run.err().contains(QStringLiteral("Unexpected error")));
    QCOMPARE(run.log().count(QStringLiteral(" ERROR ")), 1);
    QVERIFY(run.log().contains(QStringLiteral("\nLexivault: probe failure\n")));
}

void TestStartup::showErrorWithUnwritableLog()
{
    const ProbeRun run(QStringLiteral("fatal"), true);
    // The failed log write must change neither the box nor the exit status.
    QCOMPARE(run.result.exitCode, 1);
    QVERIFY(run.out().contains(QStringLiteral("BOX Lexivault Error|")));
    QVERIFY(run.err().contains(QStringLiteral("Cannot open log file")));
    QVERIFY(run.err().endsWith(QStringLiteral("Exit via Lexivault.show_error()\n")));
}

// A data folder whose name looks like markup shows in the error box as
// it is, and the log keeps it unchanged.
void TestStartup::outsideTextShownLiterally()
{
    testsupport::ProbeSandbox sandbox;
    const QString folder = sandbox.dir.filePath(QStringLiteral("html<s>x&amp;y"));
    const QString probe = testsupport::copyProbeTo(folder);
    QVERIFY(QDir().mkpath(folder + QStringLiteral("/Resources")));
    testsupport::writeFile(folder + QStringLiteral("/Resources/mobyThesaurusSynSorted.txt.xz"),
                           "not xz at all");

    // The probe runs from the oddly named folder, so it meets the broken data file in the
    // Resources folder beside it, and the error text has to quote that path.
    sandbox.result = testsupport::runProcess(probe, {}, sandbox.work, sandbox.env(QStringLiteral("quit")));
    QCOMPARE(sandbox.result.exitCode, 1);
    const QStringList boxes = sandbox.boxes();
    QCOMPARE(boxes.size(), 1);
    const QString text = boxes.first().section(QLatin1Char('|'), 1);
    // The name holds "<s>" and a literal "&amp;". Escaped once they read "&lt;s&gt;" and
    // "&amp;amp;".
    QVERIFY2(text.contains(QStringLiteral("/html&lt;s&gt;x&amp;amp;y/Resources/")), qPrintable(text));

    // Rendering the box text as rich text undoes the escaping, so the path must come back exactly
    // as it is on disk.
    QTextDocument shown;
    shown.setHtml(text);
    QVERIFY2(shown.toPlainText().contains(
                 QStringLiteral("/html<s>x&amp;y/Resources/mobyThesaurusSynSorted.txt.xz")),
             qPrintable(shown.toPlainText()));
    // Nothing after the name was swallowed by a tag.
    QVERIFY2(shown.toPlainText().endsWith(QStringLiteral("Click Ok to close Lexivault.")),
             qPrintable(shown.toPlainText()));

    const QString log = sandbox.log();
    // The log has the raw name, followed by the message's own "<br>", which is not removed.
    QVERIFY2(log.contains(QStringLiteral("/html<s>x&amp;y/Resources/mobyThesaurusSynSorted.txt.xz\":<br>")),
             qPrintable(log));
    QVERIFY(!log.contains(QStringLiteral("&lt;")));
}

void TestStartup::throwingWindowIsReported()
{
    const ProbeRun run(QStringLiteral("throw"));
    QCOMPARE(run.result.exitCode, 1);
    QVERIFY(!run.result.crashed);
    const QString head
        = equalsRuler + QStringLiteral("\nLexivault: Unexpected error: diagnostic information follows:\n");
    // Anything printed before the report is skipped.
    const qsizetype at = run.err().indexOf(head);
    QVERIFY2(at >= 0, qPrintable(run.err()));
    const QString report = run.err().mid(at);
    QVERIFY(report.contains(QStringLiteral("std::runtime_error: the window could not be built\n")));
    QVERIFY(report.endsWith(QLatin1Char('\n') + equalsRuler + QLatin1Char('\n')));

    const QString log = run.log();
    QCOMPARE(log.count(QStringLiteral(" ERROR ")), 1);
    const qsizetype lineEnd = log.indexOf(QLatin1Char('\n'));
    QVERIFY(stamp.match(log.left(lineEnd)).hasMatch());
    // After the stamp line the log holds the same report as the error output, down to the final
    // line feed.
    QCOMPARE(log.mid(lineEnd + 1), report);
}

void TestStartup::terminalInterrupt()
{
    const ProbeRun run(QStringLiteral("sigint"));
    QCOMPARE(run.result.exitCode, 1);
    QVERIFY(!run.result.crashed);
    QVERIFY(run.err().endsWith(QStringLiteral("\n*** User break\n")));
    // An interrupt is not an error, so no log is created.
    QVERIFY(!run.logExists());
}

// A terminal interrupt while the fatal error box is up ends the program as
// an interrupt, not as the box would.
void TestStartup::userBreakWinsOverFatalBox()
{
    const ProbeRun run(QStringLiteral("fatal,breakbox"));
    // The fatal box would also end with status 1. Only the error output tells the two endings
    // apart, so the checks below look for the break text and for the missing "Exit via" line.
    QCOMPARE(run.result.exitCode, 1);
    QVERIFY(!run.result.crashed);
    QCOMPARE(run.boxes().size(), 1);
    QVERIFY2(run.err().endsWith(QStringLiteral("\n*** User break\n")), qPrintable(run.err()));
    QVERIFY2(!run.err().contains(QStringLiteral("Exit via")), qPrintable(run.err()));
}

void TestStartup::terminationSavesSettings_data()
{
    QTest::addColumn<QString>("option");
    QTest::addColumn<int>("status");
    // The shell's convention of 128 plus the signal number: 143 for SIGTERM and 129 for SIGHUP.
    QTest::newRow("SIGTERM") << "sigterm" << 128 + 15;
    QTest::newRow("SIGHUP") << "sighup" << 128 + 1;
}

// Logout and kill quit as Quit does: what was typed reaches the store.
void TestStartup::terminationSavesSettings()
{
    QFETCH(QString, option);
    QFETCH(int, status);
    const ProbeRun run(option);
    QVERIFY(!run.result.crashed);
    QCOMPARE(run.result.exitCode, status);
    QVERIFY2(!run.err().contains(QStringLiteral("User break")), qPrintable(run.err()));
    // Read from the file after the process has ended, so only what was really saved counts.
    QSettings stored(run.settingsFile(), QSettings::IniFormat);
    QCOMPARE(stored.value(QStringLiteral("General/LineEdit")).toString(), QStringLiteral("hap"));
    QVERIFY(!run.logExists());
}

void TestStartup::exitStatusAfterLoop_data()
{
    QTest::addColumn<QString>("options");
    QTest::newRow("loop returns 0") << "quit";
    // The loop's own return value is dropped: 3 still ends as status 0.
    QTest::newRow("loop returns 3") << "exit3";
}

void TestStartup::exitStatusAfterLoop()
{
    QFETCH(QString, options);
    const ProbeRun run(options);
    QCOMPARE(run.result.exitCode, 0);
    QVERIFY(!run.result.crashed);
    QVERIFY(!run.logExists());
}

void TestStartup::dropFirstArgument()
{
    // Writable arrays, since argv holds pointers to non-const characters.
    char a0[] = "prog", a1[] = "DEBUG", a2[] = "-style", a3[] = "x";
    char *argv[] = {a0, a1, a2, a3, nullptr};
    int argc = 4;
    lexivault::dropFirstArgument(argc, argv);
    QCOMPARE(argc, 3);
    QCOMPARE(QByteArray(argv[1]), QByteArray("-style"));
    QCOMPARE(QByteArray(argv[2]), QByteArray("x"));
    // The closing null moves down with the arguments, so argv[argc] is still null when argc falls
    // from 4 to 3.
    QCOMPARE(argv[3], nullptr);
}

LEXIVAULT_TEST_MAIN(TestStartup)
#include "tst_startup.moc"
