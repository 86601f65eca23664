// The wildcard conversion and the searches over the index, without any
// application object or widget.
#include "thesaurus/globpattern.h"
#include "thesaurus/thesaurusindex.h"
#include "thesaurus/thesaurussearch.h"

#include <QList>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStringList>
#include <QTest>

#include <optional>
#include <vector>

using namespace lexivault;

namespace {

// Roots in file order; "Hap" and "hap" fold alike, and so do "Straße" and
// "STRASSE".
const QString data = QStringLiteral("glad,happy,content\n"
                                    "Hap,caps\n"
                                    "hap,x\n"
                                    "hapless,unlucky\n"
                                    "happiness,joy,gladness\n"
                                    "happy,glad,content,Glad,gladly\n"
                                    "harp,instrument\n"
                                    "hope,wish,\n"
                                    "Straße,road\n"
                                    "STRASSE,street\n"
                                    "ß,letter\n"
                                    "dup,a\n"
                                    "dup,glad\n");

// The searches return std::vector while the test tables hold QList columns; this puts both sides
// of a comparison in the same type.
QList<qsizetype> toList(const std::vector<qsizetype> &v)
{
    return QList<qsizetype>(v.begin(), v.end());
}

// Turns line positions in the index into root texts. Order and repeats are kept, so a root heading
// two lines shows up twice.
QStringList rootsOf(const ThesaurusIndex &index, const std::vector<qsizetype> &lines)
{
    return rootTexts(index, lines);
}

} // namespace

// Calls the search functions directly on an index built from text. The table tests pin down single
// rules, and the last test compares the searches with the regular-expression engine on random
// input.
class TestSearchCore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void globToRegularExpression_data();
    void globToRegularExpression();
    void findRootsMatching_data();
    void findRootsMatching();
    void allRootRows_data();
    void allRootRows();
    void findRootsWithSynonym_data();
    void findRootsWithSynonym();
    void findRootsWithSynonymMatching_data();
    void findRootsWithSynonymMatching();
    void searchesAgreeWithTheEngine();
};

// The expected pattern is "^" followed by the glob, with "?" turned into "." and "*" into ".*";
// other characters pass through unchanged. So "?*" becomes "^..*", which needs at least one
// character.
void TestSearchCore::globToRegularExpression_data()
{
    QTest::addColumn<QString>("glob");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("caseSensitive");
    QTest::addColumn<bool>("valid");

    QTest::newRow("lower case") << "hap"
                                << "^hap" << false << true;
    QTest::newRow("capital") << "Hap"
                             << "^Hap" << true << true;
    QTest::newRow("question mark") << "h?p"
                                   << "^h.p" << false << true;
    QTest::newRow("star") << "*ness"
                          << "^.*ness" << false << true;
    QTest::newRow("both wildcards") << "?*"
                                    << "^..*" << false << true;
    // The bare anchor matches at the start of any text, which is why an empty entry lists every
    // root.
    QTest::newRow("empty") << ""
                           << "^" << false << true;
    QTest::newRow("other syntax kept") << "a.b[cd]"
                                       << "^a.b[cd]" << false << true;
    QTest::newRow("marker is a bracket expression") << "[nothing found]"
                                                    << "^[nothing found]" << false << true;
    // The pattern text is still produced for a broken glob; the failure shows in isValid().
    QTest::newRow("unbalanced parenthesis") << "a (b"
                                            << "^a (b" << false << false;
    QTest::newRow("unbalanced bracket") << "a [b"
                                        << "^a [b" << false << false;
    QTest::newRow("accented lower case") << QStringLiteral("é") << QStringLiteral("^é") << false << true;
    QTest::newRow("accented capital") << QStringLiteral("É") << QStringLiteral("^É") << true << true;
    QTest::newRow("sharp s") << QStringLiteral("straße") << QStringLiteral("^straße") << false << true;
    // Uppercase but not Lu: Roman numeral one (Nl), circled capital A (So).
    QTest::newRow("roman numeral") << QStringLiteral("\u2160") << QStringLiteral("^\u2160") << true << true;
    QTest::newRow("circled capital") << QStringLiteral("\u24B6") << QStringLiteral("^\u24B6") << true << true;
    // Title case (Lt) has no Uppercase property.
    QTest::newRow("title case") << QStringLiteral("\u01C5") << QStringLiteral("^\u01C5") << false << true;
    // The capital is a surrogate pair after a lower-case letter, so the check for capitals must
    // look past the first character and join two code units into one code point.
    QTest::newRow("capital beyond BMP")
        << QStringLiteral("a\U0001D400") << QStringLiteral("^a\U0001D400") << true << true;
}

