#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Vector2.hpp>

#include <windows.h>

namespace zk::priv
{

// Where an absolute pointing device (a tablet, a remote desktop's mouse) was at its last raw
// report, so that its next one can be told as a movement.
struct RawAbsolutePosition
{
    bool known = false;
    long x = 0;
    long y = 0;
};

// The movement in pixels that one raw mouse report tells: its counts for a relative device;
// for an absolute one (MOUSE_MOVE_ABSOLUTE, coordinates 0 to 65535 across the screen or, with
// MOUSE_VIRTUAL_DESKTOP, the virtual desktop given as `area`), the change since its last report,
// nothing for its first.
ZK_WINDOW_INTERNAL Vector2<int> rawMouseMovement(USHORT flags, LONG x, LONG y,
                                                 RawAbsolutePosition& last, Vector2<int> screen,
                                                 Vector2<int> virtualDesktop);

// Asks for the mouse's raw input to come to the window as WM_INPUT (while it is in the
// foreground), or stops it; false with a message when the system refuses.
ZK_WINDOW_INTERNAL bool registerRawMouse(HWND window, bool enabled);

// The movement a WM_INPUT message carries for the mouse; (0, 0) for any other device or a
// report that cannot be read.
ZK_WINDOW_INTERNAL Vector2<int> readRawMouse(LPARAM input, RawAbsolutePosition& last);

} // namespace zk::priv
