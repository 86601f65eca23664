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

QByteArray pooled(const TextInterner &interner, const TextSpan &span)
{
    return QByteArray(interner.pool().data() + span.offset, span.length);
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

    TextTable table;
    const std::vector<TextSpan> spans = interner.finish(table);
    QCOMPARE(spans.size(), size_t(texts.size()));
    for (int i = 0; i < texts.size(); ++i) {
        QCOMPARE(pooled(interner, spans[size_t(i)]), texts[i]);
        const QByteArray &t = texts[i];
        const auto found = table.find(hashText(t.constData(), t.size(), t.constData() + t.size()),
                                      [&](TextId id) { return pooled(interner, spans[id]) == t; });
        QVERIFY(found);
        QCOMPARE(*found, TextId(i));
    }
    const QByteArray absent("absent");
    QVERIFY(!table.find(hashText(absent.constData(), absent.size(), absent.constData() + absent.size()),
                        [&](TextId id) { return pooled(interner, spans[id]) == absent; }));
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

QTEST_APPLESS_MAIN(TestTextInterner)
#include "tst_textinterner.moc"