void TestSearchCore::globToRegularExpression()
{
    QFETCH(QString, glob);
    QFETCH(QString, pattern);
    QFETCH(bool, caseSensitive);
    QFETCH(bool, valid);

    // The qualification is needed: inside this method the plain name finds the test slot of the
    // same name, not the function under test. The same holds for the other lexivault:: calls
    // below.
    const QRegularExpression re = lexivault::globToRegularExpression(glob);
    QCOMPARE(re.pattern(), pattern);
    QCOMPARE(re.patternOptions(),
             caseSensitive ? QRegularExpression::NoPatternOption : QRegularExpression::CaseInsensitiveOption);
    QCOMPARE(re.isValid(), valid);
    // The check for capitals must agree with the option on the expression, or the same entry would
    // be treated in two ways.
    QCOMPARE(hasUppercase(glob), caseSensitive);
    QCOMPARE(GlobMatcher(glob, GlobMatcher::Extent::Start).isValid(), valid);
}

void TestSearchCore::findRootsMatching_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("roots");
    QTest::addColumn<QList<qsizetype>>("equalRows");

    QTest::newRow("prefix in any case")
        << "hap" << true << QStringList {"Hap", "hap", "hapless", "happiness", "happy"}
        << QList<qsizetype> {0, 1};
    // "hap" equals the entry under folding too, but the case-sensitive pattern does not list it,
    // so it gets no equal row.
    QTest::newRow("capital is case-sensitive")
        << "Hap" << true << QStringList {"Hap"} << QList<qsizetype> {0};
    QTest::newRow("question mark") << "h?p" << true
                                   << QStringList {"Hap", "hap", "hapless", "happiness", "happy", "hope"}
                                   << QList<qsizetype> {};
    QTest::newRow("star inside") << "*ness" << true << QStringList {"happiness"} << QList<qsizetype> {};
    // The pattern does not fold ("ß" is no match for "ss"), but equality
    // does: "STRASSE" is listed and equal.
    QTest::newRow("folding is not matching")
        << "strasse" << true << QStringList {"STRASSE"} << QList<qsizetype> {0};
    QTest::newRow("duplicate root, both equal")
        << "dup" << true << QStringList {"dup", "dup"} << QList<qsizetype> {0, 1};
    // A valid search without matches returns an empty result; a broken expression returns no
    // result at all. The two cases below keep these apart.
    QTest::newRow("nothing") << "zzz" << true << QStringList {} << QList<qsizetype> {};
    QTest::newRow("broken expression") << "hap (" << false << QStringList {} << QList<qsizetype> {};
}

void TestSearchCore::findRootsMatching()
{
    QFETCH(QString, entry);
    QFETCH(bool, valid);
    QFETCH(QStringList, roots);
    QFETCH(QList<qsizetype>, equalRows);

    const ThesaurusIndex index = ThesaurusIndex::fromText(data);
    const std::optional<RootRows> rows = lexivault::findRootsMatching(index, entry);
    QCOMPARE(rows.has_value(), valid);
    // For a broken entry the test ends here, since there is no result to read; the comparison
    // above has already confirmed that this was expected.
    if (!rows)
        return;
    QCOMPARE(rootsOf(index, rows->lines), roots);
    QCOMPARE(toList(rows->equalRows), equalRows);
}

void TestSearchCore::allRootRows_data()
{
    QTest::addColumn<QString>("reference");
    // All lines are listed here, so a row number equals the line number in the data.
    QTest::addColumn<QList<qsizetype>>("equalRows");

    // Capitals do not make this comparison case-sensitive, unlike the pattern search: "HAP" equals
    // both "Hap" and "hap".
    QTest::newRow("any case") << "HAP" << QList<qsizetype> {1, 2};
    QTest::newRow("full folding") << QStringLiteral("strasse") << QList<qsizetype> {8, 9};
    // The reference has six characters but folds to the seven of "strasse", so comparing lengths
    // before folding would wrongly rule out row 9.
    QTest::newRow("reference shorter than its folding")
        << QStringLiteral("Straße") << QList<qsizetype> {8, 9};
    QTest::newRow("sharp s") << "SS" << QList<qsizetype> {10};
    // Equality takes the whole root; being a prefix of "hap" is not enough.
    QTest::newRow("none") << "ha" << QList<qsizetype> {};
    QTest::newRow("empty") << "" << QList<qsizetype> {};
}

