/*
 * Puts real windows through changes of state, position, size limits, fullscreen and opacity, and
 * checks them from two sides: what zk::Window answers and what Win32 reports for the same handle.
 * Where events are compared, kindsOf is first run with an empty list, so that leftovers from
 * creation cannot be taken for the effect of the step under test. Warnings are read through
 * StderrCapture, and each take() is expected to hold only what was written since the one before.
 */
#include "support/StderrCapture.hpp"

#include <zk/Event.hpp>
#include <zk/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

using zk::Event;
using zk::Vector2i;
using zk::Vector2u;
using zk::VideoMode;
using zk::Window;

namespace
{

// The kinds of the events that arrive within half a second (or until `until` holds), in order,
// among the given ones.
std::vector<Event::Kind> kindsOf(Window& window, const std::vector<Event::Kind>& wanted,
                                 const std::function<bool()>& until = {})
{
    // Without `until` all 50 rounds of 10 ms run, even after a match, so a late or repeated event
    // still lands in the list. That lets a comparison with a one-element vector also prove that no
    // second event came. With an empty `wanted` the events are polled and dropped, which drains
    // the queue.
    std::vector<Event::Kind> kinds;
    for (int attempt = 0; attempt < 50; ++attempt)
    {
        Event event;
        while (window.pollEvent(event))
            for (Event::Kind kind : wanted)
                if (event.kind == kind)
                    kinds.push_back(kind);
        // An empty std::function converts to false, and calling one would throw, hence the test
        // before the call.
        if (until && until())
            break;
        Sleep(10);
    }
    return kinds;
}

// Other kinds are filtered out, so the exact comparisons below do not depend on size or move
// events that come along with a state change.
const std::vector<Event::Kind> stateKinds = {Event::Minimized, Event::Maximized, Event::Restored};

RECT windowRect(const Window& window)
{
    RECT rectangle;
    GetWindowRect(window.getSystemHandle(), &rectangle);
    return rectangle;
}

LONG styleOf(const Window& window, int which)
{
    return GetWindowLongW(window.getSystemHandle(), which);
}

} // namespace

TEST(WindowState, MinimiseMaximiseRestoreWithTheirEvents)
{
    Window window(VideoMode(200, 150, 32), "ZELK window state");
    kindsOf(window, {});
    EXPECT_FALSE(window.isMinimized());
    EXPECT_FALSE(window.isMaximized());

    window.minimize();
    // Asked before anything is polled: the state has to be right as soon as minimize() returns,
    // not only once its event has been read.
    EXPECT_TRUE(window.isMinimized());
    EXPECT_EQ(kindsOf(window, stateKinds), std::vector<Event::Kind>({Event::Minimized}));
    window.restore();
    EXPECT_FALSE(window.isMinimized());
    EXPECT_EQ(kindsOf(window, stateKinds), std::vector<Event::Kind>({Event::Restored}));

    window.maximize();
    EXPECT_TRUE(window.isMaximized());
    EXPECT_EQ(kindsOf(window, stateKinds), std::vector<Event::Kind>({Event::Maximized}));
    // The maximised size depends on the monitor, so the test only asks for more than the initial
    // width.
    EXPECT_GT(window.getSize().x, 200u);
    window.restore();
    EXPECT_FALSE(window.isMaximized());
    EXPECT_EQ(kindsOf(window, stateKinds), std::vector<Event::Kind>({Event::Restored}));
    EXPECT_EQ(window.getSize(), Vector2u(200, 150));

    // A default-constructed window has no native window behind it; the request must pass without
    // effect.
    Window closed;
    closed.minimize();
    EXPECT_FALSE(closed.isMinimized());
    EXPECT_FALSE(closed.isMaximized());
}

TEST(WindowState, MovesAreReported)
{
    Window window(VideoMode(200, 150, 32), "ZELK window moves");
    kindsOf(window, {});
    // Relative to wherever the system placed the window, so the move is a real one; the unequal
    // offsets would show swapped axes.
    const Vector2i target = window.getPosition() + Vector2i(37, 21);
    window.setPosition(target);
    std::vector<Vector2i> positions;
    // Stops after the first round that brings a move, but the inner loop empties the queue in that
    // round, so two moves queued together would fail the comparison below.
    for (int attempt = 0; attempt < 50 && positions.empty(); ++attempt)
    {
        Event event;
        while (window.pollEvent(event))
            if (event.kind == Event::Moved)
                positions.push_back(Vector2i(event.move.x, event.move.y));
        Sleep(10);
    }
    EXPECT_EQ(positions, std::vector<Vector2i>({target}));
    EXPECT_EQ(window.getPosition(), target);
}

