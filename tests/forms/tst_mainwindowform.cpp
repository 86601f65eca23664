// The program's main window as construction leaves it: widget tree and
// grid, size policies and settings, title and icon, actions, menus,
// context menus and the entry's validator.
#include "app/programconstants.h"
#include "mainwindow/mainwindow.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QCursor>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QImageReader>
#include <QKeySequence>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QSizePolicy>
#include <QTemporaryDir>
#include <QUrl>
#include <QValidator>

#include <memory>

// Checks the state a newly built MainWindow is in by comparing its members with tables of expected
// values. Every test run starts from a window built in init() with an empty clipboard, and
// cleanup() destroys it again. Data rows refer to objects and actions by name, and formObjects()
// and windowActions() turn those names into pointers of the current window. Tests of what
// construction reads from outside, such as the clipboard, the settings or the current directory,
// drop that window, arrange the outside state and build another one. That order matters, because
// the checks look at the result of construction and not at later updates.
Q_DECLARE_METATYPE(QSizePolicy::Policy)

namespace {

// Two roots, so that the empty entry's first search never selects one.
const QString fixture = QStringLiteral("happy,glad,content,cheerful\nsad,unhappy,blue\n");

// Maps each name used in the data tables to the live object. The window itself is listed too, so
// the parent column of widgetTree_data() can be looked up in the same map as the name column. The
// pointers belong to the window passed in, so the map must be built again after each rebuild. A
// name that is not listed yields a null pointer from value(), which the tests check before they
// use it.
QHash<QString, QObject *> formObjects(MainWindow &w)
{
    return {{"MainWindow", &w},
            {"actionAbout", w.actionAbout},
            {"centralwidget", w.centralwidget},
            {"gridLayout", w.gridLayout},
            {"helpButton", w.helpButton},
            {"label_3", w.label_3},
            {"hLine", w.hLine},
            {"rootWidget", w.rootWidget},
            {"quitButton", w.quitButton},
            {"label_2", w.label_2},
            {"findRootsButton", w.findRootsButton},
            {"synonymWidget", w.synonymWidget},
            {"comboBox", w.comboBox},
            {"showRootsWithSynButton", w.showRootsWithSynButton},
            {"rogetButton", w.rogetButton},
            {"showAllRootsButton", w.showAllRootsButton},
            {"checkBoxSort", w.checkBoxSort},
            {"dupLabel", w.dupLabel},
            {"menubar", w.menubar},
            {"statusbar", w.statusbar}};
}

// Keys here are the member names, which the tests use only for lookup; unlike widgetTree(), no
// test compares them with objectName(). The form's actionAbout is left out, since it is checked
// with the widget tree instead.
QHash<QString, QAction *> windowActions(MainWindow &w)
{
    return {{"exit_act", w.exit_act},
            {"copy_act", w.copy_act},
            {"selectAll_act", w.selectAll_act},
            {"copy_lineEdit_act", w.copy_lineEdit_act},
            {"clear_history_act", w.clear_history_act},
            {"font_act", w.font_act},
            {"help_act", w.help_act},
            {"about_act", w.about_act},
            {"about_qt_act", w.about_qt_act},
            {"default_settings_act", w.default_settings_act},
            {"uninstall_qt_act", w.uninstall_qt_act},
            {"context_selectAll_act", w.context_selectAll_act},
            {"context_copy_act", w.context_copy_act},
            {"context_match_roots_act", w.context_match_roots_act},
            {"paste_lineEdit_act", w.paste_lineEdit_act},
            {"menu_separator_act", w.menu_separator_act}};
}

// Types `text` one key at a time; unlike QTest::keyClicks it takes
// characters outside Latin-1's ASCII half too.
void typeText(QWidget *widget, const QString &text)
{
    // Qt's key codes for letters are those of the capitals, hence toUpper(): for 'a' the key sent
    // is 0x41, Qt::Key_A, while the event's text stays 'a'. The line edit inserts the text and not
    // the key code, so the case typed is the case that arrives.
    for (const QChar ch : text)
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key(ch.toUpper().unicode()), QString(ch),
                            Qt::NoModifier);
}

// A new widget of the same Qt class, as Qt builds it.
std::unique_ptr<QWidget> freshLike(const QWidget *widget)
{
    // The cast accepts subclasses, so a MainWindow is compared with a plain QMainWindow, which
    // carries Qt's defaults without the program's settings.
    if (qobject_cast<const QMainWindow *>(widget))
        return std::make_unique<QMainWindow>();
    if (qobject_cast<const QPushButton *>(widget))
        return std::make_unique<QPushButton>();
    if (qobject_cast<const QCheckBox *>(widget))
        return std::make_unique<QCheckBox>();
    if (qobject_cast<const QLabel *>(widget))
        return std::make_unique<QLabel>();
    if (qobject_cast<const QListWidget *>(widget))
        return std::make_unique<QListWidget>();
    if (qobject_cast<const QComboBox *>(widget))
        return std::make_unique<QComboBox>();
    // Must stay below the label and list tests: QLabel and QListWidget both derive from QFrame, so
    // an earlier frame test would catch them and return the wrong kind of widget.
    if (qobject_cast<const QFrame *>(widget))
        return std::make_unique<QFrame>();
    // Compares the exact class name because a cast to QWidget would succeed for every widget. Only
    // a plain QWidget such as centralwidget matches here.
    if (QByteArrayView(widget->metaObject()->className()) == "QWidget")
        return std::make_unique<QWidget>();
    // A widget of a class not handled above ends here, and sizePolicies() then fails on its check
    // of freshWidget. A new widget type in the tables needs its own branch.
    return nullptr;
}

