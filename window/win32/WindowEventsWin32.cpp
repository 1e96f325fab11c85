/*
 * Receives the window messages and turns them into the library's events. processEvents pumps the
 * queue, Windows calls globalOnEvent, and that finds the object through the window's user data and
 * passes the message to processEvent. From there small push functions fill in an Event and queue
 * it, while raw input, drops, compositions and DPI changes go to their own handlers. An adopted
 * window differs in two ways: the application pumps its messages, and its original procedure still
 * sees each one.
 */
#include "win32/WindowImplWin32.hpp"

#include "win32/MessageParameters.hpp"
#include "win32/VirtualKeyTable.hpp"

#include <zk/Utf.hpp>

namespace zk::priv
{
namespace
{

bool isDown(int virtualKey)
{
    // The top bit tells whether the key is down now; the other bits are not part of that answer.
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// Whether a key message is a repeat of a key already down (bit 30 of lParam).
bool isRepeat(LPARAM lParam)
{
    return (lParam & (LPARAM{1} << 30)) != 0;
}

} // namespace

void WindowImplWin32::processEvents()
{
    // An adopted window's messages are pumped by the application.
    if (m_previousProcedure)
        return;

    MSG message;
    // The null window handle takes messages for every window of this thread, so pumping one window
    // also dispatches those of the others.
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LRESULT CALLBACK WindowImplWin32::globalOnEvent(HWND handle, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
    // lpCreateParams is the this pointer that the constructor gave to CreateWindowExW. Messages
    // arriving before WM_CREATE find no object and go on to the default handling. An adopted
    // window is past its WM_CREATE, so its constructor stores the pointer directly.
    if (message == WM_CREATE)
    {
        const CREATESTRUCTW* creation = reinterpret_cast<const CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(handle, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
    }

    WindowImplWin32* window =
        handle ? reinterpret_cast<WindowImplWin32*>(GetWindowLongPtrW(handle, GWLP_USERDATA))
               : nullptr;
    if (window)
    {
        // The object sees the message first; for an adopted window the original procedure then
        // decides the result.
        window->processEvent(message, wParam, lParam);
        if (window->m_previousProcedure)
            return CallWindowProcW(reinterpret_cast<WNDPROC>(window->m_previousProcedure), handle,
                                   message, wParam, lParam);
    }

    // Closing is the application's decision, and the keyboard does not open the window menu.
    if (message == WM_CLOSE)
        return 0;
    if (message == WM_SYSCOMMAND && wParam == SC_KEYMENU)
        return 0;

    return DefWindowProcW(handle, message, wParam, lParam);
}

void WindowImplWin32::processEvent(UINT message, WPARAM wParam, LPARAM lParam)
{
    // Messages sent from inside CreateWindowExW arrive before the constructor has stored the
    // handle it returns.
    if (!m_handle)
        return;

    switch (message)
    {
    case WM_DESTROY:
        cleanup();
        break;

    case WM_SETCURSOR:
        // Only the client area gets the window's cursor; borders and title bar keep the system's
        // resize and arrow shapes.
        if (LOWORD(lParam) == HTCLIENT)
            SetCursor(shownCursor());
        break;

    case WM_CLOSE:
    {
        Event event;
        event.kind = Event::CloseRequested;
        pushEvent(event);
        break;
    }

    case WM_SIZE:
        // A minimized window has no meaningful client size, and during a drag the size is held
        // back until WM_EXITSIZEMOVE, so one drag gives one size event. The cursor clip is still
        // updated each time, because it follows the client area.
        if (wParam != SIZE_MINIMIZED && !m_resizing)
            pushSizeIfChanged();
        pushSizeStateIfChanged();
        updateCursorClip(hasFocus());
        break;

    case WM_MOVE:
        pushMoveIfChanged();
        updateCursorClip(hasFocus());
        break;

    case WM_INPUT:
        processRawInput(lParam);
        break;

    case WM_DROPFILES:
        processDrop(wParam);
        break;

    case WM_DPICHANGED:
        processDpiChange(wParam, lParam);
        break;

    case WM_IME_STARTCOMPOSITION:
    case WM_IME_COMPOSITION:
    case WM_IME_ENDCOMPOSITION:
        processComposition(message, lParam);
        break;

    case WM_ENTERSIZEMOVE:
        m_resizing = true;
        break;

    case WM_EXITSIZEMOVE:
        m_resizing = false;
        // Reports the final size; a drag that only moved the window changes nothing and pushes
        // nothing.
        pushSizeIfChanged();
        break;

    case WM_GETMINMAXINFO:
        applySizeLimits(*reinterpret_cast<MINMAXINFO*>(lParam));
        break;

    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    {
        // The message itself says which way the focus went, so hasFocus(), which asks for the
        // foreground window, is not consulted.
        updateCursorClip(message == WM_SETFOCUS);
        Event event;
        event.kind = message == WM_SETFOCUS ? Event::FocusGained : Event::FocusLost;
        pushEvent(event);
        break;
    }

    case WM_CHAR:
        if (m_keyRepeatEnabled || !isRepeat(lParam))
            pushTextInput(static_cast<std::uint32_t>(wParam));
        break;

    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
        if (m_keyRepeatEnabled || !isRepeat(lParam))
            pushKey(Event::KeyDown, wParam, lParam);
        break;

    case WM_KEYUP:
    case WM_SYSKEYUP:
        pushKey(Event::KeyUp, wParam, lParam);
        break;

    case WM_MOUSEWHEEL:
        pushWheel(wParam, lParam, false);
        break;

    case WM_MOUSEHWHEEL:
        pushWheel(wParam, lParam, true);
        break;

    case WM_LBUTTONDOWN:
        pushMouseButton(Event::MouseButtonDown, MouseButton::Left, lParam);
        break;
    case WM_LBUTTONUP:
        pushMouseButton(Event::MouseButtonUp, MouseButton::Left, lParam);
        break;
    case WM_RBUTTONDOWN:
        pushMouseButton(Event::MouseButtonDown, MouseButton::Right, lParam);
        break;
    case WM_RBUTTONUP:
        pushMouseButton(Event::MouseButtonUp, MouseButton::Right, lParam);
        break;
    case WM_MBUTTONDOWN:
        pushMouseButton(Event::MouseButtonDown, MouseButton::Middle, lParam);
        break;
    case WM_MBUTTONUP:
        pushMouseButton(Event::MouseButtonUp, MouseButton::Middle, lParam);
        break;
    case WM_XBUTTONDOWN:
    case WM_XBUTTONUP:
        // The two extra buttons share their messages, and the high word of wParam tells them
        // apart.
        pushMouseButton(message == WM_XBUTTONDOWN ? Event::MouseButtonDown : Event::MouseButtonUp,
                        HIWORD(wParam) == XBUTTON1 ? MouseButton::Extra1 : MouseButton::Extra2,
                        lParam);
        break;

    case WM_MOUSELEAVE:
        // Pushes the event only if the mouse was known to be inside, so one stay in the window
        // cannot end twice.
        if (m_mouseInside)
        {
            m_mouseInside = false;
            Event event;
            event.kind = Event::MouseLeave;
            pushEvent(event);
        }
        break;

    case WM_MOUSEMOVE:
        processMouseMove(wParam, lParam);
        break;

    default:
        break;
    }
}

void WindowImplWin32::pushSizeIfChanged()
{
    const Vector2<unsigned int> size = getSize();
    // m_lastSize starts as the size asked for at creation, so a window that gets just that size
    // reports no change.
    if (size == m_lastSize)
        return;

    m_lastSize = size;
    Event event;
    event.kind = Event::SizeChanged;
    event.size.width = size.x;
    event.size.height = size.y;
    pushEvent(event);
}

void WindowImplWin32::pushKey(Event::Kind kind, WPARAM wParam, LPARAM lParam)
{
    Event event;
    event.kind = kind;
    // The modifiers are read from the keyboard as the message is handled, not as they were when it
    // was posted.
    event.key.alt = isDown(VK_MENU);
    event.key.control = isDown(VK_CONTROL);
    event.key.shift = isDown(VK_SHIFT);
    event.key.system = isDown(VK_LWIN) || isDown(VK_RWIN);
    event.key.code = virtualKeyCodeToZK(wParam, lParam);
    // Bit 30 gives the key's previous state, which is set on every release too, so the kind must
    // be checked as well.
    event.key.repeated = kind == Event::KeyDown && isRepeat(lParam);
    pushEvent(event);
}

// Windows sends a character above U+FFFF as two WM_CHAR messages, and only the second pushes an
// event. U+1F600 arrives as 0xD83D, which is kept in m_pendingSurrogate, and then 0xDE00, with
// which it is decoded.
void WindowImplWin32::pushTextInput(std::uint32_t character)
{
    if (character >= 0xD800 && character <= 0xDBFF)
    {
        m_pendingSurrogate = static_cast<std::uint16_t>(character);
        return;
    }

    std::uint32_t codePoint = character;
    if (character >= 0xDC00 && character <= 0xDFFF)
    {
        const std::uint16_t pair[2] = {m_pendingSurrogate, static_cast<std::uint16_t>(character)};
        Utf<16>::decode(pair, pair + 2, codePoint, 0);
        m_pendingSurrogate = 0;
    }

    Event event;
    event.kind = Event::TextInput;
    event.text.codePoint = codePoint;
    pushEvent(event);
}

void WindowImplWin32::pushMouseButton(Event::Kind kind, MouseButton button, LPARAM lParam)
{
    Event event;
    event.kind = kind;
    event.mouseButton.button = button;
    event.mouseButton.x = lowSigned(lParam);
    event.mouseButton.y = highSigned(lParam);
    pushEvent(event);
}

// A vertical turn pushes two events, one in whole steps and one with fractions; a horizontal one
// pushes only the second. One notch is a delta of 120, so a delta of 180 gives 1 step and an
// offset of 1.5, and a delta of 30 gives 0 steps and 0.25.
void WindowImplWin32::pushWheel(WPARAM wParam, LPARAM lParam, bool horizontal)
{
    // Wheel messages carry screen coordinates.
    POINT position = {lowSigned(lParam), highSigned(lParam)};
    ScreenToClient(m_handle, &position);
    // The cast to short restores the sign, since HIWORD gives an unsigned value: 0xFF88 becomes
    // -120.
    const int delta = static_cast<short>(HIWORD(wParam));

    Event event;
    if (!horizontal)
    {
        event.kind = Event::WheelTurned;
        event.wheelTurn.steps = delta / 120;
        event.wheelTurn.x = position.x;
        event.wheelTurn.y = position.y;
        pushEvent(event);
    }

    event.kind = Event::WheelScrolled;
    event.wheelScroll.wheel = horizontal ? MouseWheel::Horizontal : MouseWheel::Vertical;
    // The horizontal sign is turned round: Windows counts a tilt to the right as positive, and
    // here it gives a negative offset.
    event.wheelScroll.offset = static_cast<float>(horizontal ? -delta / 120.0 : delta / 120.0);
    event.wheelScroll.x = position.x;
    event.wheelScroll.y = position.y;
    pushEvent(event);
}

KeyCode WindowImplWin32::virtualKeyCodeToZK(WPARAM virtualKey, LPARAM keyFlags)
{
    // The left Shift's scan code is asked for once and kept for the life of the process.
    static const unsigned int lShift = MapVirtualKeyW(VK_LSHIFT, MAPVK_VK_TO_VSC);
    return translateVirtualKey(static_cast<unsigned int>(virtualKey),
                               static_cast<std::uint32_t>(keyFlags), lShift);
}

} // namespace zk::priv
