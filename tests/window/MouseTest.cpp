/*
 * Moves the real pointer through Mouse and compares the result with GetCursorPos, and takes window
 * origins from GetWindowInfo, so the library's conversions are checked against the system's
 * figures. Positions are tried on the screen, in a window, beyond the screen and from a second
 * thread, then on closed and destroyed windows, which must give a message and leave the pointer
 * alone. The last test sends button events and waits for the pressed state to follow. The tests
 * share one system pointer, so nothing else may move it meanwhile.
 */
#include "InputTestSupport.hpp"

#include <support/StderrCapture.hpp>

#include <zk/Mouse.hpp>
#include <zk/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <limits>
#include <string>
#include <thread>

using zk::Mouse;
using zk::Vector2i;

namespace
{

// The top-left corner of the window's drawable area on the screen, as the system's window
// information tells it.
Vector2i clientOrigin(const zk::Window& window)
{
    WINDOWINFO info = {};
    // GetWindowInfo requires the structure's size to be set before the call.
    info.cbSize = sizeof(info);
    GetWindowInfo(window.getSystemHandle(), &info);
    return Vector2i(info.rcClient.left, info.rcClient.top);
}

Vector2i systemPointer()
{
    POINT point = {};
    GetCursorPos(&point);
    return Vector2i(point.x, point.y);
}

} // namespace

TEST(Mouse, ScreenPositionRoundTrip)
{
    StderrCapture capture;
    for (const Vector2i position :
         {Vector2i(0, 0), Vector2i(123, 456), Vector2i(1279, 1023), Vector2i(640, 1)})
    {
        // The point 1279, 1023 is the last pixel of a 1280 x 1024 screen; on a smaller one the
        // system would clamp the pointer and the round trip would fail.
        EXPECT_TRUE(Mouse::setPosition(position));
        EXPECT_EQ(Mouse::getPosition(), position);
        EXPECT_EQ(systemPointer(), position);
    }
    EXPECT_EQ(capture.take(), "");
}

TEST(Mouse, WindowPositionRoundTrip)
{
    StderrCapture capture;
    zk::Window window(zk::VideoMode(200, 150, 32), "ZELK mouse test");
    const Vector2i origin = clientOrigin(window);
    for (const Vector2i position : {Vector2i(0, 0), Vector2i(10, 20), Vector2i(199, 149),
                                    Vector2i(-5, -7), Vector2i(250, 30)})
    {
        // Points outside the client area, such as -5, -7 and 250, 30, are valid too: they are
        // offsets from its corner, not limited to its size.
        EXPECT_TRUE(Mouse::setPosition(position, window));
        EXPECT_EQ(Mouse::getPosition(window), position);
        EXPECT_EQ(Mouse::getPosition(), origin + position);
        EXPECT_EQ(systemPointer(), origin + position);
    }

    // A window moved: the same screen point is elsewhere in it.
    window.setPosition(window.getPosition() + Vector2i(30, 40));
    // The pointer stayed at 250, 30 of the old place while the window moved by 30, 40, so it now
    // reads 220, -10.
    EXPECT_EQ(Mouse::getPosition(window), Vector2i(250 - 30, 30 - 40));
    EXPECT_EQ(capture.take(), "");
}

// Window positions the screen cannot hold go where the same screen positions go: to the
// screen's nearest edge, never round to the other side.
TEST(Mouse, WindowPositionsBeyondTheScreenAreClampedLikeScreenPositions)
{
    StderrCapture capture;
    zk::Window window(zk::VideoMode(200, 150, 32), "ZELK mouse test");
    window.setPosition(Vector2i(50, 60));
    const int max = std::numeric_limits<int>::max();
    const int min = std::numeric_limits<int>::min();
    for (const Vector2i position :
         {Vector2i(max, max), Vector2i(max - 10, max - 40), Vector2i(min, min),
          Vector2i(min + 10, max), Vector2i(max, min)})
    {
        ASSERT_TRUE(Mouse::setPosition(position));
        // The place where the system clamps the plain screen position is the reference for the
        // window position below.
        const Vector2i onScreen = systemPointer();
        // Moves the pointer away first; otherwise a window call that did nothing would pass by
        // finding it already in place.
        ASSERT_TRUE(Mouse::setPosition(Vector2i(300, 200)));
        // Adding the window's origin to a coordinate near the largest int would overflow and could
        // wrap to the opposite edge.
        EXPECT_TRUE(Mouse::setPosition(position, window));
        EXPECT_EQ(systemPointer(), onScreen) << position.x << ", " << position.y;
    }
    // One coordinate beyond, the other within: the window's origin counts for that one.
    ASSERT_TRUE(Mouse::setPosition(Vector2i(max, 0)));
    // Read from the system rather than assumed, as the last column depends on the display.
    const int right = systemPointer().x;
    EXPECT_TRUE(Mouse::setPosition(Vector2i(max, 5), window));
    EXPECT_EQ(systemPointer(), Vector2i(right, clientOrigin(window).y + 5));
    EXPECT_EQ(capture.take(), "");
}

