#pragma once

#include <zk/Config.hpp>
#include <zk/String.hpp>

#include <cstdint>

namespace zk
{

// Up to eight game controllers, read through the system joystick interface. Every query
// answers from the state kept by the last update (made at each window event poll, or by
// update()); none touches the device. An index out of range (a joystick of MaxJoysticks or
// more, a button of MaxButtons or more, an axis outside Axis) reads as a disconnected
// joystick: false, 0 or the default identification.
class ZK_WINDOW_API Joystick
{
public:
    static constexpr unsigned int MaxJoysticks = 8;
    static constexpr unsigned int MaxButtons = 32;
    static constexpr unsigned int MaxAxes = 8;

    // The axes, in the order a joystick's state keeps them. PovX and PovY are the point-of-view
    // hat split into its horizontal and vertical component.
    enum Axis : std::int32_t
    {
        X = 0,
        Y = 1,
        Z = 2,
        R = 3,
        U = 4,
        V = 5,
        PovX = 6,
        PovY = 7
    };

    // What the system says about a joystick.
    struct Identification
    {
        Identification();

        String name;
        std::uint32_t vendorId = 0;
        std::uint32_t productId = 0;
    };

    // Whether the joystick was connected at the last update.
    static bool isConnected(unsigned int joystick);

    // How many buttons the joystick has (0 to 32); 0 when it is not connected.
    static unsigned int getButtonCount(unsigned int joystick);

    // Whether the joystick has the axis; false when it is not connected.
    static bool hasAxis(unsigned int joystick, Axis axis);

    // Whether the button was held at the last update; false when it is not connected.
    static bool isButtonPressed(unsigned int joystick, unsigned int button);

    // The axis position at the last update, from -100 to 100; 0 when it is not connected.
    static float getAxisPosition(unsigned int joystick, Axis axis);

    // The joystick's name and ids; "No Joystick" and zeros when it is not connected.
    static Identification getIdentification(unsigned int joystick);

    // Reads every joystick again. Windows do this themselves each time their event queue runs
    // dry; call it to read joysticks without a window.
    static void update();
};

} // namespace zk
