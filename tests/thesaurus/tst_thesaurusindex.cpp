/*
 * Builds thesaurus indexes from short or generated texts and checks every step from raw text to
 * lookup. A text is split into lines, each line into a root and its synonyms, and each distinct
 * field gets one numeric handle that roots and synonyms share. The tests read those handles back
 * as texts, compare the synonyms in file order and in case-folded order, and expect the same
 * handles whatever the number of threads. Further tests cover the map and list wrappers over a
 * shared index, and the case folding that the sorted order rests on.
 */
#include "tests/support/testsupport.h"
#include "thesaurus/casefold.h"
#include "thesaurus/thesaurusindex.h"

#include <QTest>

#include <algorithm>

using namespace lexivault;

namespace {

// One root line of the index as plain texts: the root and its synonyms in
// both orders, as the maps hold them for that root.
struct RootView
{
    QString root;
    QStringList synonyms;
    // Same texts as in synonyms, ordered by their case-folded form.
    QStringList alpha;
};

// Gives one entry per root line, not per distinct root. Synonyms are looked up by the root's
// handle, so a root that stands on two lines yields two entries with equal lists.
QList<RootView> view(const ThesaurusIndex &index)
{
    QList<RootView> out;
    for (TextId id : index.rootLines())
        out.append({index.text(id), index.texts(index.synonyms(id)), index.texts(index.alphaSynonyms(id))});
    return out;
}

// Keeps file order and repeats, so the result shows exactly how the text was cut into lines.
QStringList rootTexts(const ThesaurusIndex &index)
{
    return index.texts(index.rootLines());
}

} // namespace

// Qt Test runs the private slots as tests, and a slot named with the suffix _data supplies the
// rows for the slot of the same name without it.
class TestThesaurusIndex : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lines_data();
    void lines();
    void fields_data();
    void fields();
    void trailingSpace_data();
    void trailingSpace();
    void alphabetical_data();
    void alphabetical();
    void alphabeticalLarge();
    void builtOnThreads_data();
    void builtOnThreads();
    void duplicateRoots();
    void sharedTexts();
    void find();
    void foldRanks();
    void mapsAndRootList();
    void emptyIndex();
    void foldCase_data();
    void foldCase();
};

// LF, CRLF and a lone CR each end one line. An end at the very end of the text opens no further
// line, so "a,b\nc,d\n" has two roots and not three.
void TestThesaurusIndex::lines_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("roots");

    // No text means no line, whereas the row with a single "\n" has one line whose root is the
    // empty text.
    QTest::newRow("empty text") << QString() << QStringList();
    QTest::newRow("one line, no end") << QStringLiteral("a,b") << QStringList {QStringLiteral("a")};
    QTest::newRow("LF") << QStringLiteral("a,b\nc,d\n")
                        << QStringList {QStringLiteral("a"), QStringLiteral("c")};
    QTest::newRow("CRLF") << QStringLiteral("a,b\r\nc,d\r\n")
                          << QStringList {QStringLiteral("a"), QStringLiteral("c")};
    QTest::newRow("lone CR") << QStringLiteral("a,b\rc,d\r")
                             << QStringList {QStringLiteral("a"), QStringLiteral("c")};
    QTest::newRow("mixed ends, last unended")
        << QStringLiteral("a\rb\r\nc\nd")
        << QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d")};
    // Only a CR directly followed by LF counts as one end. Here the second CR ends an empty line,
    // which still shows up as a root with empty text.
    QTest::newRow("CR CR is two ends")
        << QStringLiteral("a\r\rb") << QStringList {QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("LF CR is two ends")
        << QStringLiteral("a\n\rb") << QStringList {QStringLiteral("a"), QString(), QStringLiteral("b")};
    QTest::newRow("single line end") << QStringLiteral("\n") << QStringList {QString()};
    // Without a comma the root is also the last field, so trailing-space stripping applies to it
    // and " \t" becomes the empty root.
    QTest::newRow("white-space-only line")
        << QStringLiteral("a\n \t\nb") << QStringList {QStringLiteral("a"), QString(), QStringLiteral("b")};
    // U+2028, U+000B, U+000C and U+0085 count as trailing space at the end of a line, but inside a
    // field they are plain content and neither split nor vanish.
    QTest::newRow("other separators do not end lines")
        << QStringLiteral("a\u2028b\u000bc\u000cd\u0085e,x")
        << QStringList {QStringLiteral("a\u2028b\u000bc\u000cd\u0085e")};
    QTest::newRow("byte-order mark kept")
        << QStringLiteral("\ufeffa,b") << QStringList {QStringLiteral("\ufeffa")};
    QTest::newRow("two byte-order marks kept")
        << QStringLiteral("\ufeff\ufeffa,\ufeff\ufeffb") << QStringList {QStringLiteral("\ufeff\ufeffa")};
    // The last line is nothing but U+FEFF. It is not trailing space, so the root is that one
    // character and not the empty text.
    QTest::newRow("byte-order mark on later lines kept")
        << QStringLiteral("a\n\ufeffb\n\ufeff")
        << QStringList {QStringLiteral("a"), QStringLiteral("\ufeffb"), QStringLiteral("\ufeff")};
}

