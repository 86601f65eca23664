// An install into a temporary prefix, as a user or a package build makes it:
// the files a desktop looks for, and the program started through its
// launcher from another folder.
#include "app/filenames.h"
#include "app/programconstants.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <memory>

namespace {

const QString appId = QStringLiteral(LEXIVAULT_APP_ID);
const QString programDir = QStringLiteral(LEXIVAULT_INSTALL_DIR);
const QString dataName = QStringLiteral("mobyThesaurusSynSorted.txt.xz");

QString readText(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// `cmake --install` of this build tree into a fresh temporary prefix.
struct Install
{
    QTemporaryDir dir;
    QString prefix; // links resolved, as the program names its own folder
    QString error;

    Install()
    {
        const QString target = dir.filePath(QStringLiteral("prefix"));
        const testsupport::ProcessResult r
            = testsupport::runProcess(QStringLiteral(LEXIVAULT_CMAKE),
                                      {QStringLiteral("--install"), QStringLiteral(LEXIVAULT_BINARY_DIR),
                                       QStringLiteral("--prefix"), target},
                                      dir.path(), QProcessEnvironment(), 120000);
        if (r.crashed || r.exitCode != 0)
            error = QString::fromLocal8Bit(r.out + r.err);
        prefix = QFileInfo(target).canonicalFilePath();
    }

    QString path(const QString &relative) const { return prefix + QLatin1Char('/') + relative; }
    QString launcher() const { return path(QStringLiteral("bin/lexivault")); }
    QString resources() const { return path(programDir + QStringLiteral("/Resources")); }
};

// One run of the installed launcher on the offscreen platform, in a working
// folder and home of its own, ended by a terminal interrupt.
struct LauncherRun
{
    QTemporaryDir dir;
    QString home = dir.filePath(QStringLiteral("home"));
    QString work = dir.filePath(QStringLiteral("work"));
    int exitCode = -1;
    bool crashed = false;
    bool handlerSeen = false;
    QString err;

    explicit LauncherRun(const QString &launcher)
    {
        QDir().mkpath(home);
        QDir().mkpath(work);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("HOME"), home);
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
        env.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
        env.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        env.insert(QStringLiteral("QT_LOGGING_RULES"), QStringLiteral("qt.qpa.*=false"));

        QProcess process;
        process.setProcessEnvironment(env);
        process.setWorkingDirectory(work);
        process.start(launcher, {});
        if (!process.waitForStarted(60000))
            return;
        // The program catches SIGINT once its application object exists;
        // sent before that, the signal would simply kill it. Sent after, the
        // outcome no longer depends on timing: a load still under way ends
        // either in the event loop (the interrupt then ends the run) or in
        // the error box (whose own event loop the interrupt ends).
        const QString status = QStringLiteral("/proc/%1/status").arg(process.processId());
        handlerSeen = QTest::qWaitFor(
            [&] { return process.state() != QProcess::Running || catchesSigint(readText(status)); }, 60000);
        handlerSeen = handlerSeen && process.state() == QProcess::Running;
        if (handlerSeen)
            ::kill(pid_t(process.processId()), SIGINT);
        if (!process.waitForFinished(60000)) {
            process.kill();
            process.waitForFinished();
        }
        crashed = process.exitStatus() == QProcess::CrashExit;
        exitCode = process.exitCode();
        err = QString::fromLocal8Bit(process.readAllStandardError());
    }

    static bool catchesSigint(const QString &status)
    {
        static const QRegularExpression caught(QStringLiteral("^SigCgt:\\s*([0-9a-fA-F]+)$"),
                                               QRegularExpression::MultilineOption);
        const QRegularExpressionMatch m = caught.match(status);
        return m.hasMatch() && (m.captured(1).toULongLong(nullptr, 16) & (1ull << (SIGINT - 1)));
    }

    QString logPath() const { return home + QStringLiteral("/Lexivault.log"); }
};

// The keys of a desktop entry's main group.
QHash<QString, QString> desktopEntry(const QString &text)
{
    QHash<QString, QString> keys;
    bool inMain = false;
    for (const QString &line : text.split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            inMain = line == QLatin1String("[Desktop Entry]");
        } else if (inMain && !line.startsWith(QLatin1Char('#'))) {
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            if (eq > 0)
                keys.insert(line.left(eq).trimmed(), line.mid(eq + 1).trimmed());
        }
    }
    return keys;
}

