/*
 * Passes start-up a factory, so no window exists before it is called.
 */
#include "app/startup.h"
#include "mainwindow/mainwindow.h"

int main(int argc, char **argv)
{
    return lexivault::runProgram(argc, argv, [] { return std::make_unique<MainWindow>(); });
}
