#include "window/win32/WindowImplWin32.hpp"

#include "window/win32/DpiAwareness.hpp"
#include "window/win32/VirtualKeyTable.hpp"

#include <zk/Err.hpp>
#include <zk/String.hpp>
#include <zk/Utf.hpp>
#include <zk/WindowStyle.hpp>

#include <vector>

namespace zk::priv
{
namespace
{

unsigned int windowCount = 0;
WindowImplWin32* fullscreenWindow = nullptr;
const wchar_t* const className = L"ZELK_Window";

// IDC_ARROW, in its wide form whatever the Win32 headers' character setting.
const LPCWSTR arrowCursor = MAKEINTRESOURCEW(32512);

// The signed 16-bit halves of a message's lParam: x low, y high.
int lowSigned(LPARAM value)
{
    return static_cast<short>(LOWORD(value));
}

int highSigned(LPARAM value)
{
    return static_cast<short>(HIWORD(value));
}

bool isDown(int virtualKey)
{
    return (GetAsyncKeyState(virtualKey) & 0x8000) != 0;
}

// Whether a key message is a repeat of a key already down (bit 30 of lParam).
bool isRepeat(LPARAM lParam)
{
    return (lParam & (LPARAM{1} << 30)) != 0;
}

} // namespace

WindowImplWin32::WindowImplWin32(HWND handle)
    : m_handle(handle), m_cursor(LoadCursorW(NULL, arrowCursor))
{
    makeProcessDpiAware();

    if (m_handle)
    {
        SetWindowLongPtrW(m_handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_previousProcedure =
            SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&globalOnEvent));
    }
}

WindowImplWin32::WindowImplWin32(VideoMode mode, const String& title, unsigned int style,
                                 const ContextSettings&)
    : m_cursor(LoadCursorW(NULL, arrowCursor)), m_lastSize(mode.width, mode.height)
{
    makeProcessDpiAware();

    if (windowCount == 0)
        registerWindowClass();

    const HDC screen = GetDC(NULL);
    const int left = (GetDeviceCaps(screen, HORZRES) - static_cast<int>(mode.width)) / 2;
    const int top = (GetDeviceCaps(screen, VERTRES) - static_cast<int>(mode.height)) / 2;
    ReleaseDC(NULL, screen);
    int width = static_cast<int>(mode.width);
    int height = static_cast<int>(mode.height);

    const DWORD win32Style = windowStyleFor(style);
    if (!(style & Style::Fullscreen))
    {
        RECT rectangle = {0, 0, width, height};
        AdjustWindowRect(&rectangle, win32Style, false);
        width = rectangle.right - rectangle.left;
        height = rectangle.bottom - rectangle.top;
    }

    m_handle = CreateWindowExW(0, className, title.toWideString().c_str(), win32Style, left, top,
                               width, height, NULL, NULL, GetModuleHandleW(NULL), this);

    setSize(Vector2<unsigned int>(mode.width, mode.height));

    if (style & Style::Fullscreen)
        switchToFullscreen(mode);

    ++windowCount;
}

WindowImplWin32::~WindowImplWin32()
{
    if (m_icon)
        DestroyIcon(m_icon);

    if (m_previousProcedure)
    {
        // Only while the handle still names the window we subclassed: once the application
        // has destroyed it, the same value may already belong to another window.
        if (IsWindow(m_handle) &&
            GetWindowLongPtrW(m_handle, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&globalOnEvent))
            SetWindowLongPtrW(m_handle, GWLP_WNDPROC, m_previousProcedure);
        return;
    }

    if (m_handle)
        DestroyWindow(m_handle);

    --windowCount;
    if (windowCount == 0)
        UnregisterClassW(className, GetModuleHandleW(NULL));
}

DWORD WindowImplWin32::windowStyleFor(unsigned int style)
{
    if (style == Style::None)
        return WS_VISIBLE | WS_POPUP;

    DWORD result = WS_VISIBLE;
    if (style & Style::Titlebar)
        result |= WS_CAPTION | WS_MINIMIZEBOX;
    if (style & Style::Resize)
        result |= WS_THICKFRAME | WS_MAXIMIZEBOX;
    if (style & Style::Close)
        result |= WS_SYSMENU;
    return result;
}

void WindowImplWin32::registerWindowClass()
{
    WNDCLASSW windowClass;
    windowClass.style = 0;
    windowClass.lpfnWndProc = &globalOnEvent;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = GetModuleHandleW(NULL);
    windowClass.hIcon = NULL;
    windowClass.hCursor = NULL;
    windowClass.hbrBackground = NULL;
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
}