// What Qt shows as tool tip when none was set.
QString defaultToolTip(const QString &text)
{
    // An action without a tool tip of its own derives one from its text, dropping the mnemonic
    // mark and the dots. "Change Fon&t..." thus gives "Change Font". Asking a real QAction keeps
    // the tests in step with Qt's own rule.
    QAction probe(text);
    return probe.toolTip();
}

// Stands in for the browser: records every web address it is asked to open.
class UrlCatcher : public QObject
{
    Q_OBJECT

public:
    QList<QUrl> opened;

public Q_SLOTS:
    // Has to be a slot, because QDesktopServices calls the handler by its name through the
    // meta-object system.
    void open(const QUrl &url) { opened.append(url); }
};

} // namespace

// Qt Test runs the private slots in the order of their declaration. A slot whose name ends in
// _data fills the table for the test of the same name, which then runs once per row, each time
// with its own init() and cleanup().
class TestMainWindowForm : public QObject
{
    Q_OBJECT

private:
    // The window under test, owned here. Tests that rebuild it call reset() first, since a bare
    // assignment would construct the new window while the old one still exists.
    std::unique_ptr<MainWindow> w;

private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void widgetTree_data();
    void widgetTree();
    void gridHoldsOnlyTheFourteen();
    void constructionOrder();
    void sizePolicies_data();
    void sizePolicies();
    void widgetSettings();
    void cursors();
    void checkBoxWidthPairSurvivesLayout();
    void titleAndContextMenuPolicies();

    void actions_data();
    void actions();
    void actionsCreatedInOrder();
    void pasteStartsFromClipboard_data();
    void pasteStartsFromClipboard();
    void entryCopyStartsFromRestoredText_data();
    void entryCopyStartsFromRestoredText();
    void menus();
    void contextMenus();
    void exitActionQuits();
    void aboutQtShowsQtsBox();
    void rogetButtonOpensThePage();

    void validatorRefusesTyping_data();
    void validatorRefusesTyping();
    void programTextIsNotFiltered_data();
    void programTextIsNotFiltered();

    void icon_data();
    void icon();
};

void TestMainWindowForm::initTestCase()
{
    // Runs once, ahead of the first init(), so the word list is in place before any window is
    // constructed.
    testsupport::installThesaurus(fixture);
}

void TestMainWindowForm::init()
{
    // Comes before construction because the Paste action takes its first enabled state from the
    // clipboard. Text left there by an earlier test would turn Paste on and break the
    // paste_lineEdit_act row of actions().
    QGuiApplication::clipboard()->clear();
    w = std::make_unique<MainWindow>();
}

void TestMainWindowForm::cleanup()
{
    // Runs after failed tests as well, so no window outlives the test that used it.
    w.reset();
}

void TestMainWindowForm::widgetTree_data()
{
    // Row, column and spans follow the argument order of QGridLayout::addWidget(). For objects
    // outside the grid widgetTree() returns before it reads the column and the spans, so their
    // values there have no effect.
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("className");
    QTest::addColumn<QString>("parent");
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<int>("rowSpan");
    QTest::addColumn<int>("columnSpan");

    // A row of -1 means: not in the grid.
    QTest::newRow("actionAbout") << "actionAbout"
                                 << "QAction"
                                 << "MainWindow" << -1 << -1 << 0 << 0;
    QTest::newRow("centralwidget") << "centralwidget"
                                   << "QWidget"
                                   << "MainWindow" << -1 << -1 << 0 << 0;
    QTest::newRow("gridLayout") << "gridLayout"
                                << "QGridLayout"
                                << "centralwidget" << -1 << -1 << 0 << 0;
    QTest::newRow("helpButton") << "helpButton"
                                << "QPushButton"
                                << "centralwidget" << 11 << 1 << 1 << 1;
    QTest::newRow("label_3") << "label_3"
                             << "QLabel"
                             << "centralwidget" << 8 << 3 << 1 << 1;
    // Starts in column 0 and spans four columns, so it covers the whole width of the grid, columns
    // 0 to 3.
    QTest::newRow("hLine") << "hLine"
                           << "QFrame"
                           << "centralwidget" << 4 << 0 << 1 << 4;
    QTest::newRow("rootWidget") << "rootWidget"
                                << "QListWidget"
                                << "centralwidget" << 9 << 0 << 1 << 2;
    QTest::newRow("quitButton") << "quitButton"
                                << "QPushButton"
                                << "centralwidget" << 11 << 3 << 1 << 1;
    QTest::newRow("label_2") << "label_2"
                             << "QLabel"
                             << "centralwidget" << 8 << 0 << 1 << 1;
    QTest::newRow("findRootsButton") << "findRootsButton"
                                     << "QPushButton"
                                     << "centralwidget" << 0 << 3 << 1 << 1;
    QTest::newRow("synonymWidget") << "synonymWidget"
                                   << "QListWidget"
                                   << "centralwidget" << 9 << 3 << 1 << 1;
    QTest::newRow("comboBox") << "comboBox"
                              << "QComboBox"
                              << "centralwidget" << 0 << 0 << 1 << 2;
    QTest::newRow("showRootsWithSynButton") << "showRootsWithSynButton"
                                            << "QPushButton"
                                            << "centralwidget" << 1 << 3 << 1 << 1;
    QTest::newRow("rogetButton") << "rogetButton"
                                 << "QPushButton"
                                 << "centralwidget" << 11 << 0 << 1 << 1;
    QTest::newRow("showAllRootsButton") << "showAllRootsButton"
                                        << "QPushButton"
                                        << "centralwidget" << 8 << 1 << 1 << 1;
    QTest::newRow("checkBoxSort") << "checkBoxSort"
                                  << "QCheckBox"
                                  << "centralwidget" << 10 << 3 << 1 << 1;
    QTest::newRow("dupLabel") << "dupLabel"
                              << "QLabel"
                              << "centralwidget" << 1 << 0 << 1 << 2;
    QTest::newRow("menubar") << "menubar"
                             << "QMenuBar"
                             << "MainWindow" << -1 << -1 << 0 << 0;
    QTest::newRow("statusbar") << "statusbar"
                               << "QStatusBar"
                               << "MainWindow" << -1 << -1 << 0 << 0;
}

