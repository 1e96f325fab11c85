#pragma once

#include <windows.h>

#include <algorithm>
#include <cstdint>
#include <vector>

// Timing helpers of the benchmark programs, which read the performance counter directly so that
// what they measure does not time itself.
namespace zk::bench
{

inline std::int64_t counterNow()
{
    LARGE_INTEGER value;
    QueryPerformanceCounter(&value);
    return value.QuadPart;
}

// The microseconds from one counter reading to a later one, shared out over `count` calls.
inline double microsecondsPerCall(std::int64_t start, std::int64_t end, int count)
{
    static const std::int64_t frequency = []
    {
        LARGE_INTEGER value;
        QueryPerformanceFrequency(&value);
        return value.QuadPart;
    }();
    return static_cast<double>(end - start) * 1e6 / static_cast<double>(frequency) / count;
}

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

} // namespace zk::bench
