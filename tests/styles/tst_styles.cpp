/*
 * Checks three things: the text qfont_to_css makes from a font, the contents of the light and dark
 * application sheets, and how MainWindow applies both while it runs. The sheet tests read the
 * sheet constants back with parseSheet and compare them with sheetTable, then hand the same text
 * to Qt's own parser. The window tests build a real MainWindow, send it events or drive its font
 * dialog, and read back the application sheet, the window sheets and font_. They share
 * process-wide state, namely the application's sheet, palette and font and the warnings list. For
 * that reason cleanup() clears the sheet after each test, and the tests that swap the palette or
 * expect a new application font restore the old one through scope guards.
 */
#include "app/programconstants.h"
#include "dialogs/simpledialog.h"
#include "mainwindow/mainwindow.h"
#include "styles/fontStyleSheet.h"
#include "styles/lightDarkStyles.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QColor>
#include <QEvent>
#include <QFontDatabase>
#include <QFontDialog>
#include <QLabel>
#include <QPalette>
#include <QPointer>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTest>

#include <memory>

using namespace lexivault;

namespace {

// No test here looks at these words; initTestCase hands them to installThesaurus before the first
// window is built.
const QString fixture = QStringLiteral("alpha,beta,gamma\nbeta,alpha\n");

// Both lists keep the order of the sheet, so swapping two selectors or two declarations counts as
// a difference.
struct Rule
{
    QStringList selectors;
    QStringList declarations;
    bool operator==(const Rule &) const = default;
};

// Reads a sheet back into its rules. Fails on anything a plain rule list
// does not hold: a declaration not ended by ";", text outside a rule, an
// unclosed brace.
QList<Rule> parseSheet(QString sheet, QString *error)
{
    sheet.remove(
        QRegularExpression(QStringLiteral("/\\*.*?\\*/"), QRegularExpression::DotMatchesEverythingOption));
    QList<Rule> rules;
    // Offset just past the last closed rule; what lies between it and the next "{" is a selector
    // list.
    qsizetype at = 0;
    while (true) {
        const qsizetype open = sheet.indexOf(QLatin1Char('{'), at);
        // The normal way out. Only white space may remain, so an empty sheet gives an empty list
        // and no error. *error is never cleared here, so the caller must pass in an empty string.
        if (open < 0) {
            if (!sheet.mid(at).trimmed().isEmpty())
                *error = QStringLiteral("text after the last rule: ") + sheet.mid(at).trimmed();
            return rules;
        }
        // The first "}" after the "{" ends the rule, so nested blocks are not understood.
        const qsizetype close = sheet.indexOf(QLatin1Char('}'), open);
        if (close < 0) {
            *error = QStringLiteral("unclosed rule");
            return rules;
        }
        Rule rule;
        // simplified() also folds line breaks, so a selector list wrapped over several lines in
        // the sheet still matches the table.
        const QStringList selectors = sheet.mid(at, open - at).split(QLatin1Char(','));
        for (const QString &s : selectors)
            rule.selectors << s.simplified();
        const QString body = sheet.mid(open + 1, close - open - 1);
        // A body "a: b; c: d;" splits into "a: b", " c: d" and an empty tail, which is how a
        // closing ";" is recognised. Without the last ";" the tail would be "c: d" and the rule is
        // refused. split() returns at least one part here, so last() has an element even for an
        // empty body.
        QStringList parts = body.split(QLatin1Char(';'));
        if (!parts.last().trimmed().isEmpty()) {
            *error = QStringLiteral("declaration without ';': ") + parts.last().trimmed();
            return rules;
        }
        // Drops the blank tail behind the final ";", which would otherwise be stored as an empty
        // declaration.
        parts.removeLast();
        for (const QString &d : parts)
            rule.declarations << d.simplified();
        rules << rule;
        at = close + 1;
    }
}

// The table of the two sheets: selectors, light declarations (empty for the
// rules only the dark sheet has), dark declarations.
struct Row
{
    QStringList selectors;
    // Empty means that the light sheet has no such rule, not that it has a rule without
    // declarations.
    QStringList light;
    QStringList dark;
};

// The rows stand in the order the rules must have in the sheets, because sheetRules compares by
// index. There are 25 rows, and the two for the radio button indicator have no light side, which
// leaves 23 light rules. A change to either sheet needs the same change here, and a rule added or
// removed also needs a new count in sheetRules_data.
const QList<Row> &sheetTable()
{
    static const QList<Row> rows = {
        {{"QWidget"},
         {"background-color: #d5d2c9", "color: #000000"},
         {"background-color: #353535", "color: #ffffff"}},
        {{"QLineEdit", "QPlainTextEdit", "QTextEdit", "QSpinBox", "QDoubleSpinBox", "QComboBox", "QDateEdit",
          "QTimeEdit", "QDateTimeEdit", "QSpinBox::up-button", "QSpinBox::down-button"},
         {"background-color: #ffffff", "color: #000000", "selection-background-color: #0078d7",
          "selection-color: #ffffff", "border: 1px solid #c0c0c0", "border-radius: 3px"},
         {"background-color: #2a2a2a", "color: #ffffff", "selection-background-color: #2a82da",
          "selection-color: #ffffff", "border: 1px solid #202020", "border-radius: 3px"}},
        {{"QListWidget"},
         {"background-color: #f5f2e9", "color: #000000", "selection-background-color: #0078d7",
          "selection-color: #ffffff", "border: 1px solid #c0c0c0", "border-radius: 3px"},
         {"background-color: #3a3a3a", "color: #ffffff", "selection-background-color: #2a82da",
          "selection-color: #ffffff", "border: 1px solid #202020", "border-radius: 3px"}},
        {{"QPushButton", "QToolButton"},
         {"background-color: #efefef", "color: #000000", "border: 1px solid #c0c0c0", "border-radius: 4px",
          "padding: 4px 8px"},
         {"background-color: #353535", "color: #ffffff", "border: 1px solid #808080", "border-radius: 4px",
          "padding: 4px 8px"}},
        {{"QPushButton:hover", "QToolButton:hover"},
         {"background-color: #f6f6f6"},
         {"background-color: #454545"}},
        {{"QPushButton:pressed", "QToolButton:pressed"},
         {"background-color: #e0e0e0"},
         {"background-color: #2a2a2a"}},
        {{"QRadioButton::indicator"},
         {},
         {"width: 10px", "height: 10px", "border-radius: 5px", "border: 1px solid #a0a0a0",
          "background-color: #202020"}},
        {{"QRadioButton::indicator:checked"}, {}, {"background-color: #f0f0f0", "border: 1px solid #f0f0f0"}},
        {{"QMenu"},
         {"background-color: #ffffff", "color: #000000"},
         {"background-color: #353535", "color: #ffffff"}},
        {{"QMenu::item:selected"},
         {"background-color: #0078d7", "color: #ffffff"},
         {"background-color: #2a82da"}},
        {{"QMenu::item:disabled"}, {"color: #a0a0a0"}, {"color: #808080"}},
        {{"QToolBar", "QStatusBar"}, {"background-color: #e5e5e5"}, {"background-color: #303030"}},
        {{"QTabWidget::pane"}, {"border: 1px solid #c0c0c0"}, {"border: 1px solid #202020"}},
        {{"QTabBar::tab"},
         {"background-color: #efefef", "color: #000000", "padding: 4px 8px"},
         {"background-color: #353535", "color: #ffffff", "padding: 4px 8px"}},
        {{"QTabBar::tab:selected"}, {"background-color: #ffffff"}, {"background-color: #454545"}},
        {{"QScrollBar:vertical"},
         {"background-color: #f0f0f0", "border: 1px solid #c0c0c0", "margin: 10px 0 10px 0"},
         {"background-color: #2a2a2a", "border: 1px solid #555555", "margin: 10px 0 10px 0"}},
        {{"QScrollBar:horizontal"},
         {"background-color: #f0f0f0", "border: 1px solid #c0c0c0", "margin: 0 10px 0 10px"},
         {"background-color: #2a2a2a", "border: 1px solid #555555", "margin: 0 10px 0 10px"}},
        {{"QScrollBar::sub-line:vertical"},
         {"background: #d9d9d9", "height: 10px", "subcontrol-position: top", "subcontrol-origin: margin",
          "border: 1px solid #c0c0c0"},
         {"background: #2a2a2a", "height: 10px", "subcontrol-position: top", "subcontrol-origin: margin",
          "border: 1px solid #c0c0c0"}},
        {{"QScrollBar::add-line:vertical"},
         {"background: #d9d9d9", "height: 10px", "subcontrol-position: bottom", "subcontrol-origin: margin",
          "border: 1px solid #c0c0c0"},
         {"background: #2a2a2a", "height: 10px", "subcontrol-position: bottom", "subcontrol-origin: margin",
          "border: 1px solid #c0c0c0"}},
        {{"QScrollBar::sub-line:horizontal"},
         {"background: #d9d9d9", "width: 10px", "subcontrol-position: left", "subcontrol-origin: margin",
          "border: 1px solid #c0c0c0"},
         {"background: #2a2a2a", "width: 10px", "subcontrol-position: left", "subcontrol-origin: margin",
          "border: 1px solid #c0c0c0"}},
        {{"QScrollBar::add-line:horizontal"},
         {"background: #d9d9d9", "width: 10px", "subcontrol-position: right", "subcontrol-origin: margin",
          "border: 1px solid #c0c0c0"},
         {"background: #2a2a2a", "width: 10px", "subcontrol-position: right", "subcontrol-origin: margin",
          "border: 1px solid #c0c0c0"}},
        {{"QScrollBar::handle:horizontal"},
         {"border: 1px solid grey", "min-width: 5px", "background: #f0f0f0"},
         {"border: 1px solid white", "min-width: 5px", "background: #2a2a2a"}},
        {{"QScrollBar::handle:vertical"},
         {"border: 1px solid grey", "min-height: 5px", "background: #f0f0f0"},
         {"border: 1px solid white", "min-height: 5px", "background: #2a2a2a"}},
        {{"QScrollBar::add-page:vertical", "QScrollBar::sub-page:horizontal"},
         {"background: #f0f0f0"},
         {"background: #2a2a2a"}},
        {{"QToolTip"},
         {"color: #000000", "background-color: #ffffdd", "border: 1px solid #c0c0c0"},
         {"color: #ffffff", "background-color: #2a82da", "border: 1px solid #ffffff"}},
    };
    return rows;
}

// Global because a Qt message handler is a plain function and cannot capture a local list. Each
// test that uses it has to clear it first.
QStringList warnings;

// Stands in for Qt's message handler while a sheet is applied. The style-sheet parser reports bad
// input as a warning rather than through a return value, so this is how a test learns of it. Debug
// and info messages are dropped, the rest are kept for the failure text.
void collectWarnings(QtMsgType type, const QMessageLogContext &, const QString &message)
{
    if (type != QtDebugMsg && type != QtInfoMsg)
        warnings << message;
}

// Gives each row the same base, DejaVu Sans at 12 points, so that a row shows only the property it
// changes.
QFont fontWith(const std::function<void(QFont &)> &change)
{
    QFont font(QStringLiteral("DejaVu Sans"), 12);
    change(font);
    return font;
}

} // namespace

