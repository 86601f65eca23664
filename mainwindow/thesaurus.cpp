#include "mainwindow/mainwindow.h"

void MainWindow::read_thesaurus() { }
