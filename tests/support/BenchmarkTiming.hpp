#pragma once

#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <utility>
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

// The middle of a set of figures and the quartiles about it, which show how far the machine's
// load of the moment moved them.
struct Spread
{
    double low;
    double median;
    double high;
};

inline Spread spreadOf(std::vector<double> values)
{
    if (values.empty())
        return {0.0, 0.0, 0.0};
    std::sort(values.begin(), values.end());
    const std::size_t last = values.size() - 1;
    // An even count has two middle figures: the median lies halfway.
    return {values[last / 4], (values[last / 2] + values[(last + 1) / 2]) / 2,
            values[last - last / 4]};
}

inline double median(std::vector<double> values)
{
    return spreadOf(std::move(values)).median;
}

// Each figure of `numerators` over the figure of `denominators` taken beside it.
inline std::vector<double> ratiosOf(const std::vector<double>& numerators,
                                    const std::vector<double>& denominators)
{
    std::vector<double> ratios;
    for (std::size_t i = 0; i < numerators.size() && i < denominators.size(); ++i)
        ratios.push_back(numerators[i] / denominators[i]);
    return ratios;
}

// "0.952x (0.931-0.968)": the median ratio and its quartiles.
inline std::string formatRatio(const Spread& ratio)
{
    char text[64];
    std::snprintf(text, sizeof(text), "%.3fx (%.3f-%.3f)", ratio.median, ratio.low, ratio.high);
    return text;
}

} // namespace zk::bench