// Texts of the metadata's elements by name (the first of each).
QHash<QString, QString> metainfoTexts(const QString &xml, QString *error)
{
    QHash<QString, QString> texts;
    QXmlStreamReader reader(xml);
    while (!reader.atEnd()) {
        if (reader.readNext() != QXmlStreamReader::StartElement)
            continue;
        const QString name = reader.name().toString();
        if (name == QLatin1String("component") || name == QLatin1String("provides"))
            continue;
        const QString text = reader.readElementText(QXmlStreamReader::IncludeChildElements).simplified();
        if (!texts.contains(name))
            texts.insert(name, text);
    }
    if (reader.hasError())
        *error = reader.errorString();
    return texts;
}

// A validator's findings: its output without the lines that only say that
// all is well.
QString findings(const QString &program, const QStringList &args, const QString &package, bool *ran)
{
    *ran = false;
    const QString path = QStandardPaths::findExecutable(program);
    if (path.isEmpty())
        return program + QStringLiteral(" is not installed (Debian package ") + package + QLatin1Char(')');
    const testsupport::ProcessResult r = testsupport::runProcess(path, args, QDir::tempPath());
    *ran = !r.crashed;
    QStringList kept;
    const QString output = QString::fromLocal8Bit(r.out + r.err);
    for (const QString &line : output.split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        // appstreamcli closes with a summary line; its pedantic hints are
        // not shown without --pedantic and do not fail validation. The
        // maker's name is in the one tag that Debian 12's validator knows;
        // newer ones only note that a newer tag exists.
        static const QStringList passed
            = {QStringLiteral("Validation was successful"),
               QStringLiteral("I: ") + appId + QStringLiteral(":~: developer-info-missing"),
               QStringLiteral("developer-name-tag-deprecated")};
        if (std::none_of(passed.begin(), passed.end(), [&](const QString &p) { return line.contains(p); }))
            kept.append(line);
    }
    if (r.exitCode != 0)
        kept.append(QStringLiteral("exit status %1").arg(r.exitCode));
    return kept.join(QLatin1Char('\n'));
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void files_data();
    void files();
    void themeIcons_data();
    void themeIcons();
    void launcher();
    void desktopEntryKeys_data();
    void desktopEntryKeys();
    void desktopEntryValidates();
    void metainfoElements_data();
    void metainfoElements();
    void metainfoValidates();
    void startsFromAnotherFolder();
    void brokenInstall_data();
    void brokenInstall();

private:
    std::unique_ptr<Install> m_install;
};

void TestInstall::initTestCase()
{
    m_install = std::make_unique<Install>();
    QVERIFY2(m_install->error.isEmpty(), qPrintable(m_install->error));
}

void TestInstall::files_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("sameAs"); // a source file it is a copy of, or empty

    const QString source = QStringLiteral(LEXIVAULT_SOURCE_DIR "/");
    QTest::newRow("program") << programDir + QStringLiteral("/Lexivault") << QString();
    QTest::newRow("thesaurus") << programDir + QStringLiteral("/Resources/") + dataName << QString();
    QTest::newRow("desktop entry") << QStringLiteral("share/applications/") + appId
            + QStringLiteral(".desktop")
                                   << QString();
    QTest::newRow("metainfo") << QStringLiteral("share/metainfo/") + appId + QStringLiteral(".metainfo.xml")
                              << QString();
    QTest::newRow("manual page") << QStringLiteral("share/man/man1/lexivault.1.gz") << QString();
    QTest::newRow("licence") << QStringLiteral("share/doc/lexivault/LICENSE")
                             << source + QStringLiteral("LICENSE");
}

