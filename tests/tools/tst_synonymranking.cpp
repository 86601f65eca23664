/*
 * Checks the ranking of synonyms by word frequency, the rewriting of a whole thesaurus with it,
 * and the compressed file that results. A small JSON frequency list, parsed anew by fixture() on
 * each call, supplies the counts from which the expected scores and orders follow. The score tests
 * fix the arithmetic, the rank tests the order it gives, and the thesaurus tests add line
 * splitting, root order and counts. The last two tests cover compression and the committed data
 * file, both unpacked with liblzma directly.
 */
#include "makedata/rankedthesaurus.h"
#include "makedata/synonymranking.h"
#include "tests/support/testsupport.h"
#include "xzencode/xzencode.h"

#include <QFile>
#include <QObject>
#include <QTest>

#include <lzma.h>

#include <optional>

using makedata::WordFrequencies;

namespace {

// "Life" and "life" are one word once case is folded: 400 in all.
const QByteArray fixtureJson = R"([
    {"word": "the", "count": 1000}, {"word": "good", "count": 500},
    {"word": "Life", "count": 300}, {"word": "life", "count": 100},
    {"word": "well", "count": 400}, {"word": "being", "count": 250},
    {"word": "joy", "count": 200}, {"word": "bliss", "count": 10},
    {"word": "ne", "count": 5}, {"word": "er", "count": 5}
])";
// The sum of all ten counts. It is a double so that quotients such as 500 / fixtureCorpus in the
// score table are not cut to 0 by integer division.
constexpr double fixtureCorpus = 2770;

// A rejected fixture ends the whole test program, since no score or order below would mean
// anything without it.
WordFrequencies fixture()
{
    QString error;
    const std::optional<WordFrequencies> list = WordFrequencies::fromJson(fixtureJson, &error);
    if (!list)
        qFatal("fixture frequency list rejected: %s", qPrintable(error));
    return *list;
}

// Returns nothing if the data is damaged, incomplete or too large for the buffer. It reads one
// stream, which may have many blocks.
std::optional<QByteArray> decompressXz(const QByteArray &xz)
{
    // The one-shot decoder can't grow its output, so 64 MiB is the upper limit for a text here;
    // truncate() then cuts the array to the bytes really written.
    QByteArray out(64 << 20, Qt::Uninitialized);
    uint64_t memlimit = UINT64_MAX;
    size_t inPos = 0;
    size_t outPos = 0;
    if (lzma_stream_buffer_decode(&memlimit, 0, nullptr, reinterpret_cast<const uint8_t *>(xz.constData()),
                                  &inPos, size_t(xz.size()), reinterpret_cast<uint8_t *>(out.data()), &outPos,
                                  size_t(out.size()))
        != LZMA_OK)
        return std::nullopt;
    out.truncate(qsizetype(outPos));
    return out;
}

} // namespace

class TestSynonymRanking : public QObject
{
    Q_OBJECT

private slots:
    void frequencyList();
    void badFrequencyList_data();
    void badFrequencyList();
    void score_data();
    void score();
    void rank_data();
    void rank();
    void thesaurusText_data();
    void thesaurusText();
    void invalidUtf8Source();
    void compressionIsDeterministic();
    void shippedFile();
};

void TestSynonymRanking::frequencyList()
{
    const WordFrequencies list = fixture();
    // Ten entries give nine words, because "Life" and "life" are merged. The query is folded too,
    // so "LIFE" finds 300 + 100 = 400.
    QCOMPARE(list.size(), 9);
    QCOMPARE(list.corpusSize(), qint64(fixtureCorpus));
    QCOMPARE(list.count(QStringLiteral("LIFE")), qint64(400));
    QCOMPARE(list.count(QStringLiteral("unknown")), qint64(0));
}

void TestSynonymRanking::badFrequencyList_data()
{
    QTest::addColumn<QByteArray>("json");
    QTest::newRow("not JSON") << QByteArray("[{\"word\": \"a\", ");
    QTest::newRow("object, not array") << QByteArray(R"({"word": "a", "count": 1})");
    QTest::newRow("entry not an object") << QByteArray(R"([["a", 1]])");
    QTest::newRow("no word") << QByteArray(R"([{"count": 1}])");
    QTest::newRow("empty word") << QByteArray(R"([{"word": "", "count": 1}])");
    QTest::newRow("no count") << QByteArray(R"([{"word": "a"}])");
    QTest::newRow("count as text") << QByteArray(R"([{"word": "a", "count": "1"}])");
    QTest::newRow("negative count") << QByteArray(R"([{"word": "a", "count": -1}])");
    QTest::newRow("fractional count") << QByteArray(R"([{"word": "a", "count": 1.5}])");
}

