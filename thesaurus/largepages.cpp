#include "thesaurus/largepages.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#endif

namespace lexivault {

void adviseHugePages(void *data, size_t size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    constexpr uintptr_t huge = uintptr_t(2) << 20;
    // Only whole huge pages: the partial ones at either end would be made
    // resident in full, for bytes that are not part of the block.
    const auto from = (reinterpret_cast<uintptr_t>(data) + huge - 1) & ~(huge - 1);
    const auto to = (reinterpret_cast<uintptr_t>(data) + size) & ~(huge - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

void *allocateLargeBlock(size_t size)
{
#if defined(Q_OS_LINUX)
    void *data = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (data == MAP_FAILED)
        return nullptr;
    adviseHugePages(data, size);
    return data;
#else
    return std::calloc(size, 1);
#endif
}

void freeLargeBlock(void *data, size_t size)
{
#if defined(Q_OS_LINUX)
    if (data)
        ::munmap(data, size);
#else
    Q_UNUSED(size);
    std::free(data);
#endif
}

} // namespace lexivault
