#include "mainwindow/mainwindow.h"

QRegularExpression MainWindow::glob_to_re(const QString &) const { return QRegularExpression(); }
void MainWindow::on_LineEditChange() { }
void MainWindow::show_all_roots() { }
