#pragma once

#include <zk/Gamepad.hpp>
#include <zk/Joystick.hpp>
#include <zk/KeyCode.hpp>
#include <zk/Mouse.hpp>
#include <zk/Sensor.hpp>

#include <cstdint>

namespace zk
{

/// One input or window event, as a window's event queue hands it out. `kind` says which
/// payload member is meaningful; kinds without a payload leave it unspecified.
///
/// The mouse wheel: each movement of the vertical wheel is reported twice, first as WheelTurned
/// and then as WheelScrolled, so handle one of the two kinds, not both. Use WheelScrolled: it
/// reports both wheels and fractions of a notch (high-resolution wheels and touchpads send
/// them). WheelTurned reports whole notches of the vertical wheel only, truncated toward zero
/// (half a notch gives 0 steps), for code that counts notches.
struct Event
{
    /// What happened; each enumerator names the payload member it fills.
    enum Kind : std::int32_t
    {
        CloseRequested = 0,       ///< no payload
        SizeChanged = 1,          ///< size
        FocusLost = 2,            ///< no payload
        FocusGained = 3,          ///< no payload
        TextInput = 4,            ///< text
        KeyDown = 5,              ///< key
        KeyUp = 6,                ///< key
        WheelTurned = 7,          ///< wheelTurn (vertical wheel only; see WheelScrolled)
        WheelScrolled = 8,        ///< wheelScroll: the one to use for the wheel
        MouseButtonDown = 9,      ///< mouseButton
        MouseButtonUp = 10,       ///< mouseButton
        MouseMotion = 11,         ///< mouseMove
        MouseEnter = 12,          ///< no payload
        MouseLeave = 13,          ///< no payload
        JoystickButtonDown = 14,  ///< joystickButton
        JoystickButtonUp = 15,    ///< joystickButton
        JoystickAxisMoved = 16,   ///< joystickMove
        JoystickAttached = 17,    ///< joystickConnect
        JoystickDetached = 18,    ///< joystickConnect
        SensorReading = 22,       ///< sensor
        GamepadConnected = 23,    ///< gamepadConnect
        GamepadDisconnected = 24, ///< gamepadConnect
        GamepadButtonDown = 25,   ///< gamepadButton
        GamepadButtonUp = 26,     ///< gamepadButton
        GamepadAxisMoved = 27,    ///< gamepadMove
        RawMouseMotion = 28,      ///< rawMouseMove
        Minimized = 29,           ///< no payload
        Maximized = 30,           ///< no payload
        Restored = 31,            ///< no payload: neither minimised nor maximised any more
        Moved = 32,               ///< move
        ScaleChanged = 33,        ///< scale
        CompositionStarted = 34,  ///< no payload: an input method began composing text
        CompositionUpdated = 35,  ///< composition
        CompositionEnded = 36,    ///< no payload: the composition was committed or cancelled
        FilesDropped = 37         ///< drop (the paths: Window::getDroppedFiles)
    };

    /// The new client-area size in pixels.
    struct SizeEvent
    {
        std::uint32_t width;  ///< The width in pixels.
        std::uint32_t height; ///< The height in pixels.
    };

    /// A key and the modifiers held when the event was produced.
    struct KeyEvent
    {
        KeyCode code;  ///< The key.
        bool alt;      ///< Whether an Alt key was held.
        bool control;  ///< Whether a Control key was held.
        bool shift;    ///< Whether a Shift key was held.
        bool system;   ///< Whether a system (Windows) key was held.
        bool repeated; ///< For KeyDown, whether the key was already down: an auto-repeat (while
                       ///< key repeat is enabled, see Window::setKeyRepeatEnabled). False for
                       ///< KeyUp.
    };

    /// A typed character as a UTF-32 code point.
    struct TextEvent
    {
        std::uint32_t codePoint; ///< The character's code point.
    };

    /// Whole notches of the vertical wheel (positive away from the user), at the mouse position
    /// in client coordinates. The same movement is reported again as a WheelScrolled event,
    /// which is the one to handle (see Event).
    struct WheelTurnEvent
    {
        std::int32_t steps; ///< The notches turned, positive away from the user.
        std::int32_t x;     ///< The mouse's horizontal position.
        std::int32_t y;     ///< The mouse's vertical position.
    };

    /// Wheel movement in notches, fractions possible, at the mouse position: vertical movement
    /// positive away from the user, horizontal movement positive to the left. Handle this
    /// event for the wheel rather than WheelTurned, which repeats its vertical movement.
    struct WheelScrollEvent
    {
        MouseWheel wheel; ///< The wheel that moved.
        float offset;     ///< The notches moved, fractions possible.
        std::int32_t x;   ///< The mouse's horizontal position.
        std::int32_t y;   ///< The mouse's vertical position.
    };

    /// A mouse button and the position in client coordinates.
    struct MouseButtonEvent
    {
        MouseButton button; ///< The button.
        std::int32_t x;     ///< The mouse's horizontal position.
        std::int32_t y;     ///< The mouse's vertical position.
    };

    /// The mouse position in client coordinates; outside the client area while captured.
    struct MouseMoveEvent
    {
        std::int32_t x; ///< The mouse's horizontal position.
        std::int32_t y; ///< The mouse's vertical position.
    };

