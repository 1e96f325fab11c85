#include <zk/Mouse.hpp>

#include "InputImpl.hpp"

#include <zk/Err.hpp>
#include <zk/Window.hpp>

#include <climits>
#include <cstdint>
#include <ostream>

namespace zk
{
namespace
{

WindowHandle openHandle(const Window& window, const char* action)
{
    const WindowHandle handle = window.getSystemHandle();
    if (!handle)
        err() << "Failed to " << action << " (the window is closed)" << std::endl;
    return handle;
}

// A window coordinate plus the window's origin on the screen, formed in 64 bits and clamped to
// the range of a screen coordinate: the system then keeps the pointer on the screen, as it does
// for any screen position.
int clampedSum(int origin, int offset)
{
    const std::int64_t sum = std::int64_t{origin} + offset;
    if (sum > INT_MAX)
        return INT_MAX;
    return sum < INT_MIN ? INT_MIN : static_cast<int>(sum);
}

} // namespace

bool Mouse::isButtonPressed(MouseButton button)
{
    return priv::isMouseButtonDown(button);
}

Vector2<int> Mouse::getPosition()
{
    Vector2<int> position;
    return priv::readPointerPosition(position) ? position : Vector2<int>();
}

Vector2<int> Mouse::getPosition(const Window& relativeTo)
{
    const WindowHandle handle = openHandle(relativeTo, "read the mouse position in a window");
    Vector2<int> position;
    if (handle && priv::readPointerPosition(position) && priv::screenToWindow(handle, position))
        return position;
    return Vector2<int>();
}

bool Mouse::setPosition(const Vector2<int>& position)
{
    return priv::movePointerTo(position);
}

bool Mouse::setPosition(const Vector2<int>& position, const Window& relativeTo)
{
    const WindowHandle handle = openHandle(relativeTo, "move the mouse in a window");
    Vector2<int> origin;
    if (!handle || !priv::windowToScreen(handle, origin))
        return false;
    const Vector2<int> onScreen(clampedSum(origin.x, position.x), clampedSum(origin.y, position.y));
    return priv::movePointerTo(onScreen);
}

} // namespace zk
