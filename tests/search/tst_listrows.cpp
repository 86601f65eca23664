// The lists give every row one size to lay out fast; they must look as a
// list that measures every row does: same row heights, same scroll ranges,
// no row narrower than its text.
#include "app/programconstants.h"
#include "styles/lightDarkStyles.h"
#include "tests/support/testsupport.h"
#include "widgets/widestrowdelegate.h"

#include <QApplication>
#include <QFont>
#include <QFontMetricsF>
#include <QHBoxLayout>
#include <QListWidget>
#include <QScrollBar>
#include <QStringList>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QWidget>

#include <algorithm>

namespace {

// A window with a list that measures every row (Qt's default) beside one
// with the widest-row delegate, both filled alike.
struct ListPair
{
    QWidget window;
    QListWidget *measured = new QListWidget(&window);
    QListWidget *uniform = new QListWidget(&window);

    ListPair()
    {
        new WidestRowDelegate(uniform);
        auto *layout = new QHBoxLayout(&window);
        layout->addWidget(measured);
        layout->addWidget(uniform);
        // Narrow, so that most rows are wider than the lists and the
        // horizontal scroll range shows the widest.
        window.resize(180, 260);
        window.show();
    }

    void addItems(const QStringList &texts)
    {
        measured->addItems(texts);
        WidestRowDelegate::addItems(uniform, texts);
    }
    void addItem(const QString &text)
    {
        measured->addItem(text);
        uniform->addItem(text);
    }
    void clear()
    {
        measured->clear();
        uniform->clear();
    }
};

void settle()
{
    for (int i = 0; i < 3; ++i)
        QApplication::processEvents();
}

// Compares what the user can see and reach.
void compareLists(const ListPair &pair)
{
    settle();
    const QListWidget *a = pair.measured;
    const QListWidget *b = pair.uniform;
    QCOMPARE(b->count(), a->count());
    QCOMPARE(b->horizontalScrollBar()->maximum(), a->horizontalScrollBar()->maximum());
    QCOMPARE(b->verticalScrollBar()->maximum(), a->verticalScrollBar()->maximum());
    QCOMPARE(b->horizontalScrollBar()->isVisible(), a->horizontalScrollBar()->isVisible());
    QStyleOptionViewItem option;
    option.initFrom(a);
    const QStyledItemDelegate plain;
    for (int row = 0; row < a->count(); ++row) {
        const QRect ra = a->visualItemRect(a->item(row));
        const QRect rb = b->visualItemRect(b->item(row));
        QCOMPARE(rb.top(), ra.top());
        QCOMPARE(rb.height(), ra.height());
        QVERIFY2(rb.width() >= ra.width(), qPrintable(a->item(row)->text()));
    }
}

} // namespace

class TestListRows : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void sameAsMeasured_data();
    void sameAsMeasured();
    void followsFontAndStyle_data();
    void followsFontAndStyle();
    void kerningCanMisleadTheEstimate();
    void rowsAddedAfterLayout();
};

void TestListRows::sameAsMeasured_data()
{
    QTest::addColumn<QStringList>("texts");

    QTest::newRow("one row") << QStringList {QStringLiteral("glad")};
    QTest::newRow("widest in the middle")
        << QStringList {QStringLiteral("a"), QStringLiteral("six of one and half a dozen of the other"),
                        QStringLiteral("abc")};
    QTest::newRow("widest last") << QStringList {QStringLiteral("ab"), QStringLiteral("abc"),
                                                 QStringLiteral("a rather longer root phrase")};
    // Kerning pulls these in, so their estimates run high; the narrow-letter
    // row has more characters but is narrower.
    QTest::newRow("kerning against letter widths")
        << QStringList {QStringLiteral("AVAVAVAVAVAVAVAV"), QStringLiteral("iiiiiiiiiiiiiiiiiiiiii"),
                        QStringLiteral("WWWWWWWWWWWW")};
    // Characters outside printable ASCII have no estimate and are measured:
    // full-width letters are far wider than their count suggests.
    QTest::newRow("wide characters") << QStringList {QStringLiteral("a long plain ascii row"),
                                                     QStringLiteral("\uFF37\uFF37\uFF37\uFF37\uFF37\uFF37")};
    QTest::newRow("accented and tab")
        << QStringList {QStringLiteral("caf\u00e9"), QStringLiteral("Stra\u00dfe"), QStringLiteral("a\tb")};
    QTest::newRow("empty rows") << QStringList {QString(), QStringLiteral("x"), QString()};
    QStringList many;
    for (int i = 0; i < 400; ++i)
        many.append(QString(1 + i % 37, QLatin1Char(char('a' + i % 26))));
    QTest::newRow("many rows") << many;
}

