/*
 * Builds the window's commands and puts them where the user can reach them. A helper makes an
 * action from a text, a shortcut and tips, and a connection then leads its trigger to a handler,
 * which looks up the selection, entry or clipboard itself when it runs. The finished actions are
 * hung in the menu bar and on the two lists and the combo box. The form must be built first, and
 * the actions must exist before they are placed, since placing them only passes on the stored
 * pointers.
 */
#include "mainwindow/mainwindow.h"

#include "app/programconstants.h"

#include <QAction>
#include <QApplication>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>

using namespace lexivault;

namespace {

// Every action is a child of the window; a tip left empty here is not set,
// so Qt's own default (derived from the text) stands.
QAction *makeAction(QWidget *window, const QString &text, const QKeySequence &shortcut = {},
                    const QString &statusTip = {}, const QString &toolTip = {})
{
    auto *action = new QAction(text, window);
    // An omitted shortcut arrives as an empty sequence and the action gets no key, which keeps it
    // from competing with another action for the same one.
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    if (!statusTip.isEmpty())
        action->setStatusTip(statusTip);
    if (!toolTip.isEmpty())
        action->setToolTip(toolTip);
    return action;
}

} // namespace

// Runs once, from the constructor, before create_menus and before on_clipboardDataChanged, which
// already uses paste_lineEdit_act. The handlers connected here may need settings or dialogs that
// are made later, because nothing runs until an action is triggered.
void MainWindow::create_actions()
{
    const QString quitTip = QStringLiteral("Close the ") + _app_name + QStringLiteral(" application");
    exit_act = makeAction(this, QStringLiteral("&Quit"), QKeySequence(Qt::Key_Exit), quitTip, quitTip);
    connect(exit_act, &QAction::triggered, this, &MainWindow::quit_app);

    // The handler copies from the list that has the keyboard focus, so this one action serves both
    // lists.
    copy_act = makeAction(this, QStringLiteral("&Copy"), QKeySequence(QStringLiteral("Ctrl+C")),
                          QStringLiteral("Copy the selected item in the list to the clipboard"),
                          QStringLiteral("Copy the selected item in\nthe list to the clipboard"));
    connect(copy_act, &QAction::triggered, this, &MainWindow::copy_synonym_to_clipboard);

    // Made, but placed in no menu and on no widget: it never shows and its
    // shortcut never fires, so Ctrl+A stays the entry's own select-all. The
    // synonyms are selected through the synonym list's context menu.
    const QString selectAllTip = QStringLiteral("Selects all items in the list");
    selectAll_act = makeAction(this, QStringLiteral("Select &All"), QKeySequence(QStringLiteral("Ctrl+A")),
                               selectAllTip, selectAllTip);
    selectAll_act->setShortcutContext(Qt::WindowShortcut);
    connect(selectAll_act, &QAction::triggered, this, &MainWindow::selectAll);

    // Shares its label with copy_act but acts on the entry. It has no shortcut: two enabled
    // actions with Ctrl+C in one window would make the key ambiguous, and neither would trigger.
    copy_lineEdit_act
        = makeAction(this, QStringLiteral("&Copy"), {}, QStringLiteral("Copy to the clipboard"));
    connect(copy_lineEdit_act, &QAction::triggered, this, &MainWindow::copy_lineEdit_to_clipboard);

    const QString clearTip = QStringLiteral("Clear the user's past & current entries");
    clear_history_act = makeAction(this, QStringLiteral("Clear History"), {}, clearTip, clearTip);
    connect(clear_history_act, &QAction::triggered, this, &MainWindow::clear_history);

    font_act = makeAction(this, QStringLiteral("Change Fon&t..."), QKeySequence(QStringLiteral("Ctrl+T")),
                          QStringLiteral("Set a font family, style and point size"));
    connect(font_act, &QAction::triggered, this, &MainWindow::change_app_font);

    const QString helpTip = QStringLiteral("Show ") + _app_name + QStringLiteral("'s Help box");
    help_act = makeAction(this, QStringLiteral("&Help"), QKeySequence(Qt::Key_Help), helpTip, helpTip);
    connect(help_act, &QAction::triggered, this, &MainWindow::help);

    const QString aboutTip = QStringLiteral("Show ") + _app_name + QStringLiteral("'s About box");
    about_act = makeAction(this, QStringLiteral("&About ") + _app_name, {}, aboutTip, aboutTip);
    connect(about_act, &QAction::triggered, this, &MainWindow::about);

    const QString aboutQtTip = QStringLiteral("Show the Qt library's About box");
    about_qt_act = makeAction(this, QStringLiteral("About &Qt"), {}, aboutQtTip, aboutQtTip);
    // aboutQt is a static function, so the window is here only the connection's context, not the
    // receiver of a member call.
    connect(about_qt_act, &QAction::triggered, this, &QApplication::aboutQt);

    default_settings_act = makeAction(
        this, QStringLiteral("Set ") + _app_name + QStringLiteral(" settings to factory defaults. . ."), {},
        QStringLiteral("Set to defaults"), QStringLiteral("set to defaults"));
    connect(default_settings_act, &QAction::triggered, this, &MainWindow::set_to_defaults);

    const QString uninstallTip = QStringLiteral("Uninstall ") + _app_name;
    uninstall_qt_act
        = makeAction(this, uninstallTip + QStringLiteral(". . ."), {}, uninstallTip, uninstallTip);
    connect(uninstall_qt_act, &QAction::triggered, this, &MainWindow::show_uninstall);

    context_selectAll_act = makeAction(this, QStringLiteral("Select All"));
    connect(context_selectAll_act, &QAction::triggered, this, &MainWindow::selectAll);

    // A separate object from copy_act, so disabling that one leaves this entry enabled; with
    // nothing selected the handler simply returns.
    context_copy_act = makeAction(this, QStringLiteral("Copy"));
    connect(context_copy_act, &QAction::triggered, this, &MainWindow::copy_synonym_to_clipboard);

    // From an action there is no item: the handler works on the selection.
    context_match_roots_act = makeAction(this, QStringLiteral("Find Matching Roots"));
    // The lambda also drops the checked flag that triggered carries, as a bool cannot stand in for
    // an item pointer.
    connect(context_match_roots_act, &QAction::triggered, this, [this] { on_dblClickSyn(nullptr); });

    const QString pasteTip = QStringLiteral("Paste the clipboard contents");
    paste_lineEdit_act = makeAction(this, QStringLiteral("Paste"), QKeySequence(QStringLiteral("Ctrl+V")),
                                    pasteTip, pasteTip);
    // With window context, Ctrl+V pastes into the entry even while one of the lists has the focus.
    paste_lineEdit_act->setShortcutContext(Qt::WindowShortcut);
    connect(paste_lineEdit_act, &QAction::triggered, this, &MainWindow::paste_clipboard_to_lineEdit);

    menu_separator_act = new QAction(this);
    menu_separator_act->setSeparator(true);
}

