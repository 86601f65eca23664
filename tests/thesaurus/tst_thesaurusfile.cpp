/*
 * Checks decoding of xz and legacy lzma data, the search for invalid UTF-8, and the loader that
 * turns a file into an index. Fixtures are compressed in memory, then cut or altered by one bit at
 * offsets taken from the xz layout, so a row can name the exact error it expects. The decoding
 * tests run their rows through each entry of decodeWays(), which must agree on text and on error.
 * A thread count taken before the first decode is the baseline that later counts must return to.
 * File tests build their input in a temporary directory, including kinds of file that must be
 * refused without being read.
 */
#include "app/programconstants.h"
#include "tests/support/testsupport.h"
#include "thesaurus/thesaurusfile.h"
#include "thesaurus/utf8check.h"
#include "thesaurus/xzdecoder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <lzma.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>
#include <limits>

namespace {

// An .xz stream with the given integrity check.
QByteArray xzWithCheck(const QByteArray &data, lzma_check check)
{
    // Only the check differs from the default options, so a row that fails with one check and
    // passes with another points at the check and not at the compression.
    xzencode::XzOptions options;
    options.check = check;
    return testsupport::xzCompress(data, options);
}

QByteArray xz(const QByteArray &data)
{
    return testsupport::xzCompress(data);
}

// Text that does not compress to nothing, so that every block has a body.
QByteArray varied(int lines)
{
    // The multipliers scatter the numbers from line to line while leaving the result the same on
    // each run. A line has at most 34 bytes, so the 60000 lines used below stay under 2040000
    // bytes and still fill more than ten blocks of 100000.
    QByteArray b;
    // The second product needs qint64: from i = 20506 on, i * 104729 no longer fits in an int. The
    // first stays within it, as 59999 * 7919 is 475132081; a much larger line count would need the
    // same care there.
    for (int i = 0; i < lines; ++i)
        b += "root" + QByteArray::number(i * 7919 % 100003) + ",syn"
            + QByteArray::number(qint64(i) * 104729 % 65537) + ",another " + QByteArray::number(i) + "\n";
    return b;
}

// An .xz stream in blocks of `blockSize` bytes of text.
QByteArray xzBlocks(const QByteArray &data, quint64 blockSize)
{
    xzencode::XzOptions options;
    // The last block takes what is left: the 7745 bytes of `body` in blocks of 1000 make seven
    // full ones and one of 745.
    options.blockSize = blockSize;
    options.threads = 2;
    return testsupport::xzCompress(data, options);
}

// The threads of this process, from /proc/self/status. A joined thread
// may still be counted for a moment while the kernel reaps it, so
// comparisons with it poll (QTRY_COMPARE).
int threadCount()
{
    // Gives -1 when the file cannot be opened or has no such line. The baseline is then -1 as
    // well, and the comparisons compare equal values.
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        // The label has 8 characters; what follows it is white space and the number, hence the
        // trim before the conversion.
        if (line.startsWith("Threads:"))
            return line.mid(8).trimmed().toInt();
    }
    return -1;
}

// The ways of decoding that must all give the same result.
struct DecodeWay
{
    // Points to a string literal, so it needs no owner. It is the message of most checks in the
    // loops, where the row name alone would not tell which way failed.
    const char *name;
    lexivault::XzDecodeOptions options;
};

QList<DecodeWay> decodeWays()
{
    // The later variants are copies of this one, so they run with four threads too and differ from
    // it in a single setting. A failure in one of them alone therefore points at that setting. The
    // first entry of the list keeps the default options.
    lexivault::XzDecodeOptions threaded;
    threaded.threads = 4;
    lexivault::XzDecodeOptions tinyWindow = threaded;
    tinyWindow.window = 1000;
    // Every block is too large for the threads' memory: decoded in place.
    lexivault::XzDecodeOptions inPlace = threaded;
    inPlace.threadMemory = 1;
    return {{"one thread", {}},
            {"four threads", threaded},
            {"small window", tinyWindow},
            {"blocks too large for the threads", inPlace}};
}

// Takes its data by value, so the caller's fixture stays intact and can be altered again for the
// next row. `at` must be inside the data.
QByteArray flipped(QByteArray data, qsizetype at)
{
    // Exclusive or changes the byte whatever it held, where writing a fixed value could by chance
    // leave it as it was.
    data[at] = char(data[at] ^ 0x01);
    return data;
}

