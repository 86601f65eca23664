#include "mainwindow/mainwindow.h"

void MainWindow::set_to_defaults() { }
void MainWindow::read_settings() { }
void MainWindow::write_settings() { }
