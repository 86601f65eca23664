/*
 * Counts the cores open to this process and spreads a job's numbered parts over threads, the first
 * part on the caller. The threads share one exception slot under a mutex, which is read without it
 * only after the joins.
 */
#include "thesaurus/loadthreads.h"

#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#if defined(__linux__)
#include <sched.h>
#endif

namespace lexivault {

int usableCores()
{
#if defined(__linux__)
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0)
            return n;
    }
#endif
    // May return 0 when the count is unknown, hence the fallback to 1.
    const unsigned n = std::thread::hardware_concurrency();
    return n > 0 ? int(n) : 1;
}

void runParts(int parts, const std::function<void(int part)> &job)
{
    std::exception_ptr failure;
    std::mutex failureLock;
    // An exception leaving a thread's function would end the process, so each part's is caught
    // here; only the first is kept.
    auto run = [&](int part) {
        try {
            job(part);
        } catch (...) {
            const std::lock_guard<std::mutex> lock(failureLock);
            if (!failure)
                failure = std::current_exception();
        }
    };
    {
        // std::jthread joins on destruction, so every thread is joined
        // before this block is left, however it is left.
        std::vector<std::jthread> threads;
        threads.reserve(size_t(parts > 1 ? parts - 1 : 0));
        for (int part = 1; part < parts; ++part) {
            try {
                threads.emplace_back(run, part);
            } catch (const std::system_error &) {
                run(part);
            }
        }
        if (parts > 0)
            run(0);
    }
    if (failure)
        std::rethrow_exception(failure);
}

} // namespace lexivault