// Enough text that the stream has a real body to cut and corrupt.
const QByteArray body = [] {
    // Built once, before main runs. It comes to 7745 bytes, a length that the block sizes and the
    // layout of the failure rows below depend on.
    QByteArray b;
    for (int i = 0; i < 200; ++i)
        b += "root" + QByteArray::number(i) + ",synonym,another synonym," + QByteArray::number(i * 7919)
            + "\n";
    return b;
}();

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in the order declared. A
// slot named like a test with _data added fills the table first, and the test then runs once for
// each row, fetching the columns by name.
class TestThesaurusFile : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Runs before the first test and its data, so the baseline is taken while no decoder or
    // encoder of these tests has started a thread.
    void initTestCase() { m_threads = threadCount(); }
    void decompress_data();
    void decompress();
    void decompressFailures_data();
    void decompressFailures();
    void decompressSizeLimit_data();
    void decompressSizeLimit();
    void utf8_data();
    void utf8();
    void decodeText_data();
    void decodeText();
    void loadFile();
    void loadFileFailures_data();
    void loadFileFailures();
    void unreadableFile();
    void readLimit_data();
    void readLimit();
    void messages();

private:
    int m_threads = 0; // before any decoding
};

void TestThesaurusFile::decompress_data()
{
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<QByteArray>("text");

    // One text ends in a line feed and the other in CR LF: the decoder must hand over both line
    // ends unchanged.
    const QByteArray a = "happy,glad\n";
    const QByteArray b = "sad,blue\r\n";
    QTest::newRow("xz") << xz(body) << body;
    QTest::newRow("xz, empty text") << xz(QByteArray()) << QByteArray();
    QTest::newRow("xz, CRC32 check") << xzWithCheck(a, LZMA_CHECK_CRC32) << a;
    QTest::newRow("xz, SHA-256 check") << xzWithCheck(a, LZMA_CHECK_SHA256) << a;
    QTest::newRow("xz, no check") << xzWithCheck(a, LZMA_CHECK_NONE) << a;
    QTest::newRow("legacy lzma") << testsupport::lzmaAloneCompress(body) << body;
    QTest::newRow("legacy lzma, empty text") << testsupport::lzmaAloneCompress(QByteArray()) << QByteArray();
    // Streams one after another are one text, joined without a separator. An empty stream in
    // between adds nothing and must not end the decode.
    QTest::newRow("two xz streams") << xz(a) + xz(b) << a + b;
    QTest::newRow("three xz streams, one empty") << xz(a) + xz(QByteArray()) + xz(b) << a + b;
    // The xz format allows null bytes between streams if their number is a multiple of four. Eight
    // are skipped here and the second stream is read.
    QTest::newRow("stream padding between streams") << xz(a) + QByteArray(8, '\0') + xz(b) << a + b;
    QTest::newRow("lzma then xz") << testsupport::lzmaAloneCompress(a) + xz(b) << a + b;
    // Once a whole stream has been decoded, bytes that do not begin another are ignored and the
    // decode still succeeds. Compare the rows of decompressFailures_data() where a second stream
    // does begin and is damaged: there the whole decode fails.
    QTest::newRow("trailing garbage") << xz(a) + "garbage after the stream" << a;
    QTest::newRow("trailing garbage after two streams") << xz(a) + xz(b) + "\x01\x02\x03" << a + b;
    QTest::newRow("trailing garbage after lzma") << testsupport::lzmaAloneCompress(a) + "garbage" << a;
    QTest::newRow("trailing null bytes") << xz(a) + QByteArray(4, '\0') << a;
    QTest::newRow("trailing odd null bytes") << xz(a) + QByteArray(3, '\0') << a;
    // Three null bytes are not valid padding, so they count as trailing garbage and reading ends
    // there. The good stream behind them is not looked for, and the expected text is the first one
    // only.
    QTest::newRow("null bytes not in fours, then a stream: ignored")
        << xz(a) + QByteArray(3, '\0') + xz(b) << a;
    QTest::newRow("trailing newline") << xz(a) + "\n" << a;
    QTest::newRow("large text") << xz(QByteArray(3 << 20, 'x')) << QByteArray(3 << 20, 'x');
    const QByteArray many = varied(60000);
    QTest::newRow("many blocks") << xzBlocks(many, 100000) << many;
    // 4 << 20 is 4194304 bytes, more than the whole text, so all of it lands in one block. The
    // rows after it mix streams of one block with streams of several, so that the decoder has to
    // change over in both directions.
    QTest::newRow("one block larger than the others") << xzBlocks(many, 4 << 20) << many;
    QTest::newRow("blocks, then a one-block stream") << xzBlocks(many, 300000) + xz(a) << many + a;
    QTest::newRow("one-block stream, then blocks") << xz(a) + xzBlocks(many, 300000) << a + many;
    QTest::newRow("blocks, then trailing garbage") << xzBlocks(body, 1000) + "garbage" << body;
    QTest::newRow("legacy lzma, then blocks")
        << testsupport::lzmaAloneCompress(a) + xzBlocks(body, 1000) << a + body;
}

