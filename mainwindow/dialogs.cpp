#include "mainwindow/mainwindow.h"

void MainWindow::help() { }
void MainWindow::show_uninstall() { }
void MainWindow::about() { }
