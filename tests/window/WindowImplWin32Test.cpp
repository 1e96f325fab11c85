/*
 * Tests the Win32 back-end on real windows, both created and adopted, and the declaration of DPI
 * awareness. SendMessageW runs the window procedure at once, so the resulting events already wait
 * in the queue when drain is called; posted messages and input from SendInput must first pass
 * through the message pump, so drainUntil polls repeatedly for them. Tests that compare exact
 * lists first drain the events caused by creating the window. The tests share the desktop's
 * pointer, focus and keyboard state, so they need an interactive session and put back what they
 * press.
 */
#include "EventDrain.hpp"
#include "support/NativeWindow.hpp"
#include "window/win32/DpiAwareness.hpp"
#include "window/win32/WindowImplWin32.hpp"

#include <support/StderrCapture.hpp>

#include <zk/ContextSettings.hpp>
#include <zk/String.hpp>
#include <zk/WindowStyle.hpp>

#include <gtest/gtest.h>

#include <windows.h>

#include <memory>
#include <string>
#include <vector>

using zk::Event;
using zk::KeyCode;
using zk::priv::WindowImplWin32;

namespace
{

// The expected sizes, the centring and the inside and outside mouse positions below are worked out
// from these 200 by 150 pixels.
const zk::VideoMode mode(200, 150, 32);

std::unique_ptr<WindowImplWin32> makeWindow(unsigned int style = zk::Style::Titlebar |
                                                                 zk::Style::Close)
{
    // Keep the real pointer off the window (which is centred), so only the test's messages
    // move the mouse over it.
    SetCursorPos(0, 0);
    return std::make_unique<WindowImplWin32>(mode, zk::String("Back-end test"), style,
                                             zk::ContextSettings());
}

// The lParam of a key message: repeat count 1, the scan code, the extended and previous-state
// bits.
LPARAM keyFlags(unsigned int scanCode, bool extended = false, bool repeat = false)
{
    // Shifts bind tighter than |, so the scan code lands in bits 16 to 23. For example
    // keyFlags(0x1E, false, true) is 0x401E0001. Bit 31, which real key-up messages also carry, is
    // not set here.
    LPARAM flags = 1 | static_cast<LPARAM>(scanCode) << 16;
    if (extended)
        flags |= LPARAM{1} << 24;
    if (repeat)
        flags |= LPARAM{1} << 30;
    return flags;
}

// Packs x into the low and y into the high 16 bits. A negative value keeps its two's complement:
// point(-3, 40) is 0x0028FFFD, which the receiver must read back as signed.
LPARAM point(int x, int y)
{
    return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y));
}

// Wheel messages carry screen coordinates, unlike the other mouse messages, so a client position
// is converted before it is packed.
LPARAM screenPoint(HWND window, int x, int y)
{
    POINT position = {x, y};
    ClientToScreen(window, &position);
    return point(position.x, position.y);
}

// Waits up to a second for synthesised input to come back through the display as messages.
std::vector<Event> drainUntil(zk::priv::WindowImpl& window, Event::Kind last)
{
    std::vector<Event> events;
    for (int attempt = 0; attempt < 100; ++attempt)
    {
        // One drain can bring part of the input or none of it, so the pieces are joined in order.
        const std::vector<Event> more = drain(window);
        events.insert(events.end(), more.begin(), more.end());
        // Only the last event so far is compared. If another event follows the wanted one in the
        // same drain, the loop runs on to its limit and still returns everything.
        if (!events.empty() && events.back().kind == last)
            break;
        Sleep(10);
    }
    // On a timeout the caller gets what has arrived, so callers must check the contents.
    return events;
}

// The key events that come through the pump up to a release.
std::vector<Event> keysUntilRelease(zk::priv::WindowImpl& window)
{
    // Drops text, focus and mouse events, which may come in between and are not what the key tests
    // are about.
    std::vector<Event> keys;
    for (const Event& event : drainUntil(window, Event::KeyUp))
        if (event.kind == Event::KeyDown || event.kind == Event::KeyUp)
            keys.push_back(event);
    return keys;
}

} // namespace

TEST(WindowImplWin32, KeysWithRepeatOnAndOff)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    // Throws away the events of creating and showing the window, so the exact lists below hold
    // only the test's own.
    drain(*window);

    // Repeat on: every repeat message is an event.
    SendMessageW(handle, WM_KEYDOWN, 'A', keyFlags(0x1E));
    SendMessageW(handle, WM_KEYDOWN, 'A', keyFlags(0x1E, false, true));
    // A sent message skips the pump, which would otherwise translate key presses into characters,
    // so WM_CHAR is sent by hand.
    SendMessageW(handle, WM_CHAR, 'a', keyFlags(0x1E, false, true));
    SendMessageW(handle, WM_KEYUP, 'A', keyFlags(0x1E, false, true));
    std::vector<Event> events = drain(*window);
    ASSERT_EQ(kinds(events), (std::vector<Event::Kind>{Event::KeyDown, Event::KeyDown,
                                                       Event::TextInput, Event::KeyUp}));
    EXPECT_EQ(events[0].key.code, KeyCode::A);
    EXPECT_FALSE(events[0].key.repeated);
    EXPECT_TRUE(events[1].key.repeated);
    EXPECT_EQ(events[2].text.codePoint, static_cast<std::uint32_t>('a'));
    EXPECT_EQ(events[3].key.code, KeyCode::A);
    EXPECT_FALSE(events[3].key.repeated); // a release always has the previous-state bit

    // Repeat off: repeats of key-down and character messages are dropped, key-up never.
    window->setKeyRepeatEnabled(false);
    SendMessageW(handle, WM_KEYDOWN, 'A', keyFlags(0x1E));
    SendMessageW(handle, WM_CHAR, 'a', keyFlags(0x1E));
    SendMessageW(handle, WM_KEYDOWN, 'A', keyFlags(0x1E, false, true));
    SendMessageW(handle, WM_SYSKEYDOWN, 'A', keyFlags(0x1E, false, true));
    SendMessageW(handle, WM_CHAR, 'a', keyFlags(0x1E, false, true));
    SendMessageW(handle, WM_KEYUP, 'A', keyFlags(0x1E, false, true));
    events = drain(*window);
    // Of the six messages three remain. The repeats of WM_KEYDOWN, WM_SYSKEYDOWN and WM_CHAR are
    // dropped, recognised by the previous-state bit; the release has that bit too and must still
    // get through, or the key would seem stuck.
    ASSERT_EQ(kinds(events),
              (std::vector<Event::Kind>{Event::KeyDown, Event::TextInput, Event::KeyUp}));
    EXPECT_FALSE(events[0].key.repeated);
}

