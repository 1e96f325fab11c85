/*
 * Follows windows through their life (closed, created, fullscreen, resized, recreated, or wrapped
 * around a handle the application owns) and compares zk::Window's answers with Win32 state and
 * with pixels read back through OpenGL. CountingWindow shows when the hooks run relative to events
 * and size queries, while pollAll clears what creation queued before a test causes events of its
 * own. Drawing and pixelAt depend on the current context, so setActive(true) has to succeed first.
 */
#include "support/NativeWindow.hpp"
#include "support/StderrCapture.hpp"

#include <zk/Clock.hpp>
#include <zk/Event.hpp>
#include <zk/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <GL/gl.h>

#include <cstdint>
#include <string>
#include <vector>

using zk::Event;
using zk::Vector2u;
using zk::VideoMode;
using zk::Window;

namespace
{

// Counts its hooks; creates itself from its own constructor so that its onCreate runs.
class CountingWindow : public Window
{
public:
    CountingWindow() = default;

    // While a base constructor runs, virtual calls stop at the base's version. In this body the
    // object is already a CountingWindow and its counters have been set to zero, so the call to
    // onCreate is counted.
    CountingWindow(VideoMode mode, unsigned int style) { create(mode, "Counting", style); }

    int creations = 0;
    int resizes = 0;

protected:
    void onCreate() override { ++creations; }
    void onResize() override { ++resizes; }
};

DWORD nativeStyle(const Window& window)
{
    return static_cast<DWORD>(GetWindowLongW(window.getSystemHandle(), GWL_STYLE));
}

// The colour of the pixel at (x, y) counted from the bottom left of the current context's
// window, as 0xRRGGBB.
std::uint32_t pixelAt(int x, int y)
{
    // Needs a current context. Alpha is read but dropped; red as 255, 0, 0 becomes 255 << 16, that
    // is 0xFF0000.
    unsigned char rgba[4] = {};
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return static_cast<std::uint32_t>(rgba[0] << 16 | rgba[1] << 8 | rgba[2]);
}

// Returns at the first empty poll without waiting, so it gathers only what is available by then.
std::vector<Event> pollAll(Window& window)
{
    std::vector<Event> events;
    Event event;
    while (window.pollEvent(event))
        events.push_back(event);
    return events;
}

LRESULT CALLBACK applicationProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    // DefWindowProcW would destroy the window on WM_CLOSE, and the adoption test still needs the
    // handle after sending it.
    if (message == WM_CLOSE)
        return 0; // the application keeps its window
    return DefWindowProcW(handle, message, wParam, lParam);
}

} // namespace

TEST(Window, ClosedWindowAnswersWithDefaults)
{
    StderrCapture capture;
    Window window;
    Event event;
    // A marker value: it must survive both failed calls, which shows that they leave the caller's
    // event untouched.
    event.kind = Event::MouseEnter;

    EXPECT_FALSE(window.isOpen());
    EXPECT_FALSE(window.pollEvent(event));
    // Has to return at once, since a closed window has no event to wait for.
    EXPECT_FALSE(window.waitEvent(event));
    EXPECT_EQ(event.kind, Event::MouseEnter);
    EXPECT_EQ(window.getSize(), Vector2u(0, 0));
    EXPECT_EQ(window.getPosition(), zk::Vector2i(0, 0));
    EXPECT_FALSE(window.hasFocus());
    EXPECT_EQ(window.getSystemHandle(), nullptr);
    EXPECT_FALSE(window.setActive(true));

    const zk::ContextSettings& settings = window.getSettings();
    EXPECT_EQ(settings.depthBits, 0u);
    EXPECT_EQ(settings.stencilBits, 0u);
    EXPECT_EQ(settings.aaLevel, 0u);
    EXPECT_EQ(settings.versionMajor, 1u);
    EXPECT_EQ(settings.versionMinor, 1u);
    EXPECT_EQ(settings.flags, 0u);

    // Every forwarding operation does nothing.
    window.setPosition(zk::Vector2i(1, 2));
    window.setSize(Vector2u(3, 4));
    window.setTitle("closed");
    window.setVisible(true);
    window.setMouseCursorVisible(false);
    window.setKeyRepeatEnabled(false);
    window.setJoystickThreshold(0.5f);
    window.requestFocus();
    window.setVerticalSyncEnabled(true);
    window.display();
    // The 3 x 4 requested above must not have been remembered.
    EXPECT_EQ(window.getSize(), Vector2u(0, 0));
    EXPECT_EQ(capture.take(), "");
}