// Qt Test runs the private slots as tests in the order declared, except for the reserved names:
// initTestCase() runs once at the start and cleanup() after each test or data row. A slot ending
// in _data supplies the rows for the slot of the same name without the ending.
class TestStyles : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanup();

    void fontForm_data();
    void fontForm();
    void fontFamilyEscaped_data();
    void fontFamilyEscaped();

    void sheetRules_data();
    void sheetRules();
    void sheetsParseInQt_data();
    void sheetsParseInQt();

    void appearanceFollowsScheme();
    void darkPaletteGivesDarkSheet();
    void themeChangeKeepsWindowFontSheet();
    void otherChangeEventsLeaveSheet();

    void previewAndCancel();
    void acceptKeepsPickedFont();
    void acceptUnchangedKeepsStyle_data();
    void acceptUnchangedKeepsStyle();
};

void TestStyles::initTestCase()
{
    testsupport::installThesaurus(fixture);
    // Windows come and go from test to test, so closing the last visible one must not ask the
    // application to quit.
    QApplication::setQuitOnLastWindowClosed(false);
}

// Runs after a failed test too. A failing QCOMPARE returns from the test at once, so a reset at
// the end of the test body would be missed and the sheet would leak into the next one.
void TestStyles::cleanup()
{
    qApp->setStyleSheet(QString());
}