void TestMainWindowForm::widgetTree()
{
    QFETCH(QString, name);
    QFETCH(QString, className);
    QFETCH(QString, parent);
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(int, rowSpan);
    QFETCH(int, columnSpan);

    // The object and its expected parent come from one map of the same window, so the parent check
    // below compares pointers and not just names.
    const QHash<QString, QObject *> objects = formObjects(*w);
    QObject *o = objects.value(name);
    QVERIFY(o);
    QCOMPARE(o->objectName(), name);
    // className() gives the exact class, so replacing a widget with a subclass that has its own
    // Q_OBJECT fails here even though it would still behave like the base class.
    QCOMPARE(QString::fromLatin1(o->metaObject()->className()), className);
    QCOMPARE(o->parent(), objects.value(parent));
    // The search by name from the window must arrive at this same object. Another object of the
    // same name that is found first would fail the check.
    QCOMPARE(w->findChild<QObject *>(name), o);

    auto *widget = qobject_cast<QWidget *>(o);
    // The action and the layout are no widgets and get -1 directly. indexOf() also answers -1 for
    // a widget the grid doesn't hold, such as the menu bar, so both cases meet in the branch
    // below.
    const int index = widget ? w->gridLayout->indexOf(widget) : -1;
    if (row < 0) {
        QCOMPARE(index, -1);
        return;
    }
    QVERIFY(index >= 0);
    int r = -1, c = -1, rs = -1, cs = -1;
    w->gridLayout->getItemPosition(index, &r, &c, &rs, &cs);
    QCOMPARE(r, row);
    QCOMPARE(c, column);
    QCOMPARE(rs, rowSpan);
    QCOMPARE(cs, columnSpan);
    // An empty alignment lets the widget fill its cell; with a flag set it would be placed at an
    // edge or in the centre at its preferred size.
    QCOMPARE(w->gridLayout->itemAt(index)->alignment(), Qt::Alignment());
}

void TestMainWindowForm::gridHoldsOnlyTheFourteen()
{
    QCOMPARE(w->centralwidget->layout(), w->gridLayout);
    QCOMPARE(w->centralWidget(), w->centralwidget);
    QCOMPARE(w->menuBar(), w->menubar);
    QCOMPARE(w->statusBar(), w->statusbar);
    // The count includes spacers and nested layouts, so together with widgetTree() it shows that
    // the grid holds the listed widgets and nothing else. The row and column counts are one more
    // than the highest positions used, 11 and 3.
    QCOMPARE(w->gridLayout->count(), 14);
    QCOMPARE(w->gridLayout->rowCount(), 12);
    QCOMPARE(w->gridLayout->columnCount(), 4);
    // Column 2 carries nothing but the rule's span.
    for (int i = 0; i < w->gridLayout->count(); ++i) {
        int r, c, rs, cs;
        w->gridLayout->getItemPosition(i, &r, &c, &rs, &cs);
        // c + cs - 1 is the last column an item covers. For dupLabel that is 0 + 2 - 1 = 1, which
        // passes the first condition; quitButton passes by starting in column 3; hLine reaches 0 +
        // 4 - 1 = 3 from column 0 and needs the exception.
        QVERIFY(c + cs - 1 < 2 || c == 3 || w->gridLayout->itemAt(i)->widget() == w->hLine);
        // These rows stay empty, though they count towards the 12 rows checked above. Moving a
        // widget into one of them fails here even if the item count is unchanged.
        QVERIFY(r != 2 && r != 3 && r != 5 && r != 6 && r != 7);
    }
}

void TestMainWindowForm::constructionOrder()
{
    // Children keep their creation order; the window's own layout
    // machinery adds more, so only the form's objects are compared.
    QList<QWidget *> widgets;
    // The grid layout is a child of centralwidget too, and the cast filters it out.
    for (QObject *child : w->centralwidget->children())
        if (auto *widget = qobject_cast<QWidget *>(child))
            widgets.append(widget);
    const QList<QWidget *> expected = {w->helpButton,      w->label_3,
                                       w->hLine,           w->rootWidget,
                                       w->quitButton,      w->label_2,
                                       w->findRootsButton, w->synonymWidget,
                                       w->comboBox,        w->showRootsWithSynButton,
                                       w->rogetButton,     w->showAllRootsButton,
                                       w->checkBoxSort,    w->dupLabel};
    QCOMPARE(widgets, expected);

    const QObjectList windowChildren = w->children();
    const qsizetype about = windowChildren.indexOf(w->actionAbout);
    const qsizetype central = windowChildren.indexOf(w->centralwidget);
    const qsizetype menubar = windowChildren.indexOf(w->menubar);
    const qsizetype statusbar = windowChildren.indexOf(w->statusbar);
    // indexOf() returns -1 for an object that isn't a direct child. Since about must be at least 0
    // and each later index must be larger than the one before, the three checks also prove that
    // all four are present.
    QVERIFY(about >= 0 && about < central);
    QVERIFY(central < menubar);
    QVERIFY(menubar < statusbar);

    // No tab order is set, so focus follows construction.
    const QList<QWidget *> focusOrder = {w->helpButton,
                                         w->rootWidget,
                                         w->quitButton,
                                         w->findRootsButton,
                                         w->synonymWidget,
                                         w->comboBox,
                                         w->showRootsWithSynButton,
                                         w->rogetButton,
                                         w->showAllRootsButton,
                                         w->checkBoxSort};
    QList<QWidget *> seen;
    // The focus chain is a ring that also passes through widgets outside the expected list, such
    // as labels. The walk starts at the first expected widget and records only listed ones, each
    // once.
    QWidget *next = w->helpButton;
    // Without the limit of 200 steps, a widget missing from the ring would keep the loop going
    // round forever. With it, the loop ends and the comparison below reports the shorter list.
    for (int steps = 0; steps < 200 && seen.size() < focusOrder.size(); ++steps) {
        if (focusOrder.contains(next) && !seen.contains(next))
            seen.append(next);
        next = next->nextInFocusChain();
    }
    QCOMPARE(seen, focusOrder);
}

