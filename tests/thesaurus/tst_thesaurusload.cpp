/*
 * Checks how the program starts from its compressed thesaurus file, with faulty and with usable
 * data. The table-driven fatal() lays out one fault in a Probe sandbox, runs the program and holds
 * its exit status, error box and log against one expected text; two more cases use the sandbox for
 * a file without read permission and for one exactly at the size limit. The remaining tests build
 * MainWindow in the test process and inspect its roots, synonym views and list widgets. Data and
 * settings must be in place before run() or the MainWindow constructor, because loading happens
 * there.
 */
#include "app/filenames.h"
#include "app/programconstants.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString dataName = QStringLiteral("mobyThesaurusSynSorted.txt.xz");
const QString dashRuler(79, QLatin1Char('-'));

// The length is predictable: 100 lines of "root" plus 25 fixed bytes, and 190 digits in all, make
// 3,090 bytes. The last row of fatal_data() derives a byte offset from it.
QByteArray body()
{
    QByteArray b;
    for (int i = 0; i < 100; ++i)
        b += "root" + QByteArray::number(i) + ",synonym,another synonym\n";
    return b;
}

// Works on a copy, so the caller's good data stays usable for later rows. The exclusive or changes
// the byte whatever its value, for example 0x61 to 0x60, so the damage is never a no-op. The index
// must lie inside the data.
QByteArray flipped(QByteArray data, qsizetype at)
{
    data[at] = char(data[at] ^ 0x01);
    return data;
}

// The data file is laid out by each test before run().
using Probe = testsupport::ProbeSandbox;

// Selects the wording fatal() expects: TooLarge is a whole sentence with no detail after it,
// Unreadable a heading followed by a reason. The table carries it as int and fatal() casts it
// back.
enum class Message { TooLarge, Unreadable };

} // namespace

class TestThesaurusLoad : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fatal_data();
    void fatal();
    void unreadableFile();
    void exactlyReadMaxIsRead();
    void windowHoldsTheData();
    void emptyText();
    void invalidRestoredEntry();
};

