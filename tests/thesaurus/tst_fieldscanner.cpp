/*
 * Checks the field scanner's functions against small tables and exhaustive positions. Fields are
 * flattened by fieldsOf() into a list of strings, so line starts, empty fields and trimmed ends
 * show in one comparison. The separator search and the block scan are driven through each offset
 * of a short text, so that separators fall on both sides of the step boundaries. Comma counts are
 * held against QByteArray's own count, and trimming against the number of bytes kept.
 */
#include "thesaurus/fieldscanner.h"

#include <QList>
#include <QStringList>
#include <QTest>

using namespace lexivault;

namespace {

// Every field of `text` as "text" or, when it starts a line, "^text".
QStringList fieldsOf(const QByteArray &text)
{
    QStringList out;
    scanFields(text, [&](const char *data, qsizetype length, bool startsLine) {
        // The mark keeps an empty line, "^", apart from an empty field inside a line, "". The
        // length is passed on because a field is not null-terminated.
        out.append((startsLine ? QStringLiteral("^") : QString()) + QString::fromUtf8(data, length));
    });
    return out;
}

} // namespace

class TestFieldScanner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fields_data();
    void fields();
    void separatorAtEveryPosition();
    void fieldsAcrossBlocks();
    void commas_data();
    void commas();
    void trim_data();
    void trim();
};

void TestFieldScanner::fields_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QStringList>("fields");

    QTest::newRow("empty text: no line") << QByteArray() << QStringList();
    QTest::newRow("one field") << QByteArray("alone") << QStringList {"^alone"};
    QTest::newRow("root and synonyms") << QByteArray("a,b,c\n") << QStringList {"^a", "b", "c"};
    // Each of LF, CR LF and CR ends one line, and the last line needs no end.
    QTest::newRow("line ends") << QByteArray("a,b\nc\r\nd,e\rf")
                               << QStringList {"^a", "b", "^c", "^d", "e", "^f"};
    QTest::newRow("CR CR and LF CR are two ends")
        << QByteArray("a\r\rb\n\rc") << QStringList {"^a", "^", "^b", "^", "^c"};
    QTest::newRow("empty fields") << QByteArray(",,a,\n") << QStringList {"^", "", "a", ""};
    // The earlier fields keep their tabs and spaces; " c \t" loses its tail but keeps its leading
    // space.
    QTest::newRow("only the last field is trimmed")
        << QByteArray(" a ,\tb\t, c \t\n") << QStringList {"^ a ", "\tb\t", " c"};
    QTest::newRow("white-space-only line") << QByteArray("a\n \t\x1f\nb") << QStringList {"^a", "^", "^b"};
    QTest::newRow("multi-byte space trimmed")
        << QByteArray("a,b\xe3\x80\x80\xc2\xa0\xe2\x80\xa8") << QStringList {"^a", "b"};
    QTest::newRow("other multi-byte kept")
        << QByteArray("a,b\xe2\x80\x8b\xef\xbb\xbf") << QStringList {"^a", "b\u200b\ufeff"};
    QTest::newRow("four-byte character kept")
        << QByteArray("a,\xf0\x9f\x98\x80 ") << QStringList {"^a", "\U0001F600"};
    // Separators on both sides of the eight-byte steps of the scan.
    QTest::newRow("long fields") << QByteArray("abcdefg,hijklmnopqrstuvw,xyz0123\nabcdefgh,i")
                                 << QStringList {"^abcdefg", "hijklmnopqrstuvw", "xyz0123", "^abcdefgh", "i"};
}

void TestFieldScanner::fields()
{
    QFETCH(QByteArray, text);
    QFETCH(QStringList, fields);
    QCOMPARE(fieldsOf(text), fields);
}

