#include "mainwindow/mainwindow.h"

#include "app/helptext.h"
#include "app/programconstants.h"
#include "dialogs/simpledialog.h"
#include "mainwindow/screenbound.h"
#include "widgets/listcopyblocker.h"
#include "widgets/returnkeywatcher.h"
#include "widgets/widestrowdelegate.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QRegularExpressionValidator>
#include <QSettings>

using namespace lexivault;

// The construction order matters: settings are restored while no widget
// signal is connected, and the first search runs only once every
// connection is in place.
MainWindow::MainWindow() : QMainWindow(nullptr)
{
    setupUi(this);
    // Neither a long entry echoed in the label nor a huge font may make the
    // window larger than its screen; the label's text is clipped instead.
    dupLabel->setMinimumWidth(1);
    new ScreenBound(this);
    // Both lists are rebuilt whole on every search; one row size per
    // layout keeps that within a frame.
    new WidestRowDelegate(rootWidget);
    new WidestRowDelegate(synonymWidget);
    // Ctrl+C copies a list's selection through copy_act alone.
    new ListCopyBlocker(rootWidget);
    new ListCopyBlocker(synonymWidget);
    setWindowTitle(_T("MainWindow", _app_name + QStringLiteral(" v") + _release));

    icon = QIcon(_iconFile);
    QApplication::setWindowIcon(icon);

    lineEdit = comboBox->lineEdit();
    // The editable box's default completer would complete typing inline
    // from the history, ignoring case; the history stays in the drop-down.
    comboBox->setCompleter(nullptr);
    clipboard = QGuiApplication::clipboard();

    create_actions();
    create_menus();

    copy_act->setEnabled(false);
    copy_lineEdit_act->setEnabled(false);
    on_clipboardDataChanged();

    help_dialog = new SimpleDialog(this, _app_name + QStringLiteral(" Help"), _help_text, false);

    // allItems() is a member of this class reading comboBox, so there is
    // nothing to attach to the combo box itself.
    comboBox->setInsertPolicy(QComboBox::InsertAtTop);

    writePreferences = true;

    settings = std::make_unique<QSettings>();
    read_settings();
    write_settings();

    QApplication::setFont(font_);

    set_color_appearance();

    lineEdit->setValidator(new QRegularExpressionValidator(QRegularExpression(_pat), lineEdit));
    // The restored text was set while no validator was there, so the entry
    // still counts it as acceptable and would undo every edit that leaves
    // it refused. Setting it again lets the validator judge it (the entry
    // judges only a text that changes, hence the detour through the empty
    // one); no connection exists yet, so nothing runs.
    const QString restored = lineEdit->text();
    lineEdit->clear();
    lineEdit->setText(restored);

    connect(lineEdit, &QLineEdit::returnPressed, this, &MainWindow::on_returnKeyPressed);
    connect(new ReturnKeyWatcher(lineEdit), &ReturnKeyWatcher::returnPressedOnRefusedText, this,
            &MainWindow::on_returnKeyPressed);
    connect(lineEdit, &QLineEdit::textChanged, this, &MainWindow::on_LineEditChange);
    connect(lineEdit, &QLineEdit::selectionChanged, this, &MainWindow::on_lineEditSelChanged);
    connect(rootWidget, &QListWidget::itemSelectionChanged, this, &MainWindow::on_rootSelChanged);
    connect(rootWidget, &QListWidget::itemDoubleClicked, this, &MainWindow::on_dblClkRoot);
    connect(synonymWidget, &QListWidget::itemDoubleClicked, this, &MainWindow::on_dblClickSyn);
    connect(synonymWidget, &QListWidget::itemSelectionChanged, this, &MainWindow::on_SynSelChanged);
    connect(helpButton, &QPushButton::clicked, this, &MainWindow::help);
    connect(checkBoxSort, &QCheckBox::clicked, this, &MainWindow::on_alphaSortCBchanged);
    connect(findRootsButton, &QPushButton::clicked, this, &MainWindow::on_LineEditChange);
    connect(showRootsWithSynButton, &QPushButton::clicked, this, &MainWindow::find_roots_with_syn);
    connect(showAllRootsButton, &QPushButton::clicked, this, &MainWindow::show_all_roots);
    connect(rogetButton, &QPushButton::clicked, this, &MainWindow::open_roget);
    connect(quitButton, &QPushButton::clicked, this, &MainWindow::quit_app);
    connect(clipboard, &QClipboard::dataChanged, this, &MainWindow::on_clipboardDataChanged);

    rootWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    synonymWidget->setContextMenuPolicy(Qt::ActionsContextMenu);
    comboBox->setContextMenuPolicy(Qt::ActionsContextMenu);

    roots = SynonymMap();
    rootsAlphaSyn = SynonymMap();
    all_roots = RootList();
    read_thesaurus();

    lineEdit->selectAll();
    comboBox->setFocus();
}

MainWindow::~MainWindow() = default;

QStringList MainWindow::allItems() const
{
    QStringList items;
    items.reserve(comboBox->count());
    for (int i = 0; i < comboBox->count(); ++i)
        items.append(comboBox->itemText(i));
    return items;
}
