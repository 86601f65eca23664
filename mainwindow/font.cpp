#include "mainwindow/mainwindow.h"

#include "app/programconstants.h"
#include "styles/fontStyleSheet.h"

#include <QApplication>
#include <QFontDialog>
#include <QWidget>

namespace {

// A picked font reaches the screen only as each top-level window's own
// sheet; the application font stays the start-up one until the next run.
void setFontSheetOnTopLevels(const QString &css)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->setStyleSheet(css);
}

} // namespace

QString MainWindow::qfont_to_css(const QFont &font) const
{
    return lexivault::qfont_to_css(font);
}

void MainWindow::change_app_font()
{
    // The dialog is window-modal, so a second request can only come from a
    // platform that lets the menu reach a blocked window: bring the open
    // dialog forward instead of stacking another one.
    if (fdialog) {
        fdialog->raise();
        fdialog->activateWindow();
        return;
    }
    auto *dialog = new QFontDialog(font_, this);
    fdialog = dialog;
    dialog->setWindowTitle(QStringLiteral("Change ") + lexivault::_app_name + QStringLiteral(" Font"));
    dialog->setAttribute(Qt::WA_DeleteOnClose, true);
    connect(dialog, &QObject::destroyed, this, [this, dialog] {
        if (fdialog == dialog)
            fdialog = nullptr;
    });
    connect(dialog, &QFontDialog::currentFontChanged, this, &MainWindow::preview_font);
    connect(dialog, &QDialog::finished, this, &MainWindow::fdialog_finished);
    dialog->open();
}

void MainWindow::preview_font(const QFont &font)
{
    setFontSheetOnTopLevels(qfont_to_css(font));
}

// A cancelled dialog undoes its preview by putting back the kept font's form.
void MainWindow::fdialog_finished(int result)
{
    if (result == QDialog::Accepted && fdialog)
        font_ = fdialog->selectedFont();
    setFontSheetOnTopLevels(qfont_to_css(font_));
}