TEST(WindowImplWin32, KeyRepeatsAreFlaggedThroughThePump)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    drain(*window);

    // Posted messages, as the system posts auto-repeats: the second has the previous-state bit.
    PostMessageW(handle, WM_KEYDOWN, 'D', keyFlags(0x20));
    PostMessageW(handle, WM_KEYDOWN, 'D', keyFlags(0x20, false, true));
    // The system variant of a key press must be flagged in the same way as the plain one.
    PostMessageW(handle, WM_SYSKEYDOWN, 'D', keyFlags(0x20, false, true));
    // Bit 31 marks a transition to released, as in a real key-up message.
    PostMessageW(handle, WM_KEYUP, 'D', keyFlags(0x20, false, true) | LPARAM{1} << 31);
    // The pump may turn the posted presses into characters as well, so only key events are
    // compared.
    const std::vector<Event> events = keysUntilRelease(*window);
    ASSERT_EQ(kinds(events), (std::vector<Event::Kind>{Event::KeyDown, Event::KeyDown,
                                                       Event::KeyDown, Event::KeyUp}));
    EXPECT_FALSE(events[0].key.repeated);
    EXPECT_TRUE(events[1].key.repeated);
    EXPECT_TRUE(events[2].key.repeated);
    EXPECT_FALSE(events[3].key.repeated);
    EXPECT_EQ(events[1].key.code, KeyCode::D);
}

TEST(WindowImplWin32, ASecondPressWithoutReleaseIsARepeat)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    // SendInput delivers keys to the foreground window, so this window has to be in front.
    SetForegroundWindow(handle);
    drain(*window);

    // The keyboard's own auto-repeat: a key pressed again while the system holds it down.
    INPUT press = {};
    press.type = INPUT_KEYBOARD;
    press.ki.wVk = 'R';
    // Two presses and a release of the same key. The system already regards the key as down at the
    // second press, and so sets the previous-state bit itself.
    INPUT inputs[3] = {press, press, press};
    inputs[2].ki.dwFlags = KEYEVENTF_KEYUP;
    // SendInput returns how many inputs it inserted; with fewer than three the expected list could
    // not come about.
    ASSERT_EQ(SendInput(3, inputs, sizeof(INPUT)), 3u);
    const std::vector<Event> events = keysUntilRelease(*window);
    ASSERT_EQ(kinds(events),
              (std::vector<Event::Kind>{Event::KeyDown, Event::KeyDown, Event::KeyUp}));
    EXPECT_EQ(events[0].key.code, KeyCode::R);
    EXPECT_FALSE(events[0].key.repeated);
    EXPECT_TRUE(events[1].key.repeated);
    EXPECT_FALSE(events[2].key.repeated);
}

TEST(WindowImplWin32, KeyCodesFromVirtualKeysAndFlags)
{
    // Both Shift keys arrive as VK_SHIFT and differ only in their scan codes, which are looked up
    // here instead of being written down as numbers.
    const unsigned int leftShift = MapVirtualKeyW(VK_LSHIFT, MAPVK_VK_TO_VSC);
    const unsigned int rightShift = MapVirtualKeyW(VK_RSHIFT, MAPVK_VK_TO_VSC);
    // With equal codes the two Shift cases below could not be told apart.
    ASSERT_NE(leftShift, rightShift);

    struct Case
    {
        const char* what;
        WPARAM virtualKey;
        LPARAM flags;
        KeyCode expected;
    };
    // Alt and Control are told apart by the extended bit, since left and right share a scan code:
    // 0x38 for Alt and 0x1D for Control.
    const Case cases[] = {
        {"caps lock has no code", VK_CAPITAL, keyFlags(0x3A), KeyCode::Unknown},
        {"left Alt", VK_MENU, keyFlags(0x38), KeyCode::LeftAlt},
        {"right Alt (extended)", VK_MENU, keyFlags(0x38, true), KeyCode::RightAlt},
        {"left Control", VK_CONTROL, keyFlags(0x1D), KeyCode::LeftControl},
        {"right Control (extended)", VK_CONTROL, keyFlags(0x1D, true), KeyCode::RightControl},
        {"left Shift by scan code", VK_SHIFT, keyFlags(leftShift), KeyCode::LeftShift},
        {"right Shift by scan code", VK_SHIFT, keyFlags(rightShift), KeyCode::RightShift},
        {"escape", VK_ESCAPE, keyFlags(0x01), KeyCode::Escape},
    };
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    drain(*window);
    for (const Case& c : cases)
    {
        // First the static function alone, then the same values through the window procedure, so a
        // failure shows which of the two is wrong.
        EXPECT_EQ(WindowImplWin32::virtualKeyCodeToZK(c.virtualKey, c.flags), c.expected) << c.what;

        // The same through real messages: a key without a code still comes down and up.
        SendMessageW(handle, WM_KEYDOWN, c.virtualKey, c.flags);
        SendMessageW(handle, WM_KEYUP, c.virtualKey, c.flags);
        const std::vector<Event> events = drain(*window);
        ASSERT_EQ(kinds(events), (std::vector<Event::Kind>{Event::KeyDown, Event::KeyUp}))
            << c.what;
        EXPECT_EQ(events[0].key.code, c.expected) << c.what;
        EXPECT_EQ(events[1].key.code, c.expected) << c.what;
    }
}