// Fixes the exact text, including the order of family, size, weight, style and decoration, and the
// absence of a ";" at the end.
void TestStyles::fontForm_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("css");

    // This piece carries its own "; " so that a size or the weight can follow directly; the other
    // piece ends bare because it may be the last.
    const QString family = QStringLiteral("font-family: 'DejaVu Sans'; ");
    const QString plain = QStringLiteral("font-weight: normal; font-style: normal");

    QTest::newRow("regular point size") << fontWith([](QFont &) {}) << family + "font-size: 12pt; " + plain;
    // 10.6 points must come out as 11pt; cutting off the fraction would give 10pt.
    QTest::newRow("fractional points round")
        << fontWith([](QFont &f) { f.setPointSizeF(10.6); }) << family + "font-size: 11pt; " + plain;
    // A font sized in pixels reports -1 as its point size, so the form has to switch to px.
    QTest::newRow("pixel size") << fontWith([](QFont &f) { f.setPixelSize(15); })
                                << family + "font-size: 15px; " + plain;
    // 0.4 points rounds to 0 and the pixel size is -1, so there is no usable size and the
    // font-size declaration is left out altogether.
    QTest::newRow("neither size above 0")
        << fontWith([](QFont &f) { f.setPointSizeF(0.4); }) << family + plain;
    // This row and the next three put the limit between Medium and DemiBold: anything up to Medium
    // is written as normal, anything from DemiBold as bold. The finer weight is lost.
    QTest::newRow("medium is not bold")
        << fontWith([](QFont &f) { f.setWeight(QFont::Medium); }) << family + "font-size: 12pt; " + plain;
    QTest::newRow("light is not bold")
        << fontWith([](QFont &f) { f.setWeight(QFont::Light); }) << family + "font-size: 12pt; " + plain;
    QTest::newRow("semi-bold is bold") << fontWith([](QFont &f) { f.setWeight(QFont::DemiBold); })
                                       << family + "font-size: 12pt; font-weight: bold; font-style: normal";
    QTest::newRow("black is bold") << fontWith([](QFont &f) { f.setWeight(QFont::Black); })
                                   << family + "font-size: 12pt; font-weight: bold; font-style: normal";
    QTest::newRow("italic") << fontWith([](QFont &f) { f.setStyle(QFont::StyleItalic); })
                            << family + "font-size: 12pt; font-weight: normal; font-style: italic";
    QTest::newRow("oblique is italic") << fontWith([](QFont &f) { f.setStyle(QFont::StyleOblique); })
                                       << family + "font-size: 12pt; font-weight: normal; font-style: italic";
    QTest::newRow("underline") << fontWith([](QFont &f) { f.setUnderline(true); })
                               << family + "font-size: 12pt; " + plain + "; text-decoration: underline";
    QTest::newRow("strike-out") << fontWith([](QFont &f) { f.setStrikeOut(true); })
                                << family + "font-size: 12pt; " + plain + "; text-decoration: line-through";
    // Set in the opposite order on purpose: the output order is fixed and does not follow the
    // calls.
    QTest::newRow("underline before strike-out") << fontWith([](QFont &f) {
        f.setStrikeOut(true);
        f.setUnderline(true);
    }) << family + "font-size: 12pt; " + plain + "; text-decoration: underline line-through";
    // With no family the declaration is omitted, not written as an empty name, so the text starts
    // with the size.
    QTest::newRow("empty family") << fontWith([](QFont &f) { f.setFamily(QString()); })
                                  << "font-size: 12pt; " + plain;
    // These properties leave no trace: the expected text is the same as for the untouched base
    // font.
    QTest::newRow("dropped properties") << fontWith([](QFont &f) {
        f.setOverline(true);
        f.setLetterSpacing(QFont::AbsoluteSpacing, 3);
        f.setCapitalization(QFont::AllUppercase);
        f.setStretch(QFont::Condensed);
    }) << family + "font-size: 12pt; " + plain;
    // Checks the separators when all parts are present together, with a pixel size in place of
    // points.
    QTest::newRow("everything at once")
        << fontWith([](QFont &f) {
               f.setFamily(QStringLiteral("Serif"));
               f.setPixelSize(9);
               f.setBold(true);
               f.setItalic(true);
               f.setUnderline(true);
               f.setStrikeOut(true);
           })
        << QStringLiteral("font-family: 'Serif'; font-size: 9px; font-weight: bold; font-style: italic; "
                          "text-decoration: underline line-through");
}

