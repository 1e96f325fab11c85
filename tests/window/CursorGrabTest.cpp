/*
 * Drives a real foreground window with synthesised mouse moves and focus changes and compares the
 * system's cursor state with what the window should have set. Direct calls such as
 * setMouseCursorGrabbed are checked at once, while effects of moving, resizing or losing the focus
 * are polled through waitUntil. The clip rectangle, pointer acceleration and foreground window
 * belong to the whole session, so a test that changes them must put them back for the next one.
 * The last test needs no window and feeds reports straight to rawMouseMovement.
 */
#include "InputTestSupport.hpp"

#include "window/win32/RawMouse.hpp"

#include <support/StderrCapture.hpp>

#include <zk/Event.hpp>
#include <zk/Window.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

using zk::Vector2i;

namespace
{

// RECT has no comparison of its own. The tests wrap this one in EXPECT_TRUE and add text() so that
// a failure still shows the coordinates.
bool operator==(const RECT& a, const RECT& b)
{
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

std::string text(const RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " to " + std::to_string(r.right) +
           "," + std::to_string(r.bottom);
}

RECT currentClip()
{
    RECT clip = {};
    GetClipCursor(&clip);
    return clip;
}

// What GetClipCursor reports while nothing confines the cursor. The virtual screen may start at
// negative coordinates: a left of -1280 and a width of 3200 give a right edge of 1920.
RECT wholeScreen()
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return RECT{left, top, left + GetSystemMetrics(SM_CXVIRTUALSCREEN),
                top + GetSystemMetrics(SM_CYVIRTUALSCREEN)};
}

// The window's drawable area in screen coordinates.
RECT clientArea(const zk::Window& window)
{
    RECT area;
    GetClientRect(window.getSystemHandle(), &area);
    // A RECT is laid out as two POINTs, hence the cast and the count of 2. Client coordinates
    // start at (0, 0), and the NULL target means the screen.
    MapWindowPoints(window.getSystemHandle(), NULL, reinterpret_cast<POINT*>(&area), 2);
    return area;
}

// A plain window of the system's that takes the foreground, so that the test window loses it.
class OtherWindow
{
public:
    // STATIC is a class the system registers, so no window class or procedure is needed here.
    OtherWindow()
        : handle(CreateWindowExW(0, L"STATIC", L"ZELK other window", WS_POPUP | WS_VISIBLE, 700,
                                 600, 120, 80, NULL, NULL, GetModuleHandleW(NULL), NULL))
    {
        SetForegroundWindow(handle);
    }
    // Destroying the window gives up the foreground it took. Copying is deleted so that the handle
    // is destroyed only once.
    ~OtherWindow() { DestroyWindow(handle); }
    OtherWindow(const OtherWindow&) = delete;
    OtherWindow& operator=(const OtherWindow&) = delete;

    HWND handle;
};

// Turns the system's pointer acceleration off while it lives. Wine applies it to the raw reports
// of synthesised moves too (a move of more than 6 counts arrives doubled), where Windows would
// report the counts as they were sent.
class NoMouseAcceleration
{
public:
    NoMouseAcceleration()
    {
        // The current values must be read before they are overwritten, since the destructor
        // restores them from m_saved. The final 0 in these calls keeps the change out of the
        // user's profile.
        SystemParametersInfoW(SPI_GETMOUSE, 0, m_saved, 0);
        int none[3] = {0, 0, 0};
        SystemParametersInfoW(SPI_SETMOUSE, 0, none, 0);
    }
    ~NoMouseAcceleration() { SystemParametersInfoW(SPI_SETMOUSE, 0, m_saved, 0); }
    NoMouseAcceleration(const NoMouseAcceleration&) = delete;
    NoMouseAcceleration& operator=(const NoMouseAcceleration&) = delete;

private:
    int m_saved[3] = {};
};

void moveMouse(int dx, int dy)
{
    INPUT input = {};
    input.type = INPUT_MOUSE;
    input.mi.dx = dx;
    input.mi.dy = dy;
    // Without MOUSEEVENTF_ABSOLUTE, dx and dy are relative counts and not a position.
    input.mi.dwFlags = MOUSEEVENTF_MOVE;
    SendInput(1, &input, sizeof(input));
}

// The raw motion the window reports within a second after the moves, summed.
Vector2i rawMotion(ForegroundWindow& foreground, int events)
{
    Vector2i sum;
    int seen = 0;
    // 100 attempts of 10 ms make up the second. The loop ends early once the expected number of
    // reports is in, so a caller expecting none asks for 1 and waits the whole time.
    for (int attempt = 0; attempt < 100 && seen < events; ++attempt)
    {
        zk::Event event;
        while (foreground.window.pollEvent(event))
            if (event.kind == zk::Event::RawMouseMotion)
            {
                sum += Vector2i(event.rawMouseMove.deltaX, event.rawMouseMove.deltaY);
                ++seen;
            }
        Sleep(10);
    }
    return sum;
}

} // namespace

