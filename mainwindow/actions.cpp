#include "mainwindow/mainwindow.h"

#include <QAction>

// Provisional: every action exists so that the window can be built.
void MainWindow::create_actions()
{
    for (QAction **a : {&exit_act, &copy_act, &selectAll_act, &copy_lineEdit_act, &clear_history_act,
                        &font_act, &help_act, &about_act, &about_qt_act, &default_settings_act,
                        &uninstall_qt_act, &context_selectAll_act, &context_copy_act,
                        &context_match_roots_act, &paste_lineEdit_act, &menu_separator_act})
        *a = new QAction(this);
}

void MainWindow::create_menus() { }