// One bad entry rejects the whole list, and the caller must get a message along with the empty
// result.
void TestSynonymRanking::badFrequencyList()
{
    QFETCH(QByteArray, json);
    QString error;
    QVERIFY(!WordFrequencies::fromJson(json, &error));
    QVERIFY(!error.isEmpty());
}

void TestSynonymRanking::score_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("expected");
    QTest::newRow("word: its count") << "joy" << 200.0;
    QTest::newRow("case folded, spellings added") << "LiFe" << 400.0;
    // The first word gives its count and each further word multiplies it by its share of the
    // corpus: 1000 * 500/2770 * 400/2770 is about 26.1. One unknown word therefore makes the whole
    // phrase 0.
    QTest::newRow("phrase: independent words")
        << "the good life" << 1000.0 * (500 / fixtureCorpus) * (400 / fixtureCorpus);
    QTest::newRow("hyphen separates words") << "well-being" << 400.0 * (250 / fixtureCorpus);
    QTest::newRow("apostrophe separates words") << "ne'er" << 5.0 * (5 / fixtureCorpus);
    QTest::newRow("unknown word") << "zyzzyva" << 0.0;
    QTest::newRow("phrase with an unknown word") << "good zyzzyva" << 0.0;
    QTest::newRow("empty text") << "" << 0.0;
    QTest::newRow("no word at all") << " - " << 0.0;
}

void TestSynonymRanking::score()
{
    QFETCH(QString, text);
    QFETCH(double, expected);
    // QCOMPARE allows a small relative difference between doubles, so the order of the
    // multiplications doesn't matter.
    QCOMPARE(fixture().score(text), expected);
}

void TestSynonymRanking::rank_data()
{
    QTest::addColumn<QStringList>("synonyms");
    QTest::addColumn<QStringList>("expected");
    QTest::newRow("by count, most common first")
        << QStringList {"bliss", "joy", "the", "good"} << QStringList {"the", "good", "joy", "bliss"};
    QTest::newRow("case folded counts")
        << QStringList {"bliss", "joy", "life", "THE"} << QStringList {"THE", "life", "joy", "bliss"};
    // Ranked by its rarest word, "the good life" would come first (400).
    QTest::newRow("phrase below its own words") << QStringList {"the good life", "bliss", "joy", "life"}
                                                << QStringList {"life", "joy", "the good life", "bliss"};
    // The scores are about 36.1 for "well-being" (400 * 250/2770), 10 for "bliss" and 0.009 for
    // "ne'er" (5 * 5/2770).
    QTest::newRow("hyphen and apostrophe")
        << QStringList {"ne'er", "bliss", "well-being"} << QStringList {"well-being", "bliss", "ne'er"};
    // All three score 0, so an empty synonym gets no special place; it stays between its
    // neighbours.
    QTest::newRow("unknown and empty last, in source order")
        << QStringList {"zyzzyva", "", "good zyzzyva", "bliss"}
        << QStringList {"bliss", "zyzzyva", "", "good zyzzyva"};
    QTest::newRow("ties keep source order")
        << QStringList {"Joy", "bliss", "joy", "JOY"} << QStringList {"Joy", "joy", "JOY", "bliss"};
    // Long enough that an unstable sort would reorder the ties.
    QStringList unknown;
    for (int i = 0; i < 40; ++i)
        unknown.append(QStringLiteral("unknown%1").arg(i));
    QTest::newRow("many ties keep source order") << (QStringList {"bliss"} + unknown + QStringList {"joy"})
                                                 << (QStringList {"joy", "bliss"} + unknown);
    QTest::newRow("none") << QStringList {} << QStringList {};
}

void TestSynonymRanking::rank()
{
    QFETCH(QStringList, synonyms);
    QFETCH(QStringList, expected);
    QCOMPARE(makedata::rankSynonyms(synonyms, fixture()), expected);
}