// Looks at the roots alone, since a wrong split shows as a missing, extra or merged root.
void TestThesaurusIndex::lines()
{
    QFETCH(QString, text);
    QFETCH(QStringList, roots);
    const ThesaurusIndex index = ThesaurusIndex::fromText(text);
    QCOMPARE(rootTexts(index), roots);
}

// Every comma separates two fields, so a line with n commas has n synonyms, empty ones included.
void TestThesaurusIndex::fields_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("root");
    QTest::addColumn<QStringList>("synonyms");

    QTest::newRow("plain") << QStringLiteral("happy,glad,content") << QStringLiteral("happy")
                           << QStringList {QStringLiteral("glad"), QStringLiteral("content")};
    QTest::newRow("no comma") << QStringLiteral("alone") << QStringLiteral("alone") << QStringList();
    QTest::newRow("empty line") << QString() << QString() << QStringList();
    // The field after the last comma exists although it is empty: "a,b," has the synonyms "b" and
    // "".
    QTest::newRow("trailing comma") << QStringLiteral("a,b,") << QStringLiteral("a")
                                    << QStringList {QStringLiteral("b"), QString()};
    QTest::newRow("consecutive commas")
        << QStringLiteral("a,,b") << QStringLiteral("a") << QStringList {QString(), QStringLiteral("b")};
    // Two commas make three empty fields: the root and two synonyms.
    QTest::newRow("only commas") << QStringLiteral(",,") << QString() << QStringList {QString(), QString()};
    // Nothing is trimmed around commas. "c " keeps its space because it is not the last field on
    // the line.
    QTest::newRow("space after comma kept")
        << QStringLiteral("a, b,c ,d") << QStringLiteral("a")
        << QStringList {QStringLiteral(" b"), QStringLiteral("c "), QStringLiteral("d")};
    QTest::newRow("leading space kept")
        << QStringLiteral("  a,b") << QStringLiteral("  a") << QStringList {QStringLiteral("b")};
    // Stripping empties the last field but does not remove it, so the synonym count stays at two.
    QTest::newRow("trailing blank field becomes empty")
        << QStringLiteral("a,b, \t") << QStringLiteral("a") << QStringList {QStringLiteral("b"), QString()};
    // Stripping stops at the comma: the blank last field becomes empty, and the space in "b "
    // before it survives.
    QTest::newRow("trailing space before last comma kept")
        << QStringLiteral("a,b ,  ") << QStringLiteral("a") << QStringList {QStringLiteral("b "), QString()};
    QTest::newRow("phrases and non-ASCII")
        << QStringLiteral("café,the good life,naïve") << QStringLiteral("café")
        << QStringList {QStringLiteral("the good life"), QStringLiteral("naïve")};
}

