#include "widgets/listrebuild.h"

#include "widgets/widestrowdelegate.h"

#include <QAbstractItemModel>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QListWidgetItem>
#include <QObject>
#include <QSignalBlocker>

#include <vector>

namespace {

// A model offers its reset only to itself. Named through a class derived
// from the model's base, the two protected members can still be reached as
// members of that base; no object of this class is ever made.
struct ModelReset : QAbstractItemModel
{
    static void begin(QAbstractItemModel *model) { (model->*&ModelReset::beginResetModel)(); }
    static void end(QAbstractItemModel *model) { (model->*&ModelReset::endResetModel)(); }
};

// Row items that a list does not show at present, kept for a longer list.
// A child of the list, so the items go with it.
class SpareRows : public QObject
{
    Q_OBJECT

public:
    explicit SpareRows(QListWidget *list) : QObject(list) { }
    ~SpareRows() override
    {
        for (QListWidgetItem *item : items)
            delete item;
    }

    static SpareRows *of(QListWidget *list)
    {
        auto *spare = list->findChild<SpareRows *>(QString(), Qt::FindDirectChildrenOnly);
        return spare ? spare : new SpareRows(list);
    }

    std::vector<QListWidgetItem *> items;
};

// Gives the list exactly the rows `texts`, while its model's signals are
// blocked inside a reset.
void replaceRows(QListWidget *list, const QStringList &texts)
{
    const int wanted = int(texts.size());
    const int present = list->count();
    SpareRows *spare = nullptr;
    if (present > wanted) {
        // From the front: the model's row array drops its first entry in
        // constant time, and any other only by moving the rest.
        spare = SpareRows::of(list);
        spare->items.reserve(spare->items.size() + size_t(present - wanted));
        for (int i = wanted; i < present; ++i)
            spare->items.push_back(list->takeItem(0));
    }
    const int kept = std::min(present, wanted);
    for (int row = 0; row < kept; ++row)
        list->item(row)->setText(texts.at(row));
    int row = kept;
    if (row < wanted) {
        spare = SpareRows::of(list);
        for (; row < wanted && !spare->items.empty(); ++row) {
            QListWidgetItem *item = spare->items.back();
            spare->items.pop_back();
            item->setText(texts.at(row));
            list->insertItem(row, item);
        }
    }
    if (row < wanted)
        list->insertItems(row, texts.sliced(row));
}

} // namespace

ListRebuild::ListRebuild(QListWidget *list) : m_list(list)
{
    // The first half of QListWidget::clear(); its signals reach their
    // slots now.
    list->selectionModel()->clear();
}

ListRebuild::~ListRebuild()
{
    if (!m_filled)
        fill(QStringList());
}

void ListRebuild::fill(const QStringList &texts)
{
    Q_ASSERT(!m_filled);
    m_filled = true;
    if (m_list->isSortingEnabled()) {
        m_list->clear();
        m_list->addItems(texts);
        return;
    }
    const WidestRowDelegate::IncomingRows incoming(m_list, texts);
    QAbstractItemModel *model = m_list->model();
    ModelReset::begin(model);
    {
        const QSignalBlocker blocker(model);
        replaceRows(m_list, texts);
    }
    ModelReset::end(model);
}

#include "listrebuild.moc"
