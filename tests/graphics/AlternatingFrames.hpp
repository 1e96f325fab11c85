#pragma once

#include "support/BenchmarkTiming.hpp"

#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// The drawing benchmarks' way of timing the library against a hand-written OpenGL program in
// one process: frames of the two sides in turns, so that neighbouring frames share the
// machine's load of the moment.
namespace zk::bench
{

// The median rates of each side in units a second, and the ratio of the library's rate to the
// hand-written one over the pairs of neighbouring frames: its median and quartiles.
struct Rates
{
    double library;
    double handWritten;
    Spread ratio;
};

// Runs `frames` frames of each side, alternating, after one of each to warm up; the side that
// goes first alternates too, so that neither always follows the other. `count` is the number
// of units a frame.
inline Rates alternate(int frames, double count, const std::function<void()>& libraryFrame,
                       const std::function<void()>& prepareHandWritten,
                       const std::function<void()>& handWrittenFrame,
                       const std::function<void()>& afterHandWritten)
{
    const auto rate = [count](const std::function<void()>& frame)
    {
        const std::int64_t start = counterNow();
        frame();
        return count * 1e6 / microsecondsPerCall(start, counterNow(), 1);
    };
    const auto handWrittenRate = [&]
    {
        prepareHandWritten();
        const double result = rate(handWrittenFrame);
        afterHandWritten();
        return result;
    };

    std::vector<double> library;
    std::vector<double> manual;
    std::vector<double> ratios;
    for (int frame = -1; frame < frames; ++frame)
    {
        double libraryRate = 0;
        double manualRate = 0;
        if (frame % 2 == 0)
        {
            libraryRate = rate(libraryFrame);
            manualRate = handWrittenRate();
        }
        else
        {
            manualRate = handWrittenRate();
            libraryRate = rate(libraryFrame);
        }
        if (frame >= 0)
        {
            library.push_back(libraryRate);
            manual.push_back(manualRate);
            ratios.push_back(libraryRate / manualRate);
        }
    }
    return {median(library), median(manual), spreadOf(ratios)};
}

inline void printRates(const char* what, const char* unit, const Rates& rates)
{
    std::printf("  %-34s %12.0f %-9s against %12.0f  %s\n", what, rates.library, unit,
                rates.handWritten, formatRatio(rates.ratio).c_str());
}

// The ratio of a case, or "-" for a case left out.
inline std::string figureOf(const Rates& rates)
{
    return rates.library > 0 ? formatRatio(rates.ratio) : std::string("-");
}

// The cases a benchmark's argument picks: those whose label contains it, or all without one.
struct CaseFilter
{
    CaseFilter(int argc, char** argv) : only(argc > 1 ? argv[1] : "") {}

    bool operator()(const char* label) const
    {
        return only.empty() || std::string(label).find(only) != std::string::npos;
    }

    std::string only;
};

} // namespace zk::bench