TEST(CursorGrab, ConfinesToTheDrawableAreaAndFollowsIt)
{
    ForegroundWindow foreground;
    zk::Window& window = foreground.window;
    // A confinement left over from elsewhere would make the later comparisons meaningless, so the
    // test stops here if there is one.
    ASSERT_TRUE(currentClip() == wholeScreen()) << text(currentClip());

    window.setMouseCursorGrabbed(true);
    EXPECT_TRUE(currentClip() == clientArea(window)) << text(currentClip());

    window.setPosition(window.getPosition() + Vector2i(40, 25));
    EXPECT_TRUE(foreground.waitUntil(
        [&]
        {
            return currentClip() == clientArea(window);
        }))
        << text(currentClip()) << " after a move, not " << text(clientArea(window));
    // Until the resize takes effect, clip and client area still agree at the old size. The wait
    // below therefore also asks for the new width of 260.
    window.setSize(zk::Vector2u(260, 190));
    EXPECT_TRUE(foreground.waitUntil(
        [&]
        {
            return currentClip() == clientArea(window) &&
                   currentClip().right - currentClip().left == 260;
        }))
        << text(currentClip()) << " after a resize, not " << text(clientArea(window));

    {
        OtherWindow other;
        EXPECT_TRUE(foreground.waitUntil(
            []
            {
                return currentClip() == wholeScreen();
            }))
            << text(currentClip()) << " with the focus elsewhere";
        // Called while the other window still exists, so the focus returns through this call and
        // not as a side effect of destroying that window.
        SetForegroundWindow(window.getSystemHandle());
        EXPECT_TRUE(foreground.waitUntil(
            [&]
            {
                return currentClip() == clientArea(window);
            }))
            << text(currentClip()) << " with the focus back";
    }

    window.setMouseCursorGrabbed(false);
    EXPECT_TRUE(currentClip() == wholeScreen()) << text(currentClip());
}

TEST(CursorGrab, FreeingPutsBackTheConfinementThatWasThere)
{
    ForegroundWindow foreground;
    // Differs from the whole screen, so restoring the earlier rectangle can be told apart from
    // simply lifting the confinement.
    const RECT before = {100, 80, 900, 700};
    ClipCursor(&before);
    foreground.window.setMouseCursorGrabbed(true);
    EXPECT_TRUE(currentClip() == clientArea(foreground.window)) << text(currentClip());
    foreground.window.setMouseCursorGrabbed(false);
    EXPECT_TRUE(currentClip() == before) << text(currentClip());

    // So does closing the window.
    foreground.window.setMouseCursorGrabbed(true);
    foreground.window.close();
    EXPECT_TRUE(currentClip() == before) << text(currentClip());
    // The test set this confinement itself, so it has to lift it: the clip rectangle outlives the
    // window.
    ClipCursor(NULL);
}

TEST(RelativeMouse, ReportsRawMotionWithTheCursorHiddenAndConfined)
{
    ForegroundWindow foreground;
    zk::Window& window = foreground.window;
    // Relative mode must bring the cursor back to this position when it is switched off.
    POINT start;
    GetCursorPos(&start);
    const HCURSOR shown = GetCursor();
    // If the cursor were hidden already, the check for a hidden one below would prove nothing.
    ASSERT_NE(shown, HCURSOR(NULL));

    StderrCapture capture;
    NoMouseAcceleration exact;
    ASSERT_TRUE(window.setRelativeMouseMode(true));
    EXPECT_TRUE(window.isRelativeMouseMode());
    EXPECT_TRUE(currentClip() == clientArea(window)) << text(currentClip());
    EXPECT_EQ(GetCursor(), HCURSOR(NULL));

    moveMouse(7, 0);
    moveMouse(0, -4);
    moveMouse(-3, 5);
    // The three moves add up to 7 + 0 - 3 = 4 across and 0 - 4 + 5 = 1 down.
    EXPECT_EQ(rawMotion(foreground, 3), Vector2i(4, 1));

    ASSERT_TRUE(window.setRelativeMouseMode(false));
    EXPECT_FALSE(window.isRelativeMouseMode());
    EXPECT_TRUE(currentClip() == wholeScreen()) << text(currentClip());
    EXPECT_EQ(GetCursor(), shown);
    POINT after;
    GetCursorPos(&after);
    EXPECT_EQ(Vector2i(after.x, after.y), Vector2i(start.x, start.y));

    // No raw motion once the mode is off.
    moveMouse(5, 5);
    EXPECT_EQ(rawMotion(foreground, 1), Vector2i(0, 0));
    EXPECT_EQ(capture.take(), "");
}