void TestMainWindowForm::sizePolicies_data()
{
    // In rows where own is false, the policy and stretch columns are only fillers: sizePolicies()
    // compares those widgets with a fresh one of the same class and returns before it uses the
    // values.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("own");
    QTest::addColumn<QSizePolicy::Policy>("horizontal");
    QTest::addColumn<QSizePolicy::Policy>("vertical");
    QTest::addColumn<int>("horizontalStretch");
    QTest::addColumn<int>("verticalStretch");

    using P = QSizePolicy;
    QTest::newRow("MainWindow") << "MainWindow" << true << P::MinimumExpanding << P::Preferred << 4 << 0;
    QTest::newRow("centralwidget") << "centralwidget" << true << P::MinimumExpanding << P::MinimumExpanding
                                   << 0 << 0;
    QTest::newRow("helpButton") << "helpButton" << true << P::Minimum << P::Fixed << 0 << 0;
    QTest::newRow("label_3") << "label_3" << false << P::Preferred << P::Preferred << 0 << 0;
    QTest::newRow("hLine") << "hLine" << false << P::Preferred << P::Preferred << 0 << 0;
    QTest::newRow("rootWidget") << "rootWidget" << true << P::Preferred << P::Preferred << 0 << 0;
    QTest::newRow("quitButton") << "quitButton" << true << P::Fixed << P::Fixed << 0 << 0;
    QTest::newRow("label_2") << "label_2" << false << P::Preferred << P::Preferred << 0 << 0;
    QTest::newRow("findRootsButton") << "findRootsButton" << true << P::Fixed << P::Fixed << 0 << 0;
    QTest::newRow("synonymWidget") << "synonymWidget" << true << P::Preferred << P::Preferred << 0 << 0;
    QTest::newRow("comboBox") << "comboBox" << false << P::Preferred << P::Preferred << 0 << 0;
    QTest::newRow("showRootsWithSynButton")
        << "showRootsWithSynButton" << true << P::Fixed << P::Fixed << 0 << 0;
    QTest::newRow("rogetButton") << "rogetButton" << true << P::Minimum << P::Fixed << 0 << 0;
    QTest::newRow("showAllRootsButton") << "showAllRootsButton" << true << P::Fixed << P::Fixed << 0 << 0;
    QTest::newRow("checkBoxSort") << "checkBoxSort" << true << P::Preferred << P::Fixed << 3 << 0;
    QTest::newRow("dupLabel") << "dupLabel" << false << P::Preferred << P::Preferred << 0 << 0;
}

void TestMainWindowForm::sizePolicies()
{
    QFETCH(QString, name);
    QFETCH(bool, own);
    QFETCH(QSizePolicy::Policy, horizontal);
    QFETCH(QSizePolicy::Policy, vertical);
    QFETCH(int, horizontalStretch);
    QFETCH(int, verticalStretch);

    auto *widget = qobject_cast<QWidget *>(formObjects(*w).value(name));
    QVERIFY(widget);
    const std::unique_ptr<QWidget> freshWidget = freshLike(widget);
    QVERIFY(freshWidget);
    const QSizePolicy policy = widget->sizePolicy();
    // The cast covers the labels too, since QLabel is a QFrame. Copying the shape matters for
    // hLine, because Qt chooses a frame's default policy by its shape and gives a horizontal line
    // a fixed height. A fresh frame without that shape would not match.
    if (!own) {
        // The form sets none: the policy is the one Qt gives such a widget,
        // the frame shape's included.
        if (auto *frame = qobject_cast<QFrame *>(widget))
            static_cast<QFrame *>(freshWidget.get())->setFrameShape(frame->frameShape());
        QCOMPARE(policy, freshWidget->sizePolicy());
        return;
    }
    QCOMPARE(policy.horizontalPolicy(), horizontal);
    QCOMPARE(policy.verticalPolicy(), vertical);
    QCOMPARE(policy.horizontalStretch(), horizontalStretch);
    QCOMPARE(policy.verticalStretch(), verticalStretch);
    // The height-for-width flag stays what Qt gave the widget.
    QCOMPARE(policy.hasHeightForWidth(), freshWidget->sizePolicy().hasHeightForWidth());
}

