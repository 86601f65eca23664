// The program's own start-up and main window, for tests that watch a whole
// run from outside: exit status, standard error, log file, settings.
//
// LEXIVAULT_PROBE, a comma-separated list, says what to do besides:
//   throw   the window factory throws instead of building the window
//   quit    leave the event loop as soon as it runs with no box up
//   exit3   the same, with the event loop returning 3
//   sigint  raise SIGINT as soon as the event loop runs
//   sigterm, sighup  once the event loop runs, type "hap" into the entry,
//           then raise that signal
//   breakbox  raise SIGINT when the first modal box shows, instead of
//           answering it
//   fatal   report a fatal error through show_error once the window is built
//   args    print the arguments the application object received, as
//           "ARGS a|b|c"
//   return  once the event loop runs, press Return in the entry, then
//           leave the loop
//   geometry  once the event loop runs, print where the windows are, then
//           leave the loop:
//             SCREEN x y w h         the main window's available screen area
//             MAIN x y w h           the main window's frame
//             HELP visible x y w h   the help window's frame
//   error   once the event loop runs, report an error through show_error
//           without the exit flag, then leave the loop
// Every modal box is answered with its default (Ok, or Escape) and reported
// on standard output as "BOX <title>|<text>".
#include "app/startup.h"
#include "dialogs/simpledialog.h"
#include "mainwindow/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QScreen>
#include <QTest>
#include <QTimer>

#include <csignal>
#include <cstdio>
#include <functional>
#include <stdexcept>
#include <utility>

namespace {

void printRect(const char *what, const QRect &r, const char *extra = "")
{
    std::printf("%s%s %d %d %d %d\n", what, extra, r.x(), r.y(), r.width(), r.height());
}

void answerBoxes(bool breakOnBox)
{
    auto *timer = new QTimer(qApp);
    QObject::connect(timer, &QTimer::timeout, timer, [breakOnBox] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal)
            return;
        if (auto *box = qobject_cast<QMessageBox *>(modal)) {
            // The box the interrupt was raised on is left to the signal,
            // which reaches the loop later: on a busy machine this timer
            // may come round again first, and must neither report that
            // box twice nor answer it.
            static QPointer<QMessageBox> broken;
            if (broken == box)
                return;
            std::printf("BOX %s|%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
            std::fflush(stdout);
            static bool breakDone = false;
            if (breakOnBox && !breakDone) {
                breakDone = true;
                broken = box;
                std::raise(SIGINT);
                return;
            }
            if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                ok->click();
            else if (QAbstractButton *no = box->button(QMessageBox::No))
                no->click();
            else
                box->reject();
        }
    });
    timer->start(20);
}

// Runs `action` from the main event loop, once no modal box is up. Queued
// before the window is built, a plain zero timer fires in the first loop
// that runs, which may be the loop of an error box the window shows while
// it loads: leaving every loop from there would close that box before the
// answering timer reports it, depending on how the two timers fall.
void whenNoBox(const std::function<void()> &action)
{
    QTimer::singleShot(0, qApp, [action] {
        if (QApplication::activeModalWidget())
            QTimer::singleShot(20, qApp, [action] { whenNoBox(action); });
        else
            action();
    });
}

} // namespace

int main(int argc, char **argv)
{
    const QStringList options = qEnvironmentVariable("LEXIVAULT_PROBE").split(QLatin1Char(','));
    return lexivault::runProgram(argc, argv, [options]() -> std::unique_ptr<MainWindow> {
        answerBoxes(options.contains(QStringLiteral("breakbox")));
        if (options.contains(QStringLiteral("throw")))
            throw std::runtime_error("the window could not be built");
        if (options.contains(QStringLiteral("quit")))
            whenNoBox([] { QCoreApplication::exit(0); });
        if (options.contains(QStringLiteral("exit3")))
            whenNoBox([] { QCoreApplication::exit(3); });
        if (options.contains(QStringLiteral("sigint")))
            whenNoBox([] { std::raise(SIGINT); });
        if (options.contains(QStringLiteral("args"))) {
            std::printf("ARGS %s\n", qPrintable(QCoreApplication::arguments().mid(1).join(QLatin1Char('|'))));
            std::fflush(stdout);
        }
        auto window = std::make_unique<MainWindow>();
        if (options.contains(QStringLiteral("geometry"))) {
            MainWindow *w = window.get();
            QTimer::singleShot(0, w, [w] {
                printRect("SCREEN", w->screen()->availableGeometry());
                printRect("MAIN", w->frameGeometry());
                printRect("HELP", w->help_dialog->frameGeometry(), w->help_dialog->isVisible() ? " 1" : " 0");
                std::fflush(stdout);
                QCoreApplication::exit(0);
            });
        }
        if (options.contains(QStringLiteral("return"))) {
            MainWindow *w = window.get();
            QTimer::singleShot(0, w, [w] {
                Q_EMIT w->lineEdit->returnPressed();
                QCoreApplication::exit(0);
            });
        }
        if (options.contains(QStringLiteral("error"))) {
            MainWindow *w = window.get();
            QTimer::singleShot(0, w, [w] {
                w->show_error(QStringLiteral("probe trouble"));
                QCoreApplication::exit(0);
            });
        }
        for (const auto &[option, number] :
             {std::pair {QStringLiteral("sigterm"), SIGTERM}, std::pair {QStringLiteral("sighup"), SIGHUP}}) {
            if (!options.contains(option))
                continue;
            MainWindow *w = window.get();
            QTimer::singleShot(0, w, [w, number = number] {
                QTest::keyClicks(w->lineEdit, QStringLiteral("hap"));
                std::raise(number);
            });
        }
        if (options.contains(QStringLiteral("fatal")))
            window->show_error(QStringLiteral("probe failure"), true);
        return window;
    });
}