void TestThesaurusFile::decompress()
{
    QFETCH(QByteArray, compressed);
    QFETCH(QByteArray, text);
    // The call with default arguments has to succeed by itself, apart from the explicit options
    // tried in the loop.
    const lexivault::Decompressed d = lexivault::decompressXz(compressed);
    QVERIFY2(d.ok, qPrintable(d.error));
    QVERIFY(d.error.isEmpty());
    QCOMPARE(d.data, text);
    for (const DecodeWay &way : decodeWays()) {
        const lexivault::Decompressed t
            = lexivault::decompressXz(compressed, std::numeric_limits<qsizetype>::max(), way.options);
        QVERIFY2(t.ok, way.name);
        QVERIFY2(t.data == text, way.name);
        // Polls because the count can lag behind a finished thread. It stands inside the loop so
        // that threads left by one way are noticed before the next way starts its own.
        QTRY_COMPARE_WITH_TIMEOUT(threadCount(), m_threads, testsupport::patientWaitMs);
    }
}

void TestThesaurusFile::decompressFailures_data()
{
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<QString>("error");

    // The layout of this stream gives the offsets used below. The header takes bytes 0 to 11: six
    // of magic, two of flags, four of CRC32. The footer is the last 12 bytes. The index before it
    // is also 12: one byte of indicator, one of record count, two for each of two sizes, two of
    // padding and four of CRC32. So size - 25 is the last byte of the block's check.
    const QByteArray good = xz(body);
    const QByteArray lzma = testsupport::lzmaAloneCompress(body);
    const QString truncated
        = QStringLiteral("compressed data is truncated (it ends before the end-of-stream marker)");
    const QString corrupt = QStringLiteral("compressed data is corrupt or fails its integrity check");
    const QString notXz = QStringLiteral("not xz or lzma compressed data (file format not recognized)");

    QTest::newRow("zero bytes") << QByteArray()
                                << QStringLiteral("the file is empty (no compressed data at all)");
    QTest::newRow("plain text") << QByteArray("happy,glad\n") << notXz;
    // The length is given because the constructor would otherwise stop at the first null byte and
    // drop the rest of the header.
    QTest::newRow("gzip") << QByteArray("\x1f\x8b\x08\x00\x00\x00\x00\x00\x00\x03", 10) << notXz;
    QTest::newRow("lzip") << QByteArray("LZIP\x01\x0c\x00\x00\x00\x00", 10) << notXz;
    QTest::newRow("xz magic only") << good.left(6) << truncated;
    QTest::newRow("xz header only") << good.left(12) << truncated;
    QTest::newRow("xz cut in the middle") << good.left(good.size() / 2) << truncated;
    QTest::newRow("xz without its last byte") << good.chopped(1) << truncated;
    QTest::newRow("lzma cut in the middle") << lzma.left(lzma.size() / 2) << truncated;
    // A legacy .lzma header is 13 bytes: one of properties, four of dictionary size and eight of
    // uncompressed size. With those alone the format is recognized, so the error is truncation and
    // not an unknown format.
    QTest::newRow("lzma header only") << lzma.left(13) << truncated;
    // The CRC64 of the block sits right before the index: the last 12
    // bytes are the footer, before that the index and then the check.
    QTest::newRow("xz block check corrupt") << flipped(good, good.size() - 12 - 12 - 1) << corrupt;
    QTest::newRow("xz data corrupt") << flipped(good, good.size() / 2) << corrupt;
    // Byte 8 is the first of the header's CRC32. The magic before it is intact, so the data is
    // known as xz and reported as corrupt.
    QTest::newRow("xz header CRC corrupt") << flipped(good, 8) << corrupt;
    QTest::newRow("xz footer corrupt") << flipped(good, good.size() - 3) << corrupt;
    // The first stream is complete, yet its text is not returned: a decode gives the whole text or
    // none of it.
    QTest::newRow("second stream truncated") << xz("a\n") + good.chopped(5) << truncated;
    QTest::newRow("second stream corrupt") << xz("a\n") + flipped(good, good.size() / 2) << corrupt;
    // Byte 7 is the second byte of flags, and bytes 8 to 11 are the CRC32 over the flags. With
    // both wrong, either may be reported first, so the empty expected text makes the test accept
    // any message.
    QTest::newRow("unsupported xz flags") << flipped(good, 7).replace(8, 4, QByteArray(4, '\0'))
                                          << QString(); // any failure; flags and CRC are both wrong

    // A stream in blocks: a fault in any one of them fails the whole.
    const QByteArray blocked = xzBlocks(varied(60000), 100000);
    // Taken from the finished stream, because compressed sizes are not known beforehand. At least
    // three blocks are needed for the first, the middle and the last to be different ones.
    const QList<testsupport::XzBlock> blocks = testsupport::xzBlocks(blocked);
    if (blocks.size() < 3)
        qFatal("the fixture has too few blocks");
    auto middleOf = [&](qsizetype i) { return blocks[i].offset + blocks[i].size / 2; };
    QTest::newRow("first block corrupt") << flipped(blocked, middleOf(0)) << corrupt;
    QTest::newRow("middle block corrupt") << flipped(blocked, middleOf(blocks.size() / 2)) << corrupt;
    QTest::newRow("last block corrupt") << flipped(blocked, middleOf(blocks.size() - 1)) << corrupt;
    // The third byte of a block header lies under the header's own CRC32, so the fault is found
    // without decoding the block's body.
    QTest::newRow("middle block header corrupt")
        << flipped(blocked, blocks[blocks.size() / 2].offset + 2) << corrupt;
    QTest::newRow("last block's check corrupt")
        << flipped(blocked, blocks.back().offset + blocks.back().size - 1) << corrupt;
    // The index begins right after the last block. Its first byte is the indicator and the second
    // the number of blocks, which fits one byte while there are fewer than 128, so offset 2 is in
    // the first record.
    QTest::newRow("index corrupt") << flipped(blocked, blocks.back().offset + blocks.back().size + 2)
                                   << corrupt;
    // Wherever the cut falls, the answer must be truncation and not corruption, also when several
    // threads hold parts of the stream. A cut between the last block and the index counts too,
    // although all the text is there by then.
    QTest::newRow("cut in the first block") << blocked.left(middleOf(0)) << truncated;
    QTest::newRow("cut in a middle block") << blocked.left(middleOf(blocks.size() / 2)) << truncated;
    QTest::newRow("cut in the last block") << blocked.left(middleOf(blocks.size() - 1)) << truncated;
    QTest::newRow("cut before the index")
        << blocked.left(blocks.back().offset + blocks.back().size) << truncated;
    QTest::newRow("blocks without the footer's last byte") << blocked.chopped(1) << truncated;
}

