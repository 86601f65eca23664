#pragma once

#include <QString>

#include <functional>
#include <memory>

class MainWindow;

namespace lexivault {

// Builds the one main window once the application object and its names
// exist. The program passes one that constructs a MainWindow; tests pass
// one that fails.
using MainWindowFactory = std::function<std::unique_ptr<MainWindow>()>;

// Steps 1 to 8 of start-up: constants, help text, the command-line words,
// then the guarded sequence. Returns the process exit status.
int runProgram(int argc, char **argv, const MainWindowFactory &makeWindow);

// The guarded sequence: application object, names, main window, first run,
// style and event loop. `argc`/`argv` are what the application object
// sees. An ordinary failure anywhere in it is logged and reported on
// standard error, and the result is 1; after a terminal interrupt it is 1;
// otherwise 0, whatever the event loop returned.
int runGuarded(int &argc, char **argv, const MainWindowFactory &makeWindow);

// The report for an unexpected failure; `diagnostic` ends with a line feed.
QString unexpectedFailureReport(const QString &diagnostic);

// "TYPE: message\n" for the exception being handled.
QString describeCurrentException();

// Removes argv[1] by moving the later arguments up; argc shrinks by one.
void dropFirstArgument(int &argc, char **argv);

} // namespace lexivault
