#include "mainwindow/mainwindow.h"

void MainWindow::selectAll() { }
void MainWindow::on_lineEditSelChanged() { }
void MainWindow::copy_lineEdit_to_clipboard() { }
void MainWindow::on_clipboardDataChanged() { }
void MainWindow::paste_clipboard_to_lineEdit() { }
void MainWindow::copy_synonym_to_clipboard() { }