void TestThesaurusFile::decompressFailures()
{
    QFETCH(QByteArray, compressed);
    QFETCH(QString, error);
    for (const DecodeWay &way : decodeWays()) {
        const lexivault::Decompressed d
            = lexivault::decompressXz(compressed, std::numeric_limits<qsizetype>::max(), way.options);
        QVERIFY2(!d.ok, way.name);
        // No partial text may come with an error, even where earlier blocks or streams were
        // decoded well.
        QVERIFY2(d.data.isEmpty(), way.name);
        QVERIFY2(!d.error.isEmpty(), way.name);
        QVERIFY(!d.error.contains(QLatin1Char('\n')));
        if (!error.isEmpty())
            QVERIFY2(d.error == error, qPrintable(way.name + QStringLiteral(": ") + d.error));
        // The decoder's threads end with the decode, also on failure.
        QTRY_COMPARE_WITH_TIMEOUT(threadCount(), m_threads, testsupport::patientWaitMs);
    }
}

void TestThesaurusFile::decompressSizeLimit_data()
{
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<qsizetype>("maxSize");
    QTest::addColumn<bool>("ok");

    const QByteArray a = "happy,glad\n";
    const QByteArray b = "sad,blue\n";
    const QByteArray large(3 << 20, 'x');
    // The limit itself is allowed: the text has 11 bytes, so 11 passes and 10 fails. The limit
    // covers all streams together: 11 + 9 bytes pass at 20 and fail at 19.
    QTest::newRow("exactly the limit") << xz(a) << a.size() << true;
    QTest::newRow("one byte over") << xz(a) << a.size() - 1 << false;
    QTest::newRow("two streams at the limit") << xz(a) + xz(b) << a.size() + b.size() << true;
    QTest::newRow("over in the second stream") << xz(a) + xz(b) << a.size() + b.size() - 1 << false;
    QTest::newRow("legacy lzma over") << testsupport::lzmaAloneCompress(a) << a.size() - 1 << false;
    // The cast gives the value the column's exact type, which Qt Test demands of each value put
    // into a row. An empty text fits even a limit of zero.
    QTest::newRow("empty text, no room") << xz(QByteArray()) << qsizetype(0) << true;
    QTest::newRow("large text at the limit") << xz(large) << large.size() << true;
    // Far beyond the first buffer: found long before the end of the text.
    QTest::newRow("large text over a small limit") << xz(large) << qsizetype(100000) << false;
    const QByteArray many = varied(60000);
    QTest::newRow("blocks at the limit") << xzBlocks(many, 100000) << many.size() << true;
    QTest::newRow("blocks one byte over") << xzBlocks(many, 100000) << many.size() - 1 << false;
    QTest::newRow("blocks over in the first block") << xzBlocks(many, 100000) << qsizetype(5000) << false;
}

