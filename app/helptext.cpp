/*
 * Builds the HTML help page and the About text from fixed literals and the program constants, and
 * can save the page to disk. Four helpers each return a piece of markup, joined in reading order.
 * The results stay in two strings of this file, which other code reads through const references.
 * initHelpText() has to run after the constants are set and before writeHelpPage(), which saves
 * whatever the string then holds.
 */
#include "app/helptext.h"

#include "app/programconstants.h"

#include <QFile>
#include <QGuiApplication>
#include <QKeySequence>

#include <cstdio>

namespace lexivault {

namespace {

QString helpText;
QString aboutText;

// Names of lists, buttons, keys and menu items keep their words together.
const QChar nbsp(0x00A0);

// Takes its own copy of the name to change it. Nothing is escaped here, so a caller whose text may
// hold `&` or `<` escapes it first, as headedSections() does with the log path.
QString codeName(QString name)
{
    name.replace(QLatin1Char(' '), nbsp);
    return QStringLiteral("<code>") + name + QStringLiteral("</code>");
}

// The platform's own name of the Copy keys: "Ctrl+C", or the command key
// on macOS. The page is built before the application object exists (also
// for MAKEHELP), when Qt cannot yet look up its standard keys; Ctrl+C is
// Copy on every platform Qt supports, with Ctrl standing for the command
// key on macOS.
QString copyKeys()
{
    // NativeText spells the keys as the platform shows them, so a saved page depends on the system
    // it is made on.
    const QKeySequence copy = qGuiApp ? QKeySequence(QKeySequence::Copy) : QKeySequence(Qt::CTRL | Qt::Key_C);
    return copy.toString(QKeySequence::NativeText);
}

// Leaves `html` and `body` open; initHelpText() adds the closing tags after the last section. The
// charset named here has to match the encoding in writeHelpPage(), or the arrows and no-break
// spaces would come out garbled.
QString pageHead(const QString &N)
{
    QString t;
    t += QStringLiteral("<!DOCTYPE html>\n"
                        "\n"
                        "<html lang=\"en-US\">\n"
                        "<head>\n"
                        "<meta charset=\"utf-8\">\n");
    t += QStringLiteral("<title>") + N + QStringLiteral(" Help</title>\n");
    t += QStringLiteral("</head>\n<body>\n");
    t += QStringLiteral("<h2>") + N + QStringLiteral(" Help</h2>\n");
    return t;
}

// Four sentences directly in the body, each naming the program.
QString introduction(const QString &N)
{
    QString t;
    t += N
        + QStringLiteral(" is an English language thesaurus based on the public domain "
                         "<a href=\"https://archive.org/details/mobythesauruslis03202gut\">Moby "
                         "Thesaurus</a>.\n");
    t += N + QStringLiteral(" aids in finding words related to a given word or phrase.\n");
    t += N + QStringLiteral(" knows about 30,000 root words and about 100,000 unique related words.\n");
    t += QStringLiteral("Altogether, ") + N
        + QStringLiteral(" has about 2.5 million (non-unique) related<br>\n"
                         "words associated with its root words. Related words include synonyms and\n"
                         "antonyms; for brevity they are all called <em>synonyms</em> here.\n");
    return t;
}

// The control names are written out as literals, so renaming a control in the window does not
// change them here. Line feeds inside the literals are mere white space in HTML and only break up
// the page's source.
QString usageParagraphs()
{
    QString t;
    t += QStringLiteral("<p>Click a root word or phrase in the ")
        + codeName(QStringLiteral("Root Word or Phrase"))
        + QStringLiteral(" list\nto show its synonyms in the ") + codeName(QStringLiteral("synonyms"))
        + QStringLiteral(" list. Copy a synonym to the clipboard\nwith the menu item ")
        // Written with a hyphen and ">", unlike the arrows of the other menu paths.
        + QStringLiteral("<code>Edit->Copy</code>") + QStringLiteral(", the ") + copyKeys()
        + QStringLiteral(" keys, or right-click and ") + codeName(QStringLiteral("Copy"))
        + QStringLiteral(
             ".\nDouble-click a synonym to show all the root words containing it in the root list.\n"
             "Synonyms are sorted so that more common ones are higher in the list;\n")
        + codeName(QStringLiteral("Alphabetize Synonyms"))
        + QStringLiteral(" sorts them alphabetically.</p>\n");

    // The two wildcards explained here are among the characters that `_pat` lists, so a change to
    // one side needs a look at the other.
    t += QStringLiteral("<p>Typing in the edit box shows the matching root words in the\n")
        + codeName(QStringLiteral("Root Word or Phrase"))
        + QStringLiteral(" list. The wildcard characters * and ? may be used:\n"
                         "* matches any number of any characters,\n"
                         "including none; ? matches exactly one character.\n"
                         "The label below the edit box is a reminder that\n")
        + codeName(QStringLiteral("Show Roots With This Synonym"))
        + QStringLiteral(" may be used with the edit box entry.</p>\n");

    t += QStringLiteral("<p>To get a list of all the roots having a particular synonym, type the\n"
                        "synonym, with wildcards if desired, into the edit box and click the\n")
        + codeName(QStringLiteral("Show Roots With This Synonym")) + QStringLiteral(" button.</p>\n");

    t += QStringLiteral("<p>Pressing the ") + codeName(QStringLiteral("Return")) + QStringLiteral(" or ")
        + codeName(QStringLiteral("Enter"))
        + QStringLiteral(" key selects the text entry, so that typing\n"
                         "another root or synonym replaces it.</p>\n");

    // The button's name keeps its ordinary space.
    t += QStringLiteral(
             "<p>The <code>Roget's Thesaurus</code> button opens a complete, hyperlinked thesaurus\n"
             "in your web browser. Its words are organised by concept, such as\n"
             "<em>formal existence</em> or <em>quantity</em>. It is a standalone public-domain\n"
             "web page that you can save for offline use with the browser's\n")
        + codeName(QStringLiteral("Right-Click")) + QStringLiteral(" and ")
        + codeName(QStringLiteral("Save[ Page As]...")) + QStringLiteral(".</p>\n");
    return t;
}

// Font, log file, uninstalling and licence, each under its own heading.
QString headedSections(const QString &N)
{
    const QString arrow(QChar(0x2192));
    QString t;
    t += QStringLiteral("<h3>Selecting a Font</h3>\n");
    t += QStringLiteral("<p>To select a font for ") + N + QStringLiteral(" to use, click menu item\n")
        + codeName(QStringLiteral("Edit") + arrow + QStringLiteral("Change Font..."))
        + QStringLiteral(" and choose an application-wide font family, style,\n"
                         "weight and point size. Your selection will be retained across<br>\n")
        + N + QStringLiteral(" runs.</p>\n");

    t += QStringLiteral("<h3>Log File</h3>\n");
    // The path comes from the user's system and may hold characters with a meaning in HTML:
    // "/home/a&b" has to appear in the source as "/home/a&amp;b". It is escaped before codeName()
    // adds its tags, which must stay intact.
    t += QStringLiteral("<p>If an error occurs it is logged in file<br>\n")
        + codeName(QLatin1Char('"') + logfile.toHtmlEscaped() + QLatin1Char('"')) + QStringLiteral(".</p>\n");

    t += QStringLiteral("<h3>Uninstalling ") + N + QStringLiteral("</h3>\n");
    t += QStringLiteral("<p>To uninstall ") + N
        + QStringLiteral(" click menu item\n")
        // As the menu shows it.
        + codeName(QStringLiteral("Help") + arrow + QStringLiteral("Uninstall ") + N
                   + QStringLiteral(". . ."))
        + QStringLiteral("\nand answer two questions.</p>\n");

    t += QStringLiteral("<h3>License</h3>\n");
    t += QStringLiteral("<p>") + N
        + QStringLiteral(" is free software, released under the\n"
                         "<a href=\"https://opensource.org/license/mit\">MIT License</a>:\n"
                         "you may use, copy, modify and share ")
        + N
        + QStringLiteral(" as long as its copyright and license notice\n"
                         "go with every copy. ")
        + N
        + QStringLiteral(" comes with no warranty. Its thesaurus data is the\n"
                         "Moby Thesaurus, which its author, Grady Ward, placed in the public domain.</p>\n");
    return t;
}

} // namespace

// Bound to the strings themselves, so they show each later assignment without being set again.
// Until the matching init function has run they read as empty.
const QString &_help_text = helpText;
const QString &_about_text = aboutText;

void initHelpText()
{
    const QString &N = _app_name;
    // Assigned and not appended to, so a second call builds the page afresh from the current
    // constants.
    helpText = pageHead(N) + introduction(N) + usageParagraphs() + headedSections(N)
        + QStringLiteral("</body>\n</html>\n");
}

void initAboutText()
{
    const QString br = QStringLiteral("<br>\n");
    // This is a fragment without head or body. "%20" is the space of the mail subject in URL form:
    // for "Lexivault" and release 1.4 the address ends in "?subject=Lexivault%201.4". `_URL`
    // already is a complete link element and goes in as it stands.
    aboutText = _app_name + QStringLiteral(" is by ") + _author + QLatin1Char('.') + br
        + QStringLiteral("Email: <a href=\"mailto:") + _email + QStringLiteral("?subject=") + _app_name
        + QStringLiteral("%20") + _release + QStringLiteral("\">") + _email + QStringLiteral("</a>") + br
        + QStringLiteral("Version: ") + _release + br + QStringLiteral("Date: ") + _date + br
        + QStringLiteral("Updates: ") + _URL + br
        + QStringLiteral("License: MIT; thesaurus data: Moby Thesaurus, public domain");
}

bool writeHelpPage(QString *error)
{
    const QString fileName = _app_name + QStringLiteral("Help.html");
    // Works on a copy, so the help text held in memory keeps the real log path. The page is
    // already HTML at this point, which is why the placeholder's angle brackets are written as
    // entities.
    QString page = _help_text;
    // The maker's own home folder must not end up in a published page.
    page.replace(QStringLiteral("/Users/marlo/"), QStringLiteral("/Users/&lt;your name&gt;/"));
    // Converted before writing so that the size compared below counts bytes and not characters; an
    // arrow, for one, takes three bytes in UTF-8.
    const QByteArray bytes = page.toUtf8();

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    // write() may only fill the file object's buffer, so a full disk can first show up in flush().
    // Both are checked before success is reported; after a failure the file may remain,
    // incomplete.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        if (error)
            *error = QStringLiteral("Cannot write \"%1\": %2").arg(fileName, file.errorString());
        return false;
    }
    file.close();

    // Printed after the file is closed, so whoever waits for this line finds the page complete.
    // The line is in the local encoding, as it is meant for a terminal, unlike the page.
    const QByteArray line = (fileName + QStringLiteral(" written\n")).toLocal8Bit();
    std::fwrite(line.constData(), 1, size_t(line.size()), stdout);
    std::fflush(stdout);
    return true;
}

} // namespace lexivault
