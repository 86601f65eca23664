#pragma once

#include "thesaurus/largepages.h"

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
// threads that fill it are the first to touch it. Arrays of several
// megabytes are blocks of their own, in huge pages (see largepages.h).
template<typename T> struct UninitializedAllocator : std::allocator<T>
{
    template<typename U> struct rebind
    {
        using other = UninitializedAllocator<U>;
    };
    UninitializedAllocator() = default;
    template<typename U> UninitializedAllocator(const UninitializedAllocator<U> &) noexcept { }
    T *allocate(size_t n)
    {
        if (n < kLargeBlock / sizeof(T))
            return std::allocator<T>::allocate(n);
        if (void *data = allocateLargeBlock(n * sizeof(T)))
            return static_cast<T *>(data);
        throw std::bad_alloc();
    }
    void deallocate(T *p, size_t n)
    {
        if (n < kLargeBlock / sizeof(T))
            std::allocator<T>::deallocate(p, n);
        else
            freeLargeBlock(p, n * sizeof(T));
    }
    template<typename U> void construct(U *p) noexcept { ::new (static_cast<void *>(p)) U; }
    template<typename U, typename... Args> void construct(U *p, Args &&...args)
    {
        ::new (static_cast<void *>(p)) U(std::forward<Args>(args)...);
    }
};

// Handles side by side: the synonyms of every root, in one order.
using TextIds = std::vector<TextId, UninitializedAllocator<TextId>>;

} // namespace lexivault