void TestThesaurusLoad::fatal_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<int>("message");
    QTest::addColumn<QString>("description"); // empty: any one-line text

    const QByteArray good = testsupport::xzCompress(body());
    const auto tooLarge = int(Message::TooLarge);
    const auto unreadable = int(Message::Unreadable);
    // Both oversized rows hold a valid stream at the front, so the size is the one thing that can
    // make them fail.
    QTest::newRow("one byte over the limit")
        << QStringLiteral("sparse over") << good << tooLarge << QString();
    QTest::newRow("link to a file over the limit")
        << QStringLiteral("link over") << good << tooLarge << QString();
    QTest::newRow("missing file") << QStringLiteral("missing") << QByteArray() << unreadable
                                  << QStringLiteral("No such file or directory");
    QTest::newRow("dangling link") << QStringLiteral("dangling") << QByteArray() << unreadable
                                   << QStringLiteral("No such file or directory");
    QTest::newRow("directory") << QStringLiteral("directory") << QByteArray() << unreadable << QString();
    QTest::newRow("zero bytes") << QStringLiteral("file") << QByteArray() << unreadable
                                << QStringLiteral("the file is empty (no compressed data at all)");
    QTest::newRow("not xz") << QStringLiteral("file") << body() << unreadable
                            << QStringLiteral("not xz or lzma compressed data (file format not recognized)");
    // The stream footer takes 12 bytes, so cutting 20 removes it and the tail of the index before
    // it, while the compressed block stays whole. Getting all the text out is not enough: the end
    // of the stream must be seen as well.
    QTest::newRow("truncated")
        << QStringLiteral("file") << good.chopped(20) << unreadable
        << QStringLiteral("compressed data is truncated (it ends before the end-of-stream marker)");
    // With a single block of this size, index and footer take 12 bytes each, so the 25th byte from
    // the end is the last byte of the block's integrity check. The text itself still decodes; the
    // check alone disagrees.
    QTest::newRow("corrupt check") << QStringLiteral("file") << flipped(good, good.size() - 25) << unreadable
                                   << QStringLiteral(
                                          "compressed data is corrupt or fails its integrity check");
    // An xz file may hold several streams in a row, so a complete first stream must not end the
    // reading.
    QTest::newRow("truncated second stream")
        << QStringLiteral("file") << good + good.left(good.size() / 2) << unreadable
        << QStringLiteral("compressed data is truncated (it ends before the end-of-stream marker)");
    // Offsets count from 0: "happy,glad" and its line end take bytes 0 to 10, "sad," 11 to 14 and
    // "bl" 15 and 16. Byte 17 is the lead byte 0xc3, which needs a continuation byte and gets "("
    // instead.
    QTest::newRow("invalid UTF-8") << QStringLiteral("file")
                                   << testsupport::xzCompress("happy,glad\nsad,bl\xc3(e\n") << unreadable
                                   << QStringLiteral(
                                          "invalid UTF-8 data at byte 17 of the decompressed text");
    // Read, a FIFO would block the start for ever and /dev/zero fill memory.
    QTest::newRow("FIFO") << QStringLiteral("fifo") << QByteArray() << unreadable
                          << QStringLiteral("not a regular file");
    QTest::newRow("link to /dev/zero")
        << QStringLiteral("/dev/zero") << QByteArray() << unreadable << QStringLiteral("not a regular file");
    // A stream in blocks, decoded on several threads: a fault in any block
    // fails the whole load the same way.
    QByteArray many;
    // The product reaches about 4.19 billion, more than a 32-bit int holds, hence the qint64. The
    // text comes to more than 580,000 bytes, at least six blocks of 100,000, so the first, middle
    // and last block are different ones.
    for (int i = 0; i < 40000; ++i)
        many += "root" + QByteArray::number(i) + ",syn" + QByteArray::number(qint64(i) * 104729 % 65537)
            + "\n";
    xzencode::XzOptions options;
    options.blockSize = 100000;
    options.threads = 2;
    const QByteArray blocked = testsupport::xzCompress(many, options);
    const QList<testsupport::XzBlock> blocks = testsupport::xzBlocks(blocked);
    const QString corrupt = QStringLiteral("compressed data is corrupt or fails its integrity check");
    const QString truncated
        = QStringLiteral("compressed data is truncated (it ends before the end-of-stream marker)");
    // Half way through a block lies its compressed data, away from the block header and the check
    // at its end.
    auto middleOf = [&](qsizetype i) { return blocks[i].offset + blocks[i].size / 2; };
    QTest::newRow("first block corrupt")
        << QStringLiteral("file") << flipped(blocked, middleOf(0)) << unreadable << corrupt;
    QTest::newRow("middle block corrupt")
        << QStringLiteral("file") << flipped(blocked, middleOf(blocks.size() / 2)) << unreadable << corrupt;
    QTest::newRow("last block corrupt")
        << QStringLiteral("file") << flipped(blocked, middleOf(blocks.size() - 1)) << unreadable << corrupt;
    // The cut also loses the index and the footer, so this has to be reported as truncation, not
    // as corruption.
    QTest::newRow("cut in the last block")
        << QStringLiteral("file") << blocked.left(middleOf(blocks.size() - 1)) << unreadable << truncated;
    // The three bytes would encode the surrogate U+D800, which UTF-8 forbids. The offset runs on
    // across streams: 3,090 bytes from the first, then "a,", so byte 3092 is named.
    QTest::newRow("surrogate in a later stream")
        << QStringLiteral("file") << good + testsupport::xzCompress("a,\xed\xa0\x80\n") << unreadable
        << QStringLiteral("invalid UTF-8 data at byte %1 of the decompressed text").arg(body().size() + 2);
}