void TestMainWindowForm::widgetSettings()
{
    QVERIFY(w->isEnabled());
    QVERIFY(!w->hasMouseTracking());
    // QMainWindow animates docks and toolbars by default, so this holds only because the program
    // turns it off. The same goes for auto-repeat on actionAbout below.
    QVERIFY(!w->isAnimated());
    QCOMPARE(w->minimumSize(), QSize(0, 0));
    // 16777215 is Qt's QWIDGETSIZE_MAX, the value a widget has when no maximum size was set.
    QCOMPARE(w->maximumSize(), QSize(16777215, 16777215));
    QCOMPARE(w->baseSize(), QSize(0, 0));
    QVERIFY(!w->actionAbout->autoRepeat());
    QVERIFY(w->centralwidget->isEnabled());
    QVERIFY(w->statusbar->isEnabled());

    QVERIFY(!w->helpButton->autoDefault());
    QCOMPARE(w->label_3->styleSheet(), QString());
    QVERIFY(!w->hLine->autoFillBackground());
    QCOMPARE(w->hLine->styleSheet(), QStringLiteral("color: #888888;"));
    QCOMPARE(w->hLine->frameShadow(), QFrame::Plain);
    QCOMPARE(w->hLine->lineWidth(), 3);
    QCOMPARE(w->hLine->frameShape(), QFrame::HLine);

    for (QListWidget *list : {w->rootWidget, w->synonymWidget}) {
        QCOMPARE(list->lineWidth(), 1);
        QCOMPARE(list->midLineWidth(), 0);
        QCOMPARE(list->resizeMode(), QListView::Fixed);
        QVERIFY(!list->isSortingEnabled());
    }
    // The selection modes differ on purpose in this test: one root at a time, but several synonyms
    // together. The context menus agree with that, as only the synonym list offers Select All.
    QCOMPARE(w->rootWidget->selectionMode(), QAbstractItemView::SingleSelection);
    QCOMPARE(w->synonymWidget->selectionMode(), QAbstractItemView::ExtendedSelection);

    QVERIFY(w->comboBox->isEditable());
    QCOMPARE(w->comboBox->maxCount(), 99);
    QCOMPARE(w->comboBox->insertPolicy(), QComboBox::InsertAtTop);
    // lineEdit is the combo box's own editor and not a separate widget, so the tests that type
    // into lineEdit act on the combo box. Giving the combo box another editor would leave this
    // member pointing to the old one.
    QCOMPARE(w->lineEdit, w->comboBox->lineEdit());
    QCOMPARE(w->dupLabel->frameShape(), QFrame::Box);
}

void TestMainWindowForm::cursors()
{
    for (QPushButton *button : {w->helpButton, w->quitButton, w->findRootsButton, w->showRootsWithSynButton,
                                w->showAllRootsButton}) {
        // A child shows its parent's cursor when it has none of its own, so the shape alone
        // doesn't tell where the cursor was set. WA_SetCursor is on only for a widget that was
        // given one itself.
        QVERIFY2(button->testAttribute(Qt::WA_SetCursor), qPrintable(button->objectName()));
        QCOMPARE(button->cursor().shape(), Qt::PointingHandCursor);
    }
    // The one button left without a cursor of its own; the arrow it reports is inherited from its
    // parents.
    QVERIFY(!w->rogetButton->testAttribute(Qt::WA_SetCursor));
    QCOMPARE(w->rogetButton->cursor().shape(), Qt::ArrowCursor);
    // On the viewports only, so frame and scroll bars keep the arrow.
    for (QListWidget *list : {w->rootWidget, w->synonymWidget}) {
        QVERIFY(list->viewport()->testAttribute(Qt::WA_SetCursor));
        QCOMPARE(list->viewport()->cursor().shape(), Qt::PointingHandCursor);
        QVERIFY(!list->testAttribute(Qt::WA_SetCursor));
    }
}

void TestMainWindowForm::checkBoxWidthPairSurvivesLayout()
{
    // The layout has to run before the two widths mean anything here, which is why the window is
    // shown and waited for. The minimum of 210 lies above the maximum of 185, and both must read
    // back as they were set.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), testsupport::patientWaitMs));
    QCOMPARE(w->checkBoxSort->minimumWidth(), 210);
    QCOMPARE(w->checkBoxSort->maximumWidth(), 185);
}

