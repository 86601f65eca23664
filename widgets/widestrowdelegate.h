#pragma once

#include <QHash>
#include <QSize>
#include <QString>
#include <QStringList>
#include <QStyledItemDelegate>

#include <array>
#include <vector>

class QListWidget;

// Gives every row of a list widget one size: the height of a row and the
// width of the widest row of the list's current content. The list is put
// into uniform item sizes, so a layout asks for one size instead of
// shaping the text of every row, which for a list of all roots took far
// longer than a frame. The rows look as before: the same height and font,
// none clipped, and the horizontal scroll bar reaches the end of the
// longest row. Painting is the styled delegate's own.
//
// Finding the widest row stays cheap per row: a row's width is first
// estimated from per-character advances, and only the rows that could be
// the widest (and any holding characters outside printable ASCII) are
// measured exactly, once per distinct text and font. The measurements are
// dropped when the list's font or style changes (the application font, a
// style sheet on the window or on the list).
//
// A row whose height differs from the others' (a fallback font for a
// character the font lacks can make it taller) turns the list back to
// measuring row by row until its content changes.
//
// The rows are assumed to differ only in their text, as plain text items do.
class WidestRowDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    // Installs itself as `list`'s delegate, as a child of `list`.
    explicit WidestRowDelegate(QListWidget *list);

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

    // While one lives, the rows `list` gains (by an insertion, or all of its
    // rows after a model reset) have their widths estimated from `texts`,
    // while the texts are at hand, rather than read back from the items.
    // Does nothing for a list without this delegate.
    class IncomingRows
    {
    public:
        IncomingRows(QListWidget *list, const QStringList &texts);
        ~IncomingRows();
        IncomingRows(const IncomingRows &) = delete;
        IncomingRows &operator=(const IncomingRows &) = delete;

    private:
        WidestRowDelegate *m_delegate;
    };

    // QListWidget::addItems with the estimates taken from `texts`. Works on
    // any list; without this delegate it is addItems alone.
    static void addItems(QListWidget *list, const QStringList &texts);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    // The list's own model goes with the list, once the list is a plain
    // QWidget: its last signals find no list to update.
    bool listAlive() const;
    void contentChanged();
    void rowsInserted(const QModelIndex &parent, int first, int last);
    void rowsRemoved(const QModelIndex &parent, int first, int last);
    void rowsChanged(const QModelIndex &topLeft, const QModelIndex &bottomRight);
    void contentReordered();
    void contentReset();
    QString rowText(int row) const;
    // Advances and estimates for `font`; true when they had to be redone.
    bool useFont(const QFont &font) const;
    float estimate(const QString &text) const;
    // Estimates of `texts` into `out`, fetching the texts a few ahead.
    void estimateAll(const QStringList &texts, std::vector<float> &out) const;
    QSize widestRow(const QStyleOptionViewItem &option, const QModelIndex &sample) const;
    QSize exactSize(const QStyleOptionViewItem &option, const QModelIndex &index) const;
    void forgetMeasurements();

    QListWidget *m_list;
    QObject *m_listObject; // the same, asked what it still is
    // Each row's text, shared with its item (no text is copied), and null
    // for a row whose display data is no text. Kept so that a new font is
    // estimated from the texts at hand: reading every item back costs far
    // more, since each read copies the text's handle with an atomic count.
    QStringList m_texts;
    // The estimates belong to the font named by m_fontKey: the advances of
    // printable ASCII (from U+0020) and each row's estimated text width,
    // negative for a row that is to be measured exactly.
    mutable QString m_fontKey;
    mutable std::array<float, 0x5F> m_advances {};
    mutable std::vector<float> m_estimates;
    // The rows about to arrive, from IncomingRows, and their estimates for
    // m_fontKey (none when the font changed in between).
    const QStringList *m_incomingTexts = nullptr;
    std::vector<float> m_incoming;
    // Exact sizes by text, for the font and style named by m_sizeKey.
    mutable QString m_sizeKey;
    mutable QHash<QString, QSize> m_exact;
    mutable QSize m_size;
    mutable bool m_sizeValid = false;
    // Some row is taller or shorter than the rest.
    mutable bool m_mixedHeights = false;
};
