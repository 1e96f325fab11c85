/*
 * Reads and changes the window's state: size state, size limits, position, borderless fullscreen,
 * stacking and opacity. Most answers come from the window itself through its styles, IsIconic and
 * IsZoomed. The push methods compare such an answer with the last one reported, and push an event
 * only when it differs. Borderless fullscreen is the exception that keeps its own flag, along with
 * the styles and placement needed to undo it.
 */
#include "win32/WindowImplWin32.hpp"

#include "win32/Win32Error.hpp"

#include <zk/Err.hpp>

#include <cmath>

namespace zk::priv
{

namespace
{

// The frame's parts that borderless fullscreen takes away.
const LONG frameStyles = WS_CAPTION | WS_THICKFRAME | WS_SYSMENU | WS_MINIMIZEBOX | WS_MAXIMIZEBOX;

} // namespace

WindowImpl::SizeState WindowImplWin32::getSizeState() const
{
    if (IsIconic(m_handle))
        return Minimized;
    return IsZoomed(m_handle) ? Maximized : Normal;
}

void WindowImplWin32::setSizeState(SizeState state)
{
    // Indexed by the state's value, so the order must match the enum: Normal, Minimized,
    // Maximized. The event table in pushSizeStateIfChanged depends on the same order.
    const int commands[] = {SW_RESTORE, SW_MINIMIZE, SW_MAXIMIZE};
    ShowWindow(m_handle, commands[state]);
}

Vector2<int> WindowImplWin32::outerSize(const Vector2<unsigned int>& size) const
{
    RECT rectangle = {0, 0, static_cast<LONG>(size.x), static_cast<LONG>(size.y)};
    // The rectangle grows outwards from the client area, so left and top turn negative. With
    // borders of 8 and a top of 31, 800x600 becomes (-8, -31, 808, 608), which gives 816x639.
    AdjustWindowRectEx(&rectangle, static_cast<DWORD>(GetWindowLongW(m_handle, GWL_STYLE)), false,
                       static_cast<DWORD>(GetWindowLongW(m_handle, GWL_EXSTYLE)));
    return Vector2<int>(rectangle.right - rectangle.left, rectangle.bottom - rectangle.top);
}

void WindowImplWin32::applySizeLimits(MINMAXINFO& info) const
{
    // Raised first, so that without a maximum the window can outgrow the system's default limit,
    // which is close to the desktop's size.
    info.ptMaxTrackSize.x = 50000;
    info.ptMaxTrackSize.y = 50000;
    const Vector2<unsigned int>& minimum = getMinimumSize();
    const Vector2<unsigned int>& maximum = getMaximumSize();
    const Vector2<int> smallest = outerSize(minimum);
    const Vector2<int> largest = outerSize(maximum);
    // Zero means no limit, and each axis is judged alone: a minimum of 640x0 restricts only the
    // width.
    if (minimum.x != 0)
        info.ptMinTrackSize.x = smallest.x;
    if (minimum.y != 0)
        info.ptMinTrackSize.y = smallest.y;
    if (maximum.x != 0)
        info.ptMaxTrackSize.x = largest.x;
    if (maximum.y != 0)
        info.ptMaxTrackSize.y = largest.y;
}

void WindowImplWin32::pushSizeStateIfChanged()
{
    // Read from the window itself, so that a WM_SIZE sent without a change tells nothing.
    const SizeState state = getSizeState();
    if (state == m_sizeState)
        return;

    m_sizeState = state;
    const Event::Kind kinds[] = {Event::Restored, Event::Minimized, Event::Maximized};
    Event event;
    event.kind = kinds[state];
    pushEvent(event);
}

void WindowImplWin32::pushMoveIfChanged()
{
    // A minimised window is parked at a position off the screen, which is no move of the user's.
    // m_lastPosition stays as it was, so restoring to the same place pushes nothing.
    if (IsIconic(m_handle))
        return;
    const Vector2<int> position = getPosition();
    if (position == m_lastPosition)
        return;
    m_lastPosition = position;
    Event event;
    event.kind = Event::Moved;
    event.move.x = position.x;
    event.move.y = position.y;
    pushEvent(event);
}

void WindowImplWin32::setBorderlessFullscreen(bool enabled)
{
    // Enabling twice would otherwise save the borderless style and placement over the ones to
    // return to.
    if (enabled == m_borderless)
        return;
    if (enabled && isExclusiveFullscreen())
    {
        err() << "A window in exclusive fullscreen cannot be made borderless fullscreen"
              << std::endl;
        return;
    }

    if (enabled)
    {
        MONITORINFO monitor = {};
        monitor.cbSize = sizeof(monitor);
        // Asked before anything is changed, so a failure leaves the window as it was.
        if (!GetMonitorInfoW(MonitorFromWindow(m_handle, MONITOR_DEFAULTTONEAREST), &monitor))
        {
            reportLastError("Failed to find the window's monitor");
            return;
        }
        m_savedStyle = GetWindowLongW(m_handle, GWL_STYLE);
        m_savedExStyle = GetWindowLongW(m_handle, GWL_EXSTYLE);
        // GetWindowPlacement needs the length set. The placement holds the normal rectangle and
        // the show state, so a maximised window comes back maximised.
        m_savedPlacement.length = sizeof(m_savedPlacement);
        GetWindowPlacement(m_handle, &m_savedPlacement);
        m_borderless = true;
        SetWindowLongW(m_handle, GWL_STYLE, (m_savedStyle & ~frameStyles) | WS_POPUP);
        const RECT& area = monitor.rcMonitor;
        // rcMonitor includes the taskbar's area, unlike rcWork. SWP_FRAMECHANGED makes the new
        // style take effect on the frame.
        SetWindowPos(m_handle, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_FRAMECHANGED | SWP_NOOWNERZORDER);
        return;
    }

    m_borderless = false;
    SetWindowLongW(m_handle, GWL_STYLE, m_savedStyle);
    SetWindowLongW(m_handle, GWL_EXSTYLE, m_savedExStyle);
    SetWindowPlacement(m_handle, &m_savedPlacement);
    // Moves and resizes nothing; it only has the frame recalculated for the restored styles.
    SetWindowPos(m_handle, NULL, 0, 0, 0, 0,
                 SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER);
}

bool WindowImplWin32::isBorderlessFullscreen() const
{
    return m_borderless;
}

void WindowImplWin32::setAlwaysOnTop(bool onTop)
{
    SetWindowPos(m_handle, onTop ? HWND_TOPMOST : HWND_NOTOPMOST, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
}

bool WindowImplWin32::isAlwaysOnTop() const
{
    return (GetWindowLongW(m_handle, GWL_EXSTYLE) & WS_EX_TOPMOST) != 0;
}

bool WindowImplWin32::setOpacity(float opacity)
{
    const LONG style = GetWindowLongW(m_handle, GWL_EXSTYLE);
    if (opacity >= 1.f)
    {
        // An opaque window needs no layering, which costs a copy of every frame.
        SetWindowLongW(m_handle, GWL_EXSTYLE, style & ~WS_EX_LAYERED);
        return true;
    }
    // The layered style must be in place first, or SetLayeredWindowAttributes fails.
    SetWindowLongW(m_handle, GWL_EXSTYLE, style | WS_EX_LAYERED);
    // Rounded to the nearest step: 0.5 gives 127.5, hence 128.
    const BYTE alpha = static_cast<BYTE>(std::lround(static_cast<double>(opacity) * 255.0));
    if (SetLayeredWindowAttributes(m_handle, 0, alpha, LWA_ALPHA))
        return true;
    reportLastError("Failed to set the window's opacity");
    return false;
}

} // namespace zk::priv