void TestStyles::fontForm()
{
    QFETCH(QFont, font);
    QFETCH(QString, css);
    QCOMPARE(lexivault::qfont_to_css(font), css);
}

// The expected strings are escaped twice, once for C++ and once for the sheet: "Weird\\'Family" in
// the source is Weird\'Family in the sheet.
void TestStyles::fontFamilyEscaped_data()
{
    QTest::addColumn<QString>("family");
    QTest::addColumn<QString>("declaration");

    QTest::newRow("plain") << "DejaVu Sans"
                           << "font-family: 'DejaVu Sans'";
    QTest::newRow("single quote") << "Weird'Family"
                                  << "font-family: 'Weird\\'Family'";
    QTest::newRow("backslash") << "Back\\Slash"
                               << "font-family: 'Back\\\\Slash'";
    // Left as it is, this backslash would escape the closing quote and the string would run on
    // into the next declarations.
    QTest::newRow("trailing backslash") << "Ends\\"
                                        << "font-family: 'Ends\\\\'";
    QTest::newRow("trailing quote") << "Quote'"
                                    << "font-family: 'Quote\\''";
    // In a sheet, a backslash followed by hex digits is a character code. The digit after the
    // backslash is therefore written as a code itself: hex 31 is "1", padded to six digits. The
    // sheet then reads It\'s \\\000031 odd, that is an escaped backslash followed by the character
    // 1.
    QTest::newRow("both, and a digit after the backslash") << "It's \\1 odd"
                                                           << "font-family: 'It\\'s \\\\\\000031 odd'";
    // The name stands between single quotes, so double quotes cannot end it.
    QTest::newRow("double quotes need nothing") << "Say \"hi\""
                                                << "font-family: 'Say \"hi\"'";
}

