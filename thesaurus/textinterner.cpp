#include "thesaurus/textinterner.h"

namespace lexivault {

TextInterner::TextInterner() : m_slots(1 << 12, Slot {0, kNoText, 0, 0})
{
    m_pool.reserve(1 << 20);
}

TextInterner::TextInterner(qsizetype texts, qsizetype bytes)
{
    size_t size = 1 << 12;
    while (size * 4 < size_t(texts) * 5 + 5)
        size *= 2;
    m_slots.assign(size, Slot {0, kNoText, 0, 0});
    m_pool.reserve(size_t(bytes));
}

void TextInterner::spans(std::span<TextSpan> spans, std::span<quint32> hashes) const
{
    for (const Slot &s : m_slots) {
        if (s.id == kNoText)
            continue;
        spans[s.id] = {s.offset, s.length};
        hashes[s.id] = s.hash;
    }
}

TextId TextInterner::add(quint32 slot, const char *p, qsizetype n, quint32 hash)
{
    const TextId id = m_count++;
    m_slots[slot] = Slot {hash, id, quint32(m_pool.size()), quint32(n)};
    m_pool.insert(m_pool.end(), p, p + n);
    if (size_t(m_count) * 5 > m_slots.size() * 4)
        grow();
    return id;
}

void TextInterner::grow()
{
    std::vector<Slot> bigger(m_slots.size() * 2, Slot {0, kNoText, 0, 0});
    const auto mask = quint32(bigger.size() - 1);
    for (const Slot &s : m_slots) {
        if (s.id == kNoText)
            continue;
        quint32 slot = s.hash & mask;
        while (bigger[slot].id != kNoText)
            slot = (slot + 1) & mask;
        bigger[slot] = s;
    }
    m_slots.swap(bigger);
}

std::vector<TextSpan> TextInterner::finish(TextTable &table)
{
    std::vector<TextSpan> spans(m_count);
    size_t size = 16;
    while (size * 4 < size_t(m_count) * 5)
        size *= 2;
    table.m_slots.assign(size, kNoText);
    const auto mask = quint32(size - 1);
    for (const Slot &s : m_slots) {
        if (s.id == kNoText)
            continue;
        spans[s.id] = {s.offset, s.length};
        quint32 slot = s.hash & mask;
        while (table.m_slots[slot] != kNoText)
            slot = (slot + 1) & mask;
        table.m_slots[slot] = s.id;
    }
    std::vector<Slot>().swap(m_slots);
    return spans;
}

} // namespace lexivault
