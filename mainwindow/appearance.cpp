#include "mainwindow/mainwindow.h"

bool MainWindow::is_system_dark_mode() const { return false; }
void MainWindow::set_color_appearance() { }
