#pragma once

#include <zk/Joystick.hpp>
#include <zk/KeyCode.hpp>
#include <zk/Mouse.hpp>
#include <zk/Sensor.hpp>

#include <cstdint>

namespace zk
{

// One input or window event, as a window's event queue hands it out. `kind` says which
// payload member is meaningful; kinds without a payload leave it unspecified.
struct Event
{
    enum Kind : std::int32_t
    {
        CloseRequested = 0,      // no payload
        SizeChanged = 1,         // size
        FocusLost = 2,           // no payload
        FocusGained = 3,         // no payload
        TextInput = 4,           // text
        KeyDown = 5,             // key
        KeyUp = 6,               // key
        WheelTurned = 7,         // wheelTurn (vertical wheel only)
        WheelScrolled = 8,       // wheelScroll
        MouseButtonDown = 9,     // mouseButton
        MouseButtonUp = 10,      // mouseButton
        MouseMotion = 11,        // mouseMove
        MouseEnter = 12,         // no payload
        MouseLeave = 13,         // no payload
        JoystickButtonDown = 14, // joystickButton
        JoystickButtonUp = 15,   // joystickButton
        JoystickAxisMoved = 16,  // joystickMove
        JoystickAttached = 17,   // joystickConnect
        JoystickDetached = 18,   // joystickConnect
        SensorReading = 22       // sensor
    };

    // The new client-area size in pixels.
    struct SizeEvent
    {
        std::uint32_t width;
        std::uint32_t height;
    };

    // A key and the modifiers held when the event was produced.
    struct KeyEvent
    {
        KeyCode code;
        bool alt;
        bool control;
        bool shift;
        bool system;
    };

    // A typed character as a UTF-32 code point.
    struct TextEvent
    {
        std::uint32_t codePoint;
    };

    // Whole notches of the vertical wheel (positive away from the user), at the mouse position
    // in client coordinates.
    struct WheelTurnEvent
    {
        std::int32_t steps;
        std::int32_t x;
        std::int32_t y;
    };

    // Wheel movement in notches, fractions possible, at the mouse position.
    struct WheelScrollEvent
    {
        MouseWheel wheel;
        float offset;
        std::int32_t x;
        std::int32_t y;
    };

    // A mouse button and the position in client coordinates.
    struct MouseButtonEvent
    {
        MouseButton button;
        std::int32_t x;
        std::int32_t y;
    };

    // The mouse position in client coordinates; outside the client area while captured.
    struct MouseMoveEvent
    {
        std::int32_t x;
        std::int32_t y;
    };

    // A joystick index (0-7) and button index (0-31).
    struct JoystickButtonEvent
    {
        std::uint32_t joystickId;
        std::uint32_t button;
    };

    // A joystick axis and its new position, from -100 to 100.
    struct JoystickMoveEvent
    {
        std::uint32_t joystickId;
        Joystick::Axis axis;
        float position;
    };

    // The joystick that was attached or detached.
    struct JoystickConnectEvent
    {
        std::uint32_t joystickId;
    };

    // A sensor and its new value.
    struct SensorEvent
    {
        Sensor::Type type;
        float x;
        float y;
        float z;
    };

    Kind kind = CloseRequested;

    union
    {
        SizeEvent size = {};
        KeyEvent key;
        TextEvent text;
        WheelTurnEvent wheelTurn;
        WheelScrollEvent wheelScroll;
        MouseButtonEvent mouseButton;
        MouseMoveEvent mouseMove;
        JoystickButtonEvent joystickButton;
        JoystickMoveEvent joystickMove;
        JoystickConnectEvent joystickConnect;
        SensorEvent sensor;
    };
};

} // namespace zk