void TestFieldScanner::separatorAtEveryPosition()
{
    for (const char separator : {',', '\n', '\r'}) {
        for (int at = 0; at < 40; ++at) {
            QByteArray text(40, 'x');
            text[at] = separator;
            // Starts up to and including the separator find it; later ones, and the empty range at
            // 40, return the end. With the separator at 7, from 7 gives 7 and from 8 gives 40.
            for (int from = 0; from <= 40; ++from) {
                const char *found = findSeparator(text.constData() + from, text.constData() + text.size());
                const qsizetype expected = from <= at ? at : 40;
                QCOMPARE(found - text.constData(), expected);
            }
        }
    }
}

void TestFieldScanner::fieldsAcrossBlocks()
{
    // The fields are found in blocks of 64 bytes with a copied tail: every
    // kind of separator at and around each block step and into the tail,
    // "\r\n" also split over two blocks, and trailing white space before it.
    for (const QByteArray &separator :
         {QByteArray(","), QByteArray("\n"), QByteArray("\r"), QByteArray("\r\n"), QByteArray(" \r\n")}) {
        // 140 passes two block steps, 64 and 128. At 63, "\r\n" has its CR as the last byte of one
        // block and its LF as the first of the next, and must still end only one line.
        for (int at = 0; at < 140; ++at) {
            const int rest = 140 - at;
            const QByteArray text = QByteArray(at, 'x') + separator + QByteArray(rest, 'y');
            const QString second = (separator == "," ? QString() : QStringLiteral("^")) + QString(rest, u'y');
            QCOMPARE(fieldsOf(text), (QStringList {QStringLiteral("^") + QString(at, u'x'), second}));
        }
    }
}

// The row of 8197 commas runs past two full rounds of 255 steps of 16 bytes, then leaves two more
// steps and five single bytes.
void TestFieldScanner::commas_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::newRow("none") << QByteArray("abc");
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("all commas") << QByteArray(19, ',');
    QTest::newRow("eight in one word") << QByteArray(",,,,,,,,x");
    QTest::newRow("mixed") << QByteArray("a,b,,c\n,d,e,f,g,h,,,i,jklmnop,q");
    // 0xac is a comma's 0x2c with the top bit set, so a count that ignored that bit would exceed
    // the six real commas.
    QTest::newRow("high bytes") << QByteArray("\xac,\xac\x2c\xec,\xff,\x80,,");
    // Commas are counted 16 bytes at a time in byte-sized counters.
    QTest::newRow("more commas than a byte counts") << QByteArray(255 * 16 * 2 + 37, ',');
    QTest::newRow("long and mixed") << QByteArray("word,another, \xc3\xa9t\xc3\xa9,\r\n").repeated(500);
}

void TestFieldScanner::commas()
{
    QFETCH(QByteArray, text);
    QCOMPARE(countCommas(text), qsizetype(text.count(',')));
}

void TestFieldScanner::trim_data()
{
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<int>("kept");
    QTest::newRow("nothing to trim") << QByteArray("abc") << 3;
    QTest::newRow("all white space") << QByteArray(" \t\x0b\x0c\x1c") << 0;
    QTest::newRow("no-break space") << QByteArray("a\xc2\xa0") << 1;
    // Trimming goes on from the end: the tab, then the three-byte space, leaving 2 of 6 bytes.
    QTest::newRow("ideographic space then tab") << QByteArray("ab\xe3\x80\x80\t") << 2;
    QTest::newRow("zero-width space is not white space") << QByteArray("a\xe2\x80\x8b") << 4;
    // The last two bytes lack the third one of U+3000, so they are not white space and also shield
    // the space before them.
    QTest::newRow("cut-off sequence left alone") << QByteArray("a \xe3\x80") << 4;
    QTest::newRow("stray continuation bytes left alone") << QByteArray("a \x80\x80\x80\x80") << 6;
}

void TestFieldScanner::trim()
{
    QFETCH(QByteArray, text);
    QFETCH(int, kept);
    QCOMPARE(trimTrailing(text.constData(), text.constData() + text.size()) - text.constData(), kept);
}

QTEST_APPLESS_MAIN(TestFieldScanner)
#include "tst_fieldscanner.moc"
