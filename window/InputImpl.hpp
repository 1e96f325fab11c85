#pragma once

#include "system/InternalApi.hpp"

#include <zk/KeyCode.hpp>
#include <zk/Mouse.hpp>
#include <zk/Vector2.hpp>
#include <zk/Window.hpp>

namespace zk::priv
{

// The keyboard and mouse back-end (defined in win32/): the system's state at the moment of the
// call, safe to ask from any thread. The functions that can fail write their message to err().

ZK_WINDOW_INTERNAL bool isKeyDown(KeyCode key);
ZK_WINDOW_INTERNAL bool isScanCodeDown(unsigned int scanCode);
ZK_WINDOW_INTERNAL bool isMouseButtonDown(MouseButton button);

// The pointer's position in screen pixels.
ZK_WINDOW_INTERNAL bool readPointerPosition(Vector2<int>& position);
ZK_WINDOW_INTERNAL bool movePointerTo(const Vector2<int>& position);

// Converts a position between the screen and the window's drawable area, in place.
ZK_WINDOW_INTERNAL bool screenToWindow(WindowHandle window, Vector2<int>& position);
ZK_WINDOW_INTERNAL bool windowToScreen(WindowHandle window, Vector2<int>& position);

} // namespace zk::priv
