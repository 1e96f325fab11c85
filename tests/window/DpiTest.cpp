/*
 * Checks how the process is declared DPI aware and how a window follows a change of DPI. The
 * awareness test hands declareDpiAware a table of fake functions, which append to one shared call
 * log; one of them answers from two shared variables, so the log is cleared and the answers are
 * set before each call. The scale tests use real windows instead: they send WM_DPICHANGED to the
 * window, drain the events it queued, and compare these with the scale and the outer rectangle.
 */
#include "EventDrain.hpp"
#include "support/NativeWindow.hpp"
#include "window/win32/DpiAwareness.hpp"
#include "window/win32/WindowImplWin32.hpp"

#include <support/StderrCapture.hpp>

#include <zk/ContextSettings.hpp>
#include <zk/String.hpp>
#include <zk/Window.hpp>
#include <zk/WindowStyle.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

using zk::Event;
using zk::priv::WindowImplWin32;

namespace
{

// The rectangle includes the frame and is in screen coordinates, the same terms in which
// WM_DPICHANGED suggests a new one, so the two can be compared directly.
RECT outerRectangle(HWND handle)
{
    RECT rectangle;
    GetWindowRect(handle, &rectangle);
    return rectangle;
}

// Reads the horizontal DPI from the device context of the whole screen, which is borrowed with
// GetDC and has to be given back. The result is the DPI as this process sees it, so it depends on
// the awareness in force.
unsigned int screenDpi()
{
    const HDC screen = GetDC(NULL);
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(NULL, screen);
    return static_cast<unsigned int>(dpi);
}

// The calls the stand-in functions below received, in order.
std::vector<std::string> dpiCalls;
// The result fakeSetContext returns and the error code it leaves behind. Both outlive a case, so
// each case sets them anew.
BOOL contextAnswer = FALSE;
DWORD contextError = 0;

// Logs whether the handle is the per-monitor version 2 context. No case expects "other", so asking
// for a different context shows up as a mismatch in the log.
BOOL WINAPI fakeSetContext(HANDLE value)
{
    dpiCalls.push_back(value == zk::priv::perMonitorAwareV2() ? "per monitor v2" : "other");
    // Set after the log entry, because the allocation in push_back could change the thread's last
    // error before the caller reads it.
    SetLastError(contextError);
    return contextAnswer;
}

// The awareness value becomes part of the entry, so a call with 1 is logged as "shcore 1" and a
// wrong value fails the comparison.
HRESULT WINAPI fakeShcore(int awareness)
{
    dpiCalls.push_back("shcore " + std::to_string(awareness));
    return S_OK;
}

// The last resort of the three. No case lists "user32", so reaching it fails the test.
BOOL WINAPI fakeUser32()
{
    dpiCalls.push_back("user32");
    return TRUE;
}

} // namespace

TEST(DpiAwareness, AsksForPerMonitorAwarenessFirst)
{
    struct Case
    {
        const char* what;
        BOOL result;
        DWORD error;
        std::vector<std::string> calls;
    };
    // Access denied means the awareness is already set, so no older function may be tried. An
    // invalid parameter has to lead on to the shcore function, whose S_OK must then end the search
    // before user32.
    const Case cases[] = {
        {"accepted", TRUE, 0, {"per monitor v2"}},
        {"already declared", FALSE, ERROR_ACCESS_DENIED, {"per monitor v2"}},
        // A system that knows the function but not version 2 of per-monitor awareness.
        {"unknown context", FALSE, ERROR_INVALID_PARAMETER, {"per monitor v2", "shcore 1"}},
    };
    for (const Case& c : cases)
    {
        dpiCalls.clear();
        contextAnswer = c.result;
        contextError = c.error;
        zk::priv::DpiAwarenessFunctions functions;
        functions.setProcessDpiAwarenessContext = &fakeSetContext;
        functions.setProcessDpiAwareness = &fakeShcore;
        functions.setProcessDPIAware = &fakeUser32;

        // Has to exist before the call to catch what it writes. A refusal must stay silent too, so
        // the expected text is empty in each case.
        StderrCapture capture;
        zk::priv::declareDpiAware(functions);
        EXPECT_EQ(dpiCalls, c.calls) << c.what;
        EXPECT_EQ(capture.take(), "") << c.what;
    }
}

// 96 DPI counts as scale 1, so a screen of 120 DPI would give 1.25. A window that was never opened
// has no monitor to go by and reports 1.
TEST(ContentScale, StartsAtTheWindowsDpi)
{
    WindowImplWin32 window(zk::VideoMode(200, 150), zk::String("Scale"), zk::Style::Titlebar,
                           zk::ContextSettings());
    EXPECT_FLOAT_EQ(window.getContentScale(), static_cast<float>(screenDpi()) / 96.f);

    const zk::Window closed;
    EXPECT_FLOAT_EQ(closed.getContentScale(), 1.f);
}

