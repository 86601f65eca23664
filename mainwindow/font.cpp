#include "mainwindow/mainwindow.h"

#include "app/programconstants.h"
#include "styles/fontStyleSheet.h"

#include <QApplication>
#include <QFontDatabase>
#include <QFontDialog>
#include <QWidget>

#include <algorithm>
#include <cstdlib>
#include <limits>

namespace {

// A picked font reaches the screen only as each top-level window's own
// sheet; the application font stays the start-up one until the next run.
void setFontSheetOnTopLevels(const QString &css)
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    for (QWidget *window : windows)
        window->setStyleSheet(css);
}

// Words by which a style name says its width; the font dialog names widths
// only this way, since its styles carry no stretch of their own.
bool namesAWidth(const QString &style)
{
    static const QStringList widths {QStringLiteral("Condensed"),  QStringLiteral("Expanded"),
                                     QStringLiteral("Narrow"),     QStringLiteral("Wide"),
                                     QStringLiteral("Compressed"), QStringLiteral("Extended")};
    return std::any_of(widths.begin(), widths.end(),
                       [&style](const QString &w) { return style.contains(w, Qt::CaseInsensitive); });
}

// The font dialog finds a font's style by its name. For a font that names
// none it looks for "Normal", which few families list, and then settles on
// the first style it lists, often a condensed italic or an oblique: OK
// without a change would store that style. So the dialog is given the
// family's own style closest to the font: the same slant, a plain width,
// then the nearest weight.
QFont withItsStyleNamed(const QFont &font)
{
    if (!font.styleName().isEmpty())
        return font;
    const bool plainWidth = font.stretch() == 0 || font.stretch() == QFont::Unstretched;
    QString best;
    int bestScore = std::numeric_limits<int>::max();
    const QStringList styles = QFontDatabase::styles(font.family());
    for (const QString &style : styles) {
        // QFontDatabase::italic() answers false for an oblique style.
        const bool italic = QFontDatabase::font(font.family(), style, 12).style() != QFont::StyleNormal;
        const int score = (italic != font.italic() ? 1 << 20 : 0)
            + (namesAWidth(style) == plainWidth ? 1 << 16 : 0)
            + std::abs(QFontDatabase::weight(font.family(), style) - font.weight());
        if (score < bestScore) {
            bestScore = score;
            best = style;
        }
    }
    if (best.isEmpty())
        return font;
    QFont named = font;
    named.setStyleName(best);
    return named;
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
    auto *dialog = new QFontDialog(withItsStyleNamed(font_), this);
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