void TestSearchCore::allRootRows()
{
    QFETCH(QString, reference);
    QFETCH(QList<qsizetype>, equalRows);

    const ThesaurusIndex index = ThesaurusIndex::fromText(data);
    const RootRows rows = lexivault::allRootRows(index, reference);
    QCOMPARE(qsizetype(rows.lines.size()), qsizetype(index.rootLines().size()));
    // Beyond the count, each row must hold the line of the same number, which proves that file
    // order is kept with no gap or repeat.
    for (size_t i = 0; i < rows.lines.size(); ++i)
        QCOMPARE(rows.lines[i], qsizetype(i));
    QCOMPARE(toList(rows.equalRows), equalRows);
}

void TestSearchCore::findRootsWithSynonym_data()
{
    QTest::addColumn<QString>("word");
    QTest::addColumn<QStringList>("roots");

    // The later "dup" line replaces the earlier one's synonyms for both rows.
    QTest::newRow("exact word") << "glad" << QStringList {"happy", "dup", "dup"};
    QTest::newRow("case-sensitive") << "Glad" << QStringList {"happy"};
    // The star is an ordinary character in this search; wildcards belong to the matching variant
    // tested further down.
    QTest::newRow("no partial match") << "glad*" << QStringList {};
    QTest::newRow("a root is no synonym") << "harp" << QStringList {};
    // The comma at the end of "hope,wish," leaves an empty last field, which is kept as a synonym.
    QTest::newRow("empty field") << "" << QStringList {"hope"};
    QTest::newRow("unknown word") << "[nothing found]" << QStringList {};
}

void TestSearchCore::findRootsWithSynonym()
{
    QFETCH(QString, word);
    QFETCH(QStringList, roots);

    const ThesaurusIndex index = ThesaurusIndex::fromText(data);
    QCOMPARE(rootsOf(index, lexivault::findRootsWithSynonym(index, word)), roots);
}

void TestSearchCore::findRootsWithSynonymMatching_data()
{
    QTest::addColumn<QString>("glob");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<QStringList>("roots");

    QTest::newRow("whole synonym, any case") << "glad" << true << QStringList {"happy", "dup", "dup"};
    // The star lets the match run on to "gladness", which adds "happiness" to the roots found for
    // plain "glad".
    QTest::newRow("star reaches longer")
        << "glad*" << true << QStringList {"happiness", "happy", "dup", "dup"};
    QTest::newRow("capital is case-sensitive") << "Glad" << true << QStringList {"happy"};
    QTest::newRow("empty matches the empty field") << "" << true << QStringList {"hope"};
    // Each root of the data has at least one synonym, so all are found. "happy" has four but is
    // listed once.
    QTest::newRow("star alone") << "*" << true
                                << QStringList {"glad",
                                                "Hap",
                                                "hap",
                                                "hapless",
                                                "happiness",
                                                "happy",
                                                "harp",
                                                "hope",
                                                QStringLiteral("Straße"),
                                                "STRASSE",
                                                QStringLiteral("ß"),
                                                "dup",
                                                "dup"};
    QTest::newRow("broken expression") << "glad)" << false << QStringList {};
}

void TestSearchCore::findRootsWithSynonymMatching()
{
    QFETCH(QString, glob);
    QFETCH(bool, valid);
    QFETCH(QStringList, roots);

    const ThesaurusIndex index = ThesaurusIndex::fromText(data);
    const auto found = lexivault::findRootsWithSynonymMatching(index, glob);
    QCOMPARE(found.has_value(), valid);
    if (found)
        QCOMPARE(rootsOf(index, *found), roots);
}