TEST(Window, CreatedWindowDrawsThroughItsOwnContext)
{
    StderrCapture capture;
    Window window(VideoMode(160, 120, 32), "ZELK window test", zk::Style::Titlebar);
    ASSERT_TRUE(window.isOpen());
    EXPECT_EQ(window.getSize(), Vector2u(160, 120));
    EXPECT_TRUE(IsWindowVisible(window.getSystemHandle()));
    // Folds the version into one number, so 2.1 gives 21 and the least accepted, 1.1, gives 11.
    EXPECT_GE(window.getSettings().versionMajor * 10 + window.getSettings().versionMinor, 11u);

    ASSERT_TRUE(window.setActive(true));
    glClearColor(1.f, 0.f, 0.f, 1.f);
    glClear(GL_COLOR_BUFFER_BIT);
    EXPECT_EQ(pixelAt(0, 0), 0xFF0000u);
    // The corner opposite (0, 0) in a 160 x 120 area; both being red shows that the drawable area
    // spans the full size.
    EXPECT_EQ(pixelAt(159, 119), 0xFF0000u);
    // Comes after the pixel reads because the back buffer's content is not dependable once buffers
    // are swapped.
    window.display();
    EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR));
    EXPECT_EQ(capture.take().find("Failed"), std::string::npos);

    window.close();
    EXPECT_FALSE(window.isOpen());
    EXPECT_EQ(window.getSystemHandle(), nullptr);
}

TEST(Window, TitleBarRule)
{
    struct Case
    {
        unsigned int style;
        bool caption;
    };
    using namespace zk;
    const Case cases[] = {
        {Style::Close, true},
        {Style::Resize, true},
        {Style::None, false},
        {Style::Titlebar, true},
    };
    for (const Case& c : cases)
    {
        Window window(VideoMode(120, 90, 32), "style", c.style);
        // WS_CAPTION is made of two bits, one of them WS_BORDER, so the masked value is compared
        // with the whole constant; a plain border would otherwise pass as a title bar.
        EXPECT_EQ((nativeStyle(window) & WS_CAPTION) == WS_CAPTION, c.caption) << c.style;
        // The requested size is that of the client area, so it must not vary with the frame.
        EXPECT_EQ(window.getSize(), Vector2u(120, 90)) << c.style;
    }
}

TEST(Window, OneFullscreenWindowAtATime)
{
    const VideoMode desktop = VideoMode::getDesktopMode();
    ASSERT_TRUE(desktop.isValid());

    StderrCapture capture;
    // Must stay open while `second` is created, as that is what makes the second request a
    // conflict.
    Window first(desktop, "first", zk::Style::Fullscreen);
    capture.take(); // the display may refuse the switch; that is the back-end's message

    Window second(VideoMode(120, 90, 32), "second", zk::Style::Fullscreen | zk::Style::Close);
    EXPECT_EQ(capture.take(),
              "Creating two fullscreen windows is not allowed, switching to windowed mode\n");
    // Windowed, with the title bar the close button brings.
    EXPECT_EQ(nativeStyle(second) & WS_POPUP, 0u);
    EXPECT_EQ(nativeStyle(second) & (WS_CAPTION | WS_SYSMENU),
              static_cast<DWORD>(WS_CAPTION | WS_SYSMENU));
    EXPECT_EQ(second.getSize(), Vector2u(120, 90));

    // Once the first is closed, a fullscreen request is honoured again.
    first.close();
    Window third(desktop, "third", zk::Style::Fullscreen);
    // Searches for a fragment only, since the display may again refuse the switch and add a
    // message of its own.
    EXPECT_EQ(capture.take().find("two fullscreen"), std::string::npos);
}

TEST(Window, UnavailableFullscreenModeIsReplacedByTheBest)
{
    const std::vector<VideoMode>& modes = VideoMode::getFullscreenModes();
    ASSERT_FALSE(modes.empty());

    StderrCapture capture;
    // Relies on 123 x 45 not being among the display's fullscreen modes.
    Window window(VideoMode(123, 45, 32), "replaced", zk::Style::Fullscreen);
    const std::string messages = capture.take();
    // With a start position of 0, rfind can match only at the very beginning, so the warning must
    // come first while later messages are tolerated.
    EXPECT_EQ(messages.rfind("The requested video mode is not available, switching to a valid "
                             "mode\n",
                             0),
              0u)
        << messages;
    // The replacement is expected to be the first entry of the mode list.
    EXPECT_EQ(window.getSize(), Vector2u(modes.front().width, modes.front().height));
}

