// Prints what Window::pollEvent costs when no event is waiting, against one PeekMessage round
// that finds nothing, the least an event loop pays. The two alternate in rounds within the
// process, timed by the performance counter; the medians are printed, and the ratio of the two
// in each round (median and quartiles).
#include <zk/Event.hpp>
#include <zk/Window.hpp>

#include "support/BenchmarkTiming.hpp"

#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

using zk::bench::counterNow;
using zk::bench::median;
using zk::bench::microsecondsPerCall;

namespace
{

// Takes every waiting message, as the window's own pump does.
int peekRound()
{
    int handled = 0;
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
        ++handled;
    }
    return handled;
}

} // namespace

int main()
{
    const int callsPerRound = 2000;
    const int rounds = 15;

    zk::Window window(zk::VideoMode(64, 64, 32), "Event benchmark", zk::Style::None);
    zk::Event event;
    for (int settle = 0; settle < 50; ++settle)
    {
        while (window.pollEvent(event))
        {
        }
        Sleep(2);
    }

    std::vector<double> library;
    std::vector<double> peek;
    int events = 0;
    for (int round = 0; round < rounds; ++round)
    {
        std::int64_t start = counterNow();
        for (int call = 0; call < callsPerRound; ++call)
            events += window.pollEvent(event) ? 1 : 0;
        library.push_back(microsecondsPerCall(start, counterNow(), callsPerRound));

        start = counterNow();
        for (int call = 0; call < callsPerRound; ++call)
            events += peekRound();
        peek.push_back(microsecondsPerCall(start, counterNow(), callsPerRound));
    }

    std::printf("%d calls a round, median of %d alternating rounds (%d events came meanwhile)\n",
                callsPerRound, rounds, events);
    std::printf("  %-40s %10.3f us\n", "Window::pollEvent, nothing waiting", median(library));
    std::printf("  %-40s %10.3f us\n", "one PeekMessage round, nothing waiting", median(peek));
    const std::string ratio =
        zk::bench::formatRatio(zk::bench::spreadOf(zk::bench::ratiosOf(library, peek)));
    std::printf("  %-40s %s\n", "pollEvent, cost over the round's", ratio.c_str());
    std::printf("headline: empty pollEvent %.3f us (PeekMessage round %.3f us; cost ratio %s)\n",
                median(library), median(peek), ratio.c_str());
    return 0;
}