// `roots` counts the lines and `pairs` the fields after each root, empty ones included. In each
// row the expected text has LF line ends, whatever the source used.
void TestSynonymRanking::thesaurusText_data()
{
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("expected");
    QTest::addColumn<int>("roots");
    QTest::addColumn<int>("pairs");
    QTest::newRow("CRLF ends") << QByteArray("happy,bliss,joy\r\nsad,the,bliss\r\n")
                               << QByteArray("happy,joy,bliss\nsad,the,bliss\n") << 2 << 4;
    QTest::newRow("LF ends") << QByteArray("happy,bliss,joy\nsad,the,bliss\n")
                             << QByteArray("happy,joy,bliss\nsad,the,bliss\n") << 2 << 4;
    // A CR by itself also ends a line, and the last line gets the line end it lacked.
    QTest::newRow("lone CR, last line unended")
        << QByteArray("a,bliss,joy\rb,joy") << QByteArray("a,joy,bliss\nb,joy\n") << 2 << 3;
    QTest::newRow("roots sorted, equal roots in source order")
        << QByteArray("zeal,joy\r\napple,the\r\nzeal,bliss\r\n")
        << QByteArray("apple,the\nzeal,joy\nzeal,bliss\n") << 3 << 3;
    // The roots are compared, not the whole lines: a space sorts before a comma, so comparing
    // lines would put "happy hour,joy" ahead of "happy,joy".
    QTest::newRow("a root before its longer phrases")
        << QByteArray("happy hour,joy\nhappy medium,joy\nhappy,joy\n")
        << QByteArray("happy,joy\nhappy hour,joy\nhappy medium,joy\n") << 3 << 3;
    QTest::newRow("space and hyphen before letters")
        << QByteArray("abide,joy\nabide-by,joy\nabide by,joy\n")
        << QByteArray("abide,joy\nabide by,joy\nabide-by,joy\n") << 3 << 3;
    QTest::newRow("letter case ignored, ties in source order")
        << QByteArray("b,joy\na,the\nA,joy\nB,the\n") << QByteArray("a,the\nA,joy\nb,joy\nB,the\n") << 4 << 4;
    // The keys are "strast", "strasse", "strase" and "strasse", so both spellings with a double s
    // tie and keep their source order. The literals are split because the "e" would otherwise be
    // read as part of the hex escape.
    QTest::newRow("full case folding") << QByteArray("strast,joy\nStra\xc3\x9f"
                                                     "e,joy\nstrase,joy\nSTRASSE,joy\n")
                                       << QByteArray("strase,joy\nStra\xc3\x9f"
                                                     "e,joy\nSTRASSE,joy\nstrast,joy\n")
                                       << 4 << 4;
    // The ligature followed by "x" has the key "fix", between "fiw" and "fiy". Compared unfolded,
    // it would come last.
    QTest::newRow("ligature folds to its letters")
        << QByteArray("fiy,joy\n\xef\xac\x81x,joy\nfiw,joy\n")
        << QByteArray("fiw,joy\n\xef\xac\x81x,joy\nfiy,joy\n") << 3 << 3;
    // UTF-16 unit order would put U+1F600 (a surrogate pair) before U+FF41.
    QTest::newRow("code points, not UTF-16 units")
        << QByteArray("\xf0\x9f\x98\x80,joy\n\xef\xbd\x81,joy\nz,joy\n")
        << QByteArray("z,joy\n\xef\xbd\x81,joy\n\xf0\x9f\x98\x80,joy\n") << 3 << 3;
    // The blank line and the line that starts with a comma both have an empty root. They tie and
    // stay in source order, and the blank line counts as a root with no pair.
    QTest::newRow("empty root first")
        << QByteArray("a,joy\n\n,the\n") << QByteArray("\n,the\na,joy\n") << 3 << 2;
    // The four fields are "bliss", an empty one, "joy" and another empty one. The empty ones score
    // 0 and move to the end, where they remain as two trailing commas.
    QTest::newRow("empty fields kept")
        << QByteArray("a,bliss,,joy,\r\n") << QByteArray("a,joy,bliss,,\n") << 1 << 4;
    QTest::newRow("root alone") << QByteArray("lonely\r\n") << QByteArray("lonely\n") << 1 << 0;
    // The leading blank survives in the output but doesn't affect the score: " joy" still counts
    // 200 and stays ahead of "bliss".
    QTest::newRow("fields not trimmed")
        << QByteArray("a, joy,bliss\r\n") << QByteArray("a, joy,bliss\n") << 1 << 2;
    QTest::newRow("non-ASCII kept") << QByteArray("caf\xc3\xa9,bliss,joy\r\n")
                                    << QByteArray("caf\xc3\xa9,joy,bliss\n") << 1 << 2;
    QTest::newRow("empty source") << QByteArray() << QByteArray() << 0 << 0;
}