// Actions placed twice are one object, so both places share one enabled
// state.
void MainWindow::create_menus()
{
    // The menu bar owns the menus it creates, while the actions added to them stay children of the
    // window.
    fileMenu = menuBar()->addMenu(QStringLiteral("&File"));
    fileMenu->addAction(exit_act);

    editMenu = menuBar()->addMenu(QStringLiteral("&Edit"));
    editMenu->addAction(copy_act);
    editMenu->addAction(paste_lineEdit_act);
    editMenu->addAction(font_act);
    editMenu->addAction(menu_separator_act);
    editMenu->addAction(clear_history_act);

    helpMenu = menuBar()->addMenu(QStringLiteral("&Help"));
    helpMenu->addAction(help_act);
    helpMenu->addAction(about_act);
    helpMenu->addAction(about_qt_act);
    helpMenu->addAction(default_settings_act);
    helpMenu->addAction(uninstall_qt_act);

    // Actions added to a widget form its context menu, in the order added, once the constructor
    // sets the ActionsContextMenu policy. The root list gets only the copy action, because
    // selectAll works on the synonym list alone.
    rootWidget->addAction(context_copy_act);

    synonymWidget->addAction(context_selectAll_act);
    synonymWidget->addAction(context_copy_act);
    synonymWidget->addAction(context_match_roots_act);

    comboBox->addAction(copy_lineEdit_act);
    // The same object as in the Edit menu, so its shortcut is registered once and stays
    // unambiguous.
    comboBox->addAction(paste_lineEdit_act);
    comboBox->addAction(menu_separator_act);
    comboBox->addAction(clear_history_act);
}
