#include "thesaurus/thesaurusindex.h"

// Provisional: an empty index until the loader lands.
struct ThesaurusIndex::Data
{
};

ThesaurusIndex::ThesaurusIndex() : d(std::make_unique<Data>()) { }
ThesaurusIndex::~ThesaurusIndex() = default;
ThesaurusIndex::ThesaurusIndex(ThesaurusIndex &&) noexcept = default;
ThesaurusIndex &ThesaurusIndex::operator=(ThesaurusIndex &&) noexcept = default;
ThesaurusIndex ThesaurusIndex::fromText(QStringView) { return ThesaurusIndex(); }
qsizetype ThesaurusIndex::textCount() const { return 0; }
const QString &ThesaurusIndex::text(TextId) const { static const QString none; return none; }
std::optional<TextId> ThesaurusIndex::find(QStringView) const { return std::nullopt; }
std::span<const TextId> ThesaurusIndex::rootLines() const { return {}; }
bool ThesaurusIndex::isRoot(TextId) const { return false; }
std::span<const TextId> ThesaurusIndex::synonyms(TextId) const { return {}; }
std::span<const TextId> ThesaurusIndex::alphaSynonyms(TextId) const { return {}; }
quint32 ThesaurusIndex::foldRank(TextId) const { return 0; }
qsizetype ThesaurusIndex::pairCount() const { return 0; }

SynonymMap::SynonymMap(std::shared_ptr<const ThesaurusIndex> index, bool alphabetical)
    : m_index(std::move(index)), m_alphabetical(alphabetical) { }
bool SynonymMap::contains(const QString &) const { return false; }
std::span<const TextId> SynonymMap::value(const QString &) const { return {}; }
QStringList SynonymMap::texts(const QString &) const { return {}; }
qsizetype SynonymMap::size() const { return 0; }

RootList::RootList(std::shared_ptr<const ThesaurusIndex> index) : m_index(std::move(index)) { }
qsizetype RootList::size() const { return 0; }
QString RootList::at(qsizetype) const { return QString(); }
TextId RootList::idAt(qsizetype) const { return 0; }
std::span<const TextId> RootList::ids() const { return {}; }