void TestSynonymRanking::thesaurusText()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, expected);
    QFETCH(int, roots);
    QFETCH(int, pairs);
    QString error;
    const std::optional<makedata::RankedThesaurus> ranked
        = makedata::rankThesaurus(source, fixture(), &error);
    QVERIFY2(ranked, qPrintable(error));
    QCOMPARE(ranked->text, expected);
    QCOMPARE(ranked->roots, roots);
    QCOMPARE(ranked->pairs, pairs);
}

// The byte 0xff can't occur in UTF-8. One such byte on the second line rejects the whole source,
// valid first line included.
void TestSynonymRanking::invalidUtf8Source()
{
    QString error;
    QVERIFY(!makedata::rankThesaurus(QByteArray("a,joy\r\nb,\xff\r\n"), fixture(), &error));
    QVERIFY(error.contains(QLatin1String("UTF-8")));
}

// The data file is compressed in blocks on several threads; the same text
// must give the same bytes however many threads there are.
void TestSynonymRanking::compressionIsDeterministic()
{
    QByteArray text;
    // The text is over 1.3 million bytes, more than twenty blocks of 64 KiB. With a single block,
    // extra threads would have nothing to share and the comparison would prove little.
    for (int i = 0; i < 40000; ++i)
        text += "root" + QByteArray::number(i) + ",the,good,life,joy," + QByteArray::number(i * 7919) + "\n";
    xzencode::XzOptions options = makedata::dataFileXzOptions(1);
    options.preset = 1; // the blocks, not the preset, decide the layout; this keeps the test quick
    options.blockSize = 64 << 10;
    QString error;
    const std::optional<QByteArray> one = xzencode::compressXz(text, options, &error);
    QVERIFY2(one, qPrintable(error));
    options.threads = 4;
    const std::optional<QByteArray> four = xzencode::compressXz(text, options, &error);
    QVERIFY2(four, qPrintable(error));
    QCOMPARE(*four, *one);
    // Repeats the run with four threads, since the order in which threads finish may differ from
    // one run to the next.
    QCOMPARE(xzencode::compressXz(text, options, &error), four);
    // The start of the xz signature. The literal is split because "7" is a hex digit and would
    // join the escape before it.
    QVERIFY(one->startsWith("\xfd"
                            "7zXZ"));
    // Equal output could still be equally wrong, so the text is unpacked again and compared.
    QCOMPARE(decompressXz(*one), std::optional<QByteArray>(text));

    const xzencode::XzOptions shipped = makedata::dataFileXzOptions(8);
    // Holds the real block size between 2 and 8 MiB, since the small one used above was set for
    // this test alone.
    QVERIFY(shipped.blockSize >= (2 << 20) && shipped.blockSize <= (8 << 20));
    QCOMPARE(shipped.threads, 8u);
}

// The committed data file: the figures the program and its users rely on.
void TestSynonymRanking::shippedFile()
{
    QFile file(QStringLiteral(LEXIVAULT_SOURCE_DIR "/resources/mobyThesaurusSynSorted.txt.xz"));
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(file.errorString()));
    const std::optional<QByteArray> text = decompressXz(file.readAll());
    QVERIFY(text);
    // With a line end after the last line too, the number of line ends below equals the number of
    // roots, and chopped(1) further down removes nothing but that final line end.
    QVERIFY(text->endsWith('\n'));
    QVERIFY(!text->contains('\r'));
    QCOMPARE(text->count('\n'), 30259);
    // Each synonym follows one comma, so this is the number of root and synonym pairs.
    QCOMPARE(text->count(','), 2520225);
    QVERIFY(text->contains("\nhappiness,security,pleasure,heaven,joy,success,"));

    // Roots in alphabetical order: typing "happy" lists "happy" first.
    const QList<QByteArray> lines = text->chopped(1).split('\n');
    // Starts empty, which sorts before or equal to the first key. The comparison allows equal keys
    // because a root may occur more than once.
    QByteArray previous;
    for (const QByteArray &line : lines) {
        const QByteArray key = makedata::rootSortKey(QString::fromUtf8(line.left(line.indexOf(','))));
        QVERIFY2(previous <= key, line.constData());
        previous = key;
    }
    // Must come before the next check: indexOf() gives -1 for a missing text, and -1 would pass as
    // smaller than a real position.
    QVERIFY(text->contains("\nhappy,"));
    QVERIFY(text->indexOf("\nhappy,") < text->indexOf("\nhappy hour,"));
}

LEXIVAULT_CORE_TEST_MAIN(TestSynonymRanking)

#include "tst_synonymranking.moc"
