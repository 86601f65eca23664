#include "widgets/widestrowdelegate.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QFont>
#include <QFontMetricsF>
#include <QListWidget>
#include <QListWidgetItem>
#include <QStyle>
#include <QVariant>

#include <algorithm>

namespace {

// Kerning and shaping move a text's width away from the sum of its
// characters' advances by far less than this share (a few per cent on the
// thesaurus texts), so a row whose estimate lies below the widest estimate
// by more than the margin cannot be the widest row.
constexpr double shareMargin = 0.10;
constexpr double pixelMargin = 8.0;

QString sizeKey(const QStyleOptionViewItem &option)
{
    const QStyle *style = option.widget ? option.widget->style() : nullptr;
    return option.font.key() + QLatin1Char('|') + QString::number(quintptr(style), 16);
}

} // namespace

WidestRowDelegate::WidestRowDelegate(QListWidget *list)
    : QStyledItemDelegate(list), m_list(list), m_listObject(list)
{
    list->setItemDelegate(this);
    list->setUniformItemSizes(true);
    list->installEventFilter(this);
    const QAbstractItemModel *model = list->model();
    connect(model, &QAbstractItemModel::rowsInserted, this, &WidestRowDelegate::rowsInserted);
    connect(model, &QAbstractItemModel::rowsRemoved, this, &WidestRowDelegate::rowsRemoved);
    connect(model, &QAbstractItemModel::dataChanged, this, &WidestRowDelegate::rowsChanged);
    connect(model, &QAbstractItemModel::rowsMoved, this, &WidestRowDelegate::contentReordered);
    connect(model, &QAbstractItemModel::layoutChanged, this, &WidestRowDelegate::contentReordered);
    connect(model, &QAbstractItemModel::modelReset, this, &WidestRowDelegate::contentReset);
    contentReordered();
}

QSize WidestRowDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    if (useFont(option.font))
        m_sizeValid = false;
    const QString key = sizeKey(option);
    if (key != m_sizeKey) {
        m_sizeKey = key;
        m_exact.clear();
        m_sizeValid = false;
    }
    if (!m_sizeValid) {
        m_size = widestRow(option, index);
        m_sizeValid = true;
        // One size for all would give a taller row the height of the
        // others; such content is laid out again row by row, which is slow
        // but rare (a fallback font for a character the font lacks).
        if (m_mixedHeights && m_list->uniformItemSizes()) {
            QListWidget *list = m_list;
            QMetaObject::invokeMethod(
                list,
                [list] {
                    list->setUniformItemSizes(false);
                    list->doItemsLayout();
                },
                Qt::QueuedConnection);
        }
    }
    // A row of printable ASCII has the height of every such row; any other
    // row keeps its own, which a fallback font can make taller.
    const int row = index.row();
    if (row >= 0 && size_t(row) < m_estimates.size() && m_estimates[size_t(row)] < 0.0F)
        return QSize(m_size.width(), exactSize(option, index).height());
    return m_size;
}

bool WidestRowDelegate::eventFilter(QObject *watched, QEvent *event)
{
    switch (event->type()) {
    case QEvent::FontChange:
    case QEvent::StyleChange:
    case QEvent::ApplicationFontChange:
        forgetMeasurements();
        break;
    default:
        break;
    }
    return QStyledItemDelegate::eventFilter(watched, event);
}

void WidestRowDelegate::forgetMeasurements()
{
    m_sizeKey.clear();
    m_exact.clear();
    m_sizeValid = false;
    useFont(m_list->font());
}

bool WidestRowDelegate::useFont(const QFont &font) const
{
    const QString key = font.key();
    if (key == m_fontKey)
        return false;
    m_fontKey = key;
    const QFontMetricsF metrics(font);
    for (size_t i = 0; i < m_advances.size(); ++i)
        m_advances[i] = float(metrics.horizontalAdvance(QChar(char16_t(0x20 + i))));
    estimateAll(m_texts, m_estimates);
    return true;
}

WidestRowDelegate::IncomingRows::IncomingRows(QListWidget *list, const QStringList &texts)
    : m_delegate(qobject_cast<WidestRowDelegate *>(list->itemDelegate()))
{
    if (!m_delegate)
        return;
    m_delegate->m_incomingTexts = &texts;
    // With a new font every row is estimated afresh anyway.
    if (!m_delegate->useFont(list->font()))
        m_delegate->estimateAll(texts, m_delegate->m_incoming);
}

WidestRowDelegate::IncomingRows::~IncomingRows()
{
    if (m_delegate) {
        m_delegate->m_incomingTexts = nullptr;
        m_delegate->m_incoming.clear();
    }
}

void WidestRowDelegate::addItems(QListWidget *list, const QStringList &texts)
{
    const IncomingRows incoming(list, texts);
    list->addItems(texts);
}

QString WidestRowDelegate::rowText(int row) const
{
    const QVariant display = m_list->item(row)->data(Qt::DisplayRole);
    if (display.typeId() != QMetaType::QString)
        return QString();
    return *static_cast<const QString *>(display.constData());
}

void WidestRowDelegate::estimateAll(const QStringList &texts, std::vector<float> &out) const
{
    // The texts can lie scattered in memory (a list of all roots shares the
    // thesaurus's own), so each is fetched a few rows ahead.
    constexpr qsizetype ahead = 8;
    const qsizetype n = texts.size();
    out.resize(size_t(n));
    for (qsizetype i = 0; i < n; ++i) {
        if (i + ahead < n)
            __builtin_prefetch(texts.at(i + ahead).constData());
        out[size_t(i)] = estimate(texts.at(i));
    }
}

