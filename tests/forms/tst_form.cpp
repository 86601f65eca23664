// The form on its own, on a plain QMainWindow: what setupUi builds before
// the program's window changes anything (palettes, texts, first settings).
#include "forms/ui_mainwindow.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QMainWindow>
#include <QPalette>
#include <QTranslator>
#include <QtGlobal>

#include "app/programconstants.h"

// Checks that a freshly built form has the window name, palettes, texts, size limits, menu
// settings and object names expected of it. The table-driven tests come in pairs: a _data method
// fills rows, and the method of the same stem runs once per row, fetching the columns by name.
// Nearly all tests build a new Form, so no widget state carries over from one row or test to the
// next. Texts are looked up by object name, which makes them rely on the naming that the last test
// pins down. Declaring the two palette enums to the meta-type system lets them serve as column
// types.
Q_DECLARE_METATYPE(QPalette::ColorGroup)
Q_DECLARE_METATYPE(QPalette::ColorRole)

namespace {

// Marks every text that went through translate() with the form's context.
class MarkingTranslator : public QTranslator
{
public:
    // Both fields are mutable because QTranslator::translate() is const, yet has to record what it
    // saw.
    mutable int calls = 0;
    // Starts true and can only drop to false, so one call with a disambiguation is enough to fail
    // the check.
    mutable bool allWithoutDisambiguation = true;

    // A QTranslator with no loaded file counts as empty, and installTranslator() returns false for
    // an empty one. Without this override the QVERIFY around the install would fail.
    bool isEmpty() const override { return false; }

    QString translate(const char *context, const char *sourceText, const char *disambiguation,
                      int) const override
    {
        // A null string means "no translation here", so texts of other contexts, such as Qt's own,
        // keep their normal lookup and are not counted.
        if (qstrcmp(context, "MainWindow") != 0)
            return QString();
        ++calls;
        if (disambiguation)
            allWithoutDisambiguation = false;
        // The prefix goes once in front of the whole source text, so "Help" becomes "T:Help" and a
        // two-line tip gets a single "T:" before its first line.
        return QStringLiteral("T:") + QString::fromUtf8(sourceText);
    }
};

// A window with the form already set up on it. The widgets belong to the window through Qt's
// parent links, so the pointers in ui are good only as long as the Form lives.
struct Form
{
    QMainWindow window;
    Ui_MainWindow ui;
    Form() { ui.setupUi(&window); }
};

// Finds an object of the form by name at any depth, or returns null if there is none. The window
// needs its own branch because findChild() looks at descendants and never at the object it is
// called on.
QObject *formObject(Form &f, const QString &name)
{
    if (name == QLatin1String("MainWindow"))
        return &f.window;
    return f.window.findChild<QObject *>(name);
}

} // namespace

// Qt Test pairs a slot with its data by name: texts() gets its rows from texts_data(). Rename both
// together, or the test runs without its rows and QFETCH fails.
class TestForm : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void windowName_data();
    void windowName();
    void windowPalette_data();
    void windowPalette();
    void centralPalette_data();
    void centralPalette();
    void texts_data();
    void texts();
    void textsGoThroughTranslate();
    void checkBoxWidthPair();
    void contextMenusBeforeTheWindowTakesOver();
    void objectNamesMatchMembers();
};

void TestForm::windowName_data()
{
    QTest::addColumn<QString>("given");
    QTest::addColumn<QString>("expected");
    // The form supplies its own name only when the window has none; a null QString leaves the
    // window unnamed.
    QTest::newRow("unnamed window is named") << QString() << QStringLiteral("MainWindow");
    QTest::newRow("named window keeps its name") << QStringLiteral("Other") << QStringLiteral("Other");
}

void TestForm::windowName()
{
    QFETCH(QString, given);
    QFETCH(QString, expected);
    QMainWindow window;
    window.setObjectName(given);
    Ui_MainWindow ui;
    ui.setupUi(&window);
    QCOMPARE(window.objectName(), expected);
}

