/*
 * Builds the main window's form in code. setupUi prepares the window, then the central widget and
 * its grid, has createWidgets fill that grid, and attaches the menu bar and status bar. The
 * visible texts come last, from retranslateUi, which uses the pointers that setupUi stored and so
 * must not run before it. Each widget gets the window or the central widget as parent, so Qt
 * deletes it along with that parent. Colours come from constant tables that makePalette turns into
 * palettes.
 */
#include "forms/ui_mainwindow.h"

#include <QBrush>
#include <QColor>
#include <QCoreApplication>
#include <QCursor>
#include <QKeySequence>
#include <QMetaObject>
#include <QPalette>
#include <QRect>
#include <QSize>
#include <QSizePolicy>
#include <QVariant>
#include <QtGlobal>

#include <array>

namespace {

// Plain data for one brush, so that the palette tables stay compact and QBrush objects are made
// only while a palette is being built.
struct BrushColour
{
    // Channels run from 0 to 255, as QColor takes them; an alpha of 216 is about 85 percent
    // opaque, 128 about half.
    int r, g, b, a;
    // Rows that leave the style out get a solid brush; only two PlaceholderText entries name
    // another one.
    Qt::BrushStyle style = Qt::SolidPattern;
};

// One colour role's brushes for the Active, Inactive and Disabled groups.
struct PaletteRow
{
    QPalette::ColorRole role;
    // Indexed like paletteGroups: 0 is Active, 1 Inactive, 2 Disabled. In the Window row the
    // active colour is 213, 210, 201 and the inactive one 246, 246, 246.
    std::array<BrushColour, 3> brushes;
};

// The order here gives the three brushes of a PaletteRow their meaning, so changing it means
// reordering the brushes in each table row as well.
constexpr std::array<QPalette::ColorGroup, 3> paletteGroups
    = {QPalette::Active, QPalette::Inactive, QPalette::Disabled};

// A fixed light palette, so the window looks the same whatever the
// platform's palette is; style sheets still win where they set a colour.
const PaletteRow windowPaletteRows[] = {
    {QPalette::WindowText, {{{0, 0, 0, 216}, {0, 0, 0, 216}, {0, 0, 0, 193}}}},
    {QPalette::Button, {{{246, 246, 246, 255}, {246, 246, 246, 255}, {246, 246, 246, 255}}}},
    {QPalette::Light, {{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}}},
    {QPalette::Midlight, {{{250, 250, 250, 255}, {250, 250, 250, 255}, {250, 250, 250, 255}}}},
    {QPalette::Dark, {{{191, 191, 191, 255}, {191, 191, 191, 255}, {191, 191, 191, 255}}}},
    {QPalette::Mid, {{{176, 176, 176, 255}, {176, 176, 176, 255}, {176, 176, 176, 255}}}},
    {QPalette::Text, {{{0, 0, 0, 216}, {0, 0, 0, 216}, {0, 0, 0, 193}}}},
    {QPalette::BrightText, {{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}}},
    {QPalette::ButtonText, {{{0, 0, 0, 255}, {0, 0, 0, 255}, {154, 154, 154, 255}}}},
    {QPalette::Base, {{{255, 255, 255, 255}, {255, 255, 255, 255}, {213, 210, 201, 255}}}},
    {QPalette::Window, {{{213, 210, 201, 255}, {246, 246, 246, 255}, {213, 210, 201, 255}}}},
    {QPalette::Shadow, {{{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}}},
    {QPalette::Highlight, {{{164, 184, 241, 255}, {212, 212, 212, 255}, {212, 212, 212, 255}}}},
    {QPalette::HighlightedText, {{{0, 0, 0, 216}, {0, 0, 0, 216}, {0, 0, 0, 193}}}},
    {QPalette::Link, {{{9, 79, 209, 255}, {0, 0, 255, 255}, {0, 0, 255, 255}}}},
    {QPalette::LinkVisited, {{{255, 0, 255, 255}, {255, 0, 255, 255}, {255, 0, 255, 255}}}},
    {QPalette::AlternateBase, {{{250, 250, 250, 255}, {250, 250, 250, 255}, {250, 250, 250, 255}}}},
    {QPalette::ToolTipBase, {{{255, 255, 255, 255}, {255, 255, 255, 255}, {255, 255, 255, 255}}}},
    {QPalette::ToolTipText, {{{0, 0, 0, 255}, {0, 0, 0, 255}, {0, 0, 0, 255}}}},
    {QPalette::PlaceholderText, {{{0, 0, 0, 255}, {0, 0, 0, 128, Qt::NoBrush}, {0, 0, 0, 128, Qt::NoBrush}}}},
#if QT_VERSION >= QT_VERSION_CHECK(6, 6, 0)
    {QPalette::Accent, {{{0, 36, 213, 255}, {0, 36, 213, 255}, {0, 36, 213, 255}}}},
#endif
};

// The central widget sets just this one role itself; the other roles reach it from the window's
// palette.
const PaletteRow centralPaletteRows[] = {
    {QPalette::ButtonText, {{{0, 0, 0, 255}, {0, 0, 0, 255}, {154, 154, 154, 255}}}},
};

// A brush made from a colour alone is solid, so the style is set afterwards. With Qt::NoBrush the
// brush keeps its colour but fills nothing.
QBrush makeBrush(const BrushColour &colour)
{
    QBrush brush(QColor(colour.r, colour.g, colour.b, colour.a));
    brush.setStyle(colour.style);
    return brush;
}

// Group by group, each group in the rows' role order.
template<std::size_t N> QPalette makePalette(const PaletteRow (&rows)[N])
{
    // A default palette counts no role as set, so a role without a row still comes from the parent
    // or the application.
    QPalette palette;
    // For the Highlight row, g = 0 stores 164, 184, 241 for the active window, while g = 1 and g =
    // 2 store the grey 212, 212, 212.
    for (std::size_t g = 0; g < paletteGroups.size(); ++g)
        for (const PaletteRow &row : rows)
            palette.setBrush(paletteGroups[g], row.role, makeBrush(row.brushes[g]));
    return palette;
}

// The height-for-width flag stays what Qt gave the widget.
void applySizePolicy(QWidget *widget, QSizePolicy::Policy horizontal, QSizePolicy::Policy vertical,
                     int horizontalStretch, int verticalStretch)
{
    // Starts from a new policy instead of changing the widget's own, so both stretches and both
    // directions are exactly what the caller passed.
    QSizePolicy policy(horizontal, vertical);
    policy.setHorizontalStretch(horizontalStretch);
    policy.setVerticalStretch(verticalStretch);
    // The new policy has this flag cleared, so it is read from the widget while the old policy is
    // still in place.
    policy.setHeightForWidth(widget->sizePolicy().hasHeightForWidth());
    widget->setSizePolicy(policy);
}

// The construction order is also the keyboard focus order, since the form
// sets no tab order.
void createWidgets(Ui_MainWindow &ui)
{
    // One cursor object serves all the widgets below that show the hand.
    const QCursor pointingHand(Qt::PointingHandCursor);

    ui.helpButton = new QPushButton(ui.centralwidget);
    ui.helpButton->setObjectName("helpButton");
    // Minimum lets the button grow wider than its size hint but not narrower; Fixed holds its
    // height at the hint.
    applySizePolicy(ui.helpButton, QSizePolicy::Minimum, QSizePolicy::Fixed, 0, 0);
    ui.helpButton->setCursor(pointingHand);
    ui.helpButton->setAutoDefault(false);
    // The numbers are row, column, row span and column span. Rows 2, 3 and 5 to 7 hold no widget
    // and so take no height; the gaps in the numbering do not show.
    ui.gridLayout->addWidget(ui.helpButton, 11, 1, 1, 1);

    ui.label_3 = new QLabel(ui.centralwidget);
    ui.label_3->setObjectName("label_3");
    ui.label_3->setStyleSheet(QString());
    ui.gridLayout->addWidget(ui.label_3, 8, 3, 1, 1);

    ui.hLine = new QFrame(ui.centralwidget);
    ui.hLine->setObjectName("hLine");
    ui.hLine->setAutoFillBackground(false);
    // A Plain line is drawn in the foreground colour, which this style sheet sets, instead of in
    // light and dark shades.
    ui.hLine->setStyleSheet("color: #888888;");
    ui.hLine->setFrameShadow(QFrame::Plain);
    ui.hLine->setLineWidth(3);
    ui.hLine->setFrameShape(QFrame::HLine);
    // Spans columns 0 to 3, which puts the line between the search rows above and the two word
    // lists below.
    ui.gridLayout->addWidget(ui.hLine, 4, 0, 1, 4);

    // The pointing hand goes on the viewport, so the frame and the scroll
    // bars keep the arrow.
    ui.rootWidget = new QListWidget(ui.centralwidget);
    ui.rootWidget->setObjectName("rootWidget");
    // List widgets are Expanding by default; Preferred lets this one grow and shrink without
    // claiming spare room ahead of its neighbours.
    applySizePolicy(ui.rootWidget, QSizePolicy::Preferred, QSizePolicy::Preferred, 0, 0);
    // Setting the property by name ends in the same setCursor call that the buttons use directly.
    ui.rootWidget->viewport()->setProperty("cursor", QVariant(pointingHand));
    // A right click is left to the parent widget, unlike in synonymWidget, which has a menu of its
    // own.
    ui.rootWidget->setContextMenuPolicy(Qt::NoContextMenu);
    ui.rootWidget->setLineWidth(1);
    ui.rootWidget->setMidLineWidth(0);
    // Items are laid out once and not again each time the view is resized.
    ui.rootWidget->setResizeMode(QListView::Fixed);
    // Rows stay in the order in which they are inserted, so whoever fills the list decides the
    // order.
    ui.rootWidget->setSortingEnabled(false);
    ui.gridLayout->addWidget(ui.rootWidget, 9, 0, 1, 2);

    ui.quitButton = new QPushButton(ui.centralwidget);
    ui.quitButton->setObjectName("quitButton");
    applySizePolicy(ui.quitButton, QSizePolicy::Fixed, QSizePolicy::Fixed, 0, 0);
    ui.quitButton->setCursor(pointingHand);
    ui.gridLayout->addWidget(ui.quitButton, 11, 3, 1, 1);

    ui.label_2 = new QLabel(ui.centralwidget);
    ui.label_2->setObjectName("label_2");
    ui.gridLayout->addWidget(ui.label_2, 8, 0, 1, 1);

    ui.findRootsButton = new QPushButton(ui.centralwidget);
    ui.findRootsButton->setObjectName("findRootsButton");
    applySizePolicy(ui.findRootsButton, QSizePolicy::Fixed, QSizePolicy::Fixed, 0, 0);
    ui.findRootsButton->setCursor(pointingHand);
    ui.gridLayout->addWidget(ui.findRootsButton, 0, 3, 1, 1);

    ui.synonymWidget = new QListWidget(ui.centralwidget);
    ui.synonymWidget->setObjectName("synonymWidget");
    applySizePolicy(ui.synonymWidget, QSizePolicy::Preferred, QSizePolicy::Preferred, 0, 0);
    ui.synonymWidget->viewport()->setProperty("cursor", QVariant(pointingHand));
    // The context menu consists of the actions added to this widget; with none added, no menu
    // appears.
    ui.synonymWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    ui.synonymWidget->setLineWidth(1);
    ui.synonymWidget->setMidLineWidth(0);
    // Ctrl and Shift extend the selection, so code that reads it must expect several rows, or
    // none.
    ui.synonymWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui.synonymWidget->setResizeMode(QListView::Fixed);
    ui.synonymWidget->setSortingEnabled(false);
    ui.gridLayout->addWidget(ui.synonymWidget, 9, 3, 1, 1);

    ui.comboBox = new QComboBox(ui.centralwidget);
    ui.comboBox->setObjectName("comboBox");
    ui.comboBox->setContextMenuPolicy(Qt::NoContextMenu);
    ui.comboBox->setEditable(true);
    // Together with the insert policy below, typed entries go in at the top of a list that holds
    // at most 99.
    ui.comboBox->setMaxCount(99);
    ui.comboBox->setInsertPolicy(QComboBox::InsertAtTop);
    ui.gridLayout->addWidget(ui.comboBox, 0, 0, 1, 2);

    ui.showRootsWithSynButton = new QPushButton(ui.centralwidget);
    ui.showRootsWithSynButton->setObjectName("showRootsWithSynButton");
    applySizePolicy(ui.showRootsWithSynButton, QSizePolicy::Fixed, QSizePolicy::Fixed, 0, 0);
    ui.showRootsWithSynButton->setCursor(pointingHand);
    ui.gridLayout->addWidget(ui.showRootsWithSynButton, 1, 3, 1, 1);

    ui.rogetButton = new QPushButton(ui.centralwidget);
    ui.rogetButton->setObjectName("rogetButton");
    applySizePolicy(ui.rogetButton, QSizePolicy::Minimum, QSizePolicy::Fixed, 0, 0);
    ui.gridLayout->addWidget(ui.rogetButton, 11, 0, 1, 1);

    ui.showAllRootsButton = new QPushButton(ui.centralwidget);
    ui.showAllRootsButton->setObjectName("showAllRootsButton");
    applySizePolicy(ui.showAllRootsButton, QSizePolicy::Fixed, QSizePolicy::Fixed, 0, 0);
    ui.showAllRootsButton->setCursor(pointingHand);
    ui.gridLayout->addWidget(ui.showAllRootsButton, 8, 1, 1, 1);

    // The minimum is deliberately wider than the maximum; the grid layout
    // resolves the pair.
    ui.checkBoxSort = new QCheckBox(ui.centralwidget);
    ui.checkBoxSort->setObjectName("checkBoxSort");
    // The 3 is the only stretch other than 0 among the grid's widgets. No column stretch is set
    // here, so the grid takes it as the weight of column 3, the synonym side, against 0 for the
    // other columns.
    applySizePolicy(ui.checkBoxSort, QSizePolicy::Preferred, QSizePolicy::Fixed, 3, 0);
    ui.checkBoxSort->setMinimumSize(QSize(210, 0));
    // 16777215 is Qt's largest widget size, so the height has no limit of its own here; the Fixed
    // policy above is what holds it.
    ui.checkBoxSort->setMaximumSize(QSize(185, 16777215));
    // Set explicitly, so the box stays left of its text even if the application runs right to
    // left.
    ui.checkBoxSort->setLayoutDirection(Qt::LeftToRight);
    ui.gridLayout->addWidget(ui.checkBoxSort, 10, 3, 1, 1);

    ui.dupLabel = new QLabel(ui.centralwidget);
    ui.dupLabel->setObjectName("dupLabel");
    ui.dupLabel->setFrameShape(QFrame::Box);
    // Sits directly under the combo box and has the same two-column width, which is what its tool
    // tip refers to.
    ui.gridLayout->addWidget(ui.dupLabel, 1, 0, 1, 2);
}

} // namespace

// Call once, with a window that exists, before using any member of the form. The order inside
// matters: the central widget and its grid come before createWidgets, and the texts come after
// everything they are set on.
void Ui_MainWindow::setupUi(QMainWindow *MainWindow)
{
    // A name the caller has already given is kept.
    if (MainWindow->objectName().isEmpty())
        MainWindow->setObjectName("MainWindow");
    MainWindow->setEnabled(true);
    MainWindow->resize(556, 439);
    applySizePolicy(MainWindow, QSizePolicy::MinimumExpanding, QSizePolicy::Preferred, 4, 0);
    MainWindow->setMinimumSize(QSize(0, 0));
    MainWindow->setMaximumSize(QSize(16777215, 16777215));
    MainWindow->setBaseSize(QSize(0, 0));
    // Child widgets inherit these colours wherever they set none themselves.
    MainWindow->setPalette(makePalette(windowPaletteRows));
    MainWindow->setMouseTracking(false);
    MainWindow->setAnimated(false);

    actionAbout = new QAction(MainWindow);
    actionAbout->setObjectName("actionAbout");
    // Holding down a shortcut for this action triggers it once, not repeatedly.
    actionAbout->setAutoRepeat(false);

    centralwidget = new QWidget(MainWindow);
    centralwidget->setObjectName("centralwidget");
    centralwidget->setEnabled(true);
    applySizePolicy(centralwidget, QSizePolicy::MinimumExpanding, QSizePolicy::MinimumExpanding, 0, 0);
    centralwidget->setPalette(makePalette(centralPaletteRows));

    // Passing the widget to the constructor installs the grid as its layout.
    gridLayout = new QGridLayout(centralwidget);
    gridLayout->setObjectName("gridLayout");

    // Uses centralwidget as the parent and gridLayout as the target, so both must already be set.
    createWidgets(*this);

    // From here on the window owns the central widget and sizes it along with itself.
    MainWindow->setCentralWidget(centralwidget);

    menubar = new QMenuBar(MainWindow);
    menubar->setObjectName("menubar");
    // Only a starting size, as wide as the window's initial 556; the main window's layout places
    // the bar from then on.
    menubar->setGeometry(QRect(0, 0, 556, 30));
    MainWindow->setMenuBar(menubar);

    statusbar = new QStatusBar(MainWindow);
    statusbar->setObjectName("statusbar");
    statusbar->setEnabled(true);
    MainWindow->setStatusBar(statusbar);

    // Dereferences the action and the widgets, so it has to follow their creation.
    retranslateUi(MainWindow);

    // No slot of the window follows the on_<object>_<signal> pattern, so
    // this connects nothing; every connection is made explicitly.
    QMetaObject::connectSlotsByName(MainWindow);
}

// Sets texts only and creates nothing, so it can be called again after a language change. A repeat
// call also overwrites texts changed in the meantime, such as that of dupLabel. "MainWindow" is
// the translation context and has to match the one in the translation files.
void Ui_MainWindow::retranslateUi(QMainWindow *MainWindow)
{
    MainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "Lexivault", nullptr));
    actionAbout->setText(QCoreApplication::translate("MainWindow", "About", nullptr));
    // A status tip shows in the window's status bar while the pointer is over the button, whereas
    // a tool tip pops up beside the pointer.
    helpButton->setStatusTip(QCoreApplication::translate("MainWindow", "Click for help", nullptr));
    helpButton->setText(QCoreApplication::translate("MainWindow", "Help", nullptr));
    label_3->setText(QCoreApplication::translate("MainWindow", "Synonyms", nullptr));
    rootWidget->setToolTip(QCoreApplication::translate(
        "MainWindow", "Roots found for your letters show up here.\nClick a word to see its related words.",
        nullptr));
    quitButton->setToolTip(QString());
    quitButton->setStatusTip(QCoreApplication::translate("MainWindow", "Click to close Lexivault", nullptr));
    quitButton->setText(QCoreApplication::translate("MainWindow", "Quit", nullptr));
    label_2->setText(QCoreApplication::translate("MainWindow", "Root Word or Phrase", nullptr));
    findRootsButton->setToolTip(
        QCoreApplication::translate("MainWindow", "Enter text at the left.", nullptr));
    findRootsButton->setText(
        QCoreApplication::translate("MainWindow", "Find in Root Word or Phrase List", nullptr));
    // The platform's own Copy keys: Ctrl+C, or the command key on macOS.
    synonymWidget->setToolTip(QCoreApplication::translate("MainWindow",
                                                          "Related words show up here.\n"
                                                          "%1 to copy a synonym to the clipboard.\n"
                                                          "Double-click to find matching roots.",
                                                          nullptr)
                                  .arg(QKeySequence(QKeySequence::Copy).toString(QKeySequence::NativeText)));
    comboBox->setToolTip(QCoreApplication::translate("MainWindow",
                                                     "Type a word or phrase and press\n"
                                                     "the Return key or click a button\n"
                                                     "at the right. * and ? are ok.",
                                                     nullptr));
    showRootsWithSynButton->setToolTip(
        QCoreApplication::translate("MainWindow", "Enter text at the upper left.", nullptr));
    showRootsWithSynButton->setText(
        QCoreApplication::translate("MainWindow", "Show Roots With This Synonym", nullptr));
    rogetButton->setText(QCoreApplication::translate("MainWindow", "Roget's Thesaurus", nullptr));
    showAllRootsButton->setStatusTip(
        QCoreApplication::translate("MainWindow", "Show all root words and phrases", nullptr));
    showAllRootsButton->setText(QCoreApplication::translate("MainWindow", "Show All", nullptr));
    checkBoxSort->setToolTip(
        QCoreApplication::translate("MainWindow", "Sort Synonyms Alphabetically\nor by commonness", nullptr));
    checkBoxSort->setText(QCoreApplication::translate("MainWindow", "Alphabetize Synonyms", nullptr));
    dupLabel->setToolTip(QCoreApplication::translate("MainWindow", "Echoes line above", nullptr));
    dupLabel->setText(QCoreApplication::translate("MainWindow", "TextLabel", nullptr));
}
