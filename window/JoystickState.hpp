#pragma once

#include <zk/Joystick.hpp>

namespace zk::priv
{

// A joystick's readings at one update; all false and 0 while it is disconnected.
struct JoystickState
{
    bool connected = false;
    float axes[Joystick::MaxAxes] = {};      // -100 to 100, indexed by Joystick::Axis
    bool buttons[Joystick::MaxButtons] = {}; // true while pressed
};

// What a joystick has; 0 buttons and no axis while it is disconnected.
struct JoystickCapabilities
{
    unsigned int buttonCount = 0;      // 0 to 32
    bool axes[Joystick::MaxAxes] = {}; // indexed by Joystick::Axis
};

} // namespace zk::priv
