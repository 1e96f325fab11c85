/*
 * Creates, adopts, changes and destroys the native window behind a library window. An own window
 * uses a class registered with the first one and removed with the last, tracked by windowCount. An
 * adopted window gets globalOnEvent in place of its procedure, and a m_previousProcedure that is
 * not null marks it from then on. Fullscreen changes the display mode and is recorded in
 * fullscreenWindow, which cleanup checks to restore the desktop when WM_DESTROY arrives.
 */
#include "win32/WindowImplWin32.hpp"

#include "win32/DpiAwareness.hpp"
#include "win32/DpiQueries.hpp"

#include <zk/Err.hpp>
#include <zk/String.hpp>
#include <zk/WindowStyle.hpp>

#include <vector>

namespace zk::priv
{
namespace
{

// Counts only windows created here; adopted ones neither raise nor lower it.
unsigned int windowCount = 0;
// The one window that holds a changed display mode, or null.
WindowImplWin32* fullscreenWindow = nullptr;
const wchar_t* const className = L"ZELK_Window";

// IDC_ARROW, in its wide form whatever the Win32 headers' character setting.
const LPCWSTR arrowCursor = MAKEINTRESOURCEW(32512);

} // namespace

WindowImplWin32::WindowImplWin32(HWND handle)
    : m_handle(handle), m_cursor(LoadCursorW(NULL, arrowCursor))
{
    makeProcessDpiAware();

    if (m_handle)
    {
        // The object pointer must be in place before the procedure is replaced, because
        // globalOnEvent finds the object through it.
        SetWindowLongPtrW(m_handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
        m_previousProcedure =
            SetWindowLongPtrW(m_handle, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&globalOnEvent));
        m_dpi = windowDpi(m_handle);
        // The starting values against which later moves and size states are compared, so that only
        // real changes are reported.
        m_lastPosition = getPosition();
        m_sizeState = getSizeState();
    }
}

WindowImplWin32::WindowImplWin32(VideoMode mode, const String& title, unsigned int style,
                                 const ContextSettings&, const WindowMonitor* monitor)
    : m_cursor(LoadCursorW(NULL, arrowCursor)), m_lastSize(mode.width, mode.height)
{
    makeProcessDpiAware();

    if (windowCount == 0)
        registerWindowClass();

    const HDC screen = GetDC(NULL);
    const Rect<int> area =
        monitor ? monitor->bounds
                : Rect<int>(0, 0, GetDeviceCaps(screen, HORZRES), GetDeviceCaps(screen, VERTRES));
    ReleaseDC(NULL, screen);
    // Centres the requested size on the monitor: with bounds starting at 1920 and 1920 wide, a
    // mode 800 wide gives 1920 + (1920 - 800) / 2 = 2480.
    const int left = area.left + (area.width - static_cast<int>(mode.width)) / 2;
    const int top = area.top + (area.height - static_cast<int>(mode.height)) / 2;
    int width = static_cast<int>(mode.width);
    int height = static_cast<int>(mode.height);

    const DWORD win32Style = windowStyleFor(style);
    if (!(style & Style::Fullscreen))
    {
        // The mode gives the client area, while CreateWindowExW wants the outer size. A frame of 8
        // pixels on each side would turn 0 to 800 into -8 to 808, so the width becomes 816.
        RECT rectangle = {0, 0, width, height};
        AdjustWindowRect(&rectangle, win32Style, false);
        width = rectangle.right - rectangle.left;
        height = rectangle.bottom - rectangle.top;
    }

    m_handle = CreateWindowExW(0, className, title.toWideString().c_str(), win32Style, left, top,
                               width, height, NULL, NULL, GetModuleHandleW(NULL), this);

    m_dpi = windowDpi(m_handle);
    // By now m_handle is set, so the resulting messages reach processEvent, where the size is
    // compared with m_lastSize.
    setSize(Vector2<unsigned int>(mode.width, mode.height));

    if (style & Style::Fullscreen)
        switchToFullscreen(mode, monitor);
    m_lastPosition = getPosition();

    ++windowCount;
}

// An adopted window is given back to the application alive, with its cursor state undone and its
// procedure restored; an own window is destroyed.
WindowImplWin32::~WindowImplWin32()
{
    if (m_icon)
        DestroyIcon(m_icon);

    if (m_previousProcedure)
    {
        if (IsWindow(m_handle))
        {
            if (m_relativeMouse)
                setRelativeMouseMode(false);
            // Clears the wish as well as the clip, so that a later focus message cannot apply it
            // again. The explicit false releases the clip even if leaving the relative mode
            // failed.
            m_cursorGrabbed = false;
            updateCursorClip(false);
        }
        // Only while the handle still names the window we subclassed: once the application
        // has destroyed it, the same value may already belong to another window.
        if (IsWindow(m_handle) &&
            GetWindowLongPtrW(m_handle, GWLP_WNDPROC) == reinterpret_cast<LONG_PTR>(&globalOnEvent))
            SetWindowLongPtrW(m_handle, GWLP_WNDPROC, m_previousProcedure);
        return;
    }

    // DestroyWindow sends WM_DESTROY before it returns, so cleanup runs here while the object's
    // members still exist.
    if (m_handle)
        DestroyWindow(m_handle);

    --windowCount;
    // Windows refuses to unregister a class that still has windows, so this waits for the last one
    // to be destroyed.
    if (windowCount == 0)
        UnregisterClassW(className, GetModuleHandleW(NULL));
}

DWORD WindowImplWin32::windowStyleFor(unsigned int style)
{
    // A window without decorations must be a popup, because Windows gives an overlapped window a
    // title bar whatever the other bits say.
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
    // With a class cursor the system would restore that one on mouse movement, against the cursor
    // chosen in WM_SETCURSOR.
    windowClass.hCursor = NULL;
    windowClass.hbrBackground = NULL;
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = className;
    RegisterClassW(&windowClass);
}

void WindowImplWin32::switchToFullscreen(const VideoMode& mode, const WindowMonitor* monitor)
{
    const std::wstring device = monitor ? monitor->device.toWideString() : std::wstring();
    DEVMODEW devMode = {};
    devMode.dmSize = sizeof(devMode);
    devMode.dmPelsWidth = mode.width;
    devMode.dmPelsHeight = mode.height;
    devMode.dmBitsPerPel = mode.bitsPerPixel;
    devMode.dmFields = DM_PELSWIDTH | DM_PELSHEIGHT | DM_BITSPERPEL;

    // A null device name means the primary display. CDS_FULLSCREEN makes the change temporary, so
    // the stored desktop settings remain for cleanup to return to. On failure the window stays as
    // created and is not recorded as fullscreen.
    if (ChangeDisplaySettingsExW(device.empty() ? NULL : device.c_str(), &devMode, NULL,
                                 CDS_FULLSCREEN, NULL) != DISP_CHANGE_SUCCESSFUL)
    {
        err() << "Failed to change display mode for fullscreen" << std::endl;
        return;
    }

    SetWindowLongW(m_handle, GWL_STYLE,
                   static_cast<LONG>(WS_POPUP | WS_CLIPCHILDREN | WS_CLIPSIBLINGS));
    SetWindowLongW(m_handle, GWL_EXSTYLE, WS_EX_APPWINDOW);
    const int left = monitor ? monitor->bounds.left : 0;
    const int top = monitor ? monitor->bounds.top : 0;
    // SWP_FRAMECHANGED makes Windows apply the new style bits, which SetWindowLongW alone does not
    // do for the frame.
    SetWindowPos(m_handle, HWND_TOP, left, top, static_cast<int>(mode.width),
                 static_cast<int>(mode.height), SWP_FRAMECHANGED);
    ShowWindow(m_handle, SW_SHOW);

    fullscreenWindow = this;
    m_fullscreenDevice = device;
}

bool WindowImplWin32::isExclusiveFullscreen() const
{
    return fullscreenWindow == this;
}

// Runs on WM_DESTROY and undoes what outlives a window: the display mode, the cursor's clip and
// visibility, and the mouse capture.
void WindowImplWin32::cleanup()
{
    if (fullscreenWindow == this)
    {
        // A null mode returns the display to the settings stored in the registry, so the earlier
        // mode need not be remembered.
        ChangeDisplaySettingsExW(m_fullscreenDevice.empty() ? NULL : m_fullscreenDevice.c_str(),
                                 NULL, NULL, 0, NULL);
        fullscreenWindow = nullptr;
    }

    if (m_relativeMouse)
        setRelativeMouseMode(false);
    m_cursorGrabbed = false;
    updateCursorClip(false);
    setMouseCursorVisible(true);
    setTracking(false);
    ReleaseCapture();
}

HWND WindowImplWin32::getSystemHandle() const
{
    return m_handle;
}

Vector2<int> WindowImplWin32::getPosition() const
{
    RECT rectangle;
    // The position is that of the outer frame, in screen coordinates, whereas getSize measures the
    // client area.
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
    // Uses the style the window has now, not the one it was created with, so a window switched to
    // fullscreen gets no frame added.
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
        // Green and alpha keep their places, so copying all four bytes per pixel leaves only red
        // and blue to exchange: 10 20 30 255 becomes 30 20 10 255. The product is computed as
        // size_t, because two unsigned int factors could overflow.
        std::vector<unsigned char> bgra(pixels, pixels + count * 4);
        for (std::size_t i = 0; i < count; ++i)
        {
            bgra[i * 4 + 0] = pixels[i * 4 + 2];
            bgra[i * 4 + 2] = pixels[i * 4 + 0];
        }
        // Windows does not take ownership of an icon given through WM_SETICON, so the handle is
        // kept and destroyed on replacement or with the window.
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
        // The taskbar button flashes three times instead, at the system's default rate, which a
        // timeout of 0 selects.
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
    // Focus here means being the foreground window of the whole desktop, not just the active one
    // of this thread.
    return m_handle == GetForegroundWindow();
}

std::unique_ptr<WindowImpl> WindowImpl::create(VideoMode mode, const String& title,
                                               unsigned int style, const ContextSettings& settings,
                                               const WindowMonitor* monitor)
{
    return std::make_unique<WindowImplWin32>(mode, title, style, settings, monitor);
}

std::unique_ptr<WindowImpl> WindowImpl::create(HWND handle)
{
    // Adopts the application's existing window; destroying the returned object does not destroy
    // that window.
    return std::make_unique<WindowImplWin32>(handle);
}

} // namespace zk::priv
