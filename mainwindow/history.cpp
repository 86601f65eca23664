#include "mainwindow/mainwindow.h"

void MainWindow::on_returnKeyPressed() { }
void MainWindow::on_dblClkRoot(QListWidgetItem *) { }
void MainWindow::clear_history() { }