// Holds a synthesised Shift, sends B, lets Shift go and sends B again. The message for B says
// nothing about Shift, so the flag has to come from the keyboard state at the time of handling.
TEST(WindowImplWin32, KeyModifiersAreReadWhenTheMessageIsHandled)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    SetForegroundWindow(handle);
    drain(*window);

    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = VK_LSHIFT;
    ASSERT_EQ(SendInput(1, &input, sizeof(INPUT)), 1u);
    // The key's state changes when its own message has come through the pump.
    const auto endsWith = [](const std::vector<Event>& events, Event::Kind kind)
    {
        return !events.empty() && events.back().kind == kind;
    };
    // Waits until the press of Shift has been pumped; B sent any earlier could be handled with the
    // old state.
    ASSERT_TRUE(endsWith(drainUntil(*window, Event::KeyDown), Event::KeyDown));

    SendMessageW(handle, WM_KEYDOWN, 'B', keyFlags(0x30));
    std::vector<Event> events = drain(*window);

    // Shift is released before the events of B are checked, so a mismatch there does not leave the
    // key held down for later tests.
    input.ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(1, &input, sizeof(INPUT));
    ASSERT_TRUE(endsWith(drainUntil(*window, Event::KeyUp), Event::KeyUp));
    SendMessageW(handle, WM_KEYDOWN, 'B', keyFlags(0x30));
    const std::vector<Event> released = drain(*window);

    // Checked only now, from the events saved while Shift was down.
    ASSERT_EQ(kinds(events), std::vector<Event::Kind>{Event::KeyDown});
    EXPECT_TRUE(events[0].key.shift);
    EXPECT_FALSE(events[0].key.alt);
    EXPECT_FALSE(events[0].key.control);
    EXPECT_FALSE(events[0].key.system);
    ASSERT_EQ(kinds(released), std::vector<Event::Kind>{Event::KeyDown});
    EXPECT_FALSE(released[0].key.shift);
}

TEST(WindowImplWin32, SynthesisedInputComesThroughThePump)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    SetForegroundWindow(handle);
    // The middle of the 200 by 150 client area, converted to screen coordinates for the pointer.
    POINT middle = {100, 75};
    ClientToScreen(handle, &middle);
    SetCursorPos(middle.x, middle.y);
    // Waits for the motion so that the pointer is known to be over the window before the click,
    // which goes to whatever window lies under it.
    drainUntil(*window, Event::MouseMotion);

    INPUT inputs[2] = {};
    inputs[0].type = INPUT_MOUSE;
    inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
    inputs[1].type = INPUT_MOUSE;
    inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
    std::vector<Event> events = drainUntil(*window, Event::MouseButtonUp);
    std::vector<Event> buttons;
    // More motion or focus events may arrive with the click, so only the buttons are compared.
    for (const Event& event : events)
        if (event.kind == Event::MouseButtonDown || event.kind == Event::MouseButtonUp)
            buttons.push_back(event);
    ASSERT_EQ(kinds(buttons),
              (std::vector<Event::Kind>{Event::MouseButtonDown, Event::MouseButtonUp}));
    EXPECT_EQ(buttons[0].mouseButton.button, zk::MouseButton::Left);
    // The click carries no position of its own; 100 and 75 show that the pointer's place came back
    // as client coordinates.
    EXPECT_EQ(buttons[0].mouseButton.x, 100);
    EXPECT_EQ(buttons[0].mouseButton.y, 75);

    inputs[0] = {};
    inputs[0].type = INPUT_KEYBOARD;
    inputs[0].ki.wVk = 'Q';
    inputs[1] = inputs[0];
    inputs[1].ki.dwFlags = KEYEVENTF_KEYUP;
    ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
    events = drainUntil(*window, Event::KeyUp);
    // Here the pump itself makes the character out of the key press, so TextInput stands between
    // press and release without any WM_CHAR from the test. The 'q' expects Shift and caps lock to
    // be off.
    ASSERT_EQ(kinds(events),
              (std::vector<Event::Kind>{Event::KeyDown, Event::TextInput, Event::KeyUp}));
    EXPECT_EQ(events[0].key.code, KeyCode::Q);
    EXPECT_EQ(events[1].text.codePoint, static_cast<std::uint32_t>('q'));
    EXPECT_EQ(events[2].key.code, KeyCode::Q);
    // Takes the pointer off the window again, as makeWindow does at the start.
    SetCursorPos(0, 0);
}

