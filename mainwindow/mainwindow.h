#pragma once

#include "forms/ui_mainwindow.h"
#include "thesaurus/thesaurusindex.h"

#include <QFont>
#include <QIcon>
#include <QList>
#include <QMainWindow>
#include <QPoint>
#include <QRect>
#include <QRegularExpression>
#include <QSize>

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

    // Window shell (shell.cpp)
    void center_window(QWidget *window = nullptr);
    void create_actions(); // actions.cpp
    void create_menus(); // actions.cpp

public Q_SLOTS:
    void quit_app();
    void open_roget();

public:
    // Appearance and font (appearance.cpp, font.cpp)
    bool is_system_dark_mode() const;
    void set_color_appearance();
    QString qfont_to_css(const QFont &font) const;

public Q_SLOTS:
    void change_app_font();
    void preview_font(const QFont &font);
    void fdialog_finished(int result);

    // Dialogs (dialogs.cpp)
    void help();
    void show_uninstall();
    void about();

    // Settings (settings.cpp)
    void set_to_defaults();

public:
    void read_settings();
    void write_settings();

    // Thesaurus and searches (thesaurus.cpp, search.cpp, synonyms.cpp)
    QRegularExpression glob_to_re(const QString &glob_text) const;
    void read_thesaurus();

public Q_SLOTS:
    void show_all_roots();

public:
    void show_synonyms(const QString &root);

public Q_SLOTS:
    void on_alphaSortCBchanged();
    void on_LineEditChange();
    void selectAll(); // clipboard.cpp
    void on_returnKeyPressed(); // history.cpp
    void find_roots_with_syn();
    void on_dblClkRoot(QListWidgetItem *item); // history.cpp
    void on_rootSelChanged();
    void on_SynSelChanged();
    void on_lineEditSelChanged(); // clipboard.cpp
    void on_dblClickSyn(QListWidgetItem *item = nullptr);

public:
    void clear_history(); // history.cpp

public Q_SLOTS:
    // Clipboard (clipboard.cpp)
    void copy_lineEdit_to_clipboard();
    void on_clipboardDataChanged();
    void paste_clipboard_to_lineEdit();
    void copy_synonym_to_clipboard();

public:
    // The one user-facing error path (errorbox.cpp). With `exit` the
    // process ends with status 1 once the box is closed.
    void show_error(const QString &s, bool exit = false);

    // The texts of the history entries, top first.
    QStringList allItems() const;

protected:
    void changeEvent(QEvent *event) override;

private:
    // The index the thesaurus views share; an empty one before the load
    // (search.cpp).
    const lexivault::ThesaurusIndex &thesaurusIndex() const;

public:
    // The one row of both lists after a search that matched nothing.
    static const QString nothingFound;

public:
    // State. Public so that the start-up code and the tests can reach it,
    // as the form's widgets are.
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
};
