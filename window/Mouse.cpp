#include <zk/Mouse.hpp>

#include "window/InputImpl.hpp"

#include <zk/Err.hpp>
#include <zk/Window.hpp>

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
    Vector2<int> onScreen = position;
    return handle && priv::windowToScreen(handle, onScreen) && priv::movePointerTo(onScreen);
}

} // namespace zk
