/*
 * Turns raw mouse input into movements in pixels or device counts. A window registers first, then
 * hands the lParam of its WM_INPUT messages to readRawMouse, which passes the report to
 * rawMouseMovement together with the current screen sizes. Absolute devices need the same
 * RawAbsolutePosition from one report to the next, as it holds the position to measure from.
 */
#include "win32/RawMouse.hpp"

#include "win32/Win32Error.hpp"

#include <cmath>

namespace zk::priv
{

namespace
{

// The pixels that a change of an absolute coordinate (0 to 65535 across `extent`) stands for.
int scaled(long change, int extent)
{
    // A change of 655 across 1920 pixels gives 19.19, rounded to 19.
    return static_cast<int>(std::lround(static_cast<double>(change) * extent / 65535.0));
}

} // namespace

Vector2<int> rawMouseMovement(USHORT flags, LONG x, LONG y, RawAbsolutePosition& last,
                              Vector2<int> screen, Vector2<int> virtualDesktop)
{
    if ((flags & MOUSE_MOVE_ABSOLUTE) == 0)
        return Vector2<int>(static_cast<int>(x), static_cast<int>(y));

    const Vector2<int> area = (flags & MOUSE_VIRTUAL_DESKTOP) ? virtualDesktop : screen;
    Vector2<int> movement;
    if (last.known)
        movement = Vector2<int>(scaled(x - last.x, area.x), scaled(y - last.y, area.y));
    last.known = true;
    last.x = x;
    last.y = y;
    return movement;
}

bool registerRawMouse(HWND window, bool enabled)
{
    RAWINPUTDEVICE device;
    device.usUsagePage = 0x01; // generic desktop controls
    device.usUsage = 0x02;     // mouse
    device.dwFlags = enabled ? 0 : RIDEV_REMOVE;
    // RIDEV_REMOVE requires a null target window, or the registration call fails.
    device.hwndTarget = enabled ? window : NULL;
    if (RegisterRawInputDevices(&device, 1, sizeof(device)))
        return true;
    reportLastError(enabled ? "Failed to receive the mouse's raw input"
                            : "Failed to stop the mouse's raw input");
    return false;
}

Vector2<int> readRawMouse(LPARAM input, RawAbsolutePosition& last)
{
    RAWINPUT raw;
    UINT size = sizeof(raw);
    const UINT read = GetRawInputData(reinterpret_cast<HRAWINPUT>(input), RID_INPUT, &raw, &size,
                                      sizeof(RAWINPUTHEADER));
    // The size test comes before the type test, since the header can be read only once that much
    // has been filled in. A report too large for raw fails with -1 and counts as no movement.
    if (read == static_cast<UINT>(-1) || read < sizeof(RAWINPUTHEADER) ||
        raw.header.dwType != RIM_TYPEMOUSE)
        return Vector2<int>();

    const Vector2<int> screen(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    const Vector2<int> desktop(GetSystemMetrics(SM_CXVIRTUALSCREEN),
                               GetSystemMetrics(SM_CYVIRTUALSCREEN));
    return rawMouseMovement(raw.data.mouse.usFlags, raw.data.mouse.lLastX, raw.data.mouse.lLastY,
                            last, screen, desktop);
}

} // namespace zk::priv
