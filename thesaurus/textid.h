#pragma once

#include <QtGlobal>

#include <memory>
#include <new>
#include <utility>
#include <vector>

namespace lexivault {

// Handle of one distinct text of the thesaurus: a root or a synonym.
using TextId = quint32;

// No text, no slot, no entry.
constexpr quint32 kNoText = 0xFFFFFFFFu;

// An allocator that leaves the elements a vector grows by uninitialised,
// so that a large array of handles, about to be written in full, costs no
// pass over its memory (and touches none of it) when it is sized, and the
// threads that fill it are the first to touch it.
template<typename T> struct UninitializedAllocator : std::allocator<T>
{
    template<typename U> struct rebind
    {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template<typename U> UninitializedAllocator(const UninitializedAllocator<U> &) noexcept { }
    template<typename U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template<typename U, typename... Args> void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

// Handles side by side: the synonyms of every root, in one order.
using TextIds = std::vector<TextId, UninitializedAllocator<TextId>>;

} // namespace lexivault
