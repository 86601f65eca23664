/*
 * Gives the tests a throwaway home, compressed data to load and child runs to inspect, and stops
 * the test program through qFatal when compression or writing a file fails. One temporary folder,
 * created on first use, serves the whole run. Thesaurus text goes through compression and then
 * into the data file in a single replacement. For child runs, a sandbox lays out its folders,
 * builds an environment, starts the process and stores its result, from which the box list is then
 * read; the log is read from the sandbox's home.
 */
#include "tests/support/testsupport.h"

#include "tests/support/isolation.h"

#include "app/programconstants.h"
#include "xzencode/xzencode.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QPointer>
#include <QProcess>
#include <QSaveFile>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <lzma.h>

namespace testsupport {

namespace {

QTemporaryDir &homeDir()
{
    // A function-local static: created by the first caller, shared by later ones and removed with
    // its contents when the program exits normally.
    static QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/lexivault-test-XXXXXX"));
    return dir;
}

} // namespace

void isolateEnvironment()
{
    QTemporaryDir &dir = homeDir();
    if (!dir.isValid())
        qFatal("cannot create a temporary home");
    isolation::isolateEnvironment(dir.path());
}

void holdProgramFolder()
{
    // The program's folder is the one that holds Resources.
    const QString path = QFileInfo(lexivault::resourcesdir).path() + QStringLiteral("/.test-run.lock");
    // A run of this program that the holder started itself (the uninstall
    // test's run in a private namespace) works under the holder's lock.
    const char *const heldVariable = "LEXIVAULT_TEST_FOLDER_HELD";
    // The variable holds the path rather than a flag, so a child running from another folder still
    // takes that folder's lock.
    if (qEnvironmentVariable(heldVariable) == path)
        return;
    // Static, because the lock is released when the object is destroyed; a local one would let go
    // on return.
    static QLockFile lock(path);
    // Only a dead holder's lock is stale, however long a busy run holds it.
    lock.setStaleLockTime(0);
    // Within the ten minutes CTest gives one test program.
    if (!lock.tryLock(480000))
        qFatal("another run of this test program held its folder for eight minutes");
    qputenv(heldVariable, QFile::encodeName(path));
}

QString testHome()
{
    return homeDir().path();
}

void clearSettings()
{
    QSettings settings;
    settings.clear();
    settings.sync();
}

QByteArray xzCompress(const QByteArray &data, const xzencode::XzOptions &options)
{
    QString error;
    const std::optional<QByteArray> xz = xzencode::compressXz(data, options, &error);
    if (!xz)
        qFatal("xz compression failed: %s", qPrintable(error));
    return *xz;
}

QByteArray lzmaAloneCompress(const QByteArray &data)
{
    QString error;
    const std::optional<QByteArray> lzma = xzencode::compressLzmaAlone(data, 6, &error);
    if (!lzma)
        qFatal("lzma compression failed: %s", qPrintable(error));
    return *lzma;
}

QList<XzBlock> xzBlocks(const QByteArray &xz)
{
    const auto *bytes = reinterpret_cast<const uint8_t *>(xz.constData());
    lzma_stream_flags footer;
    // The length test comes first, because the footer's address would otherwise fall before the
    // buffer. Header and footer are 12 bytes each, so anything under 24 is refused.
    if (xz.size() < 2 * LZMA_STREAM_HEADER_SIZE
        || lzma_stream_footer_decode(&footer, bytes + xz.size() - LZMA_STREAM_HEADER_SIZE) != LZMA_OK)
        qFatal("not an xz stream with a valid footer");
    // The index ends where the footer begins, and the footer records its size. For 1000 bytes and
    // a backward size of 20, the index starts at 1000 - 12 - 20 = 968.
    const auto indexAt = size_t(xz.size()) - LZMA_STREAM_HEADER_SIZE - size_t(footer.backward_size);
    lzma_index *index = nullptr;
    uint64_t memlimit = UINT64_MAX;
    size_t pos = indexAt;
    if (lzma_index_buffer_decode(&index, &memlimit, nullptr, bytes, &pos, size_t(xz.size())) != LZMA_OK)
        qFatal("the xz stream's index does not decode");
    QList<XzBlock> blocks;
    lzma_index_iter iter;
    lzma_index_iter_init(&iter, index);
    // liblzma's iterator returns true when no block is left, hence the negation. The size covers
    // header, compressed data, padding and check.
    while (!lzma_index_iter_next(&iter, LZMA_INDEX_ITER_BLOCK))
        blocks.append({qsizetype(iter.block.compressed_file_offset), qsizetype(iter.block.total_size)});
    lzma_index_end(index, nullptr);
    return blocks;
}

void writeFile(const QString &path, const QByteArray &data)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
}

void writeSparseFile(const QString &path, const QByteArray &head, qint64 size)
{
    QFile f(path);
    // Growing the file past `head` leaves the hole, which reads as zeros; a `size` below the
    // head's length would cut the head.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(head) != head.size()
        || !f.resize(size))
        qFatal("cannot write %s", qPrintable(path));
}

void installDataFile(const QByteArray &xzData)
{
    QDir().mkpath(lexivault::resourcesdir);
    // Written aside and renamed into place: a second run of the same test
    // program (the same folder) that loads the file meanwhile reads either
    // the old file or the new one, never a half-written one, which would
    // stop it in a fatal box that nobody answers.
    QSaveFile file(lexivault::_lexivault_list);
    if (!file.open(QIODevice::WriteOnly) || file.write(xzData) != xzData.size() || !file.commit())
        qFatal("cannot write the data file %s", qPrintable(lexivault::_lexivault_list));
}

