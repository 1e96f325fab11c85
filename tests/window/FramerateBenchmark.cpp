// Prints the interval between consecutive Window::display calls under several frame-rate
// limits: each frame should last 1/limit seconds, less what the millisecond sleep truncates.

#include <zk/Clock.hpp>
#include <zk/Window.hpp>

#include <algorithm>
#include <cstdio>
#include <vector>

// Measures 60 frames for each limit and prints their mean, shortest and longest interval beside
// the expected one.
int main()
{
    zk::Window window(zk::VideoMode(64, 64, 32), "Frame-rate limit", zk::Style::None);

    std::printf("%8s %14s %14s %14s %14s\n", "limit", "expected ms", "mean ms", "min ms", "max ms");
    for (unsigned int limit : {0u, 30u, 60u, 120u})
    {
        window.setFramerateLimit(limit);
        // An extra frame before the clock starts, so the first interval does not include printing
        // or the change of limit.
        window.display();
        std::vector<float> intervals;
        zk::Clock clock;
        for (int frame = 0; frame < 60; ++frame)
        {
            window.display();
            // restart returns the elapsed time and begins the next interval at once, so no time is
            // lost between frames.
            intervals.push_back(clock.restart().asSeconds() * 1000.f);
        }
        float sum = 0.f;
        for (float interval : intervals)
            sum += interval;
        // A limit of 0 means none, so 0 is printed and the division avoided; 60 gives 16.67 ms.
        const float expected = limit ? 1000.f / static_cast<float>(limit) : 0.f;
        std::printf("%8u %14.2f %14.2f %14.2f %14.2f\n", limit, expected,
                    sum / static_cast<float>(intervals.size()),
                    *std::min_element(intervals.begin(), intervals.end()),
                    *std::max_element(intervals.begin(), intervals.end()));
    }
    return 0;
}