// A text longer than the limit is refused while it is decompressed, so a
// small file of huge content never fills memory.
void TestThesaurusFile::decompressSizeLimit()
{
    QFETCH(QByteArray, compressed);
    QFETCH(qsizetype, maxSize);
    QFETCH(bool, ok);
    for (const DecodeWay &way : decodeWays()) {
        const lexivault::Decompressed d = lexivault::decompressXz(compressed, maxSize, way.options);
        QVERIFY2(d.ok == ok, way.name);
        if (ok) {
            // The size is checked against a decode without the limit, so a text silently cut at
            // the limit would be noticed.
            QCOMPARE(d.data.size(), lexivault::decompressXz(compressed).data.size());
        } else {
            QVERIFY(d.data.isEmpty());
            // The message names the limit and not the real size, which is unknown when the decode
            // stops early.
            QCOMPARE(d.error, QStringLiteral("the decompressed data is larger than %1 bytes").arg(maxSize));
        }
    }
}

// The expected offset is that of the first byte of the bad sequence, not of the byte that breaks
// it: "word" followed by E2 82 gives 4, where the unfinished character starts. The valid rows sit
// at the edges of the permitted ranges, and the invalid ones just outside them.
void TestThesaurusFile::utf8_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<int>("invalidAt"); // -1: valid

    QTest::newRow("empty") << QByteArray() << -1;
    QTest::newRow("ascii") << QByteArray("happy,glad\r\n") << -1;
    QTest::newRow("long ascii") << QByteArray(1000, 'a') << -1;
    QTest::newRow("two-byte") << QByteArray("caf\xc3\xa9") << -1;
    QTest::newRow("three-byte") << QByteArray("\xe2\x82\xac") << -1;
    QTest::newRow("four-byte") << QByteArray("\xf0\x9f\x98\x80") << -1;
    QTest::newRow("U+10FFFF") << QByteArray("\xf4\x8f\xbf\xbf") << -1;
    QTest::newRow("U+D7FF") << QByteArray("\xed\x9f\xbf") << -1;
    QTest::newRow("U+E000") << QByteArray("\xee\x80\x80") << -1;
    QTest::newRow("U+FFFF") << QByteArray("\xef\xbf\xbf") << -1;
    QTest::newRow("byte-order mark") << QByteArray("\xef\xbb\xbfword") << -1;
    // A null byte is valid UTF-8; the length 3 keeps the constructor from stopping at it.
    QTest::newRow("NUL") << QByteArray("a\0b", 3) << -1;
    QTest::newRow("smallest two-byte U+0080") << QByteArray("\xc2\x80") << -1;
    QTest::newRow("smallest three-byte U+0800") << QByteArray("\xe0\xa0\x80") << -1;
    QTest::newRow("smallest four-byte U+10000") << QByteArray("\xf0\x90\x80\x80") << -1;

    QTest::newRow("overlong two-byte slash") << QByteArray("ab\xc0\xaf") << 2;
    QTest::newRow("overlong C1") << QByteArray("\xc1\xbf") << 0;
    QTest::newRow("overlong three-byte") << QByteArray("x\xe0\x80\xaf") << 1;
    QTest::newRow("overlong three-byte U+07FF") << QByteArray("\xe0\x9f\xbf") << 0;
    QTest::newRow("overlong four-byte") << QByteArray("\xf0\x80\x80\xaf") << 0;
    QTest::newRow("overlong four-byte U+FFFF") << QByteArray("\xf0\x8f\xbf\xbf") << 0;
    QTest::newRow("surrogate U+D800") << QByteArray("a\xed\xa0\x80") << 1;
    QTest::newRow("surrogate U+DFFF") << QByteArray("\xed\xbf\xbf") << 0;
    // Two surrogates, each written as three bytes. Together they stand for U+1F600, which the
    // four-byte row above writes correctly; the first surrogate already makes the data invalid at
    // 0.
    QTest::newRow("surrogate pair encoded") << QByteArray("\xed\xa0\xbd\xed\xb8\x80") << 0;
    QTest::newRow("above U+10FFFF") << QByteArray("\xf4\x90\x80\x80") << 0;
    QTest::newRow("F5 lead") << QByteArray("\xf5\x80\x80\x80") << 0;
    QTest::newRow("FF byte") << QByteArray("abc\xff") << 3;
    QTest::newRow("FE byte") << QByteArray("\xfe") << 0;
    // The literal is split because c and d are hexadecimal digits and would be read as part of the
    // escape. The same split is needed in decodeText_data().
    QTest::newRow("stray continuation") << QByteArray("ab\x80"
                                                      "cd")
                                        << 2;
    QTest::newRow("lead without continuation") << QByteArray("\xc3(") << 0;
    QTest::newRow("three-byte cut short") << QByteArray("\xe2\x82(") << 0;
    QTest::newRow("cut short at the end") << QByteArray("word\xe2\x82") << 4;
    QTest::newRow("four-byte cut short at the end") << QByteArray("\xf0\x9f\x98") << 0;
    QTest::newRow("latin-1 text") << QByteArray("caf\xe9 au lait") << 3;
    // Past the eight-byte fast path, in the middle of a long line.
    QTest::newRow("deep in ascii") << QByteArray(1003, 'a') + "\xc0\x80" + QByteArray(20, 'b') << 1003;
    // The valid characters take 2, 3 and 4 bytes, so the stray continuation byte is at 9. Offsets
    // count bytes, not characters.
    QTest::newRow("after valid multibyte") << QByteArray("\xc3\xa9\xe2\x82\xac\xf0\x9f\x98\x80\x80") << 9;
}

