#include "thesaurus/textinterner.h"

#include <QByteArrayList>
#include <QTest>

using namespace lexivault;

namespace {

TextId intern(TextInterner &interner, const QByteArray &text)
{
    const char *end = text.constData() + text.size();
    return interner.intern(text.constData(), text.size(), end, hashText(text.constData(), text.size(), end));
}

QByteArray pooled(const std::vector<char> &pool, const TextSpan &span)
{
    return QByteArray(pool.data() + span.offset, span.length);
}

} // namespace

class TestTextInterner : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void firstAppearanceOrder();
    void distinctTexts_data();
    void distinctTexts();
    void growthAndLookup();
    void equalBytesTails();
    void sameTextAtBufferEnd_data();
    void sameTextAtBufferEnd();
};

void TestTextInterner::firstAppearanceOrder()
{
    TextInterner interner;
    const QByteArrayList texts {"happy", "glad", "", "happy", "Happy", "glad", "", "content"};
    QList<TextId> ids;
    for (const QByteArray &t : texts)
        ids.append(intern(interner, t));
    QCOMPARE(ids, (QList<TextId> {0, 1, 2, 0, 3, 1, 2, 4}));
    QCOMPARE(interner.count(), TextId(5));
}

// Pairs that must not be taken for one text: they differ only in a place
// that a hash or comparison of words could overlook.
void TestTextInterner::distinctTexts_data()
{
    QTest::addColumn<QByteArray>("a");
    QTest::addColumn<QByteArray>("b");
    QTest::newRow("trailing NUL") << QByteArray("a") << QByteArray("a\0", 2);
    QTest::newRow("empty and NUL") << QByteArray() << QByteArray("\0", 1);
    QTest::newRow("last byte of a word") << QByteArray("abcdefgh") << QByteArray("abcdefgi");
    QTest::newRow("in the tail") << QByteArray("abcdefghij") << QByteArray("abcdefghik");
    QTest::newRow("prefix of eight") << QByteArray("abcdefgh") << QByteArray("abcdefghx");
    QTest::newRow("letter case") << QByteArray("Glad") << QByteArray("glad");
    QTest::newRow("high bytes") << QByteArray("caf\xc3\xa9") << QByteArray("caf\xc3\xa8");
}

void TestTextInterner::distinctTexts()
{
    QFETCH(QByteArray, a);
    QFETCH(QByteArray, b);
    TextInterner interner;
    const TextId ia = intern(interner, a);
    const TextId ib = intern(interner, b);
    QVERIFY(ia != ib);
    QCOMPARE(intern(interner, a), ia);
    QCOMPARE(intern(interner, b), ib);
}

// Far more texts than the first table holds: every one keeps its handle
// through the growth, and the lookup table finds each under it.
void TestTextInterner::growthAndLookup()
{
    TextInterner interner;
    QByteArrayList texts;
    for (int i = 0; i < 20000; ++i)
        texts.append("text" + QByteArray::number(i * 7919 % 20011) + QByteArray(i % 13, 'x'));
    for (int i = 0; i < texts.size(); ++i)
        QCOMPARE(intern(interner, texts[i]), TextId(i));
    for (int i = 0; i < texts.size(); i += 7)
        QCOMPARE(intern(interner, texts[i]), TextId(i));
    QCOMPARE(interner.count(), TextId(texts.size()));

    const InternedTexts interned = interner.finish();
    const std::vector<TextSpan> &spans = interned.spans;
    QCOMPARE(spans.size(), size_t(texts.size()));
    TextTable table;
    table.build(interned.hashes);
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(pooled(interned.pool, spans[size_t(i)]), texts[i]);
        const QByteArray &t = texts[i];
        const auto found = table.find(hashText(t.constData(), t.size(), t.constData() + t.size()),
                                      [&](TextId id) { return pooled(interned.pool, spans[id]) == t; });
        QVERIFY(found);
        QCOMPARE(*found, TextId(i));
    }
    const QByteArray absent("absent");
    QVERIFY(!table.find(hashText(absent.constData(), absent.size(), absent.constData() + absent.size()),
                        [&](TextId id) { return pooled(interned.pool, spans[id]) == absent; }));
}

// Texts that end right at the end of their buffer are read byte by byte,
// others a word or two at a time: both ways agree, for short texts and long.
void TestTextInterner::equalBytesTails()
{
    const QByteArray a("0123456789abcdefghijklmnopqrstuvwxyz+-*/");
    for (qsizetype n = 0; n <= a.size(); ++n) {
        const QByteArray b = a.left(n);
        const char *aEnd = a.constData() + a.size();
        const char *bEnd = b.constData() + b.size();
        QVERIFY(equalBytes(a.constData(), aEnd, b.constData(), bEnd, n));
        QCOMPARE(hashText(b.constData(), n, bEnd), hashText(a.constData(), n, aEnd));
        if (n > 0) {
            QByteArray c = b;
            c[n - 1] = char(c[n - 1] + 1);
            QVERIFY(!equalBytes(a.constData(), aEnd, c.constData(), c.constData() + n, n));
        }
    }
}

// A text is read as masked words where 16 bytes are readable and byte by
// byte at the end of its buffer; either way it is found under one handle,
// and one byte more or less is another text.
void TestTextInterner::sameTextAtBufferEnd_data()
{
    QTest::addColumn<int>("length");
    for (int n : {0, 1, 7, 8, 9, 15, 16, 17, 24, 40})
        QTest::addRow("%d bytes", n) << n;
}

void TestTextInterner::sameTextAtBufferEnd()
{
    QFETCH(int, length);
    const QByteArray inside
        = QByteArray("0123456789abcdefghijklmnopqrstuvwxyz+-*/").left(length) + "<tail of the buffer>";
    const QByteArray atEnd = inside.left(length);
    const QByteArray shorter = atEnd.left(std::max(0, length - 1));
    const char *insideEnd = inside.constData() + inside.size();
    TextInterner interner;
    const TextId id = interner.intern(inside.constData(), length, insideEnd,
                                      hashText(inside.constData(), length, insideEnd));
    QCOMPARE(intern(interner, atEnd), id);
    if (length > 0)
        QVERIFY(intern(interner, shorter) != id);
    QCOMPARE(interner.intern(inside.constData(), length, insideEnd,
                             hashText(inside.constData(), length, insideEnd)),
             id);
}

QTEST_APPLESS_MAIN(TestTextInterner)
#include "tst_textinterner.moc"
