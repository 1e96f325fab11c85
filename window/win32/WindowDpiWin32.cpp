/*
 * Keeps the window's scale in step with the monitor's DPI, reporting each change and resizing
 * windows that the library itself created.
 */
#include "win32/WindowImplWin32.hpp"

#include "MonitorRules.hpp"

namespace zk::priv
{

float WindowImplWin32::getContentScale() const
{
    return scaleForDpi(m_dpi);
}

void WindowImplWin32::processDpiChange(WPARAM wParam, LPARAM lParam)
{
    const unsigned int dpi = LOWORD(wParam);
    if (dpi == 0)
        return;

    // Stored before the event is pushed, so getContentScale already agrees with the event. The
    // resize below comes last, so its own messages follow the scale change.
    m_dpi = dpi;
    Event event;
    event.kind = Event::ScaleChanged;
    event.scale.scale = scaleForDpi(dpi);
    pushEvent(event);

    // The application's own window: its procedure decides about its size.
    const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
    if (m_previousProcedure || !suggested)
        return;
    SetWindowPos(m_handle, NULL, suggested->left, suggested->top,
                 suggested->right - suggested->left, suggested->bottom - suggested->top,
                 SWP_NOZORDER | SWP_NOACTIVATE);
}

} // namespace zk::priv
