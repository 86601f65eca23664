#include "thesaurus/casefold.h"
#include "thesaurus/foldorder.h"

#include <QStringList>
#include <QTest>

#include <algorithm>
#include <numeric>

using namespace lexivault;

namespace {

// Texts laid out back to back, as the interner's pool holds them.
struct Pool
{
    QByteArray bytes;
    std::vector<TextSpan> spans;

    explicit Pool(const QStringList &texts)
    {
        for (const QString &t : texts) {
            const QByteArray utf8 = t.toUtf8();
            spans.push_back({quint32(bytes.size()), quint32(utf8.size())});
            bytes += utf8;
        }
    }
    std::vector<quint32> ranks(int threads) const { return foldRanks(spans, bytes.constData(), threads); }
};

// The ranks the order itself defines: equal folded texts share one, and
// they ascend in code point order of the foldings.
std::vector<quint32> referenceRanks(const QStringList &texts)
{
    QStringList folded;
    for (const QString &t : texts)
        folded.append(foldCase(t));
    QStringList distinct = folded;
    std::sort(distinct.begin(), distinct.end(),
              [](const QString &a, const QString &b) { return compareCodePoints(a, b) < 0; });
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    std::vector<quint32> ranks;
    for (const QString &f : folded)
        ranks.push_back(quint32(
            std::lower_bound(distinct.begin(), distinct.end(), f,
                             [](const QString &a, const QString &b) { return compareCodePoints(a, b) < 0; })
            - distinct.begin()));
    return ranks;
}

} // namespace

class TestFoldOrder : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void ranks_data();
    void ranks();
    void ranksOfManyTexts();
    void sortByRank_data();
    void sortByRank();
    void sortManyRanges();
};

void TestFoldOrder::ranks_data()
{
    QTest::addColumn<QStringList>("texts");
    QTest::newRow("letter case") << QStringList {"b", "B", "a", "A", "c"};
    QTest::newRow("sharp s folds to ss") << QStringList {"strasse", "Straße", "STRASSE", "strast", "strasr"};
    QTest::newRow("ligatures and title case") << QStringList {"\ufb01x", "fix", "fiy", "ǅ", "ǆ", "Ǆ", "dz"};
    // Equal first eight folded bytes: the rest and the length decide.
    QTest::newRow("long common prefix") << QStringList {"abcdefgh", "abcdefghi",  "ABCDEFGH",  "abcdefgha",
                                                        "abcdefg",  "abcdefghij", "abcdefgHIJ"};
    // Equal first sixteen: the same again past them.
    QTest::newRow("longer common prefix")
        << QStringList {"abcdefghijklmnop",   "abcdefghijklmnopq", "ABCDEFGHIJKLMNOPA", "abcdefghijklmnoq",
                        "abcdefghijklmno",    "abcdefghijklmnopr", "abcdefghIJKLMNOPQR", "abcdefghijklmnopqr",
                        "abcdefghijklmnopqs", "abcdefghijklmnop\u00e9"};
    QTest::newRow("code points beyond the BMP")
        << QStringList {"\U0001F600", "\uff41", "z", "\U00010400", "\U00010428"};
    QTest::newRow("empty text first") << QStringList {"a", "", " ", "-"};
    // The ASCII bytes either side of the capitals and the small letters.
    QTest::newRow("next to the letters") << QStringList {"@", "A", "Z", "[", "`", "a", "z", "{", "@[`{AZaz@[",
                                                          "@[`{azaz@[", "`{`{AZAZ`{", "\x7f"};
    QTest::newRow("none") << QStringList {};
}

void TestFoldOrder::ranks()
{
    QFETCH(QStringList, texts);
    const Pool pool(texts);
    const std::vector<quint32> expected = referenceRanks(texts);
    QCOMPARE(pool.ranks(1), expected);
    QCOMPARE(pool.ranks(4), expected);
}