// The family survives Qt's own style-sheet parser unchanged, whatever it
// holds, and the declarations after it are still read.
void TestStyles::fontFamilyEscaped()
{
    QFETCH(QString, family);
    QFETCH(QString, declaration);

    QFont font(family, 21);
    const QString css = qfont_to_css(font);
    // Takes the text up to the first "; ", which is the family declaration as long as no family in
    // the rows contains "; " itself.
    QCOMPARE(css.section(QStringLiteral("; "), 0, 0), declaration);

    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    QLabel label(QStringLiteral("styled"));
    label.setStyleSheet(css);
    // Makes Qt apply the sheet now, without showing the label, so that parser warnings arrive
    // while the handler is installed and font() reflects the sheet.
    label.ensurePolished();
    // Put back before the checks, because a failing check returns at once and would leave the
    // collecting handler installed for later tests.
    qInstallMessageHandler(previous);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
    QCOMPARE(label.font().family(), family);
    QCOMPARE(label.font().pointSize(), 21);
}

// The counts are written out rather than taken from sheetTable, so they also check the table.
void TestStyles::sheetRules_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("ruleCount");
    QTest::newRow("light") << QString::fromLatin1(LIGHT_STYLESHEET) << false << 23;
    QTest::newRow("dark") << QString::fromLatin1(DARK_STYLESHEET) << true << 25;
}

void TestStyles::sheetRules()
{
    QFETCH(QString, sheet);
    QFETCH(bool, dark);
    QFETCH(int, ruleCount);

    QString error;
    const QList<Rule> rules = parseSheet(sheet, &error);
    QVERIFY2(error.isEmpty(), qPrintable(error));

    // Picks one side of the table and skips the rows that are empty on it, which happens only for
    // the light sheet.
    QList<Rule> expected;
    for (const Row &row : sheetTable()) {
        const QStringList &declarations = dark ? row.dark : row.light;
        if (!declarations.isEmpty())
            expected << Rule {row.selectors, declarations};
    }
    // Both sides are held against the fixed number, so losing a rule from the sheet and its row
    // from the table together still fails. Equal sizes also keep the indexing below in range.
    QCOMPARE(expected.size(), ruleCount);
    QCOMPARE(rules.size(), ruleCount);
    // Order is part of the check, as a later rule wins over an earlier one of equal weight.
    // Comparing the two lists separately makes a failure tell whether selectors or declarations
    // differ.
    for (qsizetype i = 0; i < rules.size(); ++i) {
        QCOMPARE(rules[i].selectors, expected[i].selectors);
        QCOMPARE(rules[i].declarations, expected[i].declarations);
    }
    // A font in the application sheet would override the font dialog's choice.
    for (const Rule &rule : rules) {
        // The prefix covers "font" itself as well as font-family, font-size and the like.
        for (const QString &declaration : rule.declarations)
            QVERIFY2(!declaration.startsWith(QLatin1String("font")), qPrintable(declaration));
    }
}