// Runs each row with no line end and with all three kinds, because the fields must not depend on
// how the line ends.
void TestThesaurusIndex::fields()
{
    QFETCH(QString, line);
    QFETCH(QString, root);
    QFETCH(QStringList, synonyms);
    for (const QString &end :
         {QString(), QStringLiteral("\n"), QStringLiteral("\r\n"), QStringLiteral("\r")}) {
        if (line.isEmpty() && end.isEmpty())
            continue; // an empty text has no line at all (lines())
        const QList<RootView> v = view(ThesaurusIndex::fromText(line + end));
        // A CRLF taken as two ends would give a second, empty root here. The check also has to
        // pass before v[0] may be read.
        QCOMPARE(v.size(), 1);
        QCOMPARE(v[0].root, root);
        QCOMPARE(v[0].synonyms, synonyms);
    }
}

void TestThesaurusIndex::trailingSpace_data()
{
    QTest::addColumn<uint>("code");
    QTest::addColumn<bool>("stripped");

    // Zs, or bidirectional class WS, B or S.
    const uint spaces[] = {0x09, 0x0a,   0x0b,   0x0c,   0x0d,   0x1c,   0x1d,   0x1e,   0x1f,   0x20,  0x85,
                           0xa0, 0x1680, 0x2000, 0x2005, 0x200a, 0x2028, 0x2029, 0x202f, 0x205f, 0x3000};
    for (uint c : spaces)
        QTest::addRow("U+%04X stripped", c) << c << true;
    // U+1F600 lies outside the BMP, so its test string holds a surrogate pair. U+0000 checks that
    // a null character inside a text does not cut it short.
    const uint others[]
        = {0x00, 0x08, 0x1b, 0x21, 0x2c00, 0x180e, 0x200b, 0x200c, 0x2060, 0xfeff, 0x7f, 0xad, 0x1f600};
    for (uint c : others)
        QTest::addRow("U+%04X kept", c) << c << false;
}

// Tests the predicate by itself first, then its effect on a parsed line.
void TestThesaurusIndex::trailingSpace()
{
    QFETCH(uint, code);
    QFETCH(bool, stripped);
    QCOMPARE(lexivault::isTrailingSpace(char32_t(code)), stripped);

    // The length is passed along with the array because without it a U+0000 would be read as the
    // end of the string.
    const char32_t c[] = {char32_t(code)};
    const QString ch = QString::fromUcs4(c, 1);
    // Only the last field is touched, and leading or inner occurrences stay.
    const QString line = ch + QStringLiteral("a,b") + ch + QStringLiteral("c") + ch + ch;
    // For U+0020 the line " a,b c  " must come back as " a,b c". For U+0021 the line "!a,b!c!!"
    // must come back unchanged.
    const QString expected
        = ch + QStringLiteral("a,b") + ch + QStringLiteral("c") + (stripped ? QString() : ch + ch);
    if (code == 0x0a || code == 0x0d)
        return; // line ends: they split the line, covered by lines()
    const QList<RootView> v = view(ThesaurusIndex::fromText(line));
    QCOMPARE(v.size(), 1);
    // Joining root and synonyms with commas rebuilds the line, so one comparison covers the
    // leading, inner and trailing occurrences.
    QCOMPARE(v[0].root + QLatin1Char(',') + v[0].synonyms.join(QLatin1Char(',')), expected);
}

