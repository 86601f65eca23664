/*
 * Checks the help page and the about text, which initHelpText() and initAboutText() build into the
 * globals _help_text and _about_text. Some tests look at the HTML source, down to its line breaks
 * and no-break spaces, and others at the plain text that QTextDocument makes of it. Small helpers
 * cut out elements, decode entities and put in no-break spaces, so that the expected strings stay
 * readable. The tests share the globals: initTestCase() fills them first, and a test that rebuilds
 * them under another home has to put them back.
 */
#include "app/helptext.h"
#include "app/programconstants.h"
#include "tests/support/testsupport.h"

#include <QApplication>

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextDocument>

using namespace lexivault;

namespace {

// Given by code point, since a no-break space typed into the source looks just like an ordinary
// one.
const QChar nbsp(0x00A0);
const QChar arrow(0x2192);

// Knows only the five entities listed. The ampersand has to come last: "&amp;lt;" stands for the
// text "&lt;", and decoding the ampersand first would turn it into "<".
QString decodeEntities(QString s)
{
    s.replace(QStringLiteral("&lt;"), QStringLiteral("<"));
    s.replace(QStringLiteral("&gt;"), QStringLiteral(">"));
    s.replace(QStringLiteral("&quot;"), QStringLiteral("\""));
    s.replace(QStringLiteral("&nbsp;"), QString(nbsp));
    s.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return s;
}

// Returns the first group of every match in the order of the text, or an empty list if there is
// none. The dot also matches line feeds, because paragraphs run over several lines. Patterns
// should use the lazy "(.*?)": a greedy one would run on to the last closing tag.
QStringList captures(const QString &text, const QString &pattern)
{
    QStringList found;
    const QRegularExpression re(pattern, QRegularExpression::DotMatchesEverythingOption);
    for (auto it = re.globalMatch(text); it.hasNext();)
        found.append(it.next().captured(1));
    return found;
}

// Gives the text as a reader sees it, with tags gone and entities decoded, where the other checks
// look at the source.
QString plainText(const QString &html)
{
    QTextDocument doc;
    doc.setHtml(html);
    return doc.toPlainText();
}

// Takes its argument by value, so the replacement in place does not touch the caller's string.
// This matters for logfile, a global.
QString nb(QString s)
{
    return s.replace(QLatin1Char(' '), nbsp);
}

} // namespace

class TestHelpText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void head();
    void sections();
    void introduction();
    void codeElements();
    void figuresAndPhrases_data();
    void figuresAndPhrases();
    void programNamePlaces();
    void logFileSection();
    void logPathKeepsItsWordsTogether();
    void licence();
    void aboutLines();
    void aboutLinksAndEntities();
};

void TestHelpText::initTestCase()
{
    initHelpText();
    initAboutText();
}

void TestHelpText::head()
{
    QVERIFY(_help_text.startsWith(QStringLiteral("<!DOCTYPE html>\n\n<html lang=\"en-US\">\n<head>\n")));
    // The title is searched in this part only, so the heading of the same wording in the body does
    // not count.
    const QString head = _help_text.left(_help_text.indexOf(QStringLiteral("</head>")));
    QVERIFY(head.contains(QStringLiteral("<meta charset=\"utf-8\">")));
    // Comparing with a list of one also proves that there is no second title.
    QCOMPARE(captures(head, QStringLiteral("<title>(.*?)</title>")),
             QStringList {QStringLiteral("Lexivault Help")});
    QVERIFY(_help_text.contains(QStringLiteral("</head>\n<body>\n<h2>Lexivault Help</h2>\n")));
    QVERIFY(_help_text.endsWith(QStringLiteral("</body>\n</html>\n")));
    // Every line ends with a line feed: no carriage returns.
    QVERIFY(!_help_text.contains(QLatin1Char('\r')));
}