namespace {

// Adds three rows for one role, tagged like "Base/active", "Base/inactive" and "Base/disabled".
// The active brush is always expected to be solid; the other two styles can be overridden by the
// caller.
void addPaletteRow(QPalette::ColorRole role, const char *roleName, const QColor &active,
                   const QColor &inactive, const QColor &disabled,
                   Qt::BrushStyle inactiveStyle = Qt::SolidPattern,
                   Qt::BrushStyle disabledStyle = Qt::SolidPattern)
{
    QTest::addRow("%s/active", roleName) << QPalette::Active << role << active << Qt::SolidPattern;
    QTest::addRow("%s/inactive", roleName) << QPalette::Inactive << role << inactive << inactiveStyle;
    QTest::addRow("%s/disabled", roleName) << QPalette::Disabled << role << disabled << disabledStyle;
}

QColor rgba(int r, int g, int b, int a = 255)
{
    return QColor(r, g, b, a);
}

} // namespace

void TestForm::windowPalette_data()
{
    QTest::addColumn<QPalette::ColorGroup>("group");
    QTest::addColumn<QPalette::ColorRole>("role");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<Qt::BrushStyle>("style");

    const QColor text = rgba(0, 0, 0, 216);
    const QColor disabledText = rgba(0, 0, 0, 193);
    const QColor button = rgba(246, 246, 246);
    const QColor white = rgba(255, 255, 255);
    const QColor black = rgba(0, 0, 0);
    // Used as the Window colour in the active and disabled groups, and again as the disabled Base,
    // so a disabled field blends into its window. The inactive Window takes the button colour
    // instead.
    const QColor window = rgba(213, 210, 201);
    const QColor grey212 = rgba(212, 212, 212);
    const QColor blue = rgba(0, 0, 255);
    const QColor magenta = rgba(255, 0, 255);
    const QColor nearWhite = rgba(250, 250, 250);
    const QColor placeholder = rgba(0, 0, 0, 128);

    addPaletteRow(QPalette::WindowText, "WindowText", text, text, disabledText);
    addPaletteRow(QPalette::Button, "Button", button, button, button);
    addPaletteRow(QPalette::Light, "Light", white, white, white);
    addPaletteRow(QPalette::Midlight, "Midlight", nearWhite, nearWhite, nearWhite);
    addPaletteRow(QPalette::Dark, "Dark", rgba(191, 191, 191), rgba(191, 191, 191), rgba(191, 191, 191));
    addPaletteRow(QPalette::Mid, "Mid", rgba(176, 176, 176), rgba(176, 176, 176), rgba(176, 176, 176));
    addPaletteRow(QPalette::Text, "Text", text, text, disabledText);
    addPaletteRow(QPalette::BrightText, "BrightText", white, white, white);
    addPaletteRow(QPalette::ButtonText, "ButtonText", black, black, rgba(154, 154, 154));
    addPaletteRow(QPalette::Base, "Base", white, white, window);
    addPaletteRow(QPalette::Window, "Window", window, button, window);
    addPaletteRow(QPalette::Shadow, "Shadow", black, black, black);
    addPaletteRow(QPalette::Highlight, "Highlight", rgba(164, 184, 241), grey212, grey212);
    addPaletteRow(QPalette::HighlightedText, "HighlightedText", text, text, disabledText);
    addPaletteRow(QPalette::Link, "Link", rgba(9, 79, 209), blue, blue);
    addPaletteRow(QPalette::LinkVisited, "LinkVisited", magenta, magenta, magenta);
    addPaletteRow(QPalette::AlternateBase, "AlternateBase", nearWhite, nearWhite, nearWhite);
    addPaletteRow(QPalette::ToolTipBase, "ToolTipBase", white, white, white);
    addPaletteRow(QPalette::ToolTipText, "ToolTipText", black, black, black);
    // Here the groups differ in style as well as colour: active is opaque black and solid, while
    // inactive and disabled are black at alpha 128 with NoBrush. A brush keeps its colour even
    // with NoBrush, so both can be checked.
    addPaletteRow(QPalette::PlaceholderText, "PlaceholderText", black, placeholder, placeholder, Qt::NoBrush,
                  Qt::NoBrush);
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    // QPalette has the Accent role only from Qt 6.6 on, so with an older Qt these three rows must
    // not be compiled.
    addPaletteRow(QPalette::Accent, "Accent", rgba(0, 36, 213), rgba(0, 36, 213), rgba(0, 36, 213));
#endif
}

