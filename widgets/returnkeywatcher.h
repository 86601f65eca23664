#pragma once

#include <QObject>

class QLineEdit;

// QLineEdit emits returnPressed only while its validator accepts the text,
// yet the entry can hold refused text that the program put there (a
// double-clicked root, the "[nothing found]" marker, a history entry, the
// restored entry). This watcher reports Return and Enter pressed on such
// text; on acceptable text it stays out of the way, so Qt's own handling
// and returnPressed are unchanged.
class ReturnKeyWatcher : public QObject
{
    Q_OBJECT

public:
    // Watches `lineEdit`, as a child of it.
    explicit ReturnKeyWatcher(QLineEdit *lineEdit);

Q_SIGNALS:
    void returnPressedOnRefusedText();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QLineEdit *m_lineEdit;
};