// Head, introduction, five paragraphs, then four headed paragraphs.
void TestHelpText::sections()
{
    // The 5 is the length of "</h2>", so the body starts right after the main heading.
    const QString body = _help_text.mid(_help_text.indexOf(QStringLiteral("</h2>")) + 5);
    // The introduction has no paragraph tag of its own; it is whatever stands before the first
    // one.
    const QString intro = body.left(body.indexOf(QStringLiteral("<p>")));
    QVERIFY(intro.trimmed().startsWith(QStringLiteral("Lexivault is an English")));

    const QStringList paragraphs = captures(body, QStringLiteral("<p>(.*?)</p>"));
    QCOMPARE(paragraphs.size(), 9);
    // Counted twice on purpose: if a paragraph lacked its closing tag, the match would run on into
    // the next one and captures() would find fewer than the opening tags.
    QCOMPARE(body.count(QStringLiteral("<p>")), 9);
    QCOMPARE(captures(body, QStringLiteral("<h3>(.*?)</h3>")),
             (QStringList {QStringLiteral("Selecting a Font"), QStringLiteral("Log File"),
                           QStringLiteral("Uninstalling Lexivault"), QStringLiteral("License")}));

    // The five paragraphs come before the first heading, each heading is
    // followed by exactly one paragraph.
    const QString beforeHeadings = body.left(body.indexOf(QStringLiteral("<h3>")));
    QCOMPARE(beforeHeadings.count(QStringLiteral("<p>")), 5);
    // The text starts with a heading tag, so the first piece of the split is empty and has to be
    // skipped; one piece per heading remains. With the five paragraphs before them, four pieces of
    // one paragraph each make up the nine.
    const QStringList headed
        = body.mid(body.indexOf(QStringLiteral("<h3>"))).split(QStringLiteral("<h3>"), Qt::SkipEmptyParts);
    QCOMPARE(headed.size(), 4);
    for (const QString &part : headed)
        QCOMPARE(part.count(QStringLiteral("<p>")), 1);

    // One phrase for each paragraph before the first heading, in page order, so two paragraphs
    // that change places are noticed.
    const QStringList topics {QStringLiteral("Root Word or Phrase"), QStringLiteral("wildcard"),
                              QStringLiteral("To get a list of all the roots having a particular synonym"),
                              QStringLiteral("Return"), QStringLiteral("Roget's Thesaurus")};
    // The index is within range because the size of nine was checked above, and a failed check
    // leaves the function. No-break spaces become ordinary ones so that the phrases can be written
    // plainly.
    for (int i = 0; i < topics.size(); ++i)
        QVERIFY2(decodeEntities(paragraphs[i]).replace(nbsp, QLatin1Char(' ')).contains(topics[i]),
                 qPrintable(paragraphs[i]));

    // Balanced markup.
    for (const char *tag : {"p", "code", "em", "a", "h2", "h3", "title", "head", "body", "html"}) {
        // The name must be followed by a space or ">", so "a" counts links with attributes but no
        // longer tag that merely starts with that letter. Tags without a closing partner, such as
        // br and meta, have to stay out of the list.
        const QString name = QString::fromLatin1(tag);
        QCOMPARE(_help_text.count(QRegularExpression(QStringLiteral("<%1[ >]").arg(name))),
                 _help_text.count(QStringLiteral("</%1>").arg(name)));
    }
}

void TestHelpText::introduction()
{
    // The 6 covers "</h2>" and the line feed after it.
    const QString body = _help_text.mid(_help_text.indexOf(QStringLiteral("</h2>\n")) + 6);
    const QString intro = body.left(body.indexOf(QStringLiteral("<p>")));
    const QStringList lines = intro.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // Guards the four indexed lines below; with fewer lines the test stops here instead of reading
    // past the list.
    QVERIFY(lines.size() >= 4);
    QCOMPARE(lines[0],
             QStringLiteral("Lexivault is an English language thesaurus based on the public domain "
                            "<a href=\"https://archive.org/details/mobythesauruslis03202gut\">Moby "
                            "Thesaurus</a>."));
    QCOMPARE(lines[1], QStringLiteral("Lexivault aids in finding words related to a given word or phrase."));
    QCOMPARE(
        lines[2],
        QStringLiteral("Lexivault knows about 30,000 root words and about 100,000 unique related words."));
    QCOMPARE(lines[3],
             QStringLiteral("Altogether, Lexivault has about 2.5 million (non-unique) related<br>"));
    QVERIFY(intro.contains(QStringLiteral("\nwords associated with its root words")));
    QVERIFY(intro.contains(QStringLiteral("<em>synonyms</em>")));
    QVERIFY(intro.contains(QStringLiteral("synonyms and\nantonyms")));
}