void TestForm::windowPalette()
{
    QFETCH(QPalette::ColorGroup, group);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(QColor, colour);
    QFETCH(Qt::BrushStyle, style);

    Form f;
    // Asks for the brush of an explicit group, so the result doesn't depend on whether the window,
    // which is never shown here, is active.
    const QBrush brush = f.window.palette().brush(group, role);
    QCOMPARE(brush.color(), colour);
    QCOMPARE(brush.style(), style);
    QCOMPARE(brush.color().alpha(), colour.alpha());
}

void TestForm::centralPalette_data()
{
    QTest::addColumn<QPalette::ColorGroup>("group");
    QTest::addColumn<QPalette::ColorRole>("role");
    // Selects how a row is judged: true compares with the colour in the row, false compares with
    // the window's brush for the same group and role.
    QTest::addColumn<bool>("own");
    QTest::addColumn<QColor>("colour");

    QTest::newRow("ButtonText/active") << QPalette::Active << QPalette::ButtonText << true << rgba(0, 0, 0);
    QTest::newRow("ButtonText/inactive")
        << QPalette::Inactive << QPalette::ButtonText << true << rgba(0, 0, 0);
    QTest::newRow("ButtonText/disabled")
        << QPalette::Disabled << QPalette::ButtonText << true << rgba(154, 154, 154);
    // Every other role comes from the window palette.
    QTest::newRow("Window/active") << QPalette::Active << QPalette::Window << false << QColor();
    // With own false the colour column isn't compared, but it still needs a value because every
    // row must fill all columns; an invalid QColor does that.
    QTest::newRow("Window/inactive") << QPalette::Inactive << QPalette::Window << false << QColor();
    QTest::newRow("Text/disabled") << QPalette::Disabled << QPalette::Text << false << QColor();
    QTest::newRow("Highlight/active") << QPalette::Active << QPalette::Highlight << false << QColor();
    QTest::newRow("PlaceholderText/inactive")
        << QPalette::Inactive << QPalette::PlaceholderText << false << QColor();
}

void TestForm::centralPalette()
{
    QFETCH(QPalette::ColorGroup, group);
    QFETCH(QPalette::ColorRole, role);
    QFETCH(bool, own);
    QFETCH(QColor, colour);

    Form f;
    const QBrush brush = f.ui.centralwidget->palette().brush(group, role);
    // Read from the same form rather than written out as numbers, so the inherited rows keep
    // holding when the window palette is changed on purpose.
    const QBrush windowBrush = f.window.palette().brush(group, role);
    if (own) {
        QCOMPARE(brush.color(), colour);
        QCOMPARE(brush.style(), Qt::SolidPattern);
    } else {
        QCOMPARE(brush.color(), windowBrush.color());
        QCOMPARE(brush.style(), windowBrush.style());
    }
    // Its children inherit the same.
    QCOMPARE(f.ui.helpButton->palette().brush(group, role).color(), brush.color());
}

