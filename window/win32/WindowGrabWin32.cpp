/*
 * Confines the cursor to the client area and runs the relative mouse mode. Both settings only
 * record a wish; updateCursorClip compares the wishes with the focus and applies or undoes the
 * clip and the hiding. It is therefore called again whenever a setting, the focus, the position or
 * the size changes.
 */
#include "win32/WindowImplWin32.hpp"

#include <zk/Err.hpp>

namespace zk::priv
{

namespace
{

bool coversVirtualScreen(const RECT& rectangle)
{
    const int left = GetSystemMetrics(SM_XVIRTUALSCREEN);
    const int top = GetSystemMetrics(SM_YVIRTUALSCREEN);
    return rectangle.left <= left && rectangle.top <= top &&
           rectangle.right >= left + GetSystemMetrics(SM_CXVIRTUALSCREEN) &&
           rectangle.bottom >= top + GetSystemMetrics(SM_CYVIRTUALSCREEN);
}

} // namespace

void WindowImplWin32::setMouseCursorGrabbed(bool grabbed)
{
    m_cursorGrabbed = grabbed;
    updateCursorClip(hasFocus());
}

bool WindowImplWin32::setRelativeMouseMode(bool enabled)
{
    if (enabled == m_relativeMouse)
        return true;
    // Registration comes first, so a refusal leaves the mode and the cursor as they were.
    if (!registerRawMouse(m_handle, enabled))
        return false;

    if (enabled)
    {
        GetCursorPos(&m_relativeStart);
        m_rawAbsolute = RawAbsolutePosition();
    }
    m_relativeMouse = enabled;
    // When the mode ends, the clip has to go before the cursor is put back, since SetCursorPos
    // cannot leave the clip rectangle.
    updateCursorClip(hasFocus());
    if (!enabled)
        SetCursorPos(m_relativeStart.x, m_relativeStart.y);
    return true;
}

bool WindowImplWin32::isRelativeMouseMode() const
{
    return m_relativeMouse;
}

void WindowImplWin32::updateCursorClip(bool focused)
{
    if ((m_cursorGrabbed || m_relativeMouse) && focused)
    {
        // The previous clip is saved only on entry. Later calls, as on WM_MOVE, would read back
        // the window's own rectangle and lose it.
        if (!m_clipping)
        {
            GetClipCursor(&m_savedClip);
            m_clipping = true;
        }
        RECT area;
        GetClientRect(m_handle, &area);
        MapWindowPoints(m_handle, NULL, reinterpret_cast<POINT*>(&area), 2);
        ClipCursor(&area);
    }
    else if (m_clipping)
    {
        m_clipping = false;
        // A saved clip as large as the whole virtual screen means there was no restriction, so
        // null is passed to lift it instead of fixing the current screen bounds.
        ClipCursor(coversVirtualScreen(m_savedClip) ? NULL : &m_savedClip);
    }

    const bool hide = m_relativeMouse && focused;
    if (hide != m_relativeApplied)
    {
        m_relativeApplied = hide;
        showCursorIfInside();
    }
}

void WindowImplWin32::processRawInput(LPARAM lParam)
{
    // Raw input keeps coming while another window of the application has the focus.
    if (!m_relativeApplied)
        return;
    const Vector2<int> movement = readRawMouse(lParam, m_rawAbsolute);
    if (movement.x == 0 && movement.y == 0)
        return;
    Event event;
    event.kind = Event::RawMouseMotion;
    event.rawMouseMove.deltaX = movement.x;
    event.rawMouseMove.deltaY = movement.y;
    pushEvent(event);
}

} // namespace zk::priv
