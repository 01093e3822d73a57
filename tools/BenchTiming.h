#pragma once

// Timing pieces the keystroke and view benchmarks share.

#include <algorithm>
#include <ctime>
#include <vector>

namespace corvane::bench {

// Processor time of this thread in milliseconds: what the work itself costs,
// whatever else the machine is doing.
inline double ThreadCpuMs()
{
    timespec t {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e3 + double(t.tv_nsec) / 1e6;
}

struct Figures {
    double median = 0;
    double p99 = 0;
    double worst = 0;
};

// Median, 99th percentile and slowest of a set of timings.
inline Figures Summarise(std::vector<double> ms)
{
    if (ms.empty())
        return {};
    std::sort(ms.begin(), ms.end());
    return { ms[ms.size() / 2], ms[std::min(ms.size() - 1, ms.size() * 99 / 100)], ms.back() };
}

} // namespace corvane::bench