// Both searches match plain wildcard texts against plain ASCII without the
// regular-expression engine; on random data they must find exactly what
// the engine's own matches of the converted pattern give. The alphabet
// holds the characters PCRE treats specially under case folding (k and s
// have non-ASCII partners) and some that leave plain ASCII or the BMP.
void TestSearchCore::searchesAgreeWithTheEngine()
{
    // The fixed seed gives the same data and globs on each run, so a failure can be repeated.
    QRandomGenerator random(20260814);
    // A character beyond the BMP takes two code units but one "?".
    const QStringList fieldChars = {"a",
                                    "b",
                                    "k",
                                    "K",
                                    "s",
                                    "S",
                                    "-",
                                    " ",
                                    "\t",
                                    QStringLiteral("\u017F"),
                                    QStringLiteral("\u212A"),
                                    QStringLiteral("\u00E9"),
                                    QStringLiteral("\U0001D41A")};
    const auto field = [&](int maxLength) {
        QString f;
        // bounded() excludes its limit, so a field gets 1 to maxLength characters, for example 1
        // to 5 for a root, before the possible extra "a".
        const int n = 1 + int(random.bounded(maxLength));
        for (int i = 0; i < n; ++i)
            f += fieldChars.at(int(random.bounded(int(fieldChars.size()))));
        // Trailing white space of a line would be stripped on load.
        if (f.back().isSpace())
            f += QLatin1Char('a');
        return f;
    };

    QStringList rootLines;
    QList<QStringList> synonymLines;
    QString text;
    while (rootLines.size() < 300) {
        const QString root = field(5);
        // Repeated roots are skipped because the later line's synonyms would stand for both lines,
        // and synonymLines would no longer describe what the index holds.
        if (rootLines.contains(root))
            continue;
        QStringList synonyms;
        const int n = int(random.bounded(4));
        // Gives 0 to 3 synonyms, about one in ten of them empty, so that globs which match the
        // empty text have something to find.
        for (int i = 0; i < n; ++i)
            synonyms.append(random.bounded(10) == 0 ? QString() : field(4));
        // No generated line ends in a comma; empty synonyms occur only before another field.
        if (!synonyms.isEmpty() && synonyms.back().isEmpty())
            synonyms.back() = QStringLiteral("k");
        rootLines.append(root);
        synonymLines.append(synonyms);
        // Fields contain neither commas nor line breaks, so joining them gives a line that splits
        // back into the same fields.
        text += (QStringList {root} + synonyms).join(QLatin1Char(',')) + QLatin1Char('\n');
    }
    const ThesaurusIndex index = ThesaurusIndex::fromText(text);
    // The expected results are built from rootLines, so a line lost or added on load has to fail
    // here, before it could confuse the rounds below.
    QCOMPARE(qsizetype(index.rootLines().size()), qsizetype(rootLines.size()));

    // Texts outside the plain alphabet (the Kelvin sign is a capital, the
    // long s is not; "." is syntax) must take the engine for every subject.
    const QString globChars = QStringLiteral("abkKsS- *?\u017F\u212A.");
    for (int round = 0; round < 300; ++round) {
        QString glob;
        // Gives 0 to 4 characters, so the empty glob is tried as well.
        const int n = int(random.bounded(5));
        for (int i = 0; i < n; ++i)
            glob += globChars.at(int(random.bounded(globChars.size())));

        const QRegularExpression prefix = lexivault::globToRegularExpression(glob);
        QStringList expected;
        for (const QString &root : std::as_const(rootLines)) {
            if (prefix.match(root).hasMatch())
                expected.append(root);
        }
        const std::optional<RootRows> rows = lexivault::findRootsMatching(index, glob);
        QVERIFY(rows);
        QCOMPARE(rootsOf(index, rows->lines), expected);

        // The "$" passes through the conversion unchanged and turns the prefix match into a whole
        // match: "a*" gives "^a.*$". This works because globChars has no "|", where the anchors
        // would bind to single branches.
        const QRegularExpression whole = lexivault::globToRegularExpression(glob + QLatin1Char('$'));
        expected.clear();
        for (qsizetype i = 0; i < rootLines.size(); ++i) {
            for (const QString &synonym : synonymLines.at(i)) {
                if (whole.match(synonym).hasMatch()) {
                    expected.append(rootLines.at(i));
                    // One matching synonym is enough; without leaving the loop a root with two
                    // matches would be expected twice.
                    break;
                }
            }
        }
        const auto found = lexivault::findRootsWithSynonymMatching(index, glob);
        QVERIFY(found);
        QCOMPARE(rootsOf(index, *found), expected);
    }
}

QTEST_GUILESS_MAIN(TestSearchCore)
#include "tst_searchcore.moc"