TEST(Mouse, PositionsCanBeReadFromAnotherThread)
{
    zk::Window window(zk::VideoMode(200, 150, 32), "ZELK mouse test");
    ASSERT_TRUE(Mouse::setPosition(Vector2i(33, 44), window));
    Vector2i screen;
    Vector2i inWindow;
    std::thread reader(
        [&]
        {
            screen = Mouse::getPosition();
            inWindow = Mouse::getPosition(window);
        });
    // The join must come before the two results are read, since the thread writes them without a
    // lock.
    reader.join();
    EXPECT_EQ(screen, clientOrigin(window) + Vector2i(33, 44));
    EXPECT_EQ(inWindow, Vector2i(33, 44));
}

TEST(Mouse, ClosedOrDestroyedWindowsGiveAMessage)
{
    ASSERT_TRUE(Mouse::setPosition(Vector2i(300, 200)));
    StderrCapture capture;
    zk::Window closed;
    EXPECT_EQ(Mouse::getPosition(closed), Vector2i(0, 0));
    EXPECT_FALSE(Mouse::setPosition(Vector2i(1, 1), closed));
    // One take() covers both calls, so the messages must also come in the order of the calls.
    EXPECT_EQ(capture.take(), "Failed to read the mouse position in a window (the window is "
                              "closed)\nFailed to move the mouse in a window (the window is "
                              "closed)\n");
    // The refused move must not have fallen back to the screen position 1, 1.
    EXPECT_EQ(systemPointer(), Vector2i(300, 200));

    // A window of the application's, adopted, then destroyed behind the library's back.
    const HWND native = CreateWindowExW(0, L"STATIC", L"adopted", WS_POPUP | WS_VISIBLE, 10, 10,
                                        100, 100, NULL, NULL, GetModuleHandleW(NULL), NULL);
    ASSERT_NE(native, nullptr);
    zk::Window adopted(native);
    // Discards anything written while adopting, so the later check sees the two conversion
    // messages only.
    capture.take();
    DestroyWindow(native);
    EXPECT_EQ(Mouse::getPosition(adopted), Vector2i(0, 0));
    EXPECT_FALSE(Mouse::setPosition(Vector2i(1, 1), adopted));
    // 1400 is the system's code for an invalid window handle, which the adopted handle has become.
    EXPECT_EQ(capture.take(), "Failed to convert the mouse position to the window's (system "
                              "error 1400)\nFailed to convert the window's position to the "
                              "screen's (system error 1400)\n");
    EXPECT_EQ(systemPointer(), Vector2i(300, 200));
}

TEST(Mouse, SentButtonPressesAreSeenUntilReleased)
{
    struct Case
    {
        zk::MouseButton button;
        DWORD down;
        DWORD up;
        // Both extra buttons share the same down and up flags; this value tells them apart and is
        // 0 for the others.
        DWORD data;
    };
    const Case cases[] = {
        {zk::MouseButton::Left, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, 0},
        {zk::MouseButton::Right, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP, 0},
        {zk::MouseButton::Middle, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP, 0},
        {zk::MouseButton::Extra1, MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON1},
        {zk::MouseButton::Extra2, MOUSEEVENTF_XDOWN, MOUSEEVENTF_XUP, XBUTTON2},
    };
    ForegroundWindow foreground;
    for (const Case& c : cases)
    {
        const int index = static_cast<int>(c.button);
        EXPECT_FALSE(Mouse::isButtonPressed(c.button)) << index;
        ASSERT_TRUE(sendMouseButton(c.down, c.data)) << index;
        EXPECT_TRUE(foreground.waitUntil(
            [&]
            {
                return Mouse::isButtonPressed(c.button);
            }))
            << index;
        // Relies on the five buttons having the values 0 to 4, so that the loop covers all of
        // them.
        for (int other = 0; other < 5; ++other)
            if (other != index)
            {
                EXPECT_FALSE(Mouse::isButtonPressed(static_cast<zk::MouseButton>(other)))
                    << index << " down, " << other << " too";
            }

        // Each button is let go before the next case, whose first check expects nothing held.
        ASSERT_TRUE(sendMouseButton(c.up, c.data)) << index;
        EXPECT_TRUE(foreground.waitUntil(
            [&]
            {
                return !Mouse::isButtonPressed(c.button);
            }))
            << index;
    }
}
