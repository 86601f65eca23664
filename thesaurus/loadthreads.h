#pragma once

#include <functional>

namespace lexivault {

// The cores this process may run on (its CPU affinity, so that a process
// bound to one core counts one), at least 1.
int usableCores();

// Runs job(0) ... job(parts - 1) at the same time: part 0 on the calling
// thread, every other part on a thread of its own, and returns once all of
// them have finished. No thread outlives the call, also when a part throws:
// the first exception is rethrown after every thread has been joined. A
// part whose thread cannot be started runs on the calling thread.
void runParts(int parts, const std::function<void(int part)> &job);

} // namespace lexivault