// Every bad data file ends the program with the error box, the log record
// and status 1, before the window is shown.
void TestThesaurusLoad::fatal()
{
    QFETCH(QString, kind);
    QFETCH(QByteArray, data);
    QFETCH(int, message);
    QFETCH(QString, description);

    Probe probe;
    const QString target = probe.dir.filePath(QStringLiteral("elsewhere.xz"));
    // The kind "missing" matches no branch, so nothing is created at the path. A kind that begins
    // with a slash is itself the target of the link.
    if (kind == QLatin1String("file")) {
        testsupport::writeFile(probe.dataPath, data);
    } else if (kind == QLatin1String("sparse over")) {
        testsupport::writeSparseFile(probe.dataPath, data, lexivault::READ_MAX + 1);
    } else if (kind == QLatin1String("link over")) {
        testsupport::writeSparseFile(target, data, lexivault::READ_MAX + 1);
        QVERIFY(QFile::link(target, probe.dataPath));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(target, probe.dataPath));
    } else if (kind == QLatin1String("directory")) {
        QVERIFY(QDir().mkpath(probe.dataPath));
    } else if (kind == QLatin1String("fifo")) {
        QCOMPARE(::mkfifo(QFile::encodeName(probe.dataPath).constData(), 0600), 0);
    } else if (kind.startsWith(QLatin1Char('/'))) {
        QVERIFY(QFile::link(kind, probe.dataPath));
    }
    probe.run();

    QVERIFY(!probe.result.crashed);
    QCOMPARE(probe.result.exitCode, 1);
    QVERIFY2(
        QString::fromLocal8Bit(probe.result.err).contains(QLatin1String("Exit via Lexivault.show_error()\n")),
        probe.result.err.constData());

    QString text;
    if (Message(message) == Message::TooLarge) {
        // The path as the program holds it, not made canonical: for a link,
        // the link's own path.
        text = QStringLiteral("File \"") + probe.dataPath
            + QStringLiteral("\" has too many bytes (>30,000,000) to read.");
    } else {
        text = QStringLiteral("Cannot open/read file<br>\"") + lexivault::_std_file_name(probe.dataPath)
            + QStringLiteral("\":<br>");
    }
    const QStringList boxes = probe.boxes();
    QCOMPARE(boxes.size(), 1);
    const QString prefix = QStringLiteral("Lexivault Error|<b>Error:</b><br>") + text;
    const QString suffix = QStringLiteral("<br><br>Click Ok to close Lexivault.");
    QVERIFY2(boxes[0].startsWith(prefix), qPrintable(boxes[0]));
    QVERIFY2(boxes[0].endsWith(suffix), qPrintable(boxes[0]));
    // Both ends were checked just above, so cutting them off leaves exactly the reason, such as
    // "not a regular file".
    const QString shown = boxes[0].mid(prefix.size()).chopped(suffix.size());
    if (Message(message) == Message::TooLarge) {
        QCOMPARE(shown, QString());
    } else if (description.isEmpty()) {
        // The directory row fixes no wording; some reason must still be given.
        QVERIFY(!shown.isEmpty());
    } else {
        QCOMPARE(shown, description);
    }
    // Adding the reason taken from the box makes the log check below demand the same text in both
    // places, even where the table leaves the wording open.
    text += shown;

    const QString log = probe.log();
    // The pattern has no multiline option, so its anchors stand for the whole log: a second record
    // before or after this one would fail. The text is escaped because it holds pattern
    // characters, such as the parentheses and the dot in the size message.
    const QRegularExpression record(QStringLiteral("^\\d{4}-\\d\\d-\\d\\d \\d\\d:\\d\\d:\\d\\d ERROR \n")
                                    + QRegularExpression::escape(dashRuler + QStringLiteral("\nLexivault: ")
                                                                 + text + QLatin1Char('\n') + dashRuler)
                                    + QStringLiteral("\n$"));
    QVERIFY2(record.match(log).hasMatch(), qPrintable(log));
}

void TestThesaurusLoad::unreadableFile()
{
    if (geteuid() == 0)
        QSKIP("running as root, which may read any file: a file without read permission cannot be tested");
    Probe probe;
    testsupport::writeFile(probe.dataPath, testsupport::xzCompress(body()));
    // Permissions are dropped after writing, and the owner keeps the write bit alone. The content
    // is valid, so the failure can come only from opening the file for reading.
    QVERIFY(QFile::setPermissions(probe.dataPath, QFileDevice::WriteOwner));
    probe.run();
    QCOMPARE(probe.result.exitCode, 1);
    QCOMPARE(probe.boxes(),
             QStringList {QStringLiteral("Lexivault Error|<b>Error:</b><br>Cannot open/read file<br>\"")
                          + probe.dataPath
                          + QStringLiteral("\":<br>Permission denied<br><br>Click Ok to close Lexivault.")});
}

// A file of exactly READ_MAX bytes passes the size test and is read: here a
// valid stream followed by null bytes (ignored as trailing data), so the
// program starts normally.
void TestThesaurusLoad::exactlyReadMaxIsRead()
{
    Probe probe;
    testsupport::writeSparseFile(probe.dataPath, testsupport::xzCompress(body()), lexivault::READ_MAX);
    // Confirms the fixture first: a shorter file would start normally too and leave the limit
    // itself untested.
    QCOMPARE(QFileInfo(probe.dataPath).size(), lexivault::READ_MAX);
    probe.run();
    QVERIFY(!probe.result.crashed);
    QCOMPARE(probe.boxes(), QStringList());
    QCOMPARE(probe.result.exitCode, 0);
    QVERIFY(!QFileInfo::exists(probe.home + QStringLiteral("/Lexivault.log")));
}

