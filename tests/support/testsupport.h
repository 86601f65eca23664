#pragma once

#include "tests/support/isolation.h"
#include "xzencode/xzencode.h"

#include <QByteArray>
#include <QMessageBox>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>

namespace testsupport {

// How long a test waits for something that comes by itself (focus, a
// window shown, a thread reaped). Qt's five seconds run out on a busy
// build machine; a wait that succeeds ends as soon as it does.
inline constexpr int patientWaitMs = 60000;

// Points HOME and the XDG folders at a fresh temporary folder, so that no
// test reads or writes the real user's settings or log, and sets up the
// program-wide constants. Called by the test main macros below.
void isolateEnvironment();

// Waits until no other run of this same test program (from the same
// folder) is under way, and holds that until this run ends: the runs would
// otherwise share the data file the program reads from its own folder,
// each installing its own. A run of the suite starts each program once, so
// this waits only where several suites run in one build folder at once.
void holdProgramFolder();

// The temporary home of this test run.
QString testHome();

// Empties the settings store of this test run.
void clearSettings();

// xz-compresses `data` (by default one block, CRC64 check); fatal on failure.
QByteArray xzCompress(const QByteArray &data, const xzencode::XzOptions &options = {});
// The legacy .lzma container.
QByteArray lzmaAloneCompress(const QByteArray &data);

// Where the blocks of a single .xz stream lie: each block's offset in the
// stream (its header's first byte) and its total size, from the stream's
// index. Fatal when `xz` is not one whole stream.
struct XzBlock
{
    qsizetype offset;
    qsizetype size;
};
QList<XzBlock> xzBlocks(const QByteArray &xz);

// Writes `data` to `path`, replacing what was there; fatal on failure.
void writeFile(const QString &path, const QByteArray &data);
// A file of `size` bytes that occupies (almost) no disk: `head`, then a
// hole. The size test sees a large file that costs little reading.
void writeSparseFile(const QString &path, const QByteArray &head, qint64 size);

// Writes `xzData` to the data-file path the program reads (the test
// executable's own Resources folder).
void installDataFile(const QByteArray &xzData);
// Compresses `text` as UTF-8 and installs it.
void installThesaurus(const QString &text);

// What a modal box showed when it was answered.
struct AnsweredBox
{
    QString title;
    QString text;
    bool seen = false;
};

// Answers the next modal box (QMessageBox or any modal dialog) that shows
// up, by clicking `button` on a message box or closing another dialog.
// Polls from a timer, so it works inside the box's own event loop.
void answerNextBox(QMessageBox::StandardButton button, AnsweredBox *seen = nullptr);

// Result of a child process run.
struct ProcessResult
{
    int exitCode = -1;
    bool crashed = false;
    QByteArray out;
    QByteArray err;
};

// Runs `program` with `args` in `workDir`, with `env` added to this
// process's environment; waits at most `timeoutMs`.
ProcessResult runProcess(const QString &program, const QStringList &args, const QString &workDir,
                         const QProcessEnvironment &env = QProcessEnvironment(), int timeoutMs = 60000);

// Copies the probe program into `dir` (a copy, not a link: the program
// resolves links to find its own folder) and returns its path there.
QString copyProbeTo(const QString &dir);

// A folder of its own for one child run of the probe or of the program: a
// home, a working directory, and bin/ holding a copy of the probe beside
// its Resources folder, where it looks for the data file.
class ProbeSandbox
{
public:
    ProbeSandbox();

    QTemporaryDir dir;
    QString home;
    QString work;
    QString bin; // links resolved, as the program sees its own folder
    QString dataPath; // bin/Resources/mobyThesaurusSynSorted.txt.xz
    ProcessResult result;

    void writeData(const QByteArray &xzData) const;

    // HOME and the XDG folders inside the sandbox, the given platform, and
    // the probe's options (see probe.cpp).
    QProcessEnvironment env(const QString &probeOptions = QStringLiteral("quit"),
                            const QString &platform = QStringLiteral("offscreen")) const;

    // Runs the probe from bin/ in the working directory; keeps the result.
    const ProcessResult &run(const QStringList &args = {});
    const ProcessResult &run(const QStringList &args, const QProcessEnvironment &environment);
    // Runs the real program (from the build tree) the same way.
    const ProcessResult &runProgram(const QStringList &args, const QProcessEnvironment &environment);

    // "title|text" of every box the probe answered, in order.
    QStringList boxes() const;
    QString err() const { return QString::fromLocal8Bit(result.err); }
    QString out() const { return QString::fromLocal8Bit(result.out); }

    QString logPath() const;
    QString log() const;
    bool logExists() const;
    QString settingsFile() const;
};

} // namespace testsupport

#define LEXIVAULT_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        testsupport::isolateEnvironment(); \
        testsupport::holdProgramFolder(); \
        QApplication app(argc, argv); \
        app.setAttribute(Qt::AA_Use96Dpi, true); \
        isolation::nameApplication(); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }

#define LEXIVAULT_CORE_TEST_MAIN(TestObject) \
    int main(int argc, char *argv[]) \
    { \
        testsupport::isolateEnvironment(); \
        testsupport::holdProgramFolder(); \
        TestObject tc; \
        QTEST_SET_MAIN_SOURCE_PATH \
        return QTest::qExec(&tc, argc, argv); \
    }
