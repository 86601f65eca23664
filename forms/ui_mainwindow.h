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

// The main window's form: the widget tree, its grid, the two palettes and
// the fixed texts. It sets properties and layout only; the window that
// derives from it makes the menus and every connection.
class Ui_MainWindow
{
public:
    // In construction order; each object's name is its member's name.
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

    // Builds everything on `MainWindow`; call once, before anything else
    // touches a widget. Ends with retranslateUi.
    void setupUi(QMainWindow *MainWindow);
    // Sets the window's provisional title and every text of the form.
    void retranslateUi(QMainWindow *MainWindow);
};