void TestThesaurusFile::utf8()
{
    QFETCH(QByteArray, bytes);
    QFETCH(int, invalidAt);
    const std::optional<qsizetype> bad = lexivault::findInvalidUtf8(bytes);
    if (invalidAt < 0) {
        QVERIFY2(!bad, bad ? qPrintable(QString::number(*bad)) : "");
    } else {
        QVERIFY(bad);
        QCOMPARE(*bad, qsizetype(invalidAt));
    }
}

void TestThesaurusFile::decodeText_data()
{
    QTest::addColumn<QByteArray>("compressed");
    QTest::addColumn<bool>("ok");
    QTest::addColumn<QString>("error");

    QTest::newRow("valid") << xz("happy,glad\n\xef\xbb\xbf"
                                 "caf\xc3\xa9\n")
                           << true << QString();
    QTest::newRow("invalid UTF-8 at the start")
        << xz("\xff"
              "abc")
        << false << QStringLiteral("invalid UTF-8 data at byte 0 of the decompressed text");
    // C3 asks for one more byte and the text ends. It stands right behind `body`, so the reported
    // offset is the length of `body`, 7745.
    QTest::newRow("invalid UTF-8 at the end")
        << xz(body + "\xc3") << false
        << QStringLiteral("invalid UTF-8 data at byte %1 of the decompressed text").arg(body.size());
    // Offsets run through the joined text: the first stream gives 3 bytes, so the first byte of
    // the second is 3.
    QTest::newRow("invalid UTF-8 in a second stream")
        << xz("ok\n") + xz("\xed\xa0\x80") << false
        << QStringLiteral("invalid UTF-8 data at byte 3 of the decompressed text");
    QTest::newRow("not xz") << QByteArray("happy") << false
                            << QStringLiteral("not xz or lzma compressed data (file format not recognized)");
}

void TestThesaurusFile::decodeText()
{
    QFETCH(QByteArray, compressed);
    QFETCH(bool, ok);
    QFETCH(QString, error);
    const lexivault::DecodedText t = lexivault::decodeThesaurusText(compressed);
    QCOMPARE(t.ok, ok);
    // Valid rows expect an empty error, so this also checks that success leaves no message behind.
    QCOMPARE(t.error, error);
    if (!ok)
        QVERIFY(t.utf8.isEmpty());
}