void TestHelpText::codeElements()
{
    const QStringList raw = captures(_help_text, QStringLiteral("<code>(.*?)</code>"));
    QStringList names;
    // Decoded, so the expected list can hold the characters themselves whichever way the page
    // writes them.
    for (const QString &r : raw)
        names.append(decodeEntities(r));

    // The quotes belong to the code element, and the path's spaces are no-break ones, so it stays
    // on one line.
    const QString quotedLog = nb(QLatin1Char('"') + logfile + QLatin1Char('"'));
    // The complete list in page order. Names that occur twice are listed twice, so adding,
    // dropping or moving a code element on the page means changing this list.
    const QStringList expected {nb(QStringLiteral("Root Word or Phrase")),
                                QStringLiteral("synonyms"),
                                QStringLiteral("Edit->Copy"),
                                QStringLiteral("Copy"),
                                nb(QStringLiteral("Alphabetize Synonyms")),
                                nb(QStringLiteral("Root Word or Phrase")),
                                nb(QStringLiteral("Show Roots With This Synonym")),
                                nb(QStringLiteral("Show Roots With This Synonym")),
                                QStringLiteral("Return"),
                                QStringLiteral("Enter"),
                                QStringLiteral("Roget's Thesaurus"),
                                QStringLiteral("Right-Click"),
                                nb(QStringLiteral("Save[ Page As]...")),
                                QStringLiteral("Edit") + arrow + nb(QStringLiteral("Change Font...")),
                                quotedLog,
                                QStringLiteral("Help") + arrow
                                    + nb(QStringLiteral("Uninstall Lexivault. . ."))};
    QCOMPARE(names, expected);

    // Only the button's name keeps an ordinary space. The first menu path
    // has "->", the others the arrow.
    for (const QString &name : names) {
        if (name == QStringLiteral("Roget's Thesaurus"))
            continue;
        QVERIFY2(!name.contains(QLatin1Char(' ')), qPrintable(name));
    }
    // One arrow belongs to the font menu path and one to the uninstall path.
    QCOMPARE(_help_text.count(arrow), 2);
    QVERIFY(!names.filter(QStringLiteral("->")).isEmpty());
    QCOMPARE(names.filter(QStringLiteral("->")).size(), 1);
    // The menu path as written, not as an entity that only renders the same.
    QCOMPARE(_help_text.count(QStringLiteral("<code>Edit->Copy</code>")), 1);
    QVERIFY(!_help_text.contains(QStringLiteral("&gt;")));

    // No-break spaces occur only inside code elements.
    QString outside = _help_text;
    // With the code elements cut out, any no-break space still found must stand in ordinary text.
    outside.remove(QRegularExpression(QStringLiteral("<code>.*?</code>"),
                                      QRegularExpression::DotMatchesEverythingOption));
    QVERIFY(!outside.contains(nbsp));
}

void TestHelpText::figuresAndPhrases_data()
{
    QTest::addColumn<QString>("phrase");
    // Each phrase is also the name of its row, so a failure says which one is missing. The line
    // feeds inside some phrases fix where the page's source lines break.
    for (const char *p :
         {"about 30,000", "about 100,000", "about 2.5 million (non-unique)", "the Ctrl+C keys",
          "* matches any number of any characters,\nincluding none; ? matches exactly one character.",
          "To get a list of all the roots having a particular synonym, type the\n",
          "<em>formal existence</em>", "<em>quantity</em>",
          "Your selection will be retained across<br>\nLexivault runs.",
          "If an error occurs it is logged in file<br>\n<code>", "and answer two questions.",
          "To uninstall Lexivault click menu item", "To select a font for Lexivault to use, click menu item"})
        QTest::newRow(p) << QString::fromUtf8(p);
}

void TestHelpText::figuresAndPhrases()
{
    QFETCH(QString, phrase);
    QVERIFY2(_help_text.contains(phrase), qPrintable(phrase));
}

void TestHelpText::programNamePlaces()
{
    QString withoutLog = _help_text;
    // The log path contains the program's name too, and a home folder might add more. Taking the
    // path out first makes the count independent of where the test runs.
    withoutLog.replace(logfile.toHtmlEscaped(), QStringLiteral("LOG"));
    // An exact count, so a new mention of the name in the help text means changing this number.
    QCOMPARE(withoutLog.count(QStringLiteral("Lexivault")), 14);

    // The names as the rendered page shows them.
    const QString shown = plainText(_help_text);
    QVERIFY(shown.contains(QStringLiteral("Lexivault Help")));
    QVERIFY(shown.contains(QStringLiteral("Moby Thesaurus.")));
    QVERIFY(shown.contains(QStringLiteral("Edit->Copy")));
    // toPlainText() turns no-break spaces into spaces.
    QVERIFY(shown.contains(QStringLiteral("Help") + arrow + QStringLiteral("Uninstall Lexivault. . .")));
    // The copy keys are given as Ctrl+C, so no other key name may turn up in the rendered page.
    QVERIFY(!shown.contains(QStringLiteral("Cmd")));
}

void TestHelpText::logFileSection()
{
    const QString section = _help_text.mid(_help_text.indexOf(QStringLiteral("<h3>Log File</h3>")));
    // value(0) gives an empty string when no paragraph is found, so the comparison below fails
    // cleanly instead of reading past the list.
    const QString paragraph = captures(section, QStringLiteral("<p>(.*?)</p>")).value(0);
    // The whole paragraph is compared, including the full stop, which stands outside the code
    // element so that it is not taken for part of the path.
    QCOMPARE(decodeEntities(paragraph),
             QStringLiteral("If an error occurs it is logged in file<br>\n<code>\"") + nb(logfile)
                 + QStringLiteral("\"</code>."));
    QVERIFY(logfile.endsWith(QStringLiteral("/Lexivault.log")));
}