void installThesaurus(const QString &text)
{
    installDataFile(xzCompress(text.toUtf8()));
}

// Returns at once, so call it before the code that opens the box. `seen` is filled later and has
// to live until then.
void answerNextBox(QMessageBox::StandardButton button, AnsweredBox *seen)
{
    auto *timer = new QTimer(qApp);
    timer->setInterval(20);
    QObject::connect(timer, &QTimer::timeout, timer, [timer, button, seen] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        // Stopped before the click, which may open another box whose loop would fire this timer
        // again. Deletion is deferred because the timer is still emitting its signal.
        timer->stop();
        timer->deleteLater();
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            if (seen) {
                seen->title = box->windowTitle();
                seen->text = box->text();
                seen->seen = true;
            }
            if (QAbstractButton *b = box->button(button))
                b->click();
            else
                box->reject();
        } else if (auto *dialog = qobject_cast<QDialog *>(modal)) {
            if (seen) {
                seen->title = dialog->windowTitle();
                seen->seen = true;
            }
            dialog->reject();
        }
    });
    timer->start();
}

ProcessResult runProcess(const QString &program, const QStringList &args, const QString &workDir,
                         const QProcessEnvironment &env, int timeoutMs)
{
    QProcess process;
    QProcessEnvironment full = QProcessEnvironment::systemEnvironment();
    for (const QString &key : env.keys())
        full.insert(key, env.value(key));
    process.setProcessEnvironment(full);
    process.setWorkingDirectory(workDir);
    process.start(program, args);
    // A program that never starts leaves these defaults: exit code -1, not crashed.
    ProcessResult result;
    if (!process.waitForStarted(timeoutMs))
        return result;
    // Gives a child that reads standard input an end of file instead of an endless wait.
    process.closeWriteChannel();
    // Starting and finishing each get the full limit. A child past it is killed, reaped and
    // reported as crashed.
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        result.crashed = true;
    }
    result.crashed = result.crashed || process.exitStatus() == QProcess::CrashExit;
    result.exitCode = process.exitCode();
    result.out = process.readAllStandardOutput();
    result.err = process.readAllStandardError();
    return result;
}

QString copyProbeTo(const QString &dir)
{
    QDir().mkpath(dir);
    const QString target = dir + QStringLiteral("/lexivault_probe");
    QFile::remove(target);
    if (!QFile::copy(QStringLiteral(LEXIVAULT_PROBE), target))
        qFatal("cannot copy the probe to %s", qPrintable(dir));
    QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::ExeUser);
    return target;
}

// `dir` is declared before `home` and `work`, so it exists when their paths are formed.
ProbeSandbox::ProbeSandbox()
    : home(dir.filePath(QStringLiteral("home"))), work(dir.filePath(QStringLiteral("work")))
{
    QDir().mkpath(home);
    QDir().mkpath(work);
    copyProbeTo(dir.filePath(QStringLiteral("bin")));
    // canonicalFilePath() is empty for a missing path, so it runs after copyProbeTo() has made the
    // folder.
    bin = QFileInfo(dir.filePath(QStringLiteral("bin"))).canonicalFilePath();
    QDir().mkpath(bin + QStringLiteral("/Resources"));
    dataPath = bin + QStringLiteral("/Resources/mobyThesaurusSynSorted.txt.xz");
}

void ProbeSandbox::writeData(const QByteArray &xzData) const
{
    QFile file(dataPath);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(xzData) != xzData.size())
        qFatal("cannot write %s", qPrintable(dataPath));
}

QProcessEnvironment ProbeSandbox::env(const QString &probeOptions, const QString &platform) const
{
    QProcessEnvironment e = isolation::homeEnvironment(home);
    e.insert(QStringLiteral("QT_QPA_PLATFORM"), platform);
    e.insert(QStringLiteral("LEXIVAULT_PROBE"), probeOptions);
    return e;
}

const ProcessResult &ProbeSandbox::run(const QStringList &args)
{
    return run(args, env());
}

const ProcessResult &ProbeSandbox::run(const QStringList &args, const QProcessEnvironment &environment)
{
    // Replaces the previous result; the returned reference is to the member, so an earlier one
    // shows the new run too.
    result = runProcess(bin + QStringLiteral("/lexivault_probe"), args, work, environment);
    return result;
}

const ProcessResult &ProbeSandbox::runProgram(const QStringList &args, const QProcessEnvironment &environment)
{
    result = runProcess(QStringLiteral(LEXIVAULT_PROGRAM), args, work, environment);
    return result;
}

QStringList ProbeSandbox::boxes() const
{
    QStringList shown;
    for (const QString &line : out().split(QLatin1Char('\n'))) {
        // "BOX Error|No data" becomes "Error|No data". A box text with line breaks keeps only its
        // first line.
        if (line.startsWith(QLatin1String("BOX ")))
            shown.append(line.mid(4));
    }
    return shown;
}

QString ProbeSandbox::logPath() const
{
    return home + QStringLiteral("/Lexivault.log");
}

QString ProbeSandbox::log() const
{
    QFile f(logPath());
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

bool ProbeSandbox::logExists() const
{
    return QFileInfo::exists(logPath());
}

QString ProbeSandbox::settingsFile() const
{
    // Follows the layout QSettings uses on Linux: organisation folder, then application name,
    // under the config folder that env() sets.
    return home + QStringLiteral("/.config/") + lexivault::_author + QLatin1Char('/') + lexivault::_app_name
        + QStringLiteral(".conf");
}

} // namespace testsupport