void TestForm::texts_data()
{
    QTest::addColumn<QString>("object");
    // Holds a property name for QObject::property(). Values for this column must be streamed as
    // QByteArray, since a bare string literal is stored as a QString and would not match the
    // column type.
    QTest::addColumn<QByteArray>("property");
    QTest::addColumn<QString>("expected");

    const QByteArray text("text");
    const QByteArray toolTip("toolTip");
    const QByteArray statusTip("statusTip");

    // The numbered rows follow the texts the form sets, 1 to 23. All but row 7 go through
    // translate(), which gives the 22 calls that textsGoThroughTranslate() expects; adding a text
    // means changing both places.
    QTest::newRow("1 window title") << "MainWindow" << QByteArray("windowTitle") << "Lexivault";
    QTest::newRow("2 actionAbout") << "actionAbout" << text << "About";
    QTest::newRow("3 helpButton status") << "helpButton" << statusTip << "Click for help";
    QTest::newRow("4 helpButton") << "helpButton" << text << "Help";
    QTest::newRow("5 label_3") << "label_3" << text << "Synonyms";
    QTest::newRow("6 rootWidget tip")
        << "rootWidget" << toolTip
        << "Roots found for your letters show up here.\nClick a word to see its related words.";
    // Expected empty. A null and an empty QString compare equal, so either satisfies the row.
    QTest::newRow("7 quitButton tip") << "quitButton" << toolTip << "";
    QTest::newRow("8 quitButton status") << "quitButton" << statusTip << "Click to close Lexivault";
    QTest::newRow("9 quitButton") << "quitButton" << text << "Quit";
    QTest::newRow("10 label_2") << "label_2" << text << "Root Word or Phrase";
    QTest::newRow("11 findRootsButton tip") << "findRootsButton" << toolTip << "Enter text at the left.";
    QTest::newRow("12 findRootsButton") << "findRootsButton" << text << "Find in Root Word or Phrase List";
    QTest::newRow("13 synonymWidget tip")
        << "synonymWidget" << toolTip
        << "Related words show up here.\nCtrl+C to copy a synonym to the clipboard.\n"
           "Double-click to find matching roots.";
    QTest::newRow("14 comboBox tip")
        << "comboBox" << toolTip
        << "Type a word or phrase and press\nthe Return key or click a button\nat the right. * and ? are ok.";
    QTest::newRow("15 showRootsWithSynButton tip")
        << "showRootsWithSynButton" << toolTip << "Enter text at the upper left.";
    QTest::newRow("16 showRootsWithSynButton")
        << "showRootsWithSynButton" << text << "Show Roots With This Synonym";
    QTest::newRow("17 rogetButton") << "rogetButton" << text << "Roget's Thesaurus";
    QTest::newRow("18 showAllRootsButton status")
        << "showAllRootsButton" << statusTip << "Show all root words and phrases";
    QTest::newRow("19 showAllRootsButton") << "showAllRootsButton" << text << "Show All";
    QTest::newRow("20 checkBoxSort tip")
        << "checkBoxSort" << toolTip << "Sort Synonyms Alphabetically\nor by commonness";
    QTest::newRow("21 checkBoxSort") << "checkBoxSort" << text << "Alphabetize Synonyms";
    QTest::newRow("22 dupLabel tip") << "dupLabel" << toolTip << "Echoes line above";
    QTest::newRow("23 dupLabel") << "dupLabel" << text << "TextLabel";

    // Texts the form leaves unset.
    for (const char *name : {"rogetButton", "label_2", "label_3", "MainWindow"}) {
        // The object name is part of the tag so that each row can be told apart in the results and
        // run alone.
        QTest::addRow("no tool tip on %s", name) << name << toolTip << "";
        QTest::addRow("no status tip on %s", name) << name << statusTip << "";
    }
    // qstrcmp() is nonzero when the strings differ, so the two buttons are passed over: they do
    // have status tips, in rows 3 and 18. That leaves three rows, for rootWidget, synonymWidget
    // and comboBox.
    for (const char *name : {"rootWidget", "synonymWidget", "comboBox", "helpButton", "showAllRootsButton"})
        if (qstrcmp(name, "helpButton") && qstrcmp(name, "showAllRootsButton"))
            QTest::addRow("no status tip on %s", name) << name << statusTip << "";
    QTest::newRow("no tool tip on helpButton") << "helpButton" << toolTip << "";
    QTest::newRow("no tool tip on showAllRootsButton") << "showAllRootsButton" << toolTip << "";
}

void TestForm::texts()
{
    QFETCH(QString, object);
    QFETCH(QByteArray, property);
    QFETCH(QString, expected);

    Form f;
    QObject *o = formObject(f, object);
    // Stops with the object's name when the lookup fails, before the null pointer would be used.
    QVERIFY2(o, qPrintable(object));
    // Spell property names in the rows exactly: an unknown name yields an invalid QVariant, whose
    // toString() is empty, and a row expecting "" can't tell that from an unset text.
    QCOMPARE(o->property(property.constData()).toString(), expected);
}

void TestForm::textsGoThroughTranslate()
{
    // Built before the translator is installed, so the texts set during setupUi are neither marked
    // nor counted.
    Form f;
    MarkingTranslator translator;
    QVERIFY(QCoreApplication::installTranslator(&translator));
    // Installing a translator sends a language change event; resetting here leaves only the calls
    // made by retranslateUi().
    translator.calls = 0;
    f.ui.retranslateUi(&f.window);
    // Removed before the checks, because a failing QCOMPARE returns from the method at once. The
    // widgets keep their marked texts, as nothing on a plain QMainWindow answers the language
    // change by calling retranslateUi().
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(translator.calls, 22);
    QVERIFY(translator.allWithoutDisambiguation);
    QCOMPARE(f.window.windowTitle(), QStringLiteral("T:Lexivault"));
    QCOMPARE(f.ui.helpButton->text(), QStringLiteral("T:Help"));
    QCOMPARE(f.ui.checkBoxSort->toolTip(),
             QStringLiteral("T:Sort Synonyms Alphabetically\nor by commonness"));
    // The one text set directly.
    QCOMPARE(f.ui.quitButton->toolTip(), QString());
    // The combo box gets no items from the form, so none of the 22 calls is for an item text.
    QCOMPARE(f.ui.comboBox->count(), 0);
}

