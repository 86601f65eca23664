#pragma once

#include <cstddef>

namespace lexivault {

// Arrays of several megabytes that the load writes in full, once, cost a
// page fault per 4 KiB page first touched; in huge pages they cost one per
// 2 MiB. These ask for huge pages where the system has them on request.

// Asks that the whole 2 MiB pages within [data, data + size) be backed by
// huge pages. Only a hint, and only for memory mapped for this one block:
// in a heap shared with later allocations it would outlive the block.
void adviseHugePages(void *data, size_t size);

// At least `size` bytes of fresh, zeroed memory, a mapping of their own
// that starts on a huge page where the system maps memory, asked for huge
// pages; or nullptr.
// Released with freeLargeBlock(data, size).
void *allocateLargeBlock(size_t size);
void freeLargeBlock(void *data, size_t size);

// From this size on, a block is worth a mapping of its own: it holds at
// least one huge page.
constexpr size_t kLargeBlock = size_t(2) << 20;

} // namespace lexivault
