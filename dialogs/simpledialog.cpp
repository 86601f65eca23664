/*
 * Builds a text dialog in its constructor and, in show_beside_window, shows it before placing it.
 * The order matters because the window frame counts in frameGeometry() only once the dialog is
 * shown, and the placement works on frame sizes.
 */
#include "dialogs/simpledialog.h"

#include "dialogs/dialoggeometry.h"
#include "dialogs/placement.h"

#include <QDialogButtonBox>
#include <QFont>
#include <QScreen>
#include <QTextBrowser>
#include <QVBoxLayout>

using namespace lexivault;

SimpleDialog::SimpleDialog(QWidget *parent, const QString &title, const QString &text, bool cancel)
    : QDialog(parent)
{
    // A font with no attributes set: the dialog follows the application font.
    setFont(QFont());
    if (!title.isEmpty())
        setWindowTitle(title);

    QDialogButtonBox::StandardButtons buttons = QDialogButtonBox::Ok;
    if (cancel)
        buttons |= QDialogButtonBox::Cancel;
    buttonBox = new QDialogButtonBox(buttons, this);
    connect(buttonBox, &QDialogButtonBox::accepted, this, &QDialog::accept);
    if (cancel)
        connect(buttonBox, &QDialogButtonBox::rejected, this, &QDialog::reject);

    const QRect available = screen()->availableGeometry();

    layout_ = new QVBoxLayout(this);
    auto *textbrowser = new QTextBrowser(this);
    textbrowser->setOpenExternalLinks(true);
    // On a large enough screen 100 code points ask for 80 by 96 pixels; in HTML the tags count
    // too.
    textbrowser->setMinimumSize(browserMinimumSize(text, available.size()));
    textbrowser->setReadOnly(true);
    textbrowser->setAutoFormatting(QTextEdit::AutoAll);
    textbrowser->setText(text);

    layout_->addWidget(textbrowser);
    layout_->addWidget(buttonBox);
}

void SimpleDialog::show_beside_window(QWidget *window)
{
    if (!window) {
        show();
        // The point (100, 100) holds unless the frame would overrun the area there.
        move(keptInside(QRect(QPoint(100, 100), frameGeometry().size()), screen()->availableGeometry()));
        return;
    }
    const QRect scnGeo = window->screen()->availableGeometry();
    showNormal();
    const QRect winFG = window->frameGeometry();
    const QRect selfFG = frameGeometry();
    // For a top-level window pos() is the corner of its frame, so it matches the frame sizes
    // passed with it.
    move(besidePosition(window->pos(), winFG.size(), selfFG.size(), scnGeo));
}
