/*
 * Takes the program from its command line to its exit status. runProgram prepares the constants
 * and texts, acts on a leading MAKEHELP or DEBUG word and hands over to runGuarded, which builds
 * the application object and the window and runs the event loop. A failure before the hand-over
 * goes to standard error alone, a later one to the log as well. Both catch blocks get their text
 * from describeCurrentException, which needs an exception in flight: its bare rethrow would
 * otherwise end the process.
 */
#include "app/startup.h"

#include "app/debugtrace.h"
#include "app/errorlog.h"
#include "app/helptext.h"
#include "app/programconstants.h"
#include "app/signalwatcher.h"
#include "mainwindow/mainwindow.h"

#include <QApplication>
#include <QFont>

#include <cstdio>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <typeinfo>

namespace lexivault {

namespace {

void writeStderr(const QString &text)
{
    const QByteArray bytes = text.toLocal8Bit();
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stderr);
    std::fflush(stderr);
}

} // namespace

QString unexpectedFailureReport(const QString &diagnostic)
{
    const QString ruler(79, QLatin1Char('='));
    return ruler + QLatin1Char('\n') + _app_name
        + QStringLiteral(": Unexpected error: diagnostic information follows") + QLatin1Char(':')
        + QLatin1Char('\n') + diagnostic + ruler;
}

QString describeCurrentException()
{
    const std::type_info *type = abi::__cxa_current_exception_type();
    QString typeName = QStringLiteral("unknown exception");
    if (type) {
        int status = 0;
        // The demangler allocates its result with malloc, hence the free below, which accepts
        // null. "St13runtime_error" becomes "std::runtime_error"; if demangling fails, the raw
        // name is used.
        char *demangled = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
        typeName = QString::fromLatin1(status == 0 && demangled ? demangled : type->name());
        std::free(demangled);
    }
    QString message;
    try {
        throw;
    } catch (const std::exception &e) {
        message = QString::fromLocal8Bit(e.what());
    } catch (...) { }
    return QStringLiteral("Traceback: not available on this platform\n") + typeName
        + (message.isEmpty() ? QString() : QStringLiteral(": ") + message) + QLatin1Char('\n');
}

void dropFirstArgument(int &argc, char **argv)
{
    if (argc < 2)
        return;
    // The last step copies argv[argc], the closing null, so the list stays terminated: {prog,
    // DEBUG, x, null} with argc 3 becomes {prog, x, null} with argc 2.
    for (int i = 1; i < argc; ++i)
        argv[i] = argv[i + 1];
    --argc;
}

int runGuarded(int &argc, char **argv, const MainWindowFactory &makeWindow)
{
    try {
        // QApplication keeps a reference to argc, so the caller's variable must outlive it.
        QApplication app(argc, argv);
        QCoreApplication::setOrganizationName(_author);
        QCoreApplication::setOrganizationDomain(_domain);
        QCoreApplication::setApplicationName(_app_name);
        QGuiApplication::setDesktopFileName(QStringLiteral(LEXIVAULT_APP_ID));
        SignalWatcher signalWatcher;

        // Declared after the application object and so destroyed before it, as Qt requires of
        // widgets.
        const std::unique_ptr<MainWindow> mainWindow = makeWindow();
        mainWindow->setFont(QFont());
        QObject::connect(&app, &QCoreApplication::aboutToQuit, mainWindow.get(), &MainWindow::quit_app);
        // Logout and kill save what Quit saves.
        QObject::connect(&signalWatcher, &SignalWatcher::terminationRequested, mainWindow.get(),
                         &MainWindow::quit_app);
        mainWindow->showNormal();
        if (mainWindow->show_first_help) {
            mainWindow->center_window(mainWindow.get());
            mainWindow->help();
            // Reached only once help() has returned; if it throws, the flag stays set and is not
            // written here.
            mainWindow->show_first_help = false;
            mainWindow->write_settings();
        }
        QApplication::setStyle(QStringLiteral("Fusion"));
        QApplication::exec();

        return SignalWatcher::finishForCaughtSignal();
    } catch (...) {
        // Unwinding has already destroyed the window and the application object, so the report
        // relies on neither.
        const QString report = unexpectedFailureReport(describeCurrentException());
        logger().error(QLatin1Char('\n') + report);
        writeStderr(report + QLatin1Char('\n'));
        return 1;
    }
}

int runProgram(int argc, char **argv, const MainWindowFactory &makeWindow)
{
    try {
        initProgramConstants();
        initHelpText();
        if (argc > 1 && std::strcmp(argv[1], "MAKEHELP") == 0) {
            QString error;
            if (!writeHelpPage(&error)) {
                writeStderr(_app_name + QStringLiteral(": ") + error + QLatin1Char('\n'));
                return 1;
            }
            return 0;
        }
        initAboutText();
        const bool debug = argc > 1 && std::strcmp(argv[1], "DEBUG") == 0;
        setDebugTracing(debug);
        if (debug)
            dropFirstArgument(argc, argv);
    } catch (...) {
        // The failure may come from initProgramConstants itself, so the name is spelled out here
        // instead of read from _app_name.
        writeStderr(QStringLiteral("Lexivault: start-up failed: ") + describeCurrentException());
        return 1;
    }
    return runGuarded(argc, argv, makeWindow);
}

} // namespace lexivault
