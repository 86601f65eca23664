#pragma once

#include <QObject>

class QMainWindow;

namespace lexivault {

// Keeps a main window within the available area of its screen. Its layout
// would otherwise raise the window's minimum size to whatever its widgets
// ask for: a central widget that may not shrink below its size hint grows
// with every text shown in it, and a 512 pt font asks for tens of
// thousands of pixels. While the window is shown, its minimum is the least
// size at which its widgets fit, bounded to the area, and the window is no
// larger than the area. Installs itself on `window`, which owns it.
class ScreenBound : public QObject
{
    Q_OBJECT

public:
    explicit ScreenBound(QMainWindow *window);

    // Bounds the window's minimum size and size to its screen now.
    void apply();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QMainWindow *m_window;
};

} // namespace lexivault