float WidestRowDelegate::estimate(const QString &text) const
{
    // A null text stands for display data that is no text; it is measured.
    if (text.isNull())
        return -1.0F;
    float sum = 0.0F;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x20 || u >= 0x20 + m_advances.size())
            return -1.0F;
        sum += m_advances[u - 0x20];
    }
    return sum;
}

bool WidestRowDelegate::listAlive() const
{
    return m_listObject->metaObject()->inherits(&QListWidget::staticMetaObject);
}

void WidestRowDelegate::contentChanged()
{
    m_sizeValid = false;
    m_list->setUniformItemSizes(true);
}

void WidestRowDelegate::rowsInserted(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid() || !listAlive())
        return;
    contentChanged();
    const qsizetype count = last - first + 1;
    if (m_texts.size() + count != m_list->count()) {
        contentReordered();
        return;
    }
    const bool incoming = m_incomingTexts && m_incomingTexts->size() == count;
    if (incoming && m_texts.isEmpty()) {
        m_texts = *m_incomingTexts;
    } else {
        m_texts.insert(first, count, QString());
        for (qsizetype i = 0; i < count; ++i)
            m_texts[first + i] = incoming ? m_incomingTexts->at(i) : rowText(int(first + i));
    }
    if (useFont(m_list->font()))
        return; // every row estimated afresh
    if (incoming && m_incoming.size() == size_t(count)) {
        m_estimates.insert(m_estimates.begin() + first, m_incoming.begin(), m_incoming.end());
        return;
    }
    m_estimates.insert(m_estimates.begin() + first, size_t(count), 0.0F);
    for (qsizetype row = first; row <= last; ++row)
        m_estimates[size_t(row)] = estimate(m_texts.at(row));
}

void WidestRowDelegate::rowsRemoved(const QModelIndex &parent, int first, int last)
{
    if (parent.isValid() || !listAlive())
        return;
    contentChanged();
    const qsizetype count = last - first + 1;
    if (last < m_texts.size() && m_texts.size() - count == m_list->count()) {
        m_texts.remove(first, count);
        m_estimates.erase(m_estimates.begin() + first, m_estimates.begin() + last + 1);
    } else {
        contentReordered();
    }
}

void WidestRowDelegate::rowsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight)
{
    if (!listAlive())
        return;
    contentChanged();
    if (bottomRight.row() >= m_texts.size() || m_texts.size() != m_list->count()) {
        contentReordered();
        return;
    }
    for (int row = topLeft.row(); row <= bottomRight.row(); ++row) {
        m_texts[row] = rowText(row);
        m_estimates[size_t(row)] = estimate(m_texts.at(row));
    }
}

void WidestRowDelegate::contentReordered()
{
    if (!listAlive())
        return;
    contentChanged();
    m_texts.clear();
    m_texts.reserve(m_list->count());
    for (int row = 0; row < m_list->count(); ++row)
        m_texts.append(rowText(row));
    m_fontKey.clear();
    useFont(m_list->font());
}

// A rebuild (ListRebuild) announces all of its rows by a reset.
void WidestRowDelegate::contentReset()
{
    if (!listAlive())
        return;
    if (!m_incomingTexts || m_incomingTexts->size() != m_list->count()) {
        contentReordered();
        return;
    }
    contentChanged();
    m_texts = *m_incomingTexts;
    if (useFont(m_list->font()))
        return;
    if (m_incoming.size() == size_t(m_texts.size()))
        m_estimates.swap(m_incoming); // IncomingRows drops what is left
    else
        estimateAll(m_texts, m_estimates);
}

QSize WidestRowDelegate::exactSize(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QString text = index.data(Qt::DisplayRole).toString();
    const auto found = m_exact.constFind(text);
    if (found != m_exact.constEnd())
        return *found;
    const QSize size = QStyledItemDelegate::sizeHint(option, index);
    m_exact.insert(text, size);
    return size;
}

QSize WidestRowDelegate::widestRow(const QStyleOptionViewItem &option, const QModelIndex &sample) const
{
    const QAbstractItemModel *model = m_list->model();
    const int rows = int(m_estimates.size());
    int widestEstimateRow = -1;
    float widestEstimate = -1.0F;
    for (int row = 0; row < rows; ++row) {
        if (m_estimates[size_t(row)] > widestEstimate) {
            widestEstimate = m_estimates[size_t(row)];
            widestEstimateRow = row;
        }
    }
    // Every row that could be the widest is measured: the rows near the
    // widest estimate and every row that has no estimate.
    const float threshold = float(double(widestEstimate) * (1.0 - shareMargin) - pixelMargin);
    int width = 0;
    int height = -1;
    int otherHeight = -1;
    m_mixedHeights = false;
    for (int row = 0; row < rows; ++row) {
        const float e = m_estimates[size_t(row)];
        if (e >= 0.0F && e < threshold)
            continue;
        const QSize size = exactSize(option, model->index(row, 0));
        width = std::max(width, size.width());
        if (row == widestEstimateRow) {
            height = size.height();
        } else if (e < 0.0F) {
            if (otherHeight >= 0 && otherHeight != size.height())
                m_mixedHeights = true;
            otherHeight = size.height();
        }
    }
    if (height < 0)
        height = otherHeight >= 0 ? otherHeight : QStyledItemDelegate::sizeHint(option, sample).height();
    else if (otherHeight >= 0 && otherHeight != height)
        m_mixedHeights = true;
    return QSize(width, height);
}
