#include "mainwindow/mainwindow.h"

#include "styles/lightDarkStyles.h"

#include <QApplication>
#include <QStyleHints>
#include <QtGlobal>

#if QT_VERSION < QT_VERSION_CHECK(6, 5, 0)
#include <QPalette>
#endif

bool MainWindow::is_system_dark_mode() const
{
#if QT_VERSION >= QT_VERSION_CHECK(6, 5, 0)
    return QGuiApplication::styleHints()->colorScheme() == Qt::ColorScheme::Dark;
#else
    // Before Qt reported the colour scheme, a dark appearance shows as a
    // platform palette with text lighter than the window behind it. The
    // application style sheets leave the application palette alone, so
    // this still reads the platform's choice after a sheet is set.
    const QPalette palette = QGuiApplication::palette();
    return palette.color(QPalette::WindowText).lightness() > palette.color(QPalette::Window).lightness();
#endif
}

// Replaces the application's sheet whole every time, also when the scheme
// did not change; the windows' own font sheets are left alone.
void MainWindow::set_color_appearance()
{
    qApp->setStyleSheet(QString::fromLatin1(is_system_dark_mode() ? lexivault::DARK_STYLESHEET
                                                                  : lexivault::LIGHT_STYLESHEET));
}
