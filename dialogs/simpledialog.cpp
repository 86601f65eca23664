#include "dialogs/simpledialog.h"

// Provisional.
SimpleDialog::SimpleDialog(QWidget *parent, const QString &title, const QString &, bool)
    : QDialog(parent)
{
    if (!title.isEmpty())
        setWindowTitle(title);
}

void SimpleDialog::show_beside_window(QWidget *) { show(); }
