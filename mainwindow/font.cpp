#include "mainwindow/mainwindow.h"

QString MainWindow::qfont_to_css(const QFont &) const { return QString(); }
void MainWindow::change_app_font() { }
void MainWindow::preview_font(const QFont &) { }
void MainWindow::fdialog_finished(int) { }