void WindowImplWin32::switchToFullscreen(const VideoMode& mode)
{
    DEVMODEW devMode = {};
    devMode.dmSize = sizeof(devMode);
    devMode.dmPelsWidth = mode.width;
    devMode.dmPelsHeight = mode.height;
    devMode.dmBitsPerPel = mode.bitsPerPixel;
    devMode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;

    if (ChangeDisplaySettingsW(&devMode, CDS_FULLSCREEN) != DISP_CHANGE_SUCCESSFUL)
    {
        err() << "Failed to change display mode for fullscreen" << std::endl;
        return;
    }

    SetWindowLongW(m_handle, GWL_STYLE,
                   static_cast<LONG>(WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    SetWindowLongW(m_handle, GWL_EXSTYLE, WS_EX_APPWINDOW);
    SetWindowPos(m_handle, HWND_TOP, 0, 0, static_cast<int>(mode.width),
                 static_cast<int>(mode.height), SWP_FRAMECHANGED);
    ShowWindow(m_handle, SW_SHOW);

    fullscreenWindow = this;
}

void WindowImplWin32::cleanup()
{
    if (fullscreenWindow == this)
    {
        ChangeDisplaySettingsW(NULL, 0);
        fullscreenWindow = nullptr;
    }

    setMouseCursorVisible(true);
    setTracking(false);
    ReleaseCapture();
}

void WindowImplWin32::setTracking(bool track)
{
    TRACKMOUSEEVENT tracking;
    tracking.cbSize = sizeof(TRACKMOUSEEVENT);
    tracking.dwFlags = track ? TME_LEAVE : TME_CANCEL;
    tracking.hwndTrack = m_handle;
    tracking.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&tracking);
}

HWND WindowImplWin32::getSystemHandle() const
{
    return m_handle;
}

Vector2<int> WindowImplWin32::getPosition() const
{
    RECT rectangle;
    GetWindowRect(m_handle, &rectangle);
    return Vector2<int>(rectangle.left, rectangle.top);
}

void WindowImplWin32::setPosition(const Vector2<int>& position)
{
    SetWindowPos(m_handle, NULL, position.x, position.y, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
}

Vector2<unsigned int> WindowImplWin32::getSize() const
{
    RECT rectangle;
    GetClientRect(m_handle, &rectangle);
    return Vector2<unsigned int>(static_cast<unsigned int>(rectangle.right - rectangle.left),
                                 static_cast<unsigned int>(rectangle.bottom - rectangle.top));
}

void WindowImplWin32::setSize(const Vector2<unsigned int>& size)
{
    RECT rectangle = {0, 0, static_cast<LONG>(size.x), static_cast<LONG>(size.y)};
    AdjustWindowRect(&rectangle, static_cast<DWORD>(GetWindowLongW(m_handle, GWL_STYLE)), false);
    SetWindowPos(m_handle, NULL, 0, 0, rectangle.right - rectangle.left,
                 rectangle.bottom - rectangle.top, SWP_NOMOVE | SWP_NOZORDER);
}

void WindowImplWin32::setTitle(const String& title)
{
    SetWindowTextW(m_handle, title.toWideString().c_str());
}

void WindowImplWin32::setIcon(unsigned int width, unsigned int height, const unsigned char* pixels)
{
    if (m_icon)
        DestroyIcon(m_icon);
    m_icon = NULL;

    if (pixels)
    {
        // Windows wants BGRA.
        const std::size_t count = static_cast<std::size_t>(width) * height;
        std::vector<unsigned char> bgra(pixels, pixels + count * 4);
        for (std::size_t i = 0; i < count; ++i)
        {
            bgra[i * 4 + 0] = pixels[i * 4 + 2];
            bgra[i * 4 + 2] = pixels[i * 4 + 0];
        }
        m_icon = CreateIcon(GetModuleHandleW(NULL), static_cast<int>(width),
                            static_cast<int>(height), 1, 32, NULL, bgra.data());
    }

    if (m_icon)
    {
        SendMessageW(m_handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(m_icon));
        SendMessageW(m_handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(m_icon));
    }
    else
    {
        err() << "Failed to set the window's icon" << std::endl;
    }
}

void WindowImplWin32::setVisible(bool visible)
{
    ShowWindow(m_handle, visible ? SW_SHOW : SW_HIDE);
}

void WindowImplWin32::setMouseCursorVisible(bool visible)
{
    m_cursorVisible = visible;
    SetCursor(shownCursor());
}

void WindowImplWin32::setMouseCursor(CursorHandle cursor)
{
    m_cursor = cursor;
    // Elsewhere the pointer keeps its cursor until it enters the window.
    if (m_mouseInside)
        SetCursor(shownCursor());
}

HCURSOR WindowImplWin32::shownCursor() const
{
    return m_cursorVisible ? m_cursor : NULL;
}

void WindowImplWin32::setKeyRepeatEnabled(bool enabled)
{
    m_keyRepeatEnabled = enabled;
}

void WindowImplWin32::requestFocus()
{
    // Windows lets a thread take the foreground only from a window of its own.
    if (GetWindowThreadProcessId(m_handle, NULL) ==
        GetWindowThreadProcessId(GetForegroundWindow(), NULL))
    {
        SetForegroundWindow(m_handle);
    }
    else
    {
        FLASHWINFO info;
        info.cbSize = sizeof(info);
        info.hwnd = m_handle;
        info.dwFlags = FLASHW_TRAY;
        info.uCount = 3;
        info.dwTimeout = 0;
        FlashWindowEx(&info);
    }
}

bool WindowImplWin32::hasFocus() const
{
    return m_handle == GetForegroundWindow();
}

void WindowImplWin32::processEvents()
{
    // An adopted window's messages are pumped by the application.
    if (m_previousProcedure)
        return;

    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE))
    {
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

LRESULT CALLBACK WindowImplWin32::globalOnEvent(HWND handle, UINT message, WPARAM wParam,
                                                LPARAM lParam)
{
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
    if (!m_handle)
        return;

    switch (message)
    {
    case WM_DESTROY:
        cleanup();
        break;

    case WM_SETCURSOR:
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
        if (wParam != SIZE_MINIMIZED && !m_resizing)
            pushSizeIfChanged();
        break;

    case WM_ENTERSIZEMOVE:
        m_resizing = true;
        break;

    case WM_EXITSIZEMOVE:
        m_resizing = false;
        pushSizeIfChanged();
        break;

    case WM_GETMINMAXINFO:
    {
        MINMAXINFO* info = reinterpret_cast<MINMAXINFO*>(lParam);
        info->ptMaxTrackSize.x = 50000;
        info->ptMaxTrackSize.y = 50000;
        break;
    }

    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    {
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
        pushMouseButton(message == WM_XBUTTONDOWN ? Event::MouseButtonDown : Event::MouseButtonUp,
                        HIWORD(wParam) == XBUTTON1 ? MouseButton::Extra1 : MouseButton::Extra2,
                        lParam);
        break;

    case WM_MOUSELEAVE:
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
    event.key.alt = isDown(VK_MENU);
    event.key.control = isDown(VK_CONTROL);
    event.key.shift = isDown(VK_SHIFT);
    event.key.system = isDown(VK_LWIN) || isDown(VK_RWIN);
    event.key.code = virtualKeyCodeToZK(wParam, lParam);
    pushEvent(event);
}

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

void WindowImplWin32::pushWheel(WPARAM wParam, LPARAM lParam, bool horizontal)
{
    // Wheel messages carry screen coordinates.
    POINT position = {lowSigned(lParam), highSigned(lParam)};
    ScreenToClient(m_handle, &position);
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
    event.wheelScroll.offset = static_cast<float>(horizontal ? -delta / 120.0 : delta / 120.0);
    event.wheelScroll.x = position.x;
    event.wheelScroll.y = position.y;
    pushEvent(event);
}

void WindowImplWin32::processMouseMove(WPARAM wParam, LPARAM lParam)
{
    const int x = lowSigned(lParam);
    const int y = highSigned(lParam);

    RECT area;
    GetClientRect(m_handle, &area);

    // Keep the mouse while a button is held, so a drag that leaves the window still moves.
    const WPARAM buttons = MK_LBUTTON | MK_RBUTTON | MK_MBUTTON | MK_XBUTTON1 | MK_XBUTTON2;
    if ((wParam & buttons) == 0)
    {
        if (GetCapture() == m_handle)
            ReleaseCapture();
    }
    else if (GetCapture() != m_handle)
    {
        SetCapture(m_handle);
    }

    const bool inside = x >= area.left && x <= area.right && y >= area.top && y <= area.bottom;
    if (!inside && m_mouseInside)
    {
        m_mouseInside = false;
        setTracking(false);
        Event event;
        event.kind = Event::MouseLeave;
        pushEvent(event);
    }
    else if (inside && !m_mouseInside)
    {
        m_mouseInside = true;
        setTracking(true);
        Event event;
        event.kind = Event::MouseEnter;
        pushEvent(event);
    }

    Event event;
    event.kind = Event::MouseMotion;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    pushEvent(event);
}

KeyCode WindowImplWin32::virtualKeyCodeToZK(WPARAM virtualKey, LPARAM keyFlags)
{
    static const unsigned int lShift = MapVirtualKeyW(VK_LSHIFT, MAPVK_VK_TO_VSC);
    return translateVirtualKey(static_cast<unsigned int>(virtualKey),
                               static_cast<std::uint32_t>(keyFlags), lShift);
}

std::unique_ptr<WindowImpl> WindowImpl::create(VideoMode mode, const String& title,
                                               unsigned int style, const ContextSettings& settings)
{
    return std::make_unique<WindowImplWin32>(mode, title, style, settings);
}

std::unique_ptr<WindowImpl> WindowImpl::create(HWND handle)
{
    return std::make_unique<WindowImplWin32>(handle);
}

} // namespace zk::priv