void TestListRows::sameAsMeasured()
{
    QFETCH(QStringList, texts);
    ListPair pair;
    pair.addItems(texts);
    compareLists(pair);
    // Cleared and refilled in reverse, as every search does.
    pair.clear();
    std::reverse(texts.begin(), texts.end());
    pair.addItems(texts);
    compareLists(pair);
}

void TestListRows::followsFontAndStyle_data()
{
    QTest::addColumn<QString>("sheet");
    QTest::addColumn<int>("appPointSize");
    QTest::addColumn<QString>("appSheet");

    const QString light = QString::fromLatin1(lexivault::LIGHT_STYLESHEET);
    const QString dark = QString::fromLatin1(lexivault::DARK_STYLESHEET);
    QTest::newRow("window sheet, larger")
        << QStringLiteral("font-family: 'DejaVu Serif'; font-size: 20pt") << 0 << light;
    QTest::newRow("window sheet, bold italic")
        << QStringLiteral("font-size: 14pt; font-weight: bold; font-style: italic") << 0 << light;
    QTest::newRow("application font") << QString() << 17 << light;
    QTest::newRow("theme change") << QString() << 0 << dark;
}

// A font preview sets each window's sheet, the stored font is the
// application font, and the theme is the application's sheet. Each must
// re-measure the rows.
void TestListRows::followsFontAndStyle()
{
    QFETCH(QString, sheet);
    QFETCH(int, appPointSize);
    QFETCH(QString, appSheet);

    const QFont appFont = QApplication::font();
    qApp->setStyleSheet(QString::fromLatin1(lexivault::LIGHT_STYLESHEET));
    ListPair pair;
    pair.addItems(
        {QStringLiteral("happy"), QStringLiteral("the longest row of them all"), QStringLiteral("glad")});
    compareLists(pair);
    if (!sheet.isEmpty())
        pair.window.setStyleSheet(sheet);
    qApp->setStyleSheet(appSheet);
    if (appPointSize > 0) {
        QFont larger = appFont;
        larger.setPointSize(appPointSize);
        QApplication::setFont(larger);
    }
    compareLists(pair);
    pair.window.setStyleSheet(QString());
    QApplication::setFont(appFont);
    qApp->setStyleSheet(QString());
    compareLists(pair);
}

// A kerned text is narrower than its letters' advances add up to; a plain
// row whose advances add up to a little less is then the wider one.
void TestListRows::kerningCanMisleadTheEstimate()
{
    ListPair pair;
    const QFontMetricsF metrics(pair.uniform->font());
    const auto advances = [&](const QString &text) {
        qreal sum = 0;
        for (const QChar c : text)
            sum += metrics.horizontalAdvance(c);
        return sum;
    };
    const QString kerned = QStringLiteral("AVAVAVAVAVAVAVAVAVAVAVAVAV");
    const qreal kernedAdvances = advances(kerned);
    QString plain;
    while (advances(plain + QLatin1Char('x')) < kernedAdvances - 0.5)
        plain += QLatin1Char('x');
    while (advances(plain + QLatin1Char('i')) < kernedAdvances - 0.2)
        plain += QLatin1Char('i');
    if (advances(plain) <= metrics.horizontalAdvance(kerned) + 1)
        QSKIP("the list's font does not kern these letters");

    pair.addItems({kerned, plain});
    compareLists(pair);
}

// The marker row is added on its own after the list was laid out.
void TestListRows::rowsAddedAfterLayout()
{
    ListPair pair;
    pair.addItems({QStringLiteral("a"), QStringLiteral("ab")});
    compareLists(pair);
    pair.addItem(QStringLiteral("[nothing found] and a good deal more"));
    compareLists(pair);
    pair.measured->item(1)->setText(QStringLiteral("a row that grew much wider than the marker"));
    pair.uniform->item(1)->setText(QStringLiteral("a row that grew much wider than the marker"));
    compareLists(pair);
    delete pair.measured->takeItem(1);
    delete pair.uniform->takeItem(1);
    compareLists(pair);
}

LEXIVAULT_TEST_MAIN(TestListRows)
#include "tst_listrows.moc"