// Vertical wheel messages give two events, whole steps and a fractional offset, while horizontal
// ones give only the offset. Both must report client positions although the message holds screen
// positions.
TEST(WindowImplWin32, WheelStepsOffsetsAndClientPositions)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    drain(*window);

    struct Case
    {
        UINT message;
        short delta;
        std::vector<Event::Kind> expected;
        // Looked at only for the vertical wheel, which alone gives a WheelTurned event.
        int steps;
        zk::MouseWheel wheel;
        float offset;
    };
    // One notch is a delta of 120. Steps are whole numbers, so 60 gives 0 steps but an offset of
    // 0.5, and -240 gives -2 and -2.0. The horizontal offset has the opposite sign to its message:
    // 120 becomes -1.0.
    const Case cases[] = {
        {WM_MOUSEWHEEL,
         120,
         {Event::WheelTurned, Event::WheelScrolled},
         1,
         zk::MouseWheel::Vertical,
         1.0f},
        {WM_MOUSEWHEEL,
         60,
         {Event::WheelTurned, Event::WheelScrolled},
         0,
         zk::MouseWheel::Vertical,
         0.5f},
        {WM_MOUSEWHEEL,
         -240,
         {Event::WheelTurned, Event::WheelScrolled},
         -2,
         zk::MouseWheel::Vertical,
         -2.0f},
        {WM_MOUSEHWHEEL, 120, {Event::WheelScrolled}, 0, zk::MouseWheel::Horizontal, -1.0f},
    };
    for (const Case& c : cases)
    {
        // The delta travels in the high word of wParam. The cast keeps the bits of a negative
        // value, so -240 becomes 0xFF10 and must be read back as signed.
        SendMessageW(handle, c.message, MAKEWPARAM(0, static_cast<WORD>(c.delta)),
                     screenPoint(handle, 10, 20));
        const std::vector<Event> events = drain(*window);
        ASSERT_EQ(kinds(events), c.expected) << c.delta;
        if (c.message == WM_MOUSEWHEEL)
        {
            EXPECT_EQ(events[0].wheelTurn.steps, c.steps) << c.delta;
            EXPECT_EQ(events[0].wheelTurn.x, 10);
            EXPECT_EQ(events[0].wheelTurn.y, 20);
        }
        // The scroll event is the last one for both wheels, with or without a WheelTurned before
        // it.
        const Event& scroll = events.back();
        EXPECT_EQ(scroll.wheelScroll.wheel, c.wheel) << c.delta;
        EXPECT_EQ(scroll.wheelScroll.offset, c.offset) << c.delta;
        EXPECT_EQ(scroll.wheelScroll.x, 10);
        EXPECT_EQ(scroll.wheelScroll.y, 20);
    }
}

TEST(WindowImplWin32, MouseButtons)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    drain(*window);

    struct Case
    {
        UINT message;
        WPARAM wParam;
        Event::Kind kind;
        zk::MouseButton button;
    };
    // The extra buttons share one pair of messages and are told apart by the high word of wParam.
    // The low word only lists the buttons held.
    const Case cases[] = {
        {WM_LBUTTONDOWN, MK_LBUTTON, Event::MouseButtonDown, zk::MouseButton::Left},
        {WM_LBUTTONUP, 0, Event::MouseButtonUp, zk::MouseButton::Left},
        {WM_RBUTTONDOWN, MK_RBUTTON, Event::MouseButtonDown, zk::MouseButton::Right},
        {WM_RBUTTONUP, 0, Event::MouseButtonUp, zk::MouseButton::Right},
        {WM_MBUTTONDOWN, MK_MBUTTON, Event::MouseButtonDown, zk::MouseButton::Middle},
        {WM_MBUTTONUP, 0, Event::MouseButtonUp, zk::MouseButton::Middle},
        {WM_XBUTTONDOWN, MAKEWPARAM(MK_XBUTTON1, XBUTTON1), Event::MouseButtonDown,
         zk::MouseButton::Extra1},
        {WM_XBUTTONUP, MAKEWPARAM(0, XBUTTON2), Event::MouseButtonUp, zk::MouseButton::Extra2},
    };
    for (const Case& c : cases)
    {
        // A negative x happens when the mouse is dragged out to the left; read as unsigned it
        // would come back as 65533.
        SendMessageW(handle, c.message, c.wParam, point(-3, 40));
        const std::vector<Event> events = drain(*window);
        ASSERT_EQ(kinds(events), std::vector<Event::Kind>{c.kind}) << c.message;
        EXPECT_EQ(events[0].mouseButton.button, c.button) << c.message;
        EXPECT_EQ(events[0].mouseButton.x, -3);
        EXPECT_EQ(events[0].mouseButton.y, 40);
    }
}

// WM_CHAR delivers UTF-16 units, so the window has to remember a high surrogate until its low half
// comes. All cases use one window, so a half left over from one case would show up in the next.
TEST(WindowImplWin32, TextInputAssemblesSurrogatePairs)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    drain(*window);

    struct Case
    {
        const char* what;
        std::vector<WPARAM> units;
        std::vector<std::uint32_t> expected;
    };
    // The pair works out as 0x10000 + (0x3D << 10) + 0x200 = 0x1F600. The lone low half that
    // follows must give code point 0, which also shows that the high half was forgotten once used.
    // A plain character in between does not clear a waiting half, while another high half replaces
    // it.
    const Case cases[] = {
        {"a pair", {0xD83D, 0xDE00}, {0x1F600}},
        {"a lone low surrogate", {0xDC00}, {0}},
        {"a plain character", {0xE9}, {0xE9}},
        {"a character between the halves", {0xD83D, 'b', 0xDE00}, {'b', 0x1F600}},
        {"a high surrogate replaced by the next", {0xD800, 0xD83D, 0xDE00}, {0x1F600}},
    };
    for (const Case& c : cases)
    {
        // An lParam of 1 is just a repeat count of one.
        for (WPARAM unit : c.units)
            SendMessageW(handle, WM_CHAR, unit, 1);
        std::vector<std::uint32_t> codePoints;
        for (const Event& event : drain(*window))
        {
            EXPECT_EQ(event.kind, Event::TextInput) << c.what;
            codePoints.push_back(event.text.codePoint);
        }
        EXPECT_EQ(codePoints, c.expected) << c.what;
    }
}

