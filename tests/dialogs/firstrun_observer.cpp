// The program's own start-up and main window in a child process, reporting
// on standard output where the main window and the help window are once
// the event loop runs, then quitting:
//   SCREEN x y w h      the main window's available screen area
//   MAIN x y w h        the main window's frame
//   HELP visible x y w h  the help window's frame
// Any message box is answered with Ok and reported as "BOX title|text".
#include "app/startup.h"
#include "dialogs/simpledialog.h"
#include "mainwindow/mainwindow.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QScreen>
#include <QTimer>

#include <cstdio>

namespace {

void printRect(const char *what, const QRect &r, const char *extra = "")
{
    std::printf("%s%s %d %d %d %d\n", what, extra, r.x(), r.y(), r.width(), r.height());
}

} // namespace

int main(int argc, char **argv)
{
    return lexivault::runProgram(argc, argv, []() -> std::unique_ptr<MainWindow> {
        auto window = std::make_unique<MainWindow>();
        MainWindow *w = window.get();
        auto *boxes = new QTimer(w);
        QObject::connect(boxes, &QTimer::timeout, boxes, [] {
            if (auto *box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget())) {
                std::printf("BOX %s|%s\n", qPrintable(box->windowTitle()), qPrintable(box->text()));
                if (QAbstractButton *ok = box->button(QMessageBox::Ok))
                    ok->click();
                else
                    box->reject();
            }
        });
        boxes->start(20);
        QTimer::singleShot(0, w, [w] {
            printRect("SCREEN", w->screen()->availableGeometry());
            printRect("MAIN", w->frameGeometry());
            printRect("HELP", w->help_dialog->frameGeometry(), w->help_dialog->isVisible() ? " 1" : " 0");
            std::fflush(stdout);
            QCoreApplication::exit(0);
        });
        return window;
    });
}