// Enough texts that the folding and the sort are split over threads.
void TestFoldOrder::ranksOfManyTexts()
{
    QStringList texts;
    for (int i = 0; i < 50000; ++i) {
        const QString n = QString::number(i * 7919 % 50021);
        texts.append(i % 5 == 0 ? QStringLiteral("Straße ") + n
                                : (i % 3 ? QStringLiteral("word") : QStringLiteral("WORD")) + n);
    }
    const Pool pool(texts);
    const std::vector<quint32> expected = referenceRanks(texts);
    QCOMPARE(pool.ranks(1), expected);
    QCOMPARE(pool.ranks(3), expected);
    QCOMPARE(pool.ranks(16), expected);
}

void TestFoldOrder::sortByRank_data()
{
    QTest::addColumn<QList<quint32>>("ranks"); // by TextId
    QTest::addColumn<QList<TextId>>("file");
    QTest::addColumn<QList<TextId>>("alpha");

    QTest::newRow("distinct ranks") << QList<quint32> {2, 0, 1} << QList<TextId> {0, 1, 2}
                                    << QList<TextId> {1, 2, 0};
    // Texts 1 and 2 fold alike: they keep their file order either way.
    QTest::newRow("shared rank, file order kept")
        << QList<quint32> {1, 0, 0, 2} << QList<TextId> {3, 2, 0, 1} << QList<TextId> {2, 1, 0, 3};
    QTest::newRow("shared rank, other file order")
        << QList<quint32> {1, 0, 0, 2} << QList<TextId> {1, 3, 2, 0} << QList<TextId> {1, 2, 0, 3};
    QTest::newRow("a text twice") << QList<quint32> {1, 0} << QList<TextId> {0, 1, 0}
                                  << QList<TextId> {1, 0, 0};
    QTest::newRow("one synonym") << QList<quint32> {0} << QList<TextId> {0} << QList<TextId> {0};
    QTest::newRow("no synonym") << QList<quint32> {0} << QList<TextId> {} << QList<TextId> {};
}

void TestFoldOrder::sortByRank()
{
    QFETCH(QList<quint32>, ranks);
    QFETCH(QList<TextId>, file);
    QFETCH(QList<TextId>, alpha);
    const std::vector<quint32> r(ranks.begin(), ranks.end());
    const std::vector<TextId> f(file.begin(), file.end());
    const SynonymRange range {0, quint32(f.size())};
    std::vector<TextId> out(f.size(), kNoText);
    sortByFoldRank(f, std::span<const SynonymRange>(&range, 1), r, out);
    QCOMPARE(QList<TextId>(out.begin(), out.end()), alpha);
}

// Ranges of every size, some with shared ranks, over many ranks: every way
// of sorting a range, on one thread or several, gives the stable order.
void TestFoldOrder::sortManyRanges()
{
    const quint32 rankCount = 200000;
    std::vector<quint32> ranks(rankCount);
    for (quint32 id = 0; id < rankCount; ++id)
        ranks[id] = (id * 7919u) % rankCount / (id % 11 == 0 ? 2 : 1);
    std::vector<TextId> file;
    std::vector<SynonymRange> ranges;
    quint32 seed = 1;
    for (int r = 0; r < 10000; ++r) {
        // Every size up to some past 512, where small ranges and large
        // ones are sorted apart, and some far larger.
        const quint32 n = r % 97 == 0 ? 3000 : quint32(r % 530);
        // A gap between the ranges stays untouched.
        file.push_back(0);
        ranges.push_back({quint32(file.size()), n});
        for (quint32 j = 0; j < n; ++j) {
            seed = seed * 1103515245u + 12345u;
            file.push_back((seed >> 8) % rankCount);
        }
    }
    std::vector<TextId> expected(file.size(), kNoText);
    for (const SynonymRange &range : ranges) {
        std::vector<TextId> part(file.begin() + range.offset, file.begin() + range.offset + range.count);
        std::stable_sort(part.begin(), part.end(), [&](TextId a, TextId b) { return ranks[a] < ranks[b]; });
        std::copy(part.begin(), part.end(), expected.begin() + range.offset);
    }
    for (int threads : {1, 4}) {
        std::vector<TextId> alpha(file.size(), kNoText);
        sortByFoldRank(file, ranges, ranks, alpha, threads);
        QVERIFY(alpha == expected);
    }
}

QTEST_APPLESS_MAIN(TestFoldOrder)
#include "tst_foldorder.moc"