namespace
{

// The events apart from Moved, which a window given a new place reports as well; the moves'
// positions go to `moves`.
std::vector<Event> withoutMoves(const std::vector<Event>& events, std::vector<zk::Vector2i>& moves)
{
    std::vector<Event> rest;
    for (const Event& event : events)
    {
        if (event.kind == Event::Moved)
            moves.push_back(zk::Vector2i(event.move.x, event.move.y));
        else
            rest.push_back(event);
    }
    return rest;
}

} // namespace

TEST(ContentScale, ADpiChangeAnnouncesTheScaleAndAppliesTheSuggestedRectangle)
{
    WindowImplWin32 window(zk::VideoMode(200, 150), zk::String("Scale"),
                           zk::Style::Titlebar | zk::Style::Resize, zk::ContextSettings());
    const HWND handle = window.getSystemHandle();
    // Takes the events left from creation, so that the counts below cover the DPI messages alone.
    drain(window);

    // As the system sends it when the window reaches a monitor of 144 DPI.
    const RECT before = outerRectangle(handle);
    // Shifted by 30 and 20 and given an outer size of 330 by 260, so that both a move and a new
    // size have to be reported.
    RECT suggested = {before.left + 30, before.top + 20, before.left + 30 + 330,
                      before.top + 20 + 260};
    // SendMessageW returns after the window procedure has run, so the pointer to the local
    // rectangle stays valid throughout. The two words of the first parameter carry the horizontal
    // and vertical DPI.
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));

    std::vector<zk::Vector2i> moves;
    const std::vector<Event> events = withoutMoves(drain(window), moves);
    EXPECT_EQ(moves, std::vector<zk::Vector2i>({zk::Vector2i(suggested.left, suggested.top)}));
    ASSERT_EQ(events.size(), 2u);
    EXPECT_EQ(events[0].kind, Event::ScaleChanged);
    // 144 / 96 = 1.5. The scale has to come before the new size in the queue.
    EXPECT_FLOAT_EQ(events[0].scale.scale, 1.5f);
    EXPECT_EQ(events[1].kind, Event::SizeChanged);
    // Compared with getSize and not with 330 by 260, which are outer measures that include the
    // frame.
    EXPECT_EQ(events[1].size.width, window.getSize().x);
    EXPECT_EQ(events[1].size.height, window.getSize().y);
    EXPECT_FLOAT_EQ(window.getContentScale(), 1.5f);

    const RECT after = outerRectangle(handle);
    EXPECT_EQ(after.left, suggested.left);
    EXPECT_EQ(after.top, suggested.top);
    EXPECT_EQ(after.right, suggested.right);
    EXPECT_EQ(after.bottom, suggested.bottom);

    // Back to 96 DPI, and a message without a DPI changes nothing.
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(96, 96), reinterpret_cast<LPARAM>(&before));
    // Carries the larger rectangle with a DPI of 0. Had it been applied, the right edge checked
    // below would be that of `suggested`, and more than two events would be waiting.
    SendMessageW(handle, WM_DPICHANGED, 0, reinterpret_cast<LPARAM>(&suggested));
    const std::vector<Event> back = withoutMoves(drain(window), moves);
    ASSERT_EQ(back.size(), 2u);
    EXPECT_EQ(back[0].kind, Event::ScaleChanged);
    EXPECT_FLOAT_EQ(back[0].scale.scale, 1.f);
    EXPECT_EQ(back[1].kind, Event::SizeChanged);
    EXPECT_EQ(outerRectangle(handle).right, before.right);
    EXPECT_FLOAT_EQ(window.getContentScale(), 1.f);
}

// A window created elsewhere and passed in by its handle reports the new scale, but its size stays
// with its owner.
TEST(ContentScale, AnAdoptedWindowKeepsItsSize)
{
    NativeWindow application(L"Scaled application", L"App", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                             10, 300, 200);
    const HWND handle = application.handle();
    WindowImplWin32 window(handle);
    drain(window);

    const RECT before = outerRectangle(handle);
    RECT suggested = {0, 0, 600, 400};
    SendMessageW(handle, WM_DPICHANGED, MAKEWPARAM(192, 192), reinterpret_cast<LPARAM>(&suggested));
    const std::vector<Event> events = drain(window);
    // The moves are not filtered out here, so a single event also shows that the window was not
    // moved to 0, 0. The scale is 192 / 96 = 2.
    ASSERT_EQ(events.size(), 1u);
    EXPECT_EQ(events[0].kind, Event::ScaleChanged);
    EXPECT_FLOAT_EQ(events[0].scale.scale, 2.f);
    const RECT after = outerRectangle(handle);
    EXPECT_EQ(after.right - after.left, before.right - before.left);
    EXPECT_EQ(after.bottom - after.top, before.bottom - before.top);
}
