#pragma once

#include <zk/Gamepad.hpp>

#include <cstdint>

namespace zk::priv
{

// A pad's readings at one update; all false and 0 while it is disconnected.
struct GamepadState
{
    bool connected = false;
    bool buttons[Gamepad::ButtonCount] = {}; // indexed by Gamepad::Button
    float axes[Gamepad::AxisCount] = {};     // indexed by Gamepad::Axis
};

// A pad's state with the back-end's serial number of it: a reading whose serial has not changed
// is the same as the last, and is not converted again.
struct GamepadReading
{
    bool known = false; // whether serial and state hold a reading
    std::uint32_t serial = 0;
    GamepadState state;
};

} // namespace zk::priv
