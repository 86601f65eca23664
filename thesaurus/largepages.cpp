#include "thesaurus/largepages.h"

#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

#if defined(Q_OS_LINUX)
#include <sys/mman.h>
#include <unistd.h>
#endif

namespace lexivault {

namespace {

constexpr uintptr_t kHugePage = uintptr_t(2) << 20;

} // namespace

void adviseHugePages(void *data, size_t size)
{
#if defined(Q_OS_LINUX) && defined(MADV_HUGEPAGE)
    // Only whole huge pages: the partial ones at either end would be made
    // resident in full, for bytes that are not part of the block.
    const auto from = (reinterpret_cast<uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = (reinterpret_cast<uintptr_t>(data) + size) & ~(kHugePage - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void *>(from), to - from, MADV_HUGEPAGE);
#else
    Q_UNUSED(data);
    Q_UNUSED(size);
#endif
}

#if defined(Q_OS_LINUX)
namespace {

size_t wholePages(size_t size)
{
    static const auto page = size_t(::sysconf(_SC_PAGESIZE));
    return (size + page - 1) / page * page;
}

} // namespace
#endif

void *allocateLargeBlock(size_t size)
{
#if defined(Q_OS_LINUX)
    // Mapped a huge page larger than asked for, then cut to start at a huge
    // page boundary, so that all but the last part of the block can be
    // huge pages.
    const size_t mapped = wholePages(size) + kHugePage;
    void *const raw = ::mmap(nullptr, mapped, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (raw == MAP_FAILED)
        return nullptr;
    const auto start = reinterpret_cast<uintptr_t>(raw);
    const auto aligned = (start + kHugePage - 1) & ~(kHugePage - 1);
    if (aligned > start)
        ::munmap(raw, aligned - start);
    const uintptr_t end = aligned + wholePages(size);
    if (start + mapped > end)
        ::munmap(reinterpret_cast<void *>(end), start + mapped - end);
    void *const data = reinterpret_cast<void *>(aligned);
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
        ::munmap(data, wholePages(size));
#else
    Q_UNUSED(size);
    std::free(data);
#endif
}

} // namespace lexivault
