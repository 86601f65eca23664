// The shipped data file as the program loads it: its layout, its root
// order, and the same index whichever way it is decoded.
#include "tests/support/testsupport.h"
#include "thesaurus/casefold.h"
#include "thesaurus/thesaurusfile.h"
#include "thesaurus/thesaurusindex.h"
#include "thesaurus/xzdecoder.h"

#include <QFile>
#include <QTest>

#include <limits>

using namespace lexivault;

namespace {

QByteArray shippedFile()
{
    QFile file(QStringLiteral(LEXIVAULT_SOURCE_DIR "/resources/mobyThesaurusSynSorted.txt.xz"));
    if (!file.open(QIODevice::ReadOnly))
        qFatal("cannot read the shipped data file: %s", qPrintable(file.errorString()));
    return file.readAll();
}

// Empty when `a` and `b` hold the same texts under the same handles, the
// same root lines and both synonym orders; otherwise the first difference.
QString difference(const ThesaurusIndex &a, const ThesaurusIndex &b)
{
    if (a.textCount() != b.textCount())
        return QStringLiteral("text counts %1 and %2").arg(a.textCount()).arg(b.textCount());
    auto same = [](std::span<const TextId> x, std::span<const TextId> y) {
        return std::equal(x.begin(), x.end(), y.begin(), y.end());
    };
    for (TextId id = 0; id < TextId(a.textCount()); ++id) {
        if (a.text(id) != b.text(id) || a.foldRank(id) != b.foldRank(id) || a.isRoot(id) != b.isRoot(id))
            return QStringLiteral("text %1 (\"%2\")").arg(id).arg(a.text(id));
        if (!same(a.synonyms(id), b.synonyms(id)) || !same(a.alphaSynonyms(id), b.alphaSynonyms(id)))
            return QStringLiteral("synonyms of \"%1\"").arg(a.text(id));
    }
    if (!same(a.rootLines(), b.rootLines()))
        return QStringLiteral("root lines");
    if (a.pairCount() != b.pairCount() || a.rootCount() != b.rootCount())
        return QStringLiteral("pair or root counts");
    return QString();
}

Decompressed decode(const QByteArray &compressed, int threads)
{
    XzDecodeOptions options;
    options.threads = threads;
    return decompressXz(compressed, std::numeric_limits<qsizetype>::max(), options);
}

} // namespace

class TestShippedData : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void decodedInBlocks();
    void rootsInAlphabeticalOrder();
    void sameIndexEveryWay();

private:
    QByteArray m_compressed;
    QByteArray m_text;
};

void TestShippedData::initTestCase()
{
    m_compressed = shippedFile();
    const Decompressed d = decode(m_compressed, 1);
    QVERIFY2(d.ok, qPrintable(d.error));
    m_text = d.data;
}

// Several blocks let the load decode the file on several cores, and the
// threaded decode gives the one-thread decode's bytes.
void TestShippedData::decodedInBlocks()
{
    const QList<testsupport::XzBlock> blocks = testsupport::xzBlocks(m_compressed);
    QVERIFY2(blocks.size() > 1, qPrintable(QString::number(blocks.size())));
    for (int threads : {2, 4, 16}) {
        const Decompressed d = decode(m_compressed, threads);
        QVERIFY2(d.ok, qPrintable(d.error));
        QVERIFY(d.data == m_text);
    }
}

// By the key of the alphabetical synonym order, so that typing "happy"
// lists "happy" above "happy hour".
void TestShippedData::rootsInAlphabeticalOrder()
{
    const ThesaurusIndex index = ThesaurusIndex::fromUtf8(m_text);
    const std::span<const TextId> lines = index.rootLines();
    QCOMPARE(lines.size(), size_t(30259));
    QString previous = foldCase(index.text(lines[0]));
    for (size_t i = 1; i < lines.size(); ++i) {
        const QString key = foldCase(index.text(lines[i]));
        QVERIFY2(compareCodePoints(previous, key) <= 0, qPrintable(index.text(lines[i])));
        previous = key;
    }
    const RootList roots(std::make_shared<const ThesaurusIndex>(ThesaurusIndex::fromUtf8(m_text)));
    qsizetype happy = -1;
    for (qsizetype i = 0; i < roots.size() && happy < 0; ++i) {
        if (roots.at(i).startsWith(QLatin1String("happy")))
            happy = i;
    }
    QVERIFY(happy >= 0);
    QCOMPARE(roots.at(happy), QStringLiteral("happy"));
}

// The same text as one block, as legacy .lzma, decoded on one thread or
// many, and indexed on one thread or many: always the same index.
void TestShippedData::sameIndexEveryWay()
{
    const ThesaurusIndex shipped = ThesaurusIndex::fromUtf8(m_text, 1);
    QCOMPARE(shipped.rootLines().size(), size_t(30259));
    QCOMPARE(shipped.pairCount(), 2520225);
    QCOMPARE(difference(ThesaurusIndex::fromUtf8(m_text, 8), shipped), QString());

    // Preset 1: the container and block layout matter here, not the ratio.
    xzencode::XzOptions oneBlock;
    oneBlock.preset = 1;
    const QByteArray files[] = {testsupport::xzCompress(m_text, oneBlock), [&] {
                                    QString error;
                                    const auto lzma = xzencode::compressLzmaAlone(m_text, 1, &error);
                                    if (!lzma)
                                        qFatal("%s", qPrintable(error));
                                    return *lzma;
                                }()};
    QCOMPARE(testsupport::xzBlocks(files[0]).size(), 1);
    for (const QByteArray &file : files) {
        for (int threads : {1, 4}) {
            const DecodedText text = decodeThesaurusText(file, threads);
            QVERIFY2(text.ok, qPrintable(text.error));
            QCOMPARE(difference(ThesaurusIndex::fromUtf8(text.utf8, threads), shipped), QString());
        }
    }
    for (int threads : {1, 4}) {
        const DecodedText text = decodeThesaurusText(m_compressed, threads);
        QVERIFY2(text.ok, qPrintable(text.error));
        QCOMPARE(difference(ThesaurusIndex::fromUtf8(text.utf8, threads), shipped), QString());
    }
}

LEXIVAULT_CORE_TEST_MAIN(TestShippedData)
#include "tst_shippeddata.moc"