TEST(RelativeMouse, FocusElsewhereShowsAndFreesTheCursorUntilItComesBack)
{
    ForegroundWindow foreground;
    zk::Window& window = foreground.window;
    NoMouseAcceleration exact;
    // Hidden before relative mode starts, so that the end of the test can tell restoring the
    // earlier state from simply showing the cursor.
    window.setMouseCursorVisible(false);
    ASSERT_TRUE(window.setRelativeMouseMode(true));
    {
        OtherWindow other;
        EXPECT_TRUE(foreground.waitUntil(
            []
            {
                return currentClip() == wholeScreen();
            }))
            << text(currentClip()) << " with the focus elsewhere";
        moveMouse(6, 0);
        EXPECT_EQ(rawMotion(foreground, 1), Vector2i(0, 0));

        SetForegroundWindow(window.getSystemHandle());
        EXPECT_TRUE(foreground.waitUntil(
            [&]
            {
                return currentClip() == clientArea(window);
            }))
            << text(currentClip()) << " with the focus back";
        moveMouse(0, 9);
        // The exact sum also shows that the 6 counts moved while the focus was away are not
        // delivered late.
        EXPECT_EQ(rawMotion(foreground, 1), Vector2i(0, 9));
    }
    // Off again: hidden as setMouseCursorVisible left it, and free.
    ASSERT_TRUE(window.setRelativeMouseMode(false));
    EXPECT_TRUE(currentClip() == wholeScreen()) << text(currentClip());
    EXPECT_EQ(GetCursor(), HCURSOR(NULL));
    window.setMouseCursorVisible(true);
}

TEST(RelativeMouse, AClosedWindowRefuses)
{
    zk::Window closed;
    StderrCapture capture;
    EXPECT_FALSE(closed.setRelativeMouseMode(true));
    EXPECT_EQ(capture.take(), "Cannot change the relative mouse mode of a closed window\n");
    EXPECT_FALSE(closed.isRelativeMouseMode());
    closed.setMouseCursorGrabbed(true); // nothing to confine to
    EXPECT_TRUE(currentClip() == wholeScreen());
}

TEST(RawMouse, MovementOfRelativeAndAbsoluteReports)
{
    const Vector2i screen(1280, 1024);
    const Vector2i desktop(2560, 1024);
    // Carried from case to case, so the order of the table matters.
    zk::priv::RawAbsolutePosition last;
    struct Case
    {
        USHORT flags;
        LONG x;
        LONG y;
        Vector2i expected;
    };
    // Absolute reports span 0 to 65535 and are scaled to the screen, or to the desktop with the
    // virtual desktop flag. A step of 6553 on 1280 pixels gives 128, and -3277 on 1024 gives -51.
    // The next 6553, on the 2560 pixel desktop, gives 256. The last case repeats that position and
    // expects no movement, which shows that the relative report in between did not change the
    // stored one.
    const Case cases[] = {
        {MOUSE_MOVE_RELATIVE, 7, -3, {7, -3}},
        {MOUSE_MOVE_RELATIVE, 0, 0, {0, 0}},
        {MOUSE_MOVE_ABSOLUTE, 32768, 32768, {0, 0}}, // the first absolute report: no movement
        {MOUSE_MOVE_ABSOLUTE, 32768 + 6553, 32768 - 3277, {128, -51}},
        {MOUSE_MOVE_ABSOLUTE | MOUSE_VIRTUAL_DESKTOP,
         32768 + 6553 + 65535 / 10,
         32768 - 3277,
         {256, 0}},
        {MOUSE_MOVE_RELATIVE, -12, 40, {-12, 40}}, // relative reports leave it alone
        {MOUSE_MOVE_ABSOLUTE, 32768 + 6553 + 65535 / 10, 32768 - 3277, {0, 0}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::priv::rawMouseMovement(c.flags, c.x, c.y, last, screen, desktop), c.expected)
            << "flags " << c.flags << ", " << c.x << ", " << c.y;
}