// A home folder with a space in its name: the quoted path is one name.
void TestHelpText::logPathKeepsItsWordsTogether()
{
    // Kept so that the variable and the globals can be put back before the checks.
    const QByteArray home = qgetenv("HOME");
    QTemporaryDir parent;
    QVERIFY(parent.isValid());
    const QString spaced = parent.path() + QStringLiteral("/my home");
    QVERIFY(QDir().mkpath(spaced));
    // encodeName() gives the bytes in the form the system uses for file names.
    qputenv("HOME", QFile::encodeName(spaced));
    // The order matters: this call derives logfile from HOME, and initHelpText() then puts logfile
    // into the page.
    initProgramConstants();
    initHelpText();
    // Both results are copied, because the globals are rebuilt just below.
    const QString page = _help_text;
    const QString log = logfile;
    // Everything is put back before the first check. A failed QVERIFY leaves the function at once,
    // and later tests would then read a page made for a temporary folder.
    qputenv("HOME", home);
    initProgramConstants();
    initHelpText();

    // Makes sure the case is a real one: with no space in the path, the next check would prove
    // nothing about no-break spaces.
    QVERIFY(log.contains(QLatin1Char(' ')));
    QVERIFY(page.contains(QStringLiteral("<code>\"") + nb(log) + QStringLiteral("\"</code>")));
    // The path with ordinary spaces must not occur anywhere in the page, not even outside the code
    // element.
    QVERIFY(!page.contains(log));
}

void TestHelpText::licence()
{
    const QString section = _help_text.mid(_help_text.indexOf(QStringLiteral("<h3>License</h3>")));
    // simplified() turns line breaks and runs of spaces into single spaces, so a phrase is found
    // even where the text wraps.
    const QString shown = plainText(section).simplified();
    QVERIFY2(shown.contains(QStringLiteral("MIT License")), qPrintable(shown));
    QVERIFY(shown.contains(QStringLiteral("Moby Thesaurus")));
    QVERIFY(shown.contains(QStringLiteral("public domain")));
}

void TestHelpText::aboutLines()
{
    const QStringList lines = _about_text.split(QLatin1Char('\n'));
    // Five lines ending in a break and a last one without. A line feed at the very end would add a
    // seventh, empty element.
    QCOMPARE(lines.size(), 6);
    for (int i = 0; i < 5; ++i)
        QVERIFY2(lines[i].endsWith(QStringLiteral("<br>")), qPrintable(lines[i]));
    QCOMPARE(lines[0], QStringLiteral("Lexivault is by ") + _author + QStringLiteral(".<br>"));
    // The subject is part of a link, so its space is written as %20: "Lexivault 7.17" becomes
    // "Lexivault%207.17".
    QCOMPARE(lines[1],
             QStringLiteral("Email: <a href=\"mailto:") + _email
                 + QStringLiteral("?subject=Lexivault%207.17\">") + _email + QStringLiteral("</a><br>"));
    // The version and the date are spelled out in this test, so a release that changes them has to
    // change these lines, the mail subject above and the rendered check in
    // aboutLinksAndEntities().
    QCOMPARE(lines[2], QStringLiteral("Version: 7.17<br>"));
    QCOMPARE(lines[3], QStringLiteral("Date: 2026-08-14<br>"));
    QCOMPARE(lines[4], QStringLiteral("Updates: ") + _URL + QStringLiteral("<br>"));
    QVERIFY(!lines[5].contains(QStringLiteral("<br>")));
    QVERIFY(lines[5].contains(QStringLiteral("MIT")));
    QVERIFY(lines[5].contains(QStringLiteral("Moby Thesaurus")));
    QVERIFY(lines[5].contains(QStringLiteral("public domain")));
}

void TestHelpText::aboutLinksAndEntities()
{
    // The author of the default build is a placeholder, not a name.
    QCOMPARE(_author, QStringLiteral("Example Maker"));
    // Rendered, so the checks below see the text between the tags and not the link targets.
    const QString shown = plainText(_about_text);
    QVERIFY(shown.contains(QStringLiteral("Version: 7.17")));
    QVERIFY(shown.contains(QStringLiteral("Email: ") + _email));
    // The source line holds _URL, while what the reader sees after the label has to start with
    // _domain.
    QVERIFY(shown.contains(QStringLiteral("Updates: ") + _domain));
}

LEXIVAULT_TEST_MAIN(TestHelpText)

#include "tst_helptext.moc"