TEST(Window, SizeEventsAndSetSizeUpdateTheSizeFirst)
{
    CountingWindow window(VideoMode(160, 120, 32), zk::Style::Titlebar | zk::Style::Resize);
    ASSERT_EQ(window.creations, 1);
    pollAll(window);
    // Reset after polling, so that resizes reported during creation or the drain are not counted.
    window.resizes = 0;

    // A real resize through the system.
    RECT outer = {0, 0, 200, 150};
    // Turns the wanted 200 x 150 client area into an outer rectangle. Its left and top become
    // negative, hence the differences passed to SetWindowPos.
    AdjustWindowRect(&outer, nativeStyle(window), FALSE);
    SetWindowPos(window.getSystemHandle(), NULL, 0, 0, outer.right - outer.left,
                 outer.bottom - outer.top, SWP_NOMOVE | SWP_NOZORDER);
    Event event;
    bool seen = false;
    while (window.pollEvent(event))
    {
        if (event.kind == Event::SizeChanged)
        {
            seen = true;
            // Checked inside the loop because the order matters: by the time the caller receives
            // the event, the size is updated and the hook has run exactly once.
            EXPECT_EQ(window.getSize(), Vector2u(200, 150));
            EXPECT_EQ(window.resizes, 1);
        }
    }
    // Without this the test would pass if no size event came, as the checks in the loop would
    // never run.
    EXPECT_TRUE(seen);

    // setSize reports at once.
    window.setSize(Vector2u(100, 80));
    // No poll in between: setSize itself must update the size and call the hook, bringing the
    // count to 2.
    EXPECT_EQ(window.getSize(), Vector2u(100, 80));
    EXPECT_EQ(window.resizes, 2);
}

TEST(Window, RecreatingReplacesWindowAndContext)
{
    CountingWindow window(VideoMode(100, 80, 32), zk::Style::Titlebar);
    // Kept from the first window so that the checks below can tell a real replacement from a
    // reused one.
    const HWND firstHandle = window.getSystemHandle();
    ASSERT_TRUE(window.setActive(true));
    const HGLRC firstContext = wglGetCurrentContext();

    window.create(VideoMode(140, 100, 32), "again", zk::Style::None);
    EXPECT_EQ(window.creations, 2);
    EXPECT_FALSE(IsWindow(firstHandle));
    EXPECT_EQ(window.getSize(), Vector2u(140, 100));
    ASSERT_TRUE(window.setActive(true));
    EXPECT_NE(wglGetCurrentContext(), firstContext);
    // A new context alone is not enough; it must also draw to the new window.
    EXPECT_EQ(WindowFromDC(wglGetCurrentDC()), window.getSystemHandle());
}

TEST(Window, AdoptedWindow)
{
    // A popup without a border has a client area as large as its outer size, which is why 160 x
    // 120 is expected from getSize().
    NativeWindow application(L"Window test application", L"App", WS_POPUP | WS_VISIBLE, 20, 20, 160,
                             120, &applicationProcedure);
    const HWND handle = application.handle();
    ASSERT_NE(handle, nullptr);
    // Remembered to check, after the inner block, that the adopting Window put the application's
    // procedure back.
    const LONG_PTR procedure = GetWindowLongPtrW(handle, GWLP_WNDPROC);
    {
        Window window(handle);
        ASSERT_TRUE(window.isOpen());
        EXPECT_EQ(window.getSystemHandle(), handle);
        EXPECT_EQ(window.getSize(), Vector2u(160, 120));
        pollAll(window);

        // SendMessageW runs the window procedure before returning, so the event is ready for the
        // very next poll.
        SendMessageW(handle, WM_KEYDOWN, 'A', 1);
        Event event;
        ASSERT_TRUE(window.pollEvent(event));
        EXPECT_EQ(event.kind, Event::KeyDown);
        EXPECT_EQ(event.key.code, zk::KeyCode::A);

        // waitEvent hands out what is queued without waiting.
        SendMessageW(handle, WM_CLOSE, 0, 0);
        ASSERT_TRUE(window.waitEvent(event));
        EXPECT_EQ(event.kind, Event::CloseRequested);

        ASSERT_TRUE(window.setActive(true));
        glClearColor(0.f, 0.f, 1.f, 1.f);
        glClear(GL_COLOR_BUFFER_BIT);
        EXPECT_EQ(pixelAt(10, 10), 0x0000FFu);
    }
    // The Window has been destroyed by now, yet the handle must still be valid with its former
    // procedure in place.
    EXPECT_EQ(GetWindowLongPtrW(handle, GWLP_WNDPROC), procedure);
    application.destroy();
}

// A program that never asks for gamepads loads no XInput, and its windows do not read pads.
TEST(Window, EventPollsLeaveXInputAloneUntilGamepadsAreUsed)
{
    Window window(VideoMode(80, 60, 32), "No gamepads", zk::Style::None);
    Event event;
    for (int poll = 0; poll < 20; ++poll)
        while (window.pollEvent(event))
        {
        }
    // GetModuleHandleW only looks up modules already loaded and loads none itself. The answer
    // covers the whole process, so a test that used gamepads earlier in the same run would affect
    // it.
    for (const wchar_t* name : {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"})
        EXPECT_EQ(GetModuleHandleW(name), HMODULE(NULL));
}