void TestThesaurusFile::loadFile()
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xz"));
    // "happy" is a root twice. Both lines count among the three root lines, but the later one
    // replaces the earlier one's synonyms, which leaves "joyful" alone.
    testsupport::writeFile(path, xz("happy,glad,content\r\nsad,blue\r\nhappy,joyful\r\n"));
    const lexivault::LoadedThesaurus loaded = lexivault::loadThesaurusFile(path);
    QVERIFY2(loaded.ok, qPrintable(loaded.error));
    QVERIFY(loaded.index);
    QCOMPARE(loaded.index->rootLines().size(), size_t(3));
    QCOMPARE(loaded.index->texts(loaded.index->synonyms(*loaded.index->find(QStringLiteral("happy")))),
             QStringList {QStringLiteral("joyful")});
}

void TestThesaurusFile::loadFileFailures_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("error");
    QTest::newRow("missing") << QStringLiteral("missing") << QStringLiteral("No such file or directory");
    // The empty expected text accepts any message; the test still demands that there is one and
    // that it has no line break.
    QTest::newRow("directory") << QStringLiteral("directory") << QString();
    QTest::newRow("zero bytes") << QStringLiteral("empty")
                                << QStringLiteral("the file is empty (no compressed data at all)");
    QTest::newRow("not xz") << QStringLiteral("text")
                            << QStringLiteral("not xz or lzma compressed data (file format not recognized)");
    // Read, these would wait for a writer for ever or fill memory.
    QTest::newRow("FIFO") << QStringLiteral("fifo") << lexivault::notRegularFileDescription();
    QTest::newRow("link to a FIFO") << QStringLiteral("link to fifo")
                                    << lexivault::notRegularFileDescription();
    QTest::newRow("link to /dev/zero")
        << QStringLiteral("/dev/zero") << lexivault::notRegularFileDescription();
    QTest::newRow("link to /dev/null")
        << QStringLiteral("/dev/null") << lexivault::notRegularFileDescription();
    QTest::newRow("socket") << QStringLiteral("socket") << lexivault::notRegularFileDescription();
    QTest::newRow("corrupt block") << QStringLiteral(
        "corrupt block") << QStringLiteral("compressed data is corrupt or fails its integrity check");
}