TEST(WindowImplWin32, MouseEnterMotionLeaveAndDragOut)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    drain(*window);

    SendMessageW(handle, WM_MOUSEMOVE, 0, point(10, 10));
    // A 200 by 150 area has its last pixel at (199, 149), so this point is one beyond it in both
    // directions and still counts as inside.
    SendMessageW(handle, WM_MOUSEMOVE, 0, point(200, 150)); // the far edges are still inside
    std::vector<Event> events = drain(*window);
    // MouseEnter is made from the first motion while the mouse counts as outside, and comes before
    // that motion.
    ASSERT_EQ(kinds(events), (std::vector<Event::Kind>{Event::MouseEnter, Event::MouseMotion,
                                                       Event::MouseMotion}));
    EXPECT_EQ(events[1].mouseMove.x, 10);
    EXPECT_EQ(events[2].mouseMove.x, 200);
    EXPECT_EQ(events[2].mouseMove.y, 150);

    SendMessageW(handle, WM_MOUSELEAVE, 0, 0);
    SendMessageW(handle, WM_MOUSELEAVE, 0, 0); // already outside: nothing more
    EXPECT_EQ(kinds(drain(*window)), std::vector<Event::Kind>{Event::MouseLeave});

    // A drag: the button held captures the mouse, so leaving shows as motion outside.
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, point(50, 50));
    // The capture is taken while handling a motion whose wParam shows a button held; no button
    // message is sent here.
    EXPECT_EQ(GetCapture(), handle);
    SendMessageW(handle, WM_MOUSEMOVE, MK_LBUTTON, point(-20, 300));
    events = drain(*window);
    // With the capture the motion to (-20, 300) still reaches the window. It gives MouseLeave
    // first and then the motion, so positions outside the client area are reported.
    ASSERT_EQ(kinds(events), (std::vector<Event::Kind>{Event::MouseEnter, Event::MouseMotion,
                                                       Event::MouseLeave, Event::MouseMotion}));
    EXPECT_EQ(events[3].mouseMove.x, -20);
    EXPECT_EQ(events[3].mouseMove.y, 300);

    // Releasing the button releases the capture.
    SendMessageW(handle, WM_MOUSEMOVE, 0, point(-20, 300));
    EXPECT_NE(GetCapture(), handle);
    EXPECT_EQ(kinds(drain(*window)), std::vector<Event::Kind>{Event::MouseMotion});
}

// The window remembers the last size it reported and pushes an event only when a new one differs.
TEST(WindowImplWin32, SizeChangesOncePerRealChange)
{
    auto window = makeWindow(zk::Style::Titlebar | zk::Style::Resize | zk::Style::Close);
    const HWND handle = window->getSystemHandle();
    drain(*window);
    EXPECT_EQ(window->getSize(), zk::Vector2u(200, 150));

    window->setSize(zk::Vector2u(320, 240));
    std::vector<Event> events = drain(*window);
    ASSERT_EQ(kinds(events), std::vector<Event::Kind>{Event::SizeChanged});
    EXPECT_EQ(events[0].size.width, 320u);
    EXPECT_EQ(events[0].size.height, 240u);

    // The same size again, and minimising, report nothing.
    window->setSize(zk::Vector2u(320, 240));
    SendMessageW(handle, WM_SIZE, SIZE_MINIMIZED, 0);
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, MAKELPARAM(320, 240));
    EXPECT_TRUE(drain(*window).empty());

    // A size-move reports once, at its end.
    SendMessageW(handle, WM_ENTERSIZEMOVE, 0, 0);
    window->setSize(zk::Vector2u(300, 200));
    window->setSize(zk::Vector2u(310, 210));
    EXPECT_TRUE(drain(*window).empty());
    SendMessageW(handle, WM_EXITSIZEMOVE, 0, 0);
    events = drain(*window);
    ASSERT_EQ(kinds(events), std::vector<Event::Kind>{Event::SizeChanged});
    // Only the final size counts; the 300 by 200 in between is not reported, not even afterwards.
    EXPECT_EQ(events[0].size.width, 310u);
    EXPECT_EQ(events[0].size.height, 210u);
}

TEST(WindowImplWin32, MinimisingAndRestoringAReallyShownWindow)
{
    auto window = makeWindow(zk::Style::Titlebar | zk::Style::Resize | zk::Style::Close);
    const HWND handle = window->getSystemHandle();
    drain(*window);

    // Focus and activation may come and go; the size must not be reported.
    ShowWindow(handle, SW_MINIMIZE);
    std::vector<Event> events = drain(*window);
    ShowWindow(handle, SW_RESTORE);
    const std::vector<Event> restored = drain(*window);
    events.insert(events.end(), restored.begin(), restored.end());
    for (const Event& event : events)
        EXPECT_NE(event.kind, Event::SizeChanged);
    // The restored window has its old size, so there was no change to report at either end.
    EXPECT_EQ(window->getSize(), zk::Vector2u(200, 150));
}

