#pragma once

#include <QDialog>
#include <QString>

class QDialogButtonBox;
class QVBoxLayout;

// A text (HTML or plain) in a read-only browser above Ok, or Ok and Cancel,
// sized from the text's length and the screen.
class SimpleDialog : public QDialog
{
    Q_OBJECT

public:
    explicit SimpleDialog(QWidget *parent = nullptr, const QString &title = QString(),
                          const QString &text = QStringLiteral("Text not specified."),
                          bool cancel = false);

    void show_beside_window(QWidget *window = nullptr);

    QDialogButtonBox *buttonBox = nullptr;
    QVBoxLayout *layout_ = nullptr;
};