void TestThesaurusFile::loadFileFailures()
{
    // "missing" matches no branch below, so nothing is created at the path. A kind that begins
    // with a slash is itself the target of the link.
    QFETCH(QString, kind);
    QFETCH(QString, error);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xz"));
    if (kind == QLatin1String("directory"))
        QDir().mkpath(path);
    else if (kind == QLatin1String("empty"))
        testsupport::writeFile(path, QByteArray());
    else if (kind == QLatin1String("text"))
        testsupport::writeFile(path, "happy,glad\n");
    else if (kind == QLatin1String("fifo"))
        QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("link to fifo")) {
        const QString fifo = dir.filePath(QStringLiteral("fifo"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        QVERIFY(QFile::link(fifo, path));
    } else if (kind.startsWith(QLatin1Char('/'))) {
        QVERIFY(QFile::link(kind, path));
    } else if (kind == QLatin1String("socket")) {
        const int fd = ::socket(AF_UNIX, SOCK_STREAM, 0);
        QVERIFY(fd >= 0);
        sockaddr_un address {};
        address.sun_family = AF_UNIX;
        const QByteArray name = QFile::encodeName(path);
        // Strictly less, so that one byte stays free for the terminating null. That byte is
        // already there, as the address was initialized to zeros.
        QVERIFY(size_t(name.size()) < sizeof address.sun_path);
        std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
        // Binding creates the socket's entry in the file system. The entry outlasts the closing of
        // the descriptor, so the loader still meets a socket at this path.
        QCOMPARE(::bind(fd, reinterpret_cast<const sockaddr *>(&address), sizeof address), 0);
        ::close(fd);
    } else if (kind == QLatin1String("corrupt block")) {
        const QByteArray blocked = xzBlocks(varied(60000), 100000);
        const QList<testsupport::XzBlock> blocks = testsupport::xzBlocks(blocked);
        // The second block is damaged and the first left whole, so the load with four threads
        // fails after a good beginning.
        testsupport::writeFile(path, flipped(blocked, blocks[1].offset + blocks[1].size / 2));
    }
    const lexivault::LoadedThesaurus loaded = lexivault::loadThesaurusFile(path, 4);
    QTRY_COMPARE_WITH_TIMEOUT(threadCount(), m_threads, testsupport::patientWaitMs);
    QVERIFY(!loaded.ok);
    QVERIFY(!loaded.index);
    QVERIFY(!loaded.error.isEmpty());
    QVERIFY(!loaded.error.contains(QLatin1Char('\n')));
    if (!error.isEmpty())
        QCOMPARE(loaded.error, error);
}

void TestThesaurusFile::unreadableFile()
{
    // The effective user decides what may be opened, so that is the one asked for.
    if (geteuid() == 0)
        QSKIP("running as root, which may read any file: a file without read permission cannot be tested");
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xz"));
    testsupport::writeFile(path, xz("happy,glad\n"));
    QVERIFY(QFile::setPermissions(path, QFileDevice::WriteOwner));
    const lexivault::LoadedThesaurus loaded = lexivault::loadThesaurusFile(path);
    QVERIFY(!loaded.ok);
    QCOMPARE(loaded.error, QStringLiteral("Permission denied"));
}

// The limit is exclusive: READ_MAX bytes are still within it, one more is not. A path without a
// file to measure, or with a directory, does not exceed it and gives false.
void TestThesaurusFile::readLimit_data()
{
    QTest::addColumn<QString>("kind");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<bool>("exceeds");
    QTest::newRow("exactly the limit") << QStringLiteral("file") << lexivault::READ_MAX << false;
    QTest::newRow("one byte over") << QStringLiteral("file") << lexivault::READ_MAX + 1 << true;
    QTest::newRow("small") << QStringLiteral("file") << qint64(100) << false;
    QTest::newRow("link to a file one byte over")
        << QStringLiteral("link") << lexivault::READ_MAX + 1 << true;
    QTest::newRow("link to a file at the limit") << QStringLiteral("link") << lexivault::READ_MAX << false;
    QTest::newRow("missing") << QStringLiteral("missing") << qint64(0) << false;
    QTest::newRow("dangling link") << QStringLiteral("dangling") << qint64(0) << false;
    QTest::newRow("directory") << QStringLiteral("directory") << qint64(0) << false;
}

void TestThesaurusFile::readLimit()
{
    QFETCH(QString, kind);
    QFETCH(qint64, size);
    QFETCH(bool, exceeds);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("data.xz"));
    const QString target = dir.filePath(QStringLiteral("target.xz"));
    if (kind == QLatin1String("file")) {
        // Only the size matters here, so the file is made sparse and needs no real content of some
        // 30 million bytes.
        testsupport::writeSparseFile(path, QByteArray(), size);
    } else if (kind == QLatin1String("link")) {
        testsupport::writeSparseFile(target, QByteArray(), size);
        // The size that counts is the target's. A link itself is only a few bytes long and would
        // pass any limit.
        QVERIFY(QFile::link(target, path));
    } else if (kind == QLatin1String("dangling")) {
        QVERIFY(QFile::link(target, path));
    } else if (kind == QLatin1String("directory")) {
        QDir().mkpath(path);
    }
    QCOMPARE(lexivault::exceedsReadLimit(path, lexivault::READ_MAX), exceeds);
}

void TestThesaurusFile::messages()
{
    // Groups of three are counted from the right: 999 stays as it is, 1000 gets its first comma,
    // and a minus sign is kept apart from the groups.
    QCOMPARE(lexivault::withThousandsSeparators(30000000), QStringLiteral("30,000,000"));
    QCOMPARE(lexivault::withThousandsSeparators(999), QStringLiteral("999"));
    QCOMPARE(lexivault::withThousandsSeparators(1000), QStringLiteral("1,000"));
    QCOMPARE(lexivault::withThousandsSeparators(0), QStringLiteral("0"));
    QCOMPARE(lexivault::withThousandsSeparators(-1234567), QStringLiteral("-1,234,567"));
    QCOMPARE(lexivault::tooLargeMessage(QStringLiteral("/a/b.xz"), lexivault::READ_MAX),
             QStringLiteral("File \"/a/b.xz\" has too many bytes (>30,000,000) to read."));
    // The reason is passed in as a finished text and becomes the last of three lines. The breaks
    // are markup added here, and the file tests above demand that a loader's error has no line
    // break of its own.
    QCOMPARE(
        lexivault::unreadableMessage(QStringLiteral("/a/b.xz"), QStringLiteral("No such file or directory")),
        QStringLiteral("Cannot open/read file<br>\"/a/b.xz\":<br>No such file or directory"));
}

// The include after this line brings in the meta-object code of the class, which moc generates
// from this source because the class is declared here and not in a header.
LEXIVAULT_CORE_TEST_MAIN(TestThesaurusFile)
#include "tst_thesaurusfile.moc"
