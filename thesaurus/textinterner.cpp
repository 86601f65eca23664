/*
 * Builds the hash tables that lead from a text to its handle. A new text is appended as bytes,
 * span and hash under one index, which is its handle; finish hands these arrays out. Both tables
 * probe linearly and need a power-of-two size for their masks.
 */
#include "thesaurus/textinterner.h"

namespace lexivault {

TextInterner::TextInterner() : m_slots(1 << 12, Slot {0, 0, 0, kNoText, 0, 0})
{
    m_pool.reserve(1 << 20);
}

TextInterner::TextInterner(qsizetype texts, qsizetype bytes)
{
    size_t size = 1 << 12;
    // For 3000 texts 6002 slots are needed, so 4096 doubles to 8192.
    while (size < size_t(texts) * 2 + 2)
        size *= 2;
    m_slots.assign(size, Slot {0, 0, 0, kNoText, 0, 0});
    m_pool.reserve(size_t(bytes));
    m_spans.reserve(size_t(texts));
    m_hashes.reserve(size_t(texts));
}

TextId TextInterner::add(quint32 slot, const char *p, qsizetype n, quint32 hash, quint64 low, quint64 high)
{
    const auto id = TextId(m_spans.size());
    const auto offset = quint32(m_pool.size());
    m_slots[slot] = Slot {low, high, hash, id, offset, quint32(n)};
    m_pool.insert(m_pool.end(), p, p + n);
    m_spans.push_back({offset, quint32(n)});
    m_hashes.push_back(hash);
    if (m_spans.size() * 2 > m_slots.size())
        grow();
    return id;
}

void TextInterner::grow()
{
    decltype(m_slots) bigger(m_slots.size() * 2, Slot {0, 0, 0, kNoText, 0, 0});
    const auto mask = quint32(bigger.size() - 1);
    for (const Slot &s : m_slots) {
        if (s.id == kNoText)
            continue;
        // Stored texts are distinct, so the first free slot will do and no bytes are compared.
        quint32 slot = s.hash & mask;
        while (bigger[slot].id != kNoText)
            slot = (slot + 1) & mask;
        bigger[slot] = s;
    }
    m_slots.swap(bigger);
}

void TextTable::build(std::span<const quint32> hashes)
{
    size_t size = 16;
    // 12 hashes fit 16 slots (60 against 64), 13 take 32; the slots left empty end an unsuccessful
    // find.
    while (size * 4 < hashes.size() * 5)
        size *= 2;
    m_slots.assign(size, kNoText);
    const auto mask = quint32(size - 1);
    for (TextId id = 0; id < hashes.size(); ++id) {
        quint32 slot = hashes[id] & mask;
        while (m_slots[slot] != kNoText)
            slot = (slot + 1) & mask;
        m_slots[slot] = id;
    }
}

InternedTexts TextInterner::finish()
{
    // Swapping with an empty temporary frees the memory; nothing can be interned afterwards.
    decltype(m_slots)().swap(m_slots);
    return {std::move(m_pool), std::move(m_spans), std::move(m_hashes)};
}

} // namespace lexivault
