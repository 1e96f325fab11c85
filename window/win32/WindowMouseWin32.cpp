/*
 * Chooses the cursor the window shows and turns mouse moves into enter, leave and motion events.
 * The setters store what is wanted, and shownCursor combines it with relative mode into one
 * handle. processMouseMove keeps m_mouseInside up to date, which showCursorIfInside consults
 * before it changes the pointer.
 */
#include "win32/WindowImplWin32.hpp"

#include "win32/MessageParameters.hpp"

namespace zk::priv
{

void WindowImplWin32::setTracking(bool track)
{
    TRACKMOUSEEVENT tracking;
    tracking.cbSize = sizeof(TRACKMOUSEEVENT);
    tracking.dwFlags = track ? TME_LEAVE : TME_CANCEL;
    tracking.hwndTrack = m_handle;
    tracking.dwHoverTime = HOVER_DEFAULT;
    TrackMouseEvent(&tracking);
}

void WindowImplWin32::setMouseCursorVisible(bool visible)
{
    m_cursorVisible = visible;
    SetCursor(shownCursor());
}

void WindowImplWin32::setMouseCursor(CursorHandle cursor)
{
    m_cursor = cursor;
    showCursorIfInside();
}

void WindowImplWin32::showCursorIfInside()
{
    // Elsewhere the pointer keeps its cursor until it enters the window.
    if (m_mouseInside)
        SetCursor(shownCursor());
}

HCURSOR WindowImplWin32::shownCursor() const
{
    // NULL makes SetCursor hide the pointer. m_cursor itself is kept, so showing the pointer again
    // brings back the same cursor.
    return m_cursorVisible && !m_relativeApplied ? m_cursor : NULL;
}

void WindowImplWin32::setKeyRepeatEnabled(bool enabled)
{
    m_keyRepeatEnabled = enabled;
}

void WindowImplWin32::processMouseMove(WPARAM wParam, LPARAM lParam)
{
    // Signed, because under capture a pointer left of or above the client area has negative
    // coordinates.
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
        // A TME_LEAVE request ends once its WM_MOUSELEAVE is posted, so each entry has to ask
        // again.
        setTracking(true);
        Event event;
        event.kind = Event::MouseEnter;
        pushEvent(event);
    }

    // Motion follows any enter or leave, and is also pushed for positions outside the window
    // during a drag.
    Event event;
    event.kind = Event::MouseMotion;
    event.mouseMove.x = x;
    event.mouseMove.y = y;
    pushEvent(event);
}

} // namespace zk::priv