// The order compares folded texts by code point, and texts with equal folds stay in file order.
// The leading "r" is the root and takes no part.
void TestThesaurusIndex::alphabetical_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QStringList>("alpha");

    QTest::newRow("plain") << QStringLiteral("r,pear,apple,fig")
                           << QStringList {QStringLiteral("apple"), QStringLiteral("fig"),
                                           QStringLiteral("pear")};
    // Without folding, "C" (0x43) would come before "a" (0x61).
    QTest::newRow("case ignored") << QStringLiteral(
        "r,b,C,a") << QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("C")};
    QTest::newRow("case-only differences keep file order")
        << QStringLiteral("r,Glad,glad,GLAD,apple")
        << QStringList {QStringLiteral("apple"), QStringLiteral("Glad"), QStringLiteral("glad"),
                        QStringLiteral("GLAD")};
    QTest::newRow("case-only differences, other file order")
        << QStringLiteral("r,glad,GLAD,Glad")
        << QStringList {QStringLiteral("glad"), QStringLiteral("GLAD"), QStringLiteral("Glad")};
    // The first three all fold to "strasse" and keep their file order. "strast" follows because
    // its sixth letter, t, is above s.
    QTest::newRow("sharp s folds to ss, equal and stable")
        << QStringLiteral("r,strasse,Straße,STRASSE,strast")
        << QStringList {QStringLiteral("strasse"), QStringLiteral("Straße"), QStringLiteral("STRASSE"),
                        QStringLiteral("strast")};
    // "maß" folds to "mass" and ties with the next text, so it stays in front of it. "masa" is
    // smaller at the fourth letter.
    QTest::newRow("sharp s against ss, other order")
        << QStringLiteral("r,maß,mass,masa")
        << QStringList {QStringLiteral("masa"), QStringLiteral("maß"), QStringLiteral("mass")};
    QTest::newRow("empty text first")
        << QStringLiteral("r,b,a,") << QStringList {QString(), QStringLiteral("a"), QStringLiteral("b")};
    // The three agree in their first eight letters, so length alone decides and the shorter text
    // comes first.
    QTest::newRow("prefix first") << QStringLiteral("r,abcdefghij,abcdefgh,abcdefghi")
                                  << QStringList {QStringLiteral("abcdefgh"), QStringLiteral("abcdefghi"),
                                                  QStringLiteral("abcdefghij")};
    // After folding, the first twelve characters are equal and the thirteenth decides: a, b, z.
    QTest::newRow("long common prefix")
        << QStringLiteral("r,to be happy Z,to be happy a,To be happy b")
        << QStringList {QStringLiteral("to be happy a"), QStringLiteral("To be happy b"),
                        QStringLiteral("to be happy Z")};
    // The second characters decide by code point: space 0x20, hyphen 0x2d, b 0x62.
    QTest::newRow("space and hyphen before letters")
        << QStringLiteral("r,ab,a-b,a b")
        << QStringList {QStringLiteral("a b"), QStringLiteral("a-b"), QStringLiteral("ab")};
    // UTF-16 unit order would put U+10400 (a surrogate pair) before U+FF21.
    QTest::newRow("code points, not UTF-16 units")
        << QStringLiteral("r,\U0001F600,\uff41,z")
        << QStringList {QStringLiteral("z"), QStringLiteral("\uff41"), QStringLiteral("\U0001F600")};
    // Accents are not removed: é is U+00E9 and sorts after plain e, so "eve" leads. "éclair" then
    // precedes "émile", and the two spellings of the latter tie.
    QTest::newRow("non-ASCII folding") << QStringLiteral("r,Émile,émile,eve,ÉCLAIR")
                                       << QStringList {QStringLiteral("eve"), QStringLiteral("ÉCLAIR"),
                                                       QStringLiteral("Émile"), QStringLiteral("émile")};
    QTest::newRow("duplicate synonym kept twice")
        << QStringLiteral("r,b,a,b")
        << QStringList {QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("b")};
    // U+FB01 sorts as "fi", between "fh" and "fj". By its own code point it would come last.
    QTest::newRow("ligature fi folds to fi")
        << QStringLiteral("r,fj,\ufb01,fh")
        << QStringList {QStringLiteral("fh"), QStringLiteral("\ufb01"), QStringLiteral("fj")};
}

// Places the row's line between two others, which makes it entry 1 of the view.
void TestThesaurusIndex::alphabetical()
{
    QFETCH(QString, line);
    QFETCH(QStringList, alpha);
    // Other lines around it share texts and ranks; the order must not change.
    const QString text
        = QStringLiteral("x,Glad,b,mass,\u00e9mile\n") + line + QStringLiteral("\ny,a,strasse\n");
    const QList<RootView> v = view(ThesaurusIndex::fromText(text));
    QCOMPARE(v.size(), 3);
    QCOMPARE(v[1].alpha, alpha);
    // With both lists sorted the same plain way, equality proves that the folded order is a
    // rearrangement of the file order: nothing lost, added or merged, and duplicates count.
    QStringList sortedFileOrder = v[1].synonyms;
    std::sort(sortedFileOrder.begin(), sortedFileOrder.end());
    QStringList sortedAlpha = v[1].alpha;
    std::sort(sortedAlpha.begin(), sortedAlpha.end());
    QCOMPARE(sortedAlpha, sortedFileOrder);
}