void TestInstall::files()
{
    QFETCH(QString, path);
    QFETCH(QString, sameAs);
    const QFileInfo info(m_install->path(path));
    QVERIFY2(info.isFile(), qPrintable(info.filePath()));
    QVERIFY(info.size() > 0);
    if (!sameAs.isEmpty())
        QCOMPARE(readText(info.filePath()), readText(sameAs));
}

void TestInstall::themeIcons_data()
{
    QTest::addColumn<int>("size");
    for (const int size : {16, 32, 48, 64, 128, 256})
        QTest::addRow("%dx%d", size, size) << size;
}

// Each size folder holds a picture of its own size with some opaque pixels
// in the middle, so that a blank or misplaced icon shows.
void TestInstall::themeIcons()
{
    QFETCH(int, size);
    const QString path = m_install->path(QStringLiteral("share/icons/hicolor/%1x%1/apps/").arg(size) + appId
                                         + QStringLiteral(".png"));
    QImage image;
    QVERIFY2(image.load(path, "PNG"), qPrintable(path));
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(size / 2, size / 2)), 255);
}

// A relative link, so that the prefix can move, which resolves to the
// program inside its own folder.
void TestInstall::launcher()
{
    const QFileInfo link(m_install->launcher());
    QVERIFY2(link.isSymLink(), qPrintable(link.filePath()));
    const std::filesystem::path target
        = std::filesystem::read_symlink(QFile::encodeName(link.filePath()).toStdString());
    QVERIFY2(target.is_relative(), target.c_str());
    QCOMPARE(link.canonicalFilePath(), m_install->path(programDir + QStringLiteral("/Lexivault")));
    QVERIFY(link.isExecutable());
}

void TestInstall::desktopEntryKeys_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QString>("value"); // empty: any text but an empty one

    QTest::newRow("Type") << "Type"
                          << "Application";
    QTest::newRow("Name") << "Name" << lexivault::_app_name;
    QTest::newRow("GenericName") << "GenericName"
                                 << "Thesaurus";
    QTest::newRow("Comment") << "Comment" << QString();
    QTest::newRow("Categories") << "Categories"
                                << "Office;Dictionary;";
    QTest::newRow("Icon") << "Icon" << appId;
    QTest::newRow("Exec") << "Exec"
                          << "lexivault";
    // The window's class is the application name (WM_CLASS on X11).
    QTest::newRow("StartupWMClass") << "StartupWMClass" << lexivault::_app_name;
}

void TestInstall::desktopEntryKeys()
{
    QFETCH(QString, key);
    QFETCH(QString, value);
    const QHash<QString, QString> keys = desktopEntry(readText(
        m_install->path(QStringLiteral("share/applications/") + appId + QStringLiteral(".desktop"))));
    QVERIFY2(keys.contains(key), qPrintable(key));
    if (value.isEmpty())
        QVERIFY(!keys.value(key).isEmpty());
    else
        QCOMPARE(keys.value(key), value);
}

// The launcher's search finds the entry by these words; Exec names the
// installed launcher.
void TestInstall::desktopEntryValidates()
{
    const QString path
        = m_install->path(QStringLiteral("share/applications/") + appId + QStringLiteral(".desktop"));
    const QHash<QString, QString> keys = desktopEntry(readText(path));
    const QStringList keywords = keys.value(QStringLiteral("Keywords")).split(QLatin1Char(';'));
    for (const char *word : {"thesaurus", "synonym", "words"})
        QVERIFY2(keywords.contains(QLatin1String(word)), word);
    QVERIFY(QFileInfo(m_install->path(QStringLiteral("bin/") + keys.value(QStringLiteral("Exec"))))
                .isExecutable());

    bool ran = false;
    const QString found = findings(QStringLiteral("desktop-file-validate"), {path},
                                   QStringLiteral("desktop-file-utils"), &ran);
    QVERIFY2(ran && found.isEmpty(), qPrintable(found));
}