// Reuses the rows of sheetRules; the test reads only the sheet column.
void TestStyles::sheetsParseInQt_data()
{
    sheetRules_data();
}

// parseSheet checks structure alone and would accept text that Qt's parser rejects, so here Qt
// reads each sheet itself.
void TestStyles::sheetsParseInQt()
{
    QFETCH(QString, sheet);
    warnings.clear();
    const QtMessageHandler previous = qInstallMessageHandler(collectWarnings);
    qApp->setStyleSheet(sheet);
    QLabel label(QStringLiteral("styled"));
    // Showing the label and processing events puts the sheet to use on a real widget while
    // messages are still being collected.
    label.show();
    label.ensurePolished();
    QCoreApplication::processEvents();
    qInstallMessageHandler(previous);
    QVERIFY2(warnings.isEmpty(), qPrintable(warnings.join(QLatin1Char('\n'))));
}

void TestStyles::appearanceFollowsScheme()
{
    MainWindow w;
    // The expectation follows what the window itself reports, so the test holds on a light and on
    // a dark desktop. It proves that the sheet agrees with is_system_dark_mode(), not that the
    // answer is right.
    const char *expected = w.is_system_dark_mode() ? DARK_STYLESHEET : LIGHT_STYLESHEET;
    QCOMPARE(qApp->styleSheet(), QString::fromLatin1(expected));
#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
    // Without a reported scheme the fallback reads the palette, which the
    // headless platform keeps light.
    QCOMPARE(w.is_system_dark_mode(), false);
#endif
}

// Without a colour scheme from Qt, a dark platform palette stands for it: the
// window is built with the dark sheet, and a change back to light restyles.
void TestStyles::darkPaletteGivesDarkSheet()
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    QSKIP("Qt reports the colour scheme itself");
#else
    // Declared before the guard, which holds a reference to it: locals are destroyed in reverse
    // order, so the palette is still there when the guard puts it back, also after an early
    // return.
    const QPalette light = QGuiApplication::palette();
    const auto restore = qScopeGuard([&light] { QGuiApplication::setPalette(light); });
    QPalette dark = light;
    // Window at 0x35 (53 of 255) under WindowText at 255 makes a dark background with light text.
    dark.setColor(QPalette::Window, QColor(0x35, 0x35, 0x35));
    dark.setColor(QPalette::WindowText, QColor(0xff, 0xff, 0xff));
    // Has to come before the window is built, since the next checks expect the constructor to have
    // chosen the dark sheet already.
    QGuiApplication::setPalette(dark);

    MainWindow w;
    QVERIFY(w.is_system_dark_mode());
    QCOMPARE(qApp->styleSheet(), QString::fromLatin1(DARK_STYLESHEET));

    QGuiApplication::setPalette(light);
    QEvent themeChange(QEvent::ThemeChange);
    // sendEvent delivers directly and returns after the window has handled the event, so the sheet
    // can be checked without waiting.
    QApplication::sendEvent(&w, &themeChange);
    QCOMPARE(qApp->styleSheet(), QString::fromLatin1(LIGHT_STYLESHEET));
#endif
}

// A theme change restyles the application but not a window's own font sheet.
void TestStyles::themeChangeKeepsWindowFontSheet()
{
    MainWindow w;
    w.show();
    const QString fontSheet = qfont_to_css(QFont(QStringLiteral("Serif"), 19));
    w.setStyleSheet(fontSheet);
    w.help_dialog->setStyleSheet(fontSheet);
    // A sheet that is neither the light nor the dark one, so the check below passes only if the
    // event really set a new one.
    qApp->setStyleSheet(QStringLiteral("QWidget { color: red; }"));

    QEvent themeChange(QEvent::ThemeChange);
    QApplication::sendEvent(&w, &themeChange);

    const char *expected = w.is_system_dark_mode() ? DARK_STYLESHEET : LIGHT_STYLESHEET;
    QCOMPARE(qApp->styleSheet(), QString::fromLatin1(expected));
    QCOMPARE(w.styleSheet(), fontSheet);
    QCOMPARE(w.help_dialog->styleSheet(), fontSheet);

    // The same scheme again sets the same sheet again.
    qApp->setStyleSheet(QString());
    // The application sheet was emptied just before, so a handler that skipped its work because
    // the scheme had not changed would fail here.
    QApplication::sendEvent(&w, &themeChange);
    QCOMPARE(qApp->styleSheet(), QString::fromLatin1(expected));
}

