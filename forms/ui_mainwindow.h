#pragma once

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QLabel>
#include <QListWidget>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusBar>
#include <QWidget>

// The main window's form: the widget tree, grid, palettes and texts.
class Ui_MainWindow
{
public:
    QAction *actionAbout = nullptr;
    QWidget *centralwidget = nullptr;
    QGridLayout *gridLayout = nullptr;
    QPushButton *helpButton = nullptr;
    QLabel *label_3 = nullptr;
    QFrame *hLine = nullptr;
    QListWidget *rootWidget = nullptr;
    QPushButton *quitButton = nullptr;
    QLabel *label_2 = nullptr;
    QPushButton *findRootsButton = nullptr;
    QListWidget *synonymWidget = nullptr;
    QComboBox *comboBox = nullptr;
    QPushButton *showRootsWithSynButton = nullptr;
    QPushButton *rogetButton = nullptr;
    QPushButton *showAllRootsButton = nullptr;
    QCheckBox *checkBoxSort = nullptr;
    QLabel *dupLabel = nullptr;
    QMenuBar *menubar = nullptr;
    QStatusBar *statusbar = nullptr;

    void setupUi(QMainWindow *MainWindow);
    void retranslateUi(QMainWindow *MainWindow);
};

namespace Ui {
class MainWindow : public Ui_MainWindow { };
} // namespace Ui
