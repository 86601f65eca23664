#pragma once

#include "forms/ui_mainwindow.h"
#include "thesaurus/thesaurusindex.h"

#include <QFont>
#include <QIcon>
#include <QMainWindow>
#include <QRegularExpression>

#include <memory>

class QAction;
class QClipboard;
class QEvent;
class QFontDialog;
class QLineEdit;
class QListWidgetItem;
class QMenu;
class QSettings;
class SimpleDialog;

// The program's one main window and the owner of all its state. Its
// definitions are spread over the files of this folder by concern.
class MainWindow : public QMainWindow, public Ui_MainWindow
{
    Q_OBJECT

public:
    MainWindow();
    ~MainWindow() override;

    // Each handler is listed under its concern; Q_SLOT marks those that
    // signals reach, all but clear_history.

    // Window shell (shell.cpp, actions.cpp)
    void center_window(QWidget *window = nullptr);
    void create_actions();
    void create_menus();
    Q_SLOT void quit_app();
    Q_SLOT void open_roget();

    // Appearance and font (appearance.cpp, font.cpp)
    bool is_system_dark_mode() const;
    void set_color_appearance();
    QString qfont_to_css(const QFont &font) const;
    Q_SLOT void change_app_font();
    Q_SLOT void preview_font(const QFont &font);
    Q_SLOT void fdialog_finished(int result);

    // Dialogs (dialogs.cpp)
    Q_SLOT void help();
    Q_SLOT void show_uninstall();
    Q_SLOT void about();

    // Settings (settings.cpp)
    Q_SLOT void set_to_defaults();
    void read_settings();
    void write_settings();

    // Thesaurus, searches and synonyms (thesaurus.cpp, search.cpp, synonyms.cpp)
    QRegularExpression glob_to_re(const QString &glob_text) const;
    void read_thesaurus();
    Q_SLOT void show_all_roots();
    void show_synonyms(const QString &root);
    Q_SLOT void on_alphaSortCBchanged();
    Q_SLOT void on_LineEditChange();
    Q_SLOT void find_roots_with_syn();
    Q_SLOT void on_rootSelChanged();
    Q_SLOT void on_SynSelChanged();
    Q_SLOT void on_dblClickSyn(QListWidgetItem *item = nullptr);

    // History and the Return key (history.cpp)
    Q_SLOT void on_returnKeyPressed();
    Q_SLOT void on_dblClkRoot(QListWidgetItem *item);
    void clear_history();

    // Clipboard and select-all (clipboard.cpp)
    Q_SLOT void selectAll();
    Q_SLOT void on_lineEditSelChanged();
    Q_SLOT void copy_lineEdit_to_clipboard();
    Q_SLOT void on_clipboardDataChanged();
    Q_SLOT void paste_clipboard_to_lineEdit();
    Q_SLOT void copy_synonym_to_clipboard();

    // The one user-facing error path (errorbox.cpp). With `exit` the
    // process ends with status 1 once the box is closed.
    void show_error(const QString &s, bool exit = false);

    // The texts of the history entries, top first.
    QStringList allItems() const;

protected:
    void changeEvent(QEvent *event) override;

public:
    // State. Public so that the start-up code and the tests can reach it,
    // as the form's widgets are.

    // The one row of both lists after a search that matched nothing.
    static const QString nothingFound;

    QIcon icon;
    QLineEdit *lineEdit = nullptr;
    QClipboard *clipboard = nullptr;
    SimpleDialog *help_dialog = nullptr;
    bool writePreferences = true;
    std::unique_ptr<QSettings> settings;

    // Filled once by read_thesaurus, read-only afterwards.
    lexivault::SynonymMap roots;
    lexivault::SynonymMap rootsAlphaSyn;
    lexivault::RootList all_roots;

    // Actions (actions.cpp), all children of the window.
    QAction *exit_act = nullptr;
    QAction *copy_act = nullptr;
    QAction *selectAll_act = nullptr;
    QAction *copy_lineEdit_act = nullptr;
    QAction *clear_history_act = nullptr;
    QAction *font_act = nullptr;
    QAction *help_act = nullptr;
    QAction *about_act = nullptr;
    QAction *about_qt_act = nullptr;
    QAction *default_settings_act = nullptr;
    QAction *uninstall_qt_act = nullptr;
    QAction *context_selectAll_act = nullptr;
    QAction *context_copy_act = nullptr;
    QAction *context_match_roots_act = nullptr;
    QAction *paste_lineEdit_act = nullptr;
    QAction *menu_separator_act = nullptr;

    QMenu *fileMenu = nullptr;
    QMenu *editMenu = nullptr;
    QMenu *helpMenu = nullptr;

    // The user's choices, first set by read_settings. `font_` is the
    // chosen application font; the trailing underscore keeps
    // QWidget::font() reachable.
    QFont font_;
    bool show_first_help = true;
    bool alphaSort = false;
    QFontDialog *fdialog = nullptr;

private:
    // The index the thesaurus views share; an empty one before the load
    // (search.cpp).
    const lexivault::ThesaurusIndex &thesaurusIndex() const;
};