void TestMainWindowForm::titleAndContextMenuPolicies()
{
    // This comparison follows the constants, while the literal on the next line pins the result. A
    // change of name or release number passes here and fails there, so the literal must be updated
    // with it.
    QCOMPARE(w->windowTitle(), lexivault::_app_name + QStringLiteral(" v") + lexivault::_release);
    QCOMPARE(w->windowTitle(), QStringLiteral("Lexivault v7.17"));
    // With this policy Qt builds the context menu from the widget's own actions(), so the lists
    // checked in contextMenus() are what the user sees on a right click.
    QCOMPARE(w->rootWidget->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(w->synonymWidget->contextMenuPolicy(), Qt::ActionsContextMenu);
    QCOMPARE(w->comboBox->contextMenuPolicy(), Qt::ActionsContextMenu);
}

void TestMainWindowForm::actions_data()
{
    QTest::addColumn<QString>("member");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QKeySequence>("shortcut");
    QTest::addColumn<QString>("statusTip");
    // When false, the action is expected to have no tool tip of its own; the toolTip column is
    // then ignored and defaultToolTip() supplies the value.
    QTest::addColumn<bool>("toolTipSet");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<bool>("enabled");

    const QString app = lexivault::_app_name;
    const QKeySequence none;
    QTest::newRow("exit_act") << "exit_act"
                              << "&Quit" << QKeySequence(Qt::Key_Exit) << "Close the Lexivault application"
                              << true << "Close the Lexivault application" << true;
    // Disabled at the start, unlike context_copy_act. The tool tip has a line break where the
    // status tip has a blank, so the two texts must be kept in step by hand.
    QTest::newRow("copy_act") << "copy_act"
                              << "&Copy" << QKeySequence(QStringLiteral("Ctrl+C"))
                              << "Copy the selected item in the list to the clipboard" << true
                              << "Copy the selected item in\nthe list to the clipboard" << false;
    QTest::newRow("selectAll_act") << "selectAll_act"
                                   << "Select &All" << QKeySequence(QStringLiteral("Ctrl+A"))
                                   << "Selects all items in the list" << true
                                   << "Selects all items in the list" << true;
    // Disabled because the entry starts empty and so has no selection.
    // entryCopyStartsFromRestoredText() covers the start with stored text.
    QTest::newRow("copy_lineEdit_act") << "copy_lineEdit_act"
                                       << "&Copy" << none << "Copy to the clipboard" << false << "" << false;
    QTest::newRow("clear_history_act") << "clear_history_act"
                                       << "Clear History" << none << "Clear the user's past & current entries"
                                       << true << "Clear the user's past & current entries" << true;
    QTest::newRow("font_act") << "font_act"
                              << "Change Fon&t..." << QKeySequence(QStringLiteral("Ctrl+T"))
                              << "Set a font family, style and point size" << false << "" << true;
    QTest::newRow("help_act") << "help_act"
                              << "&Help" << QKeySequence(Qt::Key_Help) << "Show Lexivault's Help box" << true
                              << "Show Lexivault's Help box" << true;
    QTest::newRow("about_act") << "about_act"
                               << "&About Lexivault" << none << "Show Lexivault's About box" << true
                               << "Show Lexivault's About box" << true;
    QTest::newRow("about_qt_act") << "about_qt_act"
                                  << "About &Qt" << none << "Show the Qt library's About box" << true
                                  << "Show the Qt library's About box" << true;
    QTest::newRow("default_settings_act") << "default_settings_act"
                                          << "Set Lexivault settings to factory defaults. . ." << none
                                          << "Set to defaults" << true << "set to defaults" << true;
    QTest::newRow("uninstall_qt_act") << "uninstall_qt_act"
                                      << "Uninstall Lexivault. . ." << none << "Uninstall Lexivault" << true
                                      << "Uninstall Lexivault" << true;
    QTest::newRow("context_selectAll_act") << "context_selectAll_act"
                                           << "Select All" << none << "" << false << "" << true;
    QTest::newRow("context_copy_act") << "context_copy_act"
                                      << "Copy" << none << "" << false << "" << true;
    QTest::newRow("context_match_roots_act") << "context_match_roots_act"
                                             << "Find Matching Roots" << none << "" << false << "" << true;
    // The clipboard is empty when the window is built (see init()).
    QTest::newRow("paste_lineEdit_act")
        << "paste_lineEdit_act"
        << "Paste" << QKeySequence(QStringLiteral("Ctrl+V")) << "Paste the clipboard contents" << true
        << "Paste the clipboard contents" << false;
    QTest::newRow("menu_separator_act") << "menu_separator_act"
                                        << "" << none << "" << false << "" << true;
}

void TestMainWindowForm::actions()
{
    QFETCH(QString, member);
    QFETCH(QString, text);
    QFETCH(QKeySequence, shortcut);
    QFETCH(QString, statusTip);
    QFETCH(bool, toolTipSet);
    QFETCH(QString, toolTip);
    QFETCH(bool, enabled);

    QAction *action = windowActions(*w).value(member);
    QVERIFY(action);
    // The window owns each of these actions and deletes them along with itself.
    QCOMPARE(action->parent(), w.get());
    QCOMPARE(action->text(), text);
    QCOMPARE(action->shortcut(), shortcut);
    // shortcut() returns only the first key sequence. Counting them shows that no second one was
    // added.
    QCOMPARE(action->shortcuts().size(), shortcut.isEmpty() ? 0 : 1);
    QCOMPARE(action->statusTip(), statusTip);
    QCOMPARE(action->toolTip(), toolTipSet ? toolTip : defaultToolTip(text));
    QCOMPARE(action->isEnabled(), enabled);
    // From here on the checks are the same for every row and hold mostly Qt's defaults, so a
    // setting added to a single action by accident shows up.
    QCOMPARE(action->shortcutContext(), Qt::WindowShortcut);
    QCOMPARE(action->isSeparator(), member == QLatin1String("menu_separator_act"));
    QVERIFY(!action->isCheckable());
    QVERIFY(action->icon().isNull());
    // The default role, under which Qt on macOS may move an action such as About or Quit to the
    // application menu by looking at its text.
    QCOMPARE(action->menuRole(), QAction::TextHeuristicRole);
    QVERIFY(!action->data().isValid());
}

void TestMainWindowForm::actionsCreatedInOrder()
{
    QList<QAction *> created;
    for (QObject *child : w->children())
        if (auto *action = qobject_cast<QAction *>(child); action && action != w->actionAbout)
            created.append(action);
    // Menus bring their own actions; keep the window's.
    const QHash<QString, QAction *> all = windowActions(*w);
    // An action missing from windowActions() is dropped here without a failure. A new action of
    // the window therefore has to be added both to that map and to the expected list below.
    created.removeIf([&](QAction *a) { return !all.values().contains(a); });
    const QList<QAction *> expected = {w->exit_act,           w->copy_act,
                                       w->selectAll_act,      w->copy_lineEdit_act,
                                       w->clear_history_act,  w->font_act,
                                       w->help_act,           w->about_act,
                                       w->about_qt_act,       w->default_settings_act,
                                       w->uninstall_qt_act,   w->context_selectAll_act,
                                       w->context_copy_act,   w->context_match_roots_act,
                                       w->paste_lineEdit_act, w->menu_separator_act};
    QCOMPARE(created, expected);
}

void TestMainWindowForm::pasteStartsFromClipboard_data()
{
    QTest::addColumn<QString>("clipboardText");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("text") << "glad" << true;
    // Blanks count as text: Paste is enabled by any text that isn't empty, without trimming it
    // first.
    QTest::newRow("blanks") << "   " << true;
    QTest::newRow("nothing") << "" << false;
}

void TestMainWindowForm::pasteStartsFromClipboard()
{
    QFETCH(QString, clipboardText);
    QFETCH(bool, enabled);
    // Dropping the window from init() first means that the clipboard changes while no window
    // exists. The enabled state can then come only from what the constructor reads, not from a
    // signal to a living window.
    w.reset();
    if (clipboardText.isEmpty())
        QGuiApplication::clipboard()->clear();
    else
        QGuiApplication::clipboard()->setText(clipboardText);
    w = std::make_unique<MainWindow>();
    QCOMPARE(w->paste_lineEdit_act->isEnabled(), enabled);
}

void TestMainWindowForm::entryCopyStartsFromRestoredText_data()
{
    QTest::addColumn<QString>("storedEntry");
    QTest::addColumn<bool>("enabled");
    QTest::newRow("empty entry") << "" << false;
    QTest::newRow("restored entry") << "happy" << true;
    // Typing could not produce this text, as validatorRefusesTyping() shows for both the accented
    // letter and digits. Restoring it from the settings must keep it whole.
    QTest::newRow("text the validator would refuse") << QStringLiteral("caf\u00e9 42") << true;
}

// The entry text is selected last in construction, and that selection is
// what enables the entry's Copy.
void TestMainWindowForm::entryCopyStartsFromRestoredText()
{
    QFETCH(QString, storedEntry);
    QFETCH(bool, enabled);
    // The stored entry must be in place before the constructor reads it, so the old window goes
    // first, then the value is written, and only then the new window is built.
    w.reset();
    QSettings().setValue(QStringLiteral("General/LineEdit"), storedEntry);
    w = std::make_unique<MainWindow>();
    // Cleared before the comparisons, because a failing QCOMPARE leaves the function at once and
    // would hand the stored entry on to the windows of later tests.
    testsupport::clearSettings();
    QCOMPARE(w->lineEdit->text(), storedEntry);
    // The whole text must be selected. With an empty entry both sides are empty, there is no
    // selection, and Copy stays disabled.
    QCOMPARE(w->lineEdit->selectedText(), storedEntry);
    QCOMPARE(w->copy_lineEdit_act->isEnabled(), enabled);
}

void TestMainWindowForm::menus()
{
    const QList<QAction *> bar = w->menubar->actions();
    QCOMPARE(bar.size(), 3);
    QCOMPARE(bar[0]->text(), QStringLiteral("&File"));
    QCOMPARE(bar[1]->text(), QStringLiteral("&Edit"));
    QCOMPARE(bar[2]->text(), QStringLiteral("&Help"));
    QCOMPARE(bar[0]->menu(), w->fileMenu);
    QCOMPARE(bar[1]->menu(), w->editMenu);
    QCOMPARE(bar[2]->menu(), w->helpMenu);
    // The menus belong to the menu bar, so they are deleted with it, whereas the actions in them
    // belong to the window.
    QCOMPARE(w->fileMenu->parent(), w->menubar);

    QCOMPARE(w->fileMenu->actions(), QList<QAction *>({w->exit_act}));
    // The lists are compared with their order. The Paste, separator and Clear History actions are
    // the same objects as in the combo box's context menu, so disabling one of them affects both
    // places.
    QCOMPARE(w->editMenu->actions(),
             QList<QAction *>({w->copy_act, w->paste_lineEdit_act, w->font_act, w->menu_separator_act,
                               w->clear_history_act}));
    QCOMPARE(w->helpMenu->actions(),
             QList<QAction *>(
                 {w->help_act, w->about_act, w->about_qt_act, w->default_settings_act, w->uninstall_qt_act}));
    // The extra select-all is offered nowhere.
    QVERIFY(w->selectAll_act->associatedObjects().isEmpty());
    // associatedObjects() lists the widgets and menus an action was added to. When it is empty the
    // user cannot reach the action, and its shortcut has no effect either, since Qt activates
    // shortcuts through those objects.
    QVERIFY(w->actionAbout->associatedObjects().isEmpty());
}

void TestMainWindowForm::contextMenus()
{
    // One context_copy_act serves both lists, so a change to its text or enabled state shows up in
    // both menus.
    QCOMPARE(w->rootWidget->actions(), QList<QAction *>({w->context_copy_act}));
    QCOMPARE(w->synonymWidget->actions(),
             QList<QAction *>({w->context_selectAll_act, w->context_copy_act, w->context_match_roots_act}));
    QCOMPARE(w->comboBox->actions(),
             QList<QAction *>(
                 {w->copy_lineEdit_act, w->paste_lineEdit_act, w->menu_separator_act, w->clear_history_act}));
    // The entry's context menu hangs on the combo box and not on the editor inside it.
    QVERIFY(w->lineEdit->actions().isEmpty());
}

void TestMainWindowForm::exitActionQuits()
{
    // A window that was never shown is not visible either, so without this step the final check
    // would pass even if the action did nothing.
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w.get(), testsupport::patientWaitMs));
    w->exit_act->trigger();
    // Waits with the event loop running, so the window may also close a little after trigger() has
    // returned.
    QTRY_VERIFY_WITH_TIMEOUT(!w->isVisible(), testsupport::patientWaitMs);
}