TEST(WindowImplWin32, CloseIsARequestAndTheKeyMenuIsSwallowed)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    drain(*window);

    SendMessageW(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(kinds(drain(*window)), std::vector<Event::Kind>{Event::CloseRequested});
    // The default handling of WM_CLOSE would destroy the window; here that decision is left to
    // whoever reads the event.
    EXPECT_TRUE(IsWindow(handle));

    // Were the menu loop entered, the queued Escape would end it; it must not start at all.
    static bool menuEntered;
    menuEntered = false;
    // A WH_CALLWNDPROC hook sees sent messages before the window procedure does. It is limited to
    // this thread, so menus of other programs do not count.
    const HHOOK hook = SetWindowsHookExW(
        WH_CALLWNDPROC,
        [](int code, WPARAM wParam, LPARAM lParam) -> LRESULT
        {
            const CWPSTRUCT* message = reinterpret_cast<const CWPSTRUCT*>(lParam);
            // The hook's data may be used only when code is HC_ACTION.
            if (code == HC_ACTION &&
                (message->message == WM_ENTERMENULOOP || message->message == WM_INITMENU))
                menuEntered = true;
            return CallNextHookEx(NULL, code, wParam, lParam);
        },
        NULL, GetCurrentThreadId());
    ASSERT_NE(hook, nullptr);
    PostMessageW(handle, WM_KEYDOWN, VK_ESCAPE, keyFlags(0x01));
    // A result of 0 says that the command was handled, so the system does not open the window
    // menu, whose own loop would block the thread that polls for events.
    EXPECT_EQ(SendMessageW(handle, WM_SYSCOMMAND, SC_KEYMENU, 0), 0);
    UnhookWindowsHookEx(hook);
    EXPECT_FALSE(menuEntered);
    // Clears the Escape press that is still queued, since no menu took it.
    drain(*window);
}

TEST(WindowImplWin32, FocusEvents)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();
    drain(*window);

    // Sent by hand, so the events are tested without the real focus moving.
    SendMessageW(handle, WM_SETFOCUS, 0, 0);
    SendMessageW(handle, WM_KILLFOCUS, 0, 0);
    EXPECT_EQ(kinds(drain(*window)),
              (std::vector<Event::Kind>{Event::FocusGained, Event::FocusLost}));

    window->requestFocus();
    // Lets the messages of the activation go through before the focus is asked for.
    drain(*window);
    EXPECT_TRUE(window->hasFocus());
}

TEST(WindowImplWin32, CreatedWindowsGeometryStyleAndTitle)
{
    {
        // A style of 0: a borderless popup of exactly the mode's size, centred.
        auto popup = makeWindow(zk::Style::None);
        // Without a frame the outer rectangle equals the client area, so the mode's size can be
        // checked with GetWindowRect.
        const HWND handle = popup->getSystemHandle();
        RECT outer;
        GetWindowRect(handle, &outer);
        const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
        const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
        EXPECT_EQ(outer.left, (screenWidth - 200) / 2);
        EXPECT_EQ(outer.top, (screenHeight - 150) / 2);
        EXPECT_EQ(outer.right - outer.left, 200);
        EXPECT_EQ(outer.bottom - outer.top, 150);
        // The mask keeps only these bits, since the system may set others. The result must have
        // the popup bit and no part of a caption.
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(handle, GWL_STYLE)) & (WS_POPUP | WS_CAPTION),
                  static_cast<DWORD>(WS_POPUP));
    }

    // Other styles: the mapped native bits, the client area of the mode's size.
    const unsigned int styles[] = {zk::Style::Titlebar | zk::Style::Resize | zk::Style::Close,
                                   zk::Style::Titlebar | zk::Style::Close, zk::Style::Titlebar};
    for (unsigned int style : styles)
    {
        auto window = makeWindow(style);
        const DWORD native =
            static_cast<DWORD>(GetWindowLongW(window->getSystemHandle(), GWL_STYLE));
        const DWORD mapped = WindowImplWin32::windowStyleFor(style);
        // Tests that the mapped bits are included, not that the styles are equal, because Windows
        // adds bits of its own to a created window.
        EXPECT_EQ(native & mapped, mapped) << style;
        // With a frame the outer window has to be larger than the mode for the client area to come
        // out at 200 by 150.
        EXPECT_EQ(window->getSize(), zk::Vector2u(200, 150)) << style;
    }

    auto window = makeWindow(zk::Style::Titlebar | zk::Style::Close);
    const HWND handle = window->getSystemHandle();
    wchar_t className[64] = L"";
    GetClassNameW(handle, className, 64);
    EXPECT_EQ(std::wstring(className), L"ZELK_Window");
    EXPECT_EQ(window->getSize(), zk::Vector2u(200, 150));

    window->setPosition(zk::Vector2i(30, 40));
    // The position read back must be the one that was set, so both calls have to refer to the same
    // corner.
    EXPECT_EQ(window->getPosition(), zk::Vector2i(30, 40));

    // Characters outside ASCII show that the title survives conversion; the escapes keep the test
    // independent of the source file's encoding.
    window->setTitle(zk::String(L"Fen\u00EAtre \u4E16"));
    wchar_t title[64] = L"";
    GetWindowTextW(handle, title, 64);
    EXPECT_EQ(std::wstring(title), L"Fen\u00EAtre \u4E16");

    window->setVisible(false);
    EXPECT_FALSE(IsWindowVisible(handle));
    window->setVisible(true);
    EXPECT_TRUE(IsWindowVisible(handle));
}

