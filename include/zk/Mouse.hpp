#pragma once

#include <zk/Config.hpp>
#include <zk/Vector2.hpp>

#include <cstdint>

namespace zk
{

class Window;

/// The mouse buttons that events report.
enum class MouseButton : std::int32_t
{
    Left = 0,   ///< the left button
    Right = 1,  ///< the right button
    Middle = 2, ///< the middle button (the wheel pressed)
    Extra1 = 3, ///< first extended button (XBUTTON1)
    Extra2 = 4  ///< second extended button (XBUTTON2)
};

/// The wheels that scrolling events report.
enum class MouseWheel : std::int32_t
{
    Vertical = 0,  ///< the usual wheel, turned away from or towards the user
    Horizontal = 1 ///< the wheel, or tilt, that scrolls sideways
};

/// The mouse's state as the system sees it at the moment of the call, and the pointer's
/// position, in screen pixels or relative to a window's drawable area. Every function may be
/// called from any thread.
class ZK_WINDOW_API Mouse
{
public:
    /// Whether the button is held down now. Left and Right are the buttons as the user set them
    /// up: with the buttons swapped for a left hand, Left is the physical right button.
    /// \param button The button.
    /// \return True while the button is down.
    static bool isButtonPressed(MouseButton button);

    /// The pointer's position on the screen; (0, 0), with a message, when the system cannot
    /// tell it.
    /// \return The position in screen pixels.
    static Vector2<int> getPosition();

    /// The pointer's position relative to the top-left corner of a window's drawable area; (0,
    /// 0), with a message, for a closed window or when the system cannot tell it.
    /// \param relativeTo The window.
    /// \return The position in pixels of the window's drawable area.
    static Vector2<int> getPosition(const Window& relativeTo);

    /// Moves the pointer on the screen; a message when the system refuses.
    /// \param position The new position in screen pixels.
    /// \return True when the pointer was moved.
    static bool setPosition(const Vector2<int>& position);

    /// Moves the pointer relative to a window's drawable area; a message, and no move, for a
    /// closed window or when the system refuses. A position whose place on the screen lies
    /// beyond it (up to the limits of int) goes to the screen's nearest edge, as the screen
    /// form's positions do.
    /// \param position The new position in pixels of the window's drawable area.
    /// \param relativeTo The window.
    /// \return True when the pointer was moved.
    static bool setPosition(const Vector2<int>& position, const Window& relativeTo);
};

} // namespace zk