void TestMainWindowForm::aboutQtShowsQtsBox()
{
    testsupport::AnsweredBox box;
    // Has to be arranged before trigger(), because a modal box keeps that call from returning
    // until it is answered. Afterwards box holds what was seen.
    testsupport::answerNextBox(QMessageBox::Ok, &box);
    w->about_qt_act->trigger();
    QVERIFY(box.seen);
    QVERIFY2(box.title.contains(QStringLiteral("Qt")), qPrintable(box.title));
}

void TestMainWindowForm::rogetButtonOpensThePage()
{
    UrlCatcher browser;
    // Takes over https addresses for the whole process, so the click reaches browser and opens no
    // real page.
    QDesktopServices::setUrlHandler(QStringLiteral("https"), &browser, "open");
    w->rogetButton->click();
    // Removed before the comparison: a failing QCOMPARE returns at once, and the handler would
    // then still point to the destroyed local browser.
    QDesktopServices::unsetUrlHandler(QStringLiteral("https"));
    // Comparing the whole list also proves that a single click opens the page exactly once.
    QCOMPARE(browser.opened,
             QList<QUrl>({QUrl(QStringLiteral("https://") + lexivault::_domain
                               + QStringLiteral("/RogetsThesaurus.html"))}));
}

void TestMainWindowForm::validatorRefusesTyping_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("expected");
    QTest::newRow("digit") << "ab1"
                           << "ab";
    // A refused character in the middle doesn't stop the typing: the apostrophe is dropped and the
    // t after it is still accepted.
    QTest::newRow("apostrophe") << "don't"
                                << "dont";
    QTest::newRow("accented letter") << QStringLiteral("caf\u00e9") << "caf";
    QTest::newRow("other punctuation") << "a.b,c;"
                                       << "abc";
    QTest::newRow("every allowed character") << "aZ- *?"
                                             << "aZ- *?";
}