// Each flag is mapped alone and then in combination, so a wrong bit can be traced to its flag.
// WS_POPUP belongs to the empty style only; Fullscreen gives the bare visible bit.
TEST(WindowImplWin32, StyleMapping)
{
    struct Case
    {
        unsigned int style;
        DWORD expected;
    };
    using namespace zk;
    const Case cases[] = {
        {Style::None, WS_VISIBLE | WS_POPUP},
        {Style::Titlebar, WS_VISIBLE | WS_CAPTION | WS_MINIMIZEBOX},
        {Style::Resize, WS_VISIBLE | WS_THICKFRAME | WS_MAXIMIZEBOX},
        {Style::Close, WS_VISIBLE | WS_SYSMENU},
        {Style::Fullscreen, WS_VISIBLE},
        {Style::Default,
         WS_VISIBLE | WS_CAPTION | WS_MINIMIZEBOX | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_SYSMENU},
    };
    for (const Case& c : cases)
        EXPECT_EQ(WindowImplWin32::windowStyleFor(c.style), c.expected) << c.style;
}

// The window class is registered with the first created window and unregistered with the last.
TEST(WindowImplWin32, TheClassLivesWhileAWindowOfItsOwnDoes)
{
    WNDCLASSW info;
    const HINSTANCE instance = GetModuleHandleW(NULL);
    // This holds only if no earlier test has left a created window alive.
    ASSERT_FALSE(GetClassInfoW(instance, L"ZELK_Window", &info));

    auto first = makeWindow();
    auto second = makeWindow();
    EXPECT_TRUE(GetClassInfoW(instance, L"ZELK_Window", &info));

    const HWND firstHandle = first->getSystemHandle();
    first.reset();
    EXPECT_FALSE(IsWindow(firstHandle));
    // The second window still uses the class, so destroying the first must not remove it.
    EXPECT_TRUE(GetClassInfoW(instance, L"ZELK_Window", &info));

    second.reset();
    EXPECT_FALSE(GetClassInfoW(instance, L"ZELK_Window", &info));
}

TEST(WindowImplWin32, CursorVisibility)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();

    window->setMouseCursorVisible(false);
    // The pointer is kept off the window, so the question that Windows asks on mouse motion is
    // sent by hand. HTCLIENT says that the pointer is over the client area, where the window
    // chooses the cursor.
    SendMessageW(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), nullptr);

    window->setMouseCursorVisible(true);
    SendMessageW(handle, WM_SETCURSOR, reinterpret_cast<WPARAM>(handle),
                 MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    // With a NULL instance LoadCursorW returns a shared system cursor, so comparing handles is
    // enough.
    EXPECT_EQ(GetCursor(), LoadCursorW(NULL, MAKEINTRESOURCEW(32512)));
}

TEST(WindowImplWin32, Icon)
{
    auto window = makeWindow();
    const HWND handle = window->getSystemHandle();

    // Four bytes per pixel, all 0xFF: an opaque white square.
    std::vector<unsigned char> pixels(16 * 16 * 4, 0xFF);
    {
        // The inner scope ends this capture before the next one starts below.
        StderrCapture capture;
        window->setIcon(16, 16, pixels.data());
        EXPECT_EQ(capture.take(), "");
    }
    const LRESULT big = SendMessageW(handle, WM_GETICON, ICON_BIG, 0);
    EXPECT_NE(big, 0);
    // One icon serves both sizes, so the two handles are equal.
    EXPECT_EQ(SendMessageW(handle, WM_GETICON, ICON_SMALL, 0), big);

    // No pixels: no icon, and the previous one is gone.
    StderrCapture capture;
    window->setIcon(16, 16, nullptr);
    EXPECT_EQ(capture.take(), "Failed to set the window's icon\n");
}

TEST(WindowImplWin32, FullscreenRefusedKeepsTheWindow)
{
    StderrCapture capture;
    // No display is expected to offer 123 by 45, so the mode change fails. The window must still
    // be created, at the size asked for.
    auto window = std::make_unique<WindowImplWin32>(zk::VideoMode(123, 45, 32), zk::String("Full"),
                                                    zk::Style::Fullscreen, zk::ContextSettings());
    EXPECT_EQ(capture.take(), "Failed to change display mode for fullscreen\n");
    EXPECT_EQ(window->getSize(), zk::Vector2u(123, 45));
    // The window must not have become a popup, the style that windowStyleFor gives for None.
    EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window->getSystemHandle(), GWL_STYLE)) & WS_POPUP,
              0u);
}

namespace
{

// Lives outside the procedure because a window procedure is a plain function with no place for a
// pointer to the test's data.
std::vector<UINT> applicationMessages;

LRESULT CALLBACK applicationProcedure(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    applicationMessages.push_back(message);
    // Returning here keeps DefWindowProcW from destroying the window, so the test can check that
    // it outlives a close request.
    if (message == WM_CLOSE)
        return 0;
    return DefWindowProcW(handle, message, wParam, lParam);
}

} // namespace