void TestForm::checkBoxWidthPair()
{
    Form f;
    // The minimum of 210 is larger than the maximum of 185. Qt stores the two limits separately
    // and returns each as it was set, so this pins both numbers rather than a usable range.
    QCOMPARE(f.ui.checkBoxSort->minimumWidth(), 210);
    QCOMPARE(f.ui.checkBoxSort->maximumWidth(), 185);
    QCOMPARE(f.ui.checkBoxSort->minimumHeight(), 0);
    // 16777215 is Qt's QWIDGETSIZE_MAX, the default that means no limit, so only the width is
    // restricted.
    QCOMPARE(f.ui.checkBoxSort->maximumHeight(), 16777215);
    QCOMPARE(f.ui.checkBoxSort->layoutDirection(), Qt::LeftToRight);
}

void TestForm::contextMenusBeforeTheWindowTakesOver()
{
    Form f;
    // NoContextMenu passes the request on to the parent widget, whereas ActionsContextMenu builds
    // a menu from the widget's own actions.
    QCOMPARE(f.ui.rootWidget->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(f.ui.comboBox->contextMenuPolicy(), Qt::NoContextMenu);
    QCOMPARE(f.ui.synonymWidget->contextMenuPolicy(), Qt::ActionsContextMenu);
    // The form makes no menus and attaches no actions.
    QVERIFY(f.ui.menubar->actions().isEmpty());
    // An action reaches the user through the widgets or menus it has been added to; an empty list
    // means that is left to whoever uses the form.
    QVERIFY(f.ui.actionAbout->associatedObjects().isEmpty());
    // Differs from Qt's default of InsertAtBottom: text entered by the user is put in front of the
    // existing items.
    QCOMPARE(f.ui.comboBox->insertPolicy(), QComboBox::InsertAtTop);
}

void TestForm::objectNamesMatchMembers()
{
    Form f;
    // The two lists are matched by position, so a new widget must be added at the same place in
    // both.
    const QList<QObject *> members = {f.ui.actionAbout,
                                      f.ui.centralwidget,
                                      f.ui.gridLayout,
                                      f.ui.helpButton,
                                      f.ui.label_3,
                                      f.ui.hLine,
                                      f.ui.rootWidget,
                                      f.ui.quitButton,
                                      f.ui.label_2,
                                      f.ui.findRootsButton,
                                      f.ui.synonymWidget,
                                      f.ui.comboBox,
                                      f.ui.showRootsWithSynButton,
                                      f.ui.rogetButton,
                                      f.ui.showAllRootsButton,
                                      f.ui.checkBoxSort,
                                      f.ui.dupLabel,
                                      f.ui.menubar,
                                      f.ui.statusbar};
    const QStringList names = {"actionAbout",
                               "centralwidget",
                               "gridLayout",
                               "helpButton",
                               "label_3",
                               "hLine",
                               "rootWidget",
                               "quitButton",
                               "label_2",
                               "findRootsButton",
                               "synonymWidget",
                               "comboBox",
                               "showRootsWithSynButton",
                               "rogetButton",
                               "showAllRootsButton",
                               "checkBoxSort",
                               "dupLabel",
                               "menubar",
                               "statusbar"};
    // Has to come before the loop, which uses the index of members to read names; with unequal
    // sizes the test ends here instead of reading past the end.
    QCOMPARE(members.size(), names.size());
    for (qsizetype i = 0; i < members.size(); ++i) {
        // Catches a member that setupUi left null before its name is read.
        QVERIFY2(members[i], qPrintable(names[i]));
        QCOMPARE(members[i]->objectName(), names[i]);
    }
}

// The moc output is included below because TestForm, with its Q_OBJECT macro, is defined in a
// source file and not in a header; the include must stay after the class.
LEXIVAULT_TEST_MAIN(TestForm)
#include "tst_form.moc"