// Many distinct texts: long roots and short ones take different ways
// through the alphabetical sort; both must give the stable folded order.
void TestThesaurusIndex::alphabeticalLarge()
{
    // 7919 and 40000 share no factor, so the products modulo 40000 hit every number once and all
    // words differ. Every third word starts with a capital: i = 1 gives "w07919", i = 3 gives
    // "W23757".
    QStringList words;
    for (int i = 0; i < 40000; ++i)
        words.append((i % 3 ? QStringLiteral("w%1") : QStringLiteral("W%1"))
                         .arg((i * 7919) % 40000, 5, 10, QLatin1Char('0')));
    const QString text = QStringLiteral("big,") + words.join(QLatin1Char(','))
        + QStringLiteral("\nsmall,zeta,Alpha,alpha,beta\nshort,b,a\n");
    const ThesaurusIndex index = ThesaurusIndex::fromText(text);
    // The expected order is worked out from the folding and comparison functions directly, without
    // using the index's own ranks or sort.
    QStringList expected = words;
    std::stable_sort(expected.begin(), expected.end(), [](const QString &a, const QString &b) {
        return lexivault::compareCodePoints(lexivault::foldCase(a), lexivault::foldCase(b)) < 0;
    });
    const QList<RootView> v = view(index);
    QCOMPARE(v.size(), 3);
    QCOMPARE(v[0].alpha, expected);
    // "Alpha" and "alpha" tie after folding, so this short root checks stability, which the large
    // one cannot because its folded words are all distinct.
    QCOMPARE(v[1].alpha,
             (QStringList {QStringLiteral("Alpha"), QStringLiteral("alpha"), QStringLiteral("beta"),
                           QStringLiteral("zeta")}));
    QCOMPARE(v[2].alpha, (QStringList {QStringLiteral("a"), QStringLiteral("b")}));
}

void TestThesaurusIndex::builtOnThreads_data()
{
    QTest::addColumn<QByteArray>("text");
    // Some megabytes, so that the text is cut into runs interned side by
    // side; the handles must come out in first-appearance order. Up to one
    // distinct text in 128 bytes the runs share one table; beyond, the
    // text is interned field by field after all.
    auto make = [](int lines, int roots, int distinct, const char *end) {
        QByteArray t;
        t.reserve(qsizetype(lines) * 60);
        for (int i = 0; i < lines; ++i) {
            // Root names repeat after the given number of lines, so rows also exercise roots whose
            // synonyms are replaced by later lines.
            t += "root" + QByteArray::number(i % roots);
            for (int j = 0; j < 6; ++j)
                t += ",w" + QByteArray::number((qint64(i) * 7919 + j * 104729) % distinct);
            // Every seventh line ends in a blank field, which is stripped to the empty text and
            // gives that line a seventh synonym.
            t += (i % 7 == 0) ? ", " : "";
            t += end;
        }
        return t;
    };
    QTest::newRow("one table, few distinct texts") << make(120000, 3000, 5000, "\n");
    // This text has 3000 roots, 30000 words and the empty text, 33001 distinct texts in some 6 MB.
    // One per 128 bytes allows over 40000, so it stays under the limit.
    QTest::newRow("one table, CRLF ends") << make(120000, 3000, 30000, "\r\n");
    QTest::newRow("one table, lone CR ends, no LF at all") << make(120000, 3000, 30000, "\r");
    // The unended last line brings two texts seen nowhere before, so their handles must be the
    // highest.
    QTest::newRow("one table, last line unended") << make(120000, 3000, 30000, "\n") + "tail,end";
    // Here 60001 roots, 50000 words and the empty text make 110002 distinct texts, well above one
    // per 128 bytes of a text of about 6 MB.
    QTest::newRow("too many texts for one table, CRLF ends") << make(120000, 60001, 50000, "\r\n");
    QTest::newRow("far too many texts for one table") << make(160000, 80001, 900000, "\n");
}

