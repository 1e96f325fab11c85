// Prints what one Clock read costs against one QueryPerformanceCounter call, the counter it
// reads. The two alternate in rounds within the process, timed by the counter itself, and the
// medians are printed, since a shared machine's load comes and goes, with the ratio of the two
// in each round (median and quartiles).
#include <zk/Clock.hpp>

#include "support/BenchmarkTiming.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using zk::bench::counterNow;
using zk::bench::median;
using zk::bench::microsecondsPerCall;

int main()
{
    const int readsPerRound = 20000;
    const int rounds = 15;
    std::int64_t sink = 0; // keeps the reads observable

    const zk::Clock clock;
    std::vector<double> library;
    std::vector<double> counter;
    for (int round = 0; round < rounds; ++round)
    {
        std::int64_t start = counterNow();
        for (int read = 0; read < readsPerRound; ++read)
            sink += clock.getElapsedTime().asMicroseconds();
        library.push_back(microsecondsPerCall(start, counterNow(), readsPerRound));

        start = counterNow();
        for (int read = 0; read < readsPerRound; ++read)
            sink += counterNow();
        counter.push_back(microsecondsPerCall(start, counterNow(), readsPerRound));
    }

    std::printf("%d reads a round, median of %d alternating rounds\n", readsPerRound, rounds);
    std::printf("  %-40s %10.3f us\n", "Clock::getElapsedTime", median(library));
    std::printf("  %-40s %10.3f us\n", "QueryPerformanceCounter", median(counter));
    const std::string ratio =
        zk::bench::formatRatio(zk::bench::spreadOf(zk::bench::ratiosOf(library, counter)));
    std::printf("  %-40s %s\n", "Clock read, cost over the counter's", ratio.c_str());
    std::printf("headline: Clock read %.3f us (counter alone %.3f us; cost ratio %s)\n",
                median(library), median(counter), ratio.c_str());
    return sink == 42 ? 1 : 0;
}