void TestMainWindowForm::validatorRefusesTyping()
{
    QFETCH(QString, typed);
    QFETCH(QString, expected);
    QVERIFY(w->lineEdit->validator());
    // Starts from an empty entry, which matters because Qt refuses an edit only while the present
    // text is acceptable. Each key is then judged by the whole text it would give: "a" and "ab"
    // pass, "ab1" is taken back, and "ab" remains.
    w->lineEdit->clear();
    typeText(w->lineEdit, typed);
    QCOMPARE(w->lineEdit->text(), expected);
}

void TestMainWindowForm::programTextIsNotFiltered_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("apostrophe") << "don't";
    QTest::newRow("accented") << QStringLiteral("na\u00efve caf\u00e9");
    QTest::newRow("digits and brackets") << "(1st) [a]";
}

void TestMainWindowForm::programTextIsNotFiltered()
{
    QFETCH(QString, text);
    w->lineEdit->setText(text);
    QCOMPARE(w->lineEdit->text(), text);
    // Proves that the validator really rejects the text, so that setText() kept it without asking.
    // validate() takes the cursor position by non-const reference, and the temporary unique_ptr
    // supplies an int that lives until the end of the statement.
    QCOMPARE(w->lineEdit->validator()->validate(text, *std::make_unique<int>(0)), QValidator::Invalid);
    // While such text stands, the user's edits are not refused either.
    w->lineEdit->end(false);
    // "s" is an allowed character, but the text as a whole stays invalid. Qt takes an edit back
    // only when it turns acceptable text into unacceptable text, so here the letter remains.
    typeText(w->lineEdit, QStringLiteral("s"));
    QCOMPARE(w->lineEdit->text(), text + QStringLiteral("s"));
}

void TestMainWindowForm::icon_data()
{
    QTest::addColumn<QString>("content");
    QTest::addColumn<bool>("shipped");
    // The order of the rows adds to the test: the next row must find the application icon empty
    // again, although this one has just set it.
    QTest::newRow("shipped icon") << "" << true;
    // Empty content with shipped false means that no icon file is written at all.
    QTest::newRow("missing") << "" << false;
    QTest::newRow("unreadable") << "not an icon" << false;
}

void TestMainWindowForm::icon()
{
    QFETCH(QString, content);
    QFETCH(bool, shipped);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString iconPath = dir.filePath(lexivault::_iconFile);
    if (shipped) {
        // Reading the icon needs Qt's image plugin for icns. Checking it first tells a missing
        // plugin apart from a fault in the window.
        QVERIFY(QImageReader::supportedImageFormats().contains("icns"));
        QVERIFY(QFile::copy(QStringLiteral(LEXIVAULT_SOURCE_DIR "/resources/Lexivault.icns"), iconPath));
    } else if (!content.isEmpty()) {
        // The file object goes out of scope at the end of this branch, which closes and flushes it
        // before the window is built.
        QFile f(iconPath);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content.toUtf8());
    }
    const QString previous = QDir::currentPath();
    // The window looks for the icon file in the current directory, so it must be built while that
    // is the temporary one. The old directory is restored straight after construction, ahead of
    // the comparisons, so that a failure doesn't leave later tests in a deleted directory.
    QVERIFY(QDir::setCurrent(dir.path()));
    w.reset();
    w = std::make_unique<MainWindow>();
    QDir::setCurrent(previous);

    // An icon without any usable image reports no sizes, so a missing file and an unreadable one
    // give the same result, and neither keeps the window from being built.
    QCOMPARE(w->icon.availableSizes().isEmpty(), !shipped);
    QCOMPARE(QApplication::windowIcon().availableSizes().isEmpty(), !shipped);
    if (shipped) {
        QVERIFY(w->icon.availableSizes().contains(QSize(128, 128)));
        QVERIFY(!w->icon.pixmap(QSize(32, 32)).isNull());
    }
}

// The moc include that follows is needed because the Q_OBJECT classes are declared in this source
// file and not in a header.
LEXIVAULT_TEST_MAIN(TestMainWindowForm)
#include "tst_mainwindowform.moc"