    /// A joystick index (0-7) and button index (0-31).
    struct JoystickButtonEvent
    {
        std::uint32_t joystickId; ///< The joystick's index, 0 to 7.
        std::uint32_t button;     ///< The button's index, 0 to 31.
    };

    /// A joystick axis and its new position, from -100 to 100.
    struct JoystickMoveEvent
    {
        std::uint32_t joystickId; ///< The joystick's index, 0 to 7.
        Joystick::Axis axis;      ///< The axis that moved.
        float position;           ///< The axis's new position, from -100 to 100.
    };

    /// The joystick that was attached or detached.
    struct JoystickConnectEvent
    {
        std::uint32_t joystickId; ///< The joystick's index, 0 to 7.
    };

    /// A sensor and its new value.
    struct SensorEvent
    {
        Sensor::Type type; ///< The sensor.
        float x;           ///< The value's first component.
        float y;           ///< The value's second component.
        float z;           ///< The value's third component.
    };

    /// Files dropped on the window from the shell: how many, and where, in client coordinates.
    /// Window::getDroppedFiles gives their paths once the event has been taken.
    struct DropEvent
    {
        std::uint32_t count; ///< The number of files.
        std::int32_t x;      ///< The drop's horizontal position.
        std::int32_t y;      ///< The drop's vertical position.
    };

    /// The outer window's new position on the screen, as Window::getPosition gives it.
    struct MoveEvent
    {
        std::int32_t x; ///< The left edge, in screen pixels.
        std::int32_t y; ///< The top edge, in screen pixels.
    };

    /// The mouse's own movement in relative mouse mode, before the system's acceleration: the
    /// device's counts (pixels for an absolute device such as a tablet); positive right and down.
    struct RawMouseMoveEvent
    {
        std::int32_t deltaX; ///< The horizontal movement.
        std::int32_t deltaY; ///< The vertical movement.
    };

    /// The window's new content scale (see Window::getContentScale): it moved to a monitor of
    /// another DPI, or its monitor's DPI changed. The window has already taken the size and
    /// place the system suggests for the new scale, and a SizeChanged event follows when that
    /// changed the drawable area's size (a window of the application's keeps its size).
    struct ScaleEvent
    {
        float scale; ///< The new content scale: 1 at 96 DPI, 1.5 at 144 DPI.
    };

    /// Text an input method is composing (for languages typed through one, such as Chinese or
    /// Japanese), not yet committed: its length and cursor; the text itself is
    /// Window::getCompositionText once this event is taken. Draw it at the caret, underlined,
    /// until CompositionEnded. Committed text arrives as TextInput events, as typed text does.
    struct CompositionEvent
    {
        std::uint32_t length; ///< The composed text's length in code points.
        std::uint32_t cursor; ///< The cursor's place in code points, from 0 to length.
    };

    /// The gamepad that was connected or disconnected.
    struct GamepadConnectEvent
    {
        std::uint32_t gamepadId; ///< The pad's index, 0 to 3.
    };

    /// A gamepad button that was pressed or released.
    struct GamepadButtonEvent
    {
        std::uint32_t gamepadId; ///< The pad's index, 0 to 3.
        Gamepad::Button button;  ///< The button.
    };

    /// A gamepad axis and its new position (-1 to 1 for sticks, 0 to 1 for triggers).
    struct GamepadMoveEvent
    {
        std::uint32_t gamepadId; ///< The pad's index, 0 to 3.
        Gamepad::Axis axis;      ///< The axis that moved.
        float position;          ///< The axis's new position.
    };

    Kind kind = CloseRequested; ///< What happened, and so which payload member is meaningful.

    union
    {
        SizeEvent size = {};                  ///< The payload of SizeChanged.
        KeyEvent key;                         ///< The payload of KeyDown and KeyUp.
        TextEvent text;                       ///< The payload of TextInput.
        WheelTurnEvent wheelTurn;             ///< The payload of WheelTurned.
        WheelScrollEvent wheelScroll;         ///< The payload of WheelScrolled.
        MouseButtonEvent mouseButton;         ///< The payload of MouseButtonDown and MouseButtonUp.
        MouseMoveEvent mouseMove;             ///< The payload of MouseMotion.
        JoystickButtonEvent joystickButton;   ///< The payload of JoystickButtonDown and Up.
        JoystickMoveEvent joystickMove;       ///< The payload of JoystickAxisMoved.
        JoystickConnectEvent joystickConnect; ///< The payload of JoystickAttached and Detached.
        SensorEvent sensor;                   ///< The payload of SensorReading.
        GamepadConnectEvent gamepadConnect;   ///< The payload of GamepadConnected and Disconnected.
        GamepadButtonEvent gamepadButton;     ///< The payload of GamepadButtonDown and Up.
        GamepadMoveEvent gamepadMove;         ///< The payload of GamepadAxisMoved.
        RawMouseMoveEvent rawMouseMove;       ///< The payload of RawMouseMotion.
        ScaleEvent scale;                     ///< The payload of ScaleChanged.
        MoveEvent move;                       ///< The payload of Moved.
        CompositionEvent composition;         ///< The payload of CompositionUpdated.
        DropEvent drop;                       ///< The payload of FilesDropped.
    };
};

} // namespace zk
