// Prints what one real-time input query costs (keyboard and button state, the pointer's
// position on the screen and in a window) next to the system call it makes, and what a
// clipboard round trip of a 10 000-character text costs. The queries are timed in turns with
// the system calls, medians of 9 rounds.

#include <zk/Clipboard.hpp>
#include <zk/Clock.hpp>
#include <zk/Keyboard.hpp>
#include <zk/Mouse.hpp>
#include <zk/Window.hpp>

#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <utility>
#include <vector>

namespace
{

// The time of one call, in microseconds, over `calls` calls.
double timeCalls(int calls, const std::function<void()>& call)
{
    zk::Clock clock;
    for (int i = 0; i < calls; ++i)
        call();
    return static_cast<double>(clock.getElapsedTime().asMicroseconds()) / calls;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// The median times of one call of each, over 9 rounds of `calls` calls taken in turns, so that
// both see the same state of the system.
std::pair<double, double> medianTimesInTurns(int calls, const std::function<void()>& first,
                                             const std::function<void()>& second)
{
    std::vector<double> firstRounds;
    std::vector<double> secondRounds;
    for (int round = 0; round < 9; ++round)
    {
        firstRounds.push_back(timeCalls(calls, first));
        secondRounds.push_back(timeCalls(calls, second));
    }
    return {median(firstRounds), median(secondRounds)};
}

volatile int sink = 0;

} // namespace

int main()
{
    zk::Window window(zk::VideoMode(200, 150, 32), "Input benchmark", zk::Style::None);
    const HWND handle = window.getSystemHandle();

    struct Row
    {
        const char* what;
        int calls;
        std::function<void()> library;
        std::function<void()> system;
    };
    const Row rows[] = {
        {"Keyboard::isKeyPressed(A) / GetAsyncKeyState", 20000,
         []
         {
             sink = sink + zk::Keyboard::isKeyPressed(zk::KeyCode::A);
         },
         []
         {
             sink = sink + GetAsyncKeyState('A');
         }},
        {"Keyboard::isKeyPressed(Pause), the table's last row", 20000,
         []
         {
             sink = sink + zk::Keyboard::isKeyPressed(zk::KeyCode::Pause);
         },
         []
         {
             sink = sink + GetAsyncKeyState(VK_PAUSE);
         }},
        {"Mouse::isButtonPressed(Left) / GetAsyncKeyState", 20000,
         []
         {
             sink = sink + zk::Mouse::isButtonPressed(zk::MouseButton::Left);
         },
         []
         {
             sink = sink + GetAsyncKeyState(VK_LBUTTON);
         }},
        {"Mouse::getPosition() / GetCursorPos", 200,
         []
         {
             sink = sink + zk::Mouse::getPosition().x;
         },
         []
         {
             POINT point;
             GetCursorPos(&point);
             sink = sink + point.x;
         }},
        {"Mouse::getPosition(window) / + ScreenToClient", 200,
         [&]
         {
             sink = sink + zk::Mouse::getPosition(window).x;
         },
         [&]
         {
             POINT point;
             GetCursorPos(&point);
             ScreenToClient(handle, &point);
             sink = sink + point.x;
         }},
    };
    std::printf("%-54s %12s %12s\n", "query", "library us", "system us");
    for (const Row& row : rows)
    {
        const std::pair<double, double> times =
            medianTimesInTurns(row.calls, row.library, row.system);
        std::printf("%-54s %12.3f %12.3f\n", row.what, times.first, times.second);
    }

    std::basic_string<unsigned int> codePoints;
    for (unsigned int i = 0; i < 10000; ++i)
        codePoints += i % 7 == 0 ? 0x1F600 + i % 50 : 'a' + i % 26;
    const zk::String text(codePoints);
    bool same = true;
    const double roundTrip = timeCalls(20,
                                       [&]
                                       {
                                           zk::Clipboard::setString(text);
                                           same = same && zk::Clipboard::getString() == text;
                                       });
    std::printf("%-54s %12.1f %12s\n", "Clipboard set + get, 10 000 characters (1 429 astral)",
                roundTrip, same ? "(same text)" : "(DIFFERENT)");
    return same ? 0 : 1;
}