void TestInstall::metainfoElements_data()
{
    QTest::addColumn<QString>("element");
    QTest::addColumn<QString>("value");

    QTest::newRow("id") << "id" << appId;
    QTest::newRow("launchable") << "launchable" << appId + QStringLiteral(".desktop");
    QTest::newRow("name") << "name" << lexivault::_app_name;
    QTest::newRow("licence of program and data") << "project_license"
                                                 << "MIT AND LicenseRef-public-domain";
    QTest::newRow("binary") << "binary"
                            << "lexivault";
}

void TestInstall::metainfoElements()
{
    QFETCH(QString, element);
    QFETCH(QString, value);
    QString error;
    const QHash<QString, QString> texts
        = metainfoTexts(readText(m_install->path(QStringLiteral("share/metainfo/") + appId
                                                 + QStringLiteral(".metainfo.xml"))),
                        &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QCOMPARE(texts.value(element), value);
}

void TestInstall::metainfoValidates()
{
    const QString path
        = m_install->path(QStringLiteral("share/metainfo/") + appId + QStringLiteral(".metainfo.xml"));
    bool ran = false;
    const QString found = findings(QStringLiteral("appstreamcli"),
                                   {QStringLiteral("validate"), QStringLiteral("--no-net"), path},
                                   QStringLiteral("appstream"), &ran);
    QVERIFY2(ran && found.isEmpty(), qPrintable(found));
}

// Through the link, from a folder that holds nothing of the program: the
// data loads (no error recorded, no box), and the interrupt ends the event
// loop.
void TestInstall::startsFromAnotherFolder()
{
    const LauncherRun run(m_install->launcher());
    QVERIFY2(run.handlerSeen, qPrintable(run.err));
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.endsWith(QStringLiteral("\n*** User break\n")), qPrintable(run.err));
    QVERIFY2(!run.err.contains(QStringLiteral("Exit via")), qPrintable(run.err));
    QVERIFY2(!QFileInfo::exists(run.logPath()), qPrintable(readText(run.logPath())));
}

void TestInstall::brokenInstall_data()
{
    QTest::addColumn<QString>("moveTo"); // relative to the prefix; empty: removed

    QTest::newRow("Resources removed") << QString();
    QTest::newRow("Resources moved beside the launcher") << QStringLiteral("bin/Resources");
    QTest::newRow("Resources moved to the prefix") << QStringLiteral("Resources");
}

// The program looks for its data beside the real executable only; without
// it the loader's error box ends the run. The log record is written before
// the box shows; the interrupt that closes the box wins over its own exit.
void TestInstall::brokenInstall()
{
    QFETCH(QString, moveTo);
    const Install broken;
    QVERIFY2(broken.error.isEmpty(), qPrintable(broken.error));
    if (moveTo.isEmpty())
        QVERIFY(QDir(broken.resources()).removeRecursively());
    else
        QVERIFY(QDir().rename(broken.resources(), broken.path(moveTo)));

    const LauncherRun run(broken.launcher());
    QVERIFY2(run.handlerSeen, qPrintable(run.err));
    QVERIFY(!run.crashed);
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.err.endsWith(QStringLiteral("\n*** User break\n")), qPrintable(run.err));
    QVERIFY(!run.err.contains(QStringLiteral("Unexpected error")));
    const QString expected = QStringLiteral("\nLexivault: Cannot open/read file<br>\"")
        + lexivault::_std_file_name(broken.resources() + QLatin1Char('/') + dataName)
        + QStringLiteral("\":<br>No such file or directory\n");
    const QString log = readText(run.logPath());
    QCOMPARE(log.count(QStringLiteral(" ERROR ")), 1);
    QVERIFY2(log.contains(expected), qPrintable(log));
}

LEXIVAULT_TEST_MAIN(TestInstall)
#include "tst_install.moc"