void TestThesaurusLoad::windowHoldsTheData()
{
    testsupport::clearSettings();
    testsupport::installThesaurus(QStringLiteral("\ufeffalpha,b,A\r\n"
                                                 "happy,glad,Content,cheerful,\r\n"
                                                 "lone\r\n"
                                                 "\r\n"
                                                 "happy,joyful,Straße,strasse, merry \t\r\n"
                                                 "caf\u00e9,au lait"));
    MainWindow w;
    // One root for each line: the blank line gives an empty root, "happy" is listed twice, and the
    // last line counts although it has no line end.
    QCOMPARE(w.all_roots.size(), 6);
    QStringList rootTexts;
    for (qsizetype i = 0; i < w.all_roots.size(); ++i)
        rootTexts.append(w.all_roots.at(i));
    QCOMPARE(rootTexts,
             (QStringList {QStringLiteral("\ufeffalpha"), QStringLiteral("happy"), QStringLiteral("lone"),
                           QString(), QStringLiteral("happy"), QStringLiteral("caf\u00e9")}));
    // The views are keyed by root, so the two "happy" lines share one entry: six lines, five keys.
    QCOMPARE(w.roots.size(), 5);
    QCOMPARE(w.rootsAlphaSyn.size(), 5);
    // The later "happy" line replaces the earlier one; "glad" and the rest are gone, not merged.
    // White space at the line end is stripped, but the blank before "merry" stays.
    QCOMPARE(w.roots.texts(QStringLiteral("happy")),
             (QStringList {QStringLiteral("joyful"), QStringLiteral("Straße"), QStringLiteral("strasse"),
                           QStringLiteral(" merry")}));
    // Sorted by folded text: unfolded, the capital S would come before "joyful". "Straße" and
    // "strasse" both fold to "strasse", and the tie keeps their source order.
    QCOMPARE(w.rootsAlphaSyn.texts(QStringLiteral("happy")),
             (QStringList {QStringLiteral(" merry"), QStringLiteral("joyful"), QStringLiteral("Straße"),
                           QStringLiteral("strasse")}));
    QCOMPARE(w.rootsAlphaSyn.texts(QStringLiteral("\ufeffalpha")),
             (QStringList {QStringLiteral("A"), QStringLiteral("b")}));
    // Asks for the key as well as its list, so the blank line is shown to be a real root without
    // synonyms.
    QVERIFY(w.roots.contains(QString()));
    QCOMPARE(w.roots.texts(QString()), QStringList());
    QCOMPARE(w.roots.texts(QStringLiteral("lone")), QStringList());
    // A leading byte-order mark is part of the first root, so the bare word is not found.
    QVERIFY(!w.roots.contains(QStringLiteral("alpha")));
    for (qsizetype i = 0; i < w.all_roots.size(); ++i) {
        QVERIFY(w.roots.contains(w.all_roots.at(i)));
        QVERIFY(w.rootsAlphaSyn.contains(w.all_roots.at(i)));
    }
    // Both views and the root list share one index.
    QCOMPARE(w.roots.index(), w.all_roots.index());
    QCOMPARE(w.rootsAlphaSyn.index(), w.all_roots.index());
}

// An empty text leaves everything empty; the closing root search then
// shows the marker in both lists.
void TestThesaurusLoad::emptyText()
{
    testsupport::clearSettings();
    testsupport::installThesaurus(QString());
    MainWindow w;
    QCOMPARE(w.all_roots.size(), 0);
    QCOMPARE(w.roots.size(), 0);
    QCOMPARE(w.rootsAlphaSyn.size(), 0);
    QCOMPARE(w.rootWidget->count(), 1);
    QCOMPARE(w.rootWidget->item(0)->text(), QStringLiteral("[nothing found]"));
    QCOMPARE(w.synonymWidget->count(), 1);
    QCOMPARE(w.synonymWidget->item(0)->text(), QStringLiteral("[nothing found]"));
}

// The closing root search never stops the load: a restored entry that is
// no valid pattern leaves both lists empty, and the data is there.
void TestThesaurusLoad::invalidRestoredEntry()
{
    testsupport::clearSettings();
    {
        // The inner scope destroys the QSettings object, which writes out its pending change,
        // before the window reads the entry.
        QSettings settings;
        settings.setValue(QStringLiteral("General/LineEdit"), QStringLiteral("(unbalanced"));
    }
    // The first root equals the entry literally, so a plain text search would find it. The empty
    // lists below, without even the "[nothing found]" marker, show that it was taken as a pattern
    // and rejected.
    testsupport::installThesaurus(QStringLiteral("(unbalanced,x\nhappy,glad\n"));
    MainWindow w;
    QCOMPARE(w.all_roots.size(), 2);
    QCOMPARE(w.rootWidget->count(), 0);
    QCOMPARE(w.synonymWidget->count(), 0);
    // Keeps the bad entry from reaching later users of the settings. A failed check above returns
    // before this line, which is why the window tests also clear the settings at their start.
    testsupport::clearSettings();
}

LEXIVAULT_TEST_MAIN(TestThesaurusLoad)
#include "tst_thesaurusload.moc"