TEST(WindowState, SizeLimitsBoundTheDrawableArea)
{
    Window window(VideoMode(300, 200, 32), "ZELK size limits",
                  zk::Style::Titlebar | zk::Style::Resize);
    StderrCapture capture;
    window.setMinimumSize(Vector2u(320, 240));
    EXPECT_EQ(window.getSize(), Vector2u(320, 240)); // enlarged at once
    // A zero leaves that axis unlimited: below, 900 x 700 is cut to 640 in width but keeps its
    // height of 700.
    window.setMaximumSize(Vector2u(640, 0));
    window.setSize(Vector2u(100, 100));
    EXPECT_EQ(window.getSize(), Vector2u(320, 240));
    window.setSize(Vector2u(900, 700));
    EXPECT_EQ(window.getSize(), Vector2u(640, 700));

    // What the system asks when the user drags the frame: the outer sizes of those areas.
    MINMAXINFO info = {};
    // SendMessageW returns only after the window procedure has handled the message, so `info` can
    // be read straight away.
    SendMessageW(window.getSystemHandle(), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    // Growing an empty client area by the window's styles leaves just the frame. Left and top
    // become negative, so the differences add up the borders of both sides.
    RECT frame = {0, 0, 0, 0};
    AdjustWindowRectEx(&frame, static_cast<DWORD>(styleOf(window, GWL_STYLE)), false,
                       static_cast<DWORD>(styleOf(window, GWL_EXSTYLE)));
    const int frameX = frame.right - frame.left;
    const int frameY = frame.bottom - frame.top;
    EXPECT_EQ(info.ptMinTrackSize.x, 320 + frameX);
    EXPECT_EQ(info.ptMinTrackSize.y, 240 + frameY);
    EXPECT_EQ(info.ptMaxTrackSize.x, 640 + frameX);
    // The height has no maximum, so a fixed number is expected, without the frame added.
    EXPECT_EQ(info.ptMaxTrackSize.y, 50000);
    EXPECT_EQ(capture.take(), "");

    // 700 exceeds the maximum width of 640, so the call is refused. The next message still names
    // 320 x 240, which shows that the old minimum stayed in force.
    window.setMinimumSize(Vector2u(700, 100));
    EXPECT_EQ(capture.take(), "The window's minimum size (700 x 100) cannot exceed its maximum "
                              "size (640 x 0)\n");
    // Only the height conflicts, 240 against 200; the zero width sets no limit to compare with.
    window.setMaximumSize(Vector2u(0, 200));
    EXPECT_EQ(capture.take(), "The window's minimum size (320 x 240) cannot exceed its maximum "
                              "size (0 x 200)\n");
    window.setMinimumSize(Vector2u(0, 0));
    window.setMaximumSize(Vector2u(0, 0));
    // Smaller than the former minimum on both axes, so it succeeds only if the limits are really
    // gone.
    window.setSize(Vector2u(100, 90));
    EXPECT_EQ(window.getSize(), Vector2u(100, 90));
    EXPECT_EQ(capture.take(), "");
}

TEST(WindowState, BorderlessFullscreenCoversTheMonitorWithoutAModeChange)
{
    DEVMODEW before = {};
    // EnumDisplaySettingsW requires dmSize to be filled in by the caller.
    before.dmSize = sizeof(before);
    EnumDisplaySettingsW(NULL, ENUM_CURRENT_SETTINGS, &before);

    Window window(VideoMode(240, 160, 32), "ZELK borderless");
    const RECT normal = windowRect(window);
    const LONG style = styleOf(window, GWL_STYLE);

    window.setBorderlessFullscreen(true);
    EXPECT_TRUE(window.isBorderlessFullscreen());
    const RECT covered = windowRect(window);
    // The origin and the SM_CXSCREEN and SM_CYSCREEN sizes are those of the primary monitor, so
    // the window has to be on that one.
    EXPECT_EQ(covered.left, 0);
    EXPECT_EQ(covered.top, 0);
    EXPECT_EQ(covered.right, GetSystemMetrics(SM_CXSCREEN));
    EXPECT_EQ(covered.bottom, GetSystemMetrics(SM_CYSCREEN));
    EXPECT_EQ(styleOf(window, GWL_STYLE) & WS_CAPTION, 0);
    kindsOf(window, {});
    EXPECT_EQ(window.getSize(), Vector2u(unsigned(GetSystemMetrics(SM_CXSCREEN)),
                                         unsigned(GetSystemMetrics(SM_CYSCREEN))));

    DEVMODEW during = {};
    during.dmSize = sizeof(during);
    EnumDisplaySettingsW(NULL, ENUM_CURRENT_SETTINGS, &during);
    EXPECT_EQ(during.dmPelsWidth, before.dmPelsWidth);
    EXPECT_EQ(during.dmPelsHeight, before.dmPelsHeight);

    window.setBorderlessFullscreen(false);
    EXPECT_FALSE(window.isBorderlessFullscreen());
    const RECT back = windowRect(window);
    EXPECT_EQ(back.left, normal.left);
    EXPECT_EQ(back.top, normal.top);
    EXPECT_EQ(back.right, normal.right);
    EXPECT_EQ(back.bottom, normal.bottom);
    // The whole style word is compared, not just the caption bits, so leaving borderless mode must
    // bring back each flag.
    EXPECT_EQ(styleOf(window, GWL_STYLE), style);
    kindsOf(window, {});
    EXPECT_EQ(window.getSize(), Vector2u(240, 160));
}

TEST(WindowState, ExclusiveFullscreenRefusesBorderless)
{
    Window window(VideoMode::getDesktopMode(), "ZELK exclusive", zk::Style::Fullscreen);
    const LONG style = styleOf(window, GWL_STYLE);
    // Capturing starts after creation, so messages from the fullscreen switch itself do not count.
    StderrCapture capture;
    window.setBorderlessFullscreen(true);
    EXPECT_EQ(capture.take(),
              "A window in exclusive fullscreen cannot be made borderless fullscreen\n");
    EXPECT_FALSE(window.isBorderlessFullscreen());
    EXPECT_EQ(styleOf(window, GWL_STYLE), style);
}

TEST(WindowState, AlwaysOnTopAndOpacity)
{
    Window window(VideoMode(120, 90, 32), "ZELK on top");
    EXPECT_FALSE(window.isAlwaysOnTop());
    window.setAlwaysOnTop(true);
    EXPECT_TRUE(window.isAlwaysOnTop());
    EXPECT_NE(styleOf(window, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
    window.setAlwaysOnTop(false);
    EXPECT_FALSE(window.isAlwaysOnTop());

    StderrCapture capture;
    ASSERT_TRUE(window.setOpacity(0.5f));
    BYTE alpha = 0;
    DWORD flags = 0;
    ASSERT_TRUE(GetLayeredWindowAttributes(window.getSystemHandle(), NULL, &alpha, &flags));
    // Half of 255 is 127.5, and the expected value is rounded up.
    EXPECT_EQ(alpha, 128);
    EXPECT_EQ(flags, DWORD(LWA_ALPHA));
    ASSERT_TRUE(window.setOpacity(1.f));
    // Full opacity must drop the layered style altogether rather than keep it with the highest
    // alpha.
    EXPECT_EQ(styleOf(window, GWL_EXSTYLE) & WS_EX_LAYERED, 0);
    EXPECT_EQ(capture.take(), "");

    for (const float bad : {-0.1f, 1.5f})
    {
        EXPECT_FALSE(window.setOpacity(bad));
        // The number is spelled out by hand because std::to_string would give "-0.100000".
        EXPECT_EQ(capture.take(), "Window opacity must lie between 0 and 1, not " +
                                      std::string(bad < 0 ? "-0.1" : "1.5") + "\n");
    }
    Window closed;
    // The value itself is valid, so the message can only be about the closed window.
    EXPECT_FALSE(closed.setOpacity(0.5f));
    EXPECT_EQ(capture.take(), "Cannot set the opacity of a closed window\n");
}