// Applying a sheet can itself change the fonts and palettes of widgets. A window that restyled the
// application on those events could set itself off again, so only the marker sheet may be found
// after each of them.
void TestStyles::otherChangeEventsLeaveSheet()
{
    MainWindow w;
    const QString marker = QStringLiteral("QWidget { color: blue; }");
    qApp->setStyleSheet(marker);
    for (QEvent::Type type :
         {QEvent::ActivationChange, QEvent::FontChange, QEvent::PaletteChange, QEvent::WindowStateChange}) {
        QEvent event(type);
        QApplication::sendEvent(&w, &event);
        QCOMPARE(qApp->styleSheet(), marker);
    }
}

// Previewing sets the form on every top-level window, hidden ones included;
// cancelling puts back the kept font's form and leaves the font alone.
void TestStyles::previewAndCancel()
{
    MainWindow w;
    w.show();
    // The help dialog must be hidden here, or the later checks would not show that hidden windows
    // are reached.
    QVERIFY(!w.help_dialog->isVisible());
    // A font other than the application's, as after an earlier pick.
    w.font_ = QFont(QStringLiteral("Serif"), 13);
    const QFont kept = w.font_;

    // Returns while the dialog is still open, which lets the test go on and work with it.
    w.change_app_font();
    QVERIFY(w.fdialog);
    QCOMPARE(w.fdialog->windowTitle(), QStringLiteral("Change ") + _app_name + QStringLiteral(" Font"));
    QCOMPARE(w.fdialog->windowModality(), Qt::WindowModal);
    QVERIFY(w.fdialog->testAttribute(Qt::WA_DeleteOnClose));
    // toString() covers the whole description, so the dialog must open on exactly the kept font
    // and not merely on its family and size.
    QCOMPARE(w.fdialog->currentFont().toString(), kept.toString());

    QFont first(QStringLiteral("Serif"), 23);
    QFont second(QStringLiteral("Monospace"), 8);
    second.setBold(true);
    // Two previews in a row: the second form must replace the first, not be added to it. The calls
    // go past the dialog's signal, which acceptKeepsPickedFont covers.
    w.preview_font(first);
    w.preview_font(second);
    const QString secondForm = qfont_to_css(second);
    QCOMPARE(w.styleSheet(), secondForm);
    QCOMPARE(w.help_dialog->styleSheet(), secondForm);
    // The dialog is a top-level window as well, so it shows the preview on itself.
    QCOMPARE(w.fdialog->styleSheet(), secondForm);

    // A guarded pointer of the test's own, which turns null when the dialog is destroyed and so
    // shows the deletion independently of w.fdialog.
    QPointer<QFontDialog> dialog = w.fdialog;
    dialog->reject();
    QCOMPARE(w.font_.toString(), kept.toString());
    // Cancelling leaves the kept font's form on the windows; it does not clear their sheets.
    QCOMPARE(w.styleSheet(), qfont_to_css(kept));
    QCOMPARE(w.help_dialog->styleSheet(), qfont_to_css(kept));
    // Deletion on close is deferred to the event loop, so the dialog still exists right after
    // reject(). The macro runs the loop until the pointer is null or the time is up.
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), testsupport::patientWaitMs);
    QVERIFY(!w.fdialog);
}

