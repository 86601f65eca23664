#include "mainwindow/mainwindow.h"

#include "app/programconstants.h"
#include "dialogs/placement.h"

#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QMetaType>
#include <QScreen>
#include <QSettings>
#include <QVariant>

using namespace lexivault;

namespace {

const QString generalGroup = QStringLiteral("General");
const QString showHelpKey = QStringLiteral("ShowHelp");
const QString comboBoxItemsKey = QStringLiteral("ComboBoxItems");
const QString lineEditKey = QStringLiteral("LineEdit");
const QString alphaSortKey = QStringLiteral("alphaSort");
const QString fontStringKey = QStringLiteral("fontString");
const QString mainWindowGroup = QStringLiteral("MainWindow");
const QString sizeKey = QStringLiteral("Size");
const QString positionKey = QStringLiteral("Position");

const QSize defaultSize(560, 386);
const QPoint defaultPosition(100, 100);

// Text-based stores (the INI files of Linux) hand every scalar back as a
// string. A boolean is read from the texts QVariant::toBool understands,
// "1", "0", "true" and "false" in any letter case; anything else, say a
// hand-edited or foreign store, yields the default rather than a guess.
bool boolValue(const QVariant &value, bool fallback)
{
    if (value.typeId() == QMetaType::Bool)
        return value.toBool();
    if (value.typeId() == QMetaType::QString) {
        const QString text = value.toString();
        if (text == QLatin1String("1") || text.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0)
            return true;
        if (text == QLatin1String("0") || text.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0)
            return false;
    }
    return fallback;
}

QString textValue(const QVariant &value, const QString &fallback)
{
    if (value.typeId() == QMetaType::QString)
        return value.toString();
    return fallback;
}

// A list of one text comes back from a text-based store as a plain string.
QStringList textListValue(const QVariant &value)
{
    if (value.typeId() == QMetaType::QStringList)
        return value.toStringList();
    if (value.typeId() == QMetaType::QString)
        return QStringList {value.toString()};
    if (value.typeId() == QMetaType::QVariantList) {
        QStringList texts;
        const QVariantList items = value.toList();
        for (const QVariant &item : items) {
            if (item.typeId() != QMetaType::QString)
                return {};
            texts << item.toString();
        }
        return texts;
    }
    return {};
}

QSize sizeValue(const QVariant &value, const QSize &fallback)
{
    return value.typeId() == QMetaType::QSize ? value.toSize() : fallback;
}

QPoint pointValue(const QVariant &value, const QPoint &fallback)
{
    return value.typeId() == QMetaType::QPoint ? value.toPoint() : fallback;
}

} // namespace

void MainWindow::read_settings()
{
    settings->beginGroup(generalGroup);

    show_first_help = boolValue(settings->value(showHelpKey), true);

    // The first of texts equal but for letter case wins, and the combo box
    // refuses entries beyond its maximum, so the first ones survive.
    comboBox->clear();
    const QStringList history = textListValue(settings->value(comboBoxItemsKey));
    for (const QString &text : history) {
        if (comboBox->count() >= comboBox->maxCount())
            break;
        if (comboBox->findText(text, Qt::MatchFixedString) == -1)
            comboBox->addItem(text);
    }

    // Not filtered by the validator, and it replaces whatever the combo box
    // put into the entry while the history was restored.
    lineEdit->setText(textValue(settings->value(lineEditKey), QString()));

    // setChecked emits no clicked(), so the sort handler does not run.
    alphaSort = boolValue(settings->value(alphaSortKey), false);
    checkBoxSort->setChecked(alphaSort);

    // A default QFont is the application font of this moment: the
    // platform's at construction, the start-up font at factory defaults.
    // An unparsable description leaves that copy in place.
    font_ = QFont();
    font_.fromString(textValue(settings->value(fontStringKey), font_.toString()));

    settings->endGroup();
    settings->beginGroup(mainWindowGroup);

    // A hand-edited or foreign store may hold any number: the position and
    // size are bounded before any sum is made of them, the size to the
    // screen the window is going to, and the window is moved back where
    // the user can reach its title bar.
    const QPoint stored = boundedPosition(pointValue(settings->value(positionKey), defaultPosition));
    const QScreen *primary = QGuiApplication::primaryScreen();
    const QScreen *target = QGuiApplication::screenAt(stored);
    if (!target)
        target = primary;
    const QRect targetArea = target ? target->availableGeometry() : QRect();
    QSize storedSize = sizeValue(settings->value(sizeKey), defaultSize);
    if (storedSize.isEmpty())
        storedSize = defaultSize;
    const QSize size = targetArea.isValid() ? boundedSize(storedSize, targetArea.size()) : storedSize;
    resize(size);

    QList<QRect> areas;
    const QList<QScreen *> screens = QGuiApplication::screens();
    for (const QScreen *screen : screens)
        areas << screen->availableGeometry();
    const QRect frame(stored, frameGeometry().size());
    // A window that had to shrink to its screen is placed wholly on it.
    if (size != storedSize)
        move(keptInside(frame, targetArea));
    else
        move(reachablePosition(frame, areas, primary ? primary->availableGeometry() : QRect()));

    settings->endGroup();
}

// Once uninstall has sent the store to the Trash, nothing may create it
// again: not the sort box, Clear History or the factory defaults, nor quit.
void MainWindow::write_settings()
{
    if (!writePreferences)
        return;
    settings->beginGroup(generalGroup);
    settings->setValue(showHelpKey, show_first_help);
    settings->setValue(comboBoxItemsKey, allItems());
    settings->setValue(lineEditKey, lineEdit->text());
    settings->setValue(alphaSortKey, alphaSort);
    settings->setValue(fontStringKey, font_.toString());
    settings->endGroup();

    settings->beginGroup(mainWindowGroup);
    settings->setValue(sizeKey, size());
    settings->setValue(positionKey, pos());
    settings->endGroup();
}

// The factory defaults are what read_settings yields from a store without
// keys; reading through an empty handle gives them without touching the
// real store until the final write.
void MainWindow::set_to_defaults()
{
    const QMessageBox::StandardButton answer
        = QMessageBox::question(this, _app_name,
                                QStringLiteral("Do you want to change all ") + _app_name
                                    + QStringLiteral(" settings to their factory default values?"),
                                QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return;

    settings = std::make_unique<QSettings>(QStringLiteral("/tmp") + QLatin1Char('/')
                                           + QStringLiteral("NoSuchFile.ini"));
    read_settings();
    center_window(this);
    settings = std::make_unique<QSettings>();
    write_settings();
}