// The index built with one thread is the reference, and every other thread count must reproduce it
// handle for handle.
void TestThesaurusIndex::builtOnThreads()
{
    QFETCH(QByteArray, text);
    const ThesaurusIndex one = ThesaurusIndex::fromUtf8(text, 1);
    for (int threads : {2, 4, 8}) {
        const ThesaurusIndex many = ThesaurusIndex::fromUtf8(text, threads);
        QCOMPARE(many.textCount(), one.textCount());
        // Handles run without gaps from 0 to textCount() - 1, so this loop visits every text.
        for (TextId id = 0; id < TextId(one.textCount()); ++id) {
            QCOMPARE(many.text(id), one.text(id));
            QCOMPARE(many.foldRank(id), one.foldRank(id));
            // The lookup table is built apart from the interning there.
            QCOMPARE(many.find(one.text(id)), std::optional<TextId>(id));
        }
        // Comparing bare handles is enough from here on, because the loop above has shown that
        // equal handles mean equal texts.
        QVERIFY(std::ranges::equal(many.rootLines(), one.rootLines()));
        for (TextId root : one.rootLines()) {
            QVERIFY(std::ranges::equal(many.synonyms(root), one.synonyms(root)));
            QVERIFY(std::ranges::equal(many.alphaSynonyms(root), one.alphaSynonyms(root)));
        }
        QCOMPARE(many.pairCount(), one.pairCount());
        QCOMPARE(many.rootCount(), one.rootCount());
    }
}

// Every line stays in the root list, but a root has one set of synonyms, and the last line with
// that root decides it.
void TestThesaurusIndex::duplicateRoots()
{
    const ThesaurusIndex index = ThesaurusIndex::fromText(
        QStringLiteral("happy,glad\nsad,blue\nhappy,joyful,Content,cheerful\nsad\nsad,down"));
    QCOMPARE(rootTexts(index),
             (QStringList {QStringLiteral("happy"), QStringLiteral("sad"), QStringLiteral("happy"),
                           QStringLiteral("sad"), QStringLiteral("sad")}));
    // Counts distinct roots, whereas rootLines() has five entries here.
    QCOMPARE(index.rootCount(), 2);
    const TextId happy = *index.find(QStringLiteral("happy"));
    const TextId sad = *index.find(QStringLiteral("sad"));
    QCOMPARE(index.texts(index.synonyms(happy)),
             (QStringList {QStringLiteral("joyful"), QStringLiteral("Content"), QStringLiteral("cheerful")}));
    QCOMPARE(index.texts(index.alphaSynonyms(happy)),
             (QStringList {QStringLiteral("cheerful"), QStringLiteral("Content"), QStringLiteral("joyful")}));
    // The bare "sad" line would have left this root without synonyms, had the line after it not
    // replaced them in turn.
    QCOMPARE(index.texts(index.synonyms(sad)), QStringList {QStringLiteral("down")});
    // Both rows of a repeated root show the later line's synonyms.
    QCOMPARE(index.pairCount(), 3 + 1 + 3 + 1 + 1);
    // A word only in a replaced line stays a known text but no root has it.
    QVERIFY(index.find(QStringLiteral("glad")));
    QVERIFY(!index.isRoot(*index.find(QStringLiteral("glad"))));
}

// Six fields hold three different texts. A text keeps one handle whether it stands as root or
// synonym, which lets a synonym be looked up as a root directly.
void TestThesaurusIndex::sharedTexts()
{
    const ThesaurusIndex index
        = ThesaurusIndex::fromText(QStringLiteral("happy,glad,content\nglad,happy,content\n"));
    QCOMPARE(index.textCount(), 3);
    const TextId glad = *index.find(QStringLiteral("glad"));
    QVERIFY(index.isRoot(glad));
    QCOMPARE(index.synonyms(*index.find(QStringLiteral("happy")))[0], glad);
    QCOMPARE(index.pairCount(), 4);
}

