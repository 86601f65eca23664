#pragma once

#include "thesaurus/textid.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <memory>
#include <optional>
#include <span>

namespace lexivault {

// The whole thesaurus in memory. Every distinct text is stored once; each
// root's synonyms are kept twice as arrays of handles, in file order and in
// alphabetical order (full Unicode case folding, compared code point by
// code point, stable). Built once, read-only afterwards, and read from one
// thread at a time: the text of a handle that is no root is made the first
// time it is asked for.
class ThesaurusIndex
{
public:
    ThesaurusIndex();
    ~ThesaurusIndex();
    ThesaurusIndex(ThesaurusIndex &&) noexcept;
    ThesaurusIndex &operator=(ThesaurusIndex &&) noexcept;

    // Parses decoded text: lines end at "\n", "\r\n" or a lone "\r"; each
    // line loses its trailing white space and splits at every comma into
    // the root and its synonyms. A later line for the same root replaces
    // the earlier one's synonyms; every line still counts as a root line.
    // (A lone surrogate, which decoded data never holds, reads as U+FFFD.)
    static ThesaurusIndex fromText(QStringView text);
    // The same from the UTF-8 form, which must be valid UTF-8 (the loader
    // checks it first); the fields are interned straight from the bytes.
    static ThesaurusIndex fromUtf8(QByteArrayView text);
    // The same, building on `threads` threads (all joined before it returns);
    // the index does not depend on how many. The one above uses every core
    // the process may run on.
    static ThesaurusIndex fromUtf8(QByteArrayView text, int threads);

    // Number of distinct texts; handles run from 0 to textCount() - 1.
    qsizetype textCount() const;
    const QString &text(TextId id) const;
    // The handle of `text` when the thesaurus holds it as a root or a
    // synonym (exact, case-sensitive), nothing otherwise.
    std::optional<TextId> find(QStringView text) const;

    // Every root in file order, one entry per line of the file.
    std::span<const TextId> rootLines() const;

    // True when `id` heads at least one line.
    bool isRoot(TextId id) const;
    // The synonyms of a root's last line; empty for a root without
    // synonyms and for a text that is no root.
    std::span<const TextId> synonyms(TextId root) const;
    std::span<const TextId> alphaSynonyms(TextId root) const;

    // Texts with equal ranks have equal full case foldings, and only those.
    quint32 foldRank(TextId id) const;

    // Pairs of root line and synonym, summed over the lines as the maps hold them.
    qsizetype pairCount() const;
    // Number of distinct roots, the keys of the maps.
    qsizetype rootCount() const;

    // The texts of `ids`, in order (shared copies, no text is duplicated).
    QStringList texts(std::span<const TextId> ids) const;

private:
    struct Data;
    std::unique_ptr<Data> d;
};

// The window's `roots` and `rootsAlphaSyn`: a root's synonyms in one order,
// looked up by the root's text. Both views share one index.
class SynonymMap
{
public:
    SynonymMap() = default;
    SynonymMap(std::shared_ptr<const ThesaurusIndex> index, bool alphabetical);

    bool contains(const QString &root) const;
    // Handles of the root's synonyms; empty when `root` is no key.
    std::span<const TextId> value(const QString &root) const;
    // The same by the root's handle, with no lookup by text.
    std::span<const TextId> value(TextId root) const;
    // The same synonyms as texts, ready for QListWidget::addItems.
    QStringList texts(const QString &root) const;
    qsizetype size() const;
    const ThesaurusIndex *index() const { return m_index.get(); }

private:
    std::shared_ptr<const ThesaurusIndex> m_index;
    bool m_alphabetical = false;
};

// The window's `all_roots`: every root in file order.
class RootList
{
public:
    RootList() = default;
    explicit RootList(std::shared_ptr<const ThesaurusIndex> index);

    qsizetype size() const;
    bool isEmpty() const { return size() == 0; }
    QString at(qsizetype i) const;
    TextId idAt(qsizetype i) const;
    std::span<const TextId> ids() const;
    const ThesaurusIndex *index() const { return m_index.get(); }

private:
    std::shared_ptr<const ThesaurusIndex> m_index;
};

} // namespace lexivault
