#include "mainwindow/mainwindow.h"

void MainWindow::show_synonyms(const QString &) { }
void MainWindow::on_alphaSortCBchanged() { }
void MainWindow::find_roots_with_syn() { }
void MainWindow::on_rootSelChanged() { }
void MainWindow::on_SynSelChanged() { }
void MainWindow::on_dblClickSyn(QListWidgetItem *) { }