// Lookup is exact: case matters, a prefix does not match, and the text is compared as stored,
// after trailing space was stripped.
void TestThesaurusIndex::find()
{
    const ThesaurusIndex index = ThesaurusIndex::fromText(QStringLiteral("happy,Glad,,glad \nsad"));
    QVERIFY(index.find(QStringLiteral("happy")));
    QVERIFY(index.find(QStringLiteral("Glad")));
    // The empty text is known only because of the empty field between the two commas.
    QVERIFY(index.find(QString()));
    QVERIFY(index.find(QStringLiteral("glad"))); // trailing space stripped
    QVERIFY(!index.find(QStringLiteral("HAPPY")));
    QVERIFY(!index.find(QStringLiteral("hap")));
    QVERIFY(!index.find(QStringLiteral("glad ")));
    // An unpaired surrogate is not valid UTF-16 and has no UTF-8 form. The lookup must answer that
    // it is absent.
    const QChar lone[] = {QChar(0xd800)};
    QVERIFY(!index.find(QStringView(lone, 1)));
    QCOMPARE(index.text(*index.find(QStringLiteral("sad"))), QStringLiteral("sad"));
    // Texts that differ only in the number of leading U+FEFF characters must keep separate
    // handles.
    const ThesaurusIndex marks = ThesaurusIndex::fromText(QStringLiteral("a,\ufeff\ufeffb,\ufeffb,b"));
    QCOMPARE(marks.texts(marks.synonyms(*marks.find(QStringLiteral("a")))),
             (QStringList {QStringLiteral("\ufeff\ufeffb"), QStringLiteral("\ufeffb"), QStringLiteral("b")}));

    // Many texts: every one is found again under its own handle.
    QString big;
    // Neighbouring lines share a synonym: i = 0 gives "root0,syn0,syn1" and i = 1 gives
    // "root1,syn1,syn2". That makes 5000 roots and the 5001 synonyms syn0 to syn5000.
    for (int i = 0; i < 5000; ++i)
        big += QStringLiteral("root%1,syn%1,syn%2\n").arg(i).arg(i + 1);
    const ThesaurusIndex large = ThesaurusIndex::fromText(big);
    QCOMPARE(large.textCount(), 5000 + 5001);
    for (TextId id = 0; id < TextId(large.textCount()); ++id)
        QCOMPARE(*large.find(large.text(id)), id);
}

// Texts with equal folds share one rank, and a lower rank means an earlier place in folded order.
// Roots are ranked along with synonyms.
void TestThesaurusIndex::foldRanks()
{
    const ThesaurusIndex index
        = ThesaurusIndex::fromText(QStringLiteral("r,Straße,strasse,STRASSE,strast,b,B,a,ǅ,ǆ,Ǆ"));
    // Dereferences the lookup result unchecked, so any text asked for must be a field of the line
    // above.
    auto rank = [&](const char *s) { return index.foldRank(*index.find(QString::fromUtf8(s))); };
    QCOMPARE(rank("Straße"), rank("strasse"));
    QCOMPARE(rank("STRASSE"), rank("strasse"));
    QVERIFY(rank("strasse") < rank("strast"));
    QCOMPARE(rank("b"), rank("B"));
    QVERIFY(rank("a") < rank("b"));
    QVERIFY(rank("B") < rank("r"));
    // The upper, title and lower case forms of this letter are three separate code points with one
    // common fold.
    QCOMPARE(rank("ǅ"), rank("ǆ"));
    QCOMPARE(rank("Ǆ"), rank("ǆ"));
}

// The wrappers share ownership of one index, and handles taken from the list can be used as keys
// in the maps.
void TestThesaurusIndex::mapsAndRootList()
{
    auto index = std::make_shared<const ThesaurusIndex>(
        ThesaurusIndex::fromText(QStringLiteral("happy,glad,Content\nlone\nhappy,joy,apple\n")));
    // The flag selects the order: false gives the synonyms as in the file, true in folded order.
    const SynonymMap roots(index, false);
    const SynonymMap alpha(index, true);
    const RootList all(index);

    QCOMPARE(all.size(), 3);
    QVERIFY(!all.isEmpty());
    QCOMPARE(all.at(0), QStringLiteral("happy"));
    QCOMPARE(all.at(2), QStringLiteral("happy"));
    QCOMPARE(all.idAt(0), all.idAt(2));
    QCOMPARE(all.ids().size(), size_t(3));
    // The maps count distinct roots, two here, while the list above counts three root lines.
    QCOMPARE(roots.size(), 2);
    QCOMPARE(alpha.size(), 2);
    QVERIFY(roots.contains(QStringLiteral("happy")));
    QVERIFY(roots.contains(QStringLiteral("lone")));
    QVERIFY(!roots.contains(QStringLiteral("joy"))); // a synonym, not a root
    QVERIFY(!roots.contains(QStringLiteral("Happy")));
    QCOMPARE(roots.texts(QStringLiteral("happy")),
             (QStringList {QStringLiteral("joy"), QStringLiteral("apple")}));
    QCOMPARE(alpha.texts(QStringLiteral("happy")),
             (QStringList {QStringLiteral("apple"), QStringLiteral("joy")}));
    QCOMPARE(roots.texts(QStringLiteral("lone")), QStringList());
    // An unknown text gives the same empty list as the root "lone", which has no synonyms. Only
    // contains() tells the two cases apart.
    QCOMPARE(roots.texts(QStringLiteral("nothing")), QStringList());
    QVERIFY(roots.value(QStringLiteral("nothing")).empty());
    QCOMPARE(roots.value(all.idAt(0)).size(), size_t(2));
    QCOMPARE(roots.index(), index.get());
    QCOMPARE(all.index(), index.get());
}