void TestStyles::acceptKeepsPickedFont()
{
    MainWindow w;
    w.show();
    const QString startupFont = QApplication::font().toString();
    w.change_app_font();
    QVERIFY(w.fdialog);
    QFont picked(QStringLiteral("Serif"), 25);
    picked.setItalic(true);
    w.fdialog->setCurrentFont(picked);
    // The dialog may settle on a font that differs from the one asked for, depending on what is
    // installed. What it holds now is therefore the reference for all later checks.
    const QFont selected = w.fdialog->currentFont();
    // The dialog's own signal drives the preview.
    QCOMPARE(w.styleSheet(), qfont_to_css(selected));

    QPointer<QFontDialog> dialog = w.fdialog;
    dialog->accept();
    QCOMPARE(w.font_.toString(), selected.toString());
    QCOMPARE(w.styleSheet(), qfont_to_css(selected));
    QCOMPARE(w.help_dialog->styleSheet(), qfont_to_css(selected));
    // The application font changes only at the next start.
    QCOMPARE(QApplication::font().toString(), startupFont);
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), testsupport::patientWaitMs);
    QVERIFY(!w.fdialog);

    // The next start shows the picked font as the application font, with
    // no window sheet of its own.
    const QFont startup = QApplication::font();
    // In place before the second window is built, because building it replaces the application
    // font, and that must not reach later tests even if a check fails.
    const auto restoreFont = qScopeGuard([&startup] { QApplication::setFont(startup); });
    // Stores the accepted font; the second window then reads it back, which stands for a restart
    // within one process.
    w.write_settings();
    MainWindow next;
    QCOMPARE(next.font_.toString(), selected.toString());
    QCOMPARE(QApplication::font().toString(), selected.toString());
    QCOMPARE(next.styleSheet(), QString());
    QCOMPARE(next.help_dialog->styleSheet(), QString());
}

// The first two descriptions hold only a family and a size. The other two come from toString() and
// so also carry weight and slant, which must survive the dialog.
void TestStyles::acceptUnchangedKeepsStyle_data()
{
    QTest::addColumn<QString>("stored");
    QTest::addColumn<bool>("bold");
    QTest::addColumn<bool>("italic");

    QTest::newRow("serif, no style named") << "DejaVu Serif,12" << false << false;
    QTest::newRow("sans, no style named") << "DejaVu Sans,10" << false << false;
    QTest::newRow("bold serif") << QFont(QStringLiteral("DejaVu Serif"), 12, QFont::Bold).toString() << true
                                << false;
    QTest::newRow("italic sans") << QFont(QStringLiteral("DejaVu Sans"), 11, QFont::Normal, true).toString()
                                 << false << true;
}

// OK without touching anything keeps the font as it was: the dialog does
// not fall back on the first style it lists (a condensed italic, say).
void TestStyles::acceptUnchangedKeepsStyle()
{
    QFETCH(QString, stored);
    QFETCH(bool, bold);
    QFETCH(bool, italic);

    // A stored description without style fields, read over a plain font
    // rather than whatever application font an earlier test left.
    QFont font(QStringLiteral("Sans Serif"), 9);
    // fromString() returns false for a description it cannot read, which would make the rest of
    // the test meaningless.
    QVERIFY(font.fromString(stored));
    if (!QFontDatabase::families().contains(font.family()))
        QSKIP("the DejaVu fonts are not installed");
    const QStringList styles = QFontDatabase::styles(font.family());
    // Families name their slanted style differently, so either name will do. With neither
    // installed, the dialog would have no slanted style to keep.
    if (italic && !styles.contains(QStringLiteral("Oblique")) && !styles.contains(QStringLiteral("Italic")))
        QSKIP("this family has no slanted style installed");

    MainWindow w;
    w.show();
    // Set directly, in place of a font read from the settings, and before the dialog opens, since
    // the dialog starts from font_.
    w.font_ = font;
    w.change_app_font();
    QVERIFY(w.fdialog);
    QPointer<QFontDialog> dialog = w.fdialog;
    dialog->accept();

    const QFont chosen = w.font_;
    // Compared property by property, not through toString(): the dialog may fill in a style name
    // that the stored description did not have, and that is no change of the font.
    QCOMPARE(chosen.family(), font.family());
    QCOMPARE(chosen.pointSize(), font.pointSize());
    QCOMPARE(chosen.bold(), bold);
    QCOMPARE(chosen.italic(), italic);
    QVERIFY2(!chosen.styleName().contains(QLatin1String("Condensed")), qPrintable(chosen.styleName()));
    // 0 means that no stretch was asked for and Unstretched is 100; a condensed face would show a
    // lower value such as 75.
    QVERIFY2(chosen.stretch() == 0 || chosen.stretch() == QFont::Unstretched, qPrintable(chosen.toString()));
    QTRY_VERIFY_WITH_TIMEOUT(dialog.isNull(), testsupport::patientWaitMs);
}

// The moc include that follows is needed because the Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would not be linked in.
LEXIVAULT_TEST_MAIN(TestStyles)

#include "tst_styles.moc"