TEST(WindowImplWin32, AdoptedWindowTranslatesAndPassesEveryMessageOn)
{
    NativeWindow application(L"Application window", L"App", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                             10, 300, 200, &applicationProcedure);
    const HWND handle = application.handle();
    ASSERT_NE(handle, nullptr);
    // Kept for comparison after the back-end is destroyed, when the same procedure must be in
    // place again.
    const LONG_PTR original = GetWindowLongPtrW(handle, GWLP_WNDPROC);

    // Adopting a handle puts the back-end's procedure in front of the application's.
    auto window = std::make_unique<WindowImplWin32>(handle);
    // Forgets the messages of creating and showing the window, so the list holds only those sent
    // below.
    applicationMessages.clear();

    SendMessageW(handle, WM_KEYDOWN, 'A', keyFlags(0x1E));
    SendMessageW(handle, WM_CLOSE, 0, 0);
    // Its first size report differs from the (0, 0) it started with.
    SendMessageW(handle, WM_SIZE, SIZE_RESTORED, 0);

    std::vector<Event> events = drain(*window);
    EXPECT_EQ(kinds(events), (std::vector<Event::Kind>{Event::KeyDown, Event::CloseRequested,
                                                       Event::SizeChanged}));
    // Each message arrives once and in order: translating it into an event does not take it away
    // from the application.
    EXPECT_EQ(applicationMessages, (std::vector<UINT>{WM_KEYDOWN, WM_CLOSE, WM_SIZE}));
    EXPECT_TRUE(IsWindow(handle));

    // Its messages are the application's to pump: nothing is taken from the queue.
    PostMessageW(handle, WM_USER, 0, 0);
    drain(*window);
    MSG message;
    EXPECT_TRUE(PeekMessageW(&message, handle, WM_USER, WM_USER, PM_REMOVE));

    window.reset();
    EXPECT_EQ(GetWindowLongPtrW(handle, GWLP_WNDPROC), original);
    applicationMessages.clear();
    SendMessageW(handle, WM_KEYDOWN, 'A', keyFlags(0x1E));
    // With its own procedure back, the application gets the message once and no longer through the
    // back-end.
    EXPECT_EQ(applicationMessages, std::vector<UINT>{WM_KEYDOWN});
    application.destroy();
}

TEST(WindowImplWin32, AdoptedWindowDestroyedFirst)
{
    NativeWindow application(L"Application window", L"App", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10,
                             10, 300, 200, &applicationProcedure);
    const HWND handle = application.handle();
    auto window = std::make_unique<WindowImplWin32>(handle);
    // Reversed order of destruction: the native window goes while the back-end still exists, so
    // its destructor meets a handle that is no longer a window.
    application.destroy();
    EXPECT_FALSE(IsWindow(handle));
    window.reset(); // no procedure to give back: nothing happens
    SUCCEED();
}

TEST(DpiAwareness, FallsBackOnUser32WhenShcoreRefuses)
{
    // Static, like the two answers below, because lambdas that stand in for plain function
    // pointers cannot capture.
    static std::vector<std::string> calls;
    static HRESULT shcoreAnswer;
    static BOOL user32Answer;
    const auto shcore = [](int awareness) -> HRESULT
    {
        // Records the argument as well, so the cases also check that awareness level 1 is asked
        // for.
        calls.push_back("shcore " + std::to_string(awareness));
        return shcoreAnswer;
    };
    const auto user32 = []() -> BOOL
    {
        calls.push_back("user32");
        return user32Answer;
    };

    struct Case
    {
        const char* what;
        // False leaves the function pointer unset, as when the library does not offer the
        // function.
        bool hasShcore;
        HRESULT shcoreResult;
        bool hasUser32;
        BOOL user32Result;
        std::vector<std::string> calls;
        std::string messages;
    };
    const std::string failed = "Failed to set process DPI awareness\n";
    // E_ACCESSDENIED means that the awareness was set before, so it counts as success and nothing
    // else is tried. Any other refusal prints one line and falls back on user32; if that refuses
    // too, the line appears twice. With neither function nothing is called or printed.
    const Case cases[] = {
        {"shcore succeeds", true, S_OK, true, TRUE, {"shcore 1"}, ""},
        {"already set", true, E_ACCESSDENIED, true, TRUE, {"shcore 1"}, ""},
        {"shcore refuses", true, E_INVALIDARG, true, TRUE, {"shcore 1", "user32"}, failed},
        {"both refuse", true, E_INVALIDARG, true, FALSE, {"shcore 1", "user32"}, failed + failed},
        {"no shcore", false, S_OK, true, TRUE, {"user32"}, ""},
        {"no shcore, user32 refuses", false, S_OK, true, FALSE, {"user32"}, failed},
        {"neither", false, S_OK, false, TRUE, {}, ""},
    };
    for (const Case& c : cases)
    {
        // The statics outlive a case, so the log is cleared and the answers are set anew for each
        // one.
        calls.clear();
        shcoreAnswer = c.shcoreResult;
        user32Answer = c.user32Result;
        // A fresh object per case, so a pointer set for one case cannot carry over to the next.
        zk::priv::DpiAwarenessFunctions functions;
        if (c.hasShcore)
            functions.setProcessDpiAwareness = shcore;
        if (c.hasUser32)
            functions.setProcessDPIAware = user32;

        StderrCapture capture;
        zk::priv::declareDpiAware(functions);
        EXPECT_EQ(calls, c.calls) << c.what;
        EXPECT_EQ(capture.take(), c.messages) << c.what;
    }

    // The real libraries accept (or have already accepted) the request.
    StderrCapture capture;
    // Awareness belongs to the whole process and may have been set already by windows in earlier
    // tests; the call must stay silent either way.
    zk::priv::makeProcessDpiAware();
    EXPECT_EQ(capture.take(), "");
}
