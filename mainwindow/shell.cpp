#include "mainwindow/mainwindow.h"

#include <QEvent>

void MainWindow::center_window(QWidget *) { }
void MainWindow::quit_app() { close(); }
void MainWindow::open_roget() { }
void MainWindow::changeEvent(QEvent *event) { QMainWindow::changeEvent(event); }
