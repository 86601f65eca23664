#include "forms/ui_mainwindow.h"

#include <QCoreApplication>

// Provisional form: every widget exists in its grid cell so that the window
// can be built; the full settings, palette and texts replace this.
void Ui_MainWindow::setupUi(QMainWindow *MainWindow)
{
    if (MainWindow->objectName().isEmpty())
        MainWindow->setObjectName("MainWindow");
    MainWindow->resize(556, 439);
    actionAbout = new QAction(MainWindow);
    centralwidget = new QWidget(MainWindow);
    gridLayout = new QGridLayout(centralwidget);
    helpButton = new QPushButton(centralwidget);
    gridLayout->addWidget(helpButton, 11, 1, 1, 1);
    label_3 = new QLabel(centralwidget);
    gridLayout->addWidget(label_3, 8, 3, 1, 1);
    hLine = new QFrame(centralwidget);
    hLine->setFrameShape(QFrame::HLine);
    gridLayout->addWidget(hLine, 4, 0, 1, 4);
    rootWidget = new QListWidget(centralwidget);
    gridLayout->addWidget(rootWidget, 9, 0, 1, 2);
    quitButton = new QPushButton(centralwidget);
    gridLayout->addWidget(quitButton, 11, 3, 1, 1);
    label_2 = new QLabel(centralwidget);
    gridLayout->addWidget(label_2, 8, 0, 1, 1);
    findRootsButton = new QPushButton(centralwidget);
    gridLayout->addWidget(findRootsButton, 0, 3, 1, 1);
    synonymWidget = new QListWidget(centralwidget);
    synonymWidget->setSelectionMode(QAbstractItemView::ExtendedSelection);
    gridLayout->addWidget(synonymWidget, 9, 3, 1, 1);
    comboBox = new QComboBox(centralwidget);
    comboBox->setEditable(true);
    comboBox->setMaxCount(99);
    comboBox->setInsertPolicy(QComboBox::InsertAtTop);
    gridLayout->addWidget(comboBox, 0, 0, 1, 2);
    showRootsWithSynButton = new QPushButton(centralwidget);
    gridLayout->addWidget(showRootsWithSynButton, 1, 3, 1, 1);
    rogetButton = new QPushButton(centralwidget);
    gridLayout->addWidget(rogetButton, 11, 0, 1, 1);
    showAllRootsButton = new QPushButton(centralwidget);
    gridLayout->addWidget(showAllRootsButton, 8, 1, 1, 1);
    checkBoxSort = new QCheckBox(centralwidget);
    gridLayout->addWidget(checkBoxSort, 10, 3, 1, 1);
    dupLabel = new QLabel(centralwidget);
    gridLayout->addWidget(dupLabel, 1, 0, 1, 2);
    MainWindow->setCentralWidget(centralwidget);
    menubar = new QMenuBar(MainWindow);
    MainWindow->setMenuBar(menubar);
    statusbar = new QStatusBar(MainWindow);
    MainWindow->setStatusBar(statusbar);
    retranslateUi(MainWindow);
}

void Ui_MainWindow::retranslateUi(QMainWindow *MainWindow)
{
    MainWindow->setWindowTitle(QCoreApplication::translate("MainWindow", "Lexivault", nullptr));
}