// Covers two kinds of empty: wrappers constructed without an index, and an index built from a text
// without lines.
void TestThesaurusIndex::emptyIndex()
{
    const SynonymMap none;
    const RootList noRoots;
    QCOMPARE(none.size(), 0);
    QVERIFY(!none.contains(QStringLiteral("a")));
    QCOMPARE(none.texts(QStringLiteral("a")), QStringList());
    QVERIFY(noRoots.isEmpty());
    QVERIFY(noRoots.ids().empty());

    const ThesaurusIndex index = ThesaurusIndex::fromText(QString());
    QCOMPARE(index.textCount(), 0);
    QCOMPARE(index.rootCount(), 0);
    QCOMPARE(index.pairCount(), 0);
    QVERIFY(index.rootLines().empty());
    // Not even the empty text is known, since a text without lines has no fields.
    QVERIFY(!index.find(QString()));
    // With no texts at all, handle 0 is out of range. The calls must answer false and an empty
    // range for it.
    QVERIFY(!index.isRoot(0));
    QVERIFY(index.synonyms(0).empty());
}

// Folding may lengthen a text, as one character can become two or three.
void TestThesaurusIndex::foldCase_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("folded");
    QTest::newRow("ascii") << QStringLiteral("Hello World-1") << QStringLiteral("hello world-1");
    QTest::newRow("sharp s") << QStringLiteral("Straße") << QStringLiteral("strasse");
    QTest::newRow("capital sharp s") << QStringLiteral("\u1e9e") << QStringLiteral("ss");
    // The final form ς folds to the ordinary σ, so a word matches whichever form it ends in.
    QTest::newRow("greek final sigma") << QStringLiteral("ΣΑΣ ς") << QStringLiteral("σασ σ");
    QTest::newRow("ligature") << QStringLiteral("\ufb03") << QStringLiteral("ffi");
    QTest::newRow("byte-order mark kept") << QStringLiteral("\ufeffÄ") << QStringLiteral("\ufeffä");
    QTest::newRow("two byte-order marks kept")
        << QStringLiteral("\ufeff\ufeffÄ") << QStringLiteral("\ufeff\ufeffä");
    // The result is i followed by a combining dot above, so it does not equal a plain "i".
    QTest::newRow("dotted capital I") << QStringLiteral("\u0130") << QStringLiteral("i\u0307");
    QTest::newRow("deseret, outside the BMP") << QStringLiteral("\U00010400") << QStringLiteral("\U00010428");
    QTest::newRow("empty") << QString() << QString();
}

// The UTF-16 and the UTF-8 version must agree, so each row checks both against the same expected
// text.
void TestThesaurusIndex::foldCase()
{
    QFETCH(QString, text);
    QFETCH(QString, folded);
    QCOMPARE(lexivault::foldCase(text), folded);
    QCOMPARE(lexivault::foldCaseUtf8(text.toUtf8()), folded.toUtf8());
}

// The moc output is included below because the Q_OBJECT class is defined in this source file and
// not in a header.
LEXIVAULT_CORE_TEST_MAIN(TestThesaurusIndex)
#include "tst_thesaurusindex.moc"
