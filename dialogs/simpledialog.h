#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QVBoxLayout;

// A text (HTML or plain) in a read-only browser above Ok, or Ok and Cancel,
// sized from the text's length and the screen. The constructor never shows
// the dialog: show it with show_beside_window, show() or exec().
class SimpleDialog : public QDialog
{
    Q_OBJECT

public:
    // A null or empty title sets no window title. Without `cancel` only Ok
    // is shown, and Escape or the close button still reject the dialog.
    explicit SimpleDialog(QWidget *parent = nullptr, const QString &title = QString(),
                          const QString &text = QStringLiteral("Text not specified."), bool cancel = false);

    // Shows the dialog in its normal state beside `window` (see
    // besidePosition), or at (100, 100) without a window. Modeless.
    void show_beside_window(QWidget *window = nullptr);

    QDialogButtonBox *buttonBox = nullptr;
    // The installed layout, the same object as QWidget::layout(); the
    // trailing underscore keeps that function reachable.
    QVBoxLayout *layout_ = nullptr;
};
