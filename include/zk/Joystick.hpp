#pragma once

#include <zk/Config.hpp>
#include <zk/String.hpp>

#include <cstdint>

namespace zk
{

/// Up to eight game controllers, read through the system joystick interface. Every query
/// answers from the state kept by the last update (made at each window event poll, or by
/// update()); none touches the device. An index out of range (a joystick of MaxJoysticks or
/// more, a button of MaxButtons or more, an axis outside Axis) reads as a disconnected
/// joystick: false, 0 or the default identification.
class ZK_WINDOW_API Joystick
{
public:
    static constexpr unsigned int MaxJoysticks = 8; ///< The number of joystick indices.
    static constexpr unsigned int MaxButtons = 32;  ///< The number of button indices.
    static constexpr unsigned int MaxAxes = 8;      ///< The number of axes.

    /// The axes, in the order a joystick's state keeps them. PovX and PovY are the point-of-view
    /// hat split into its horizontal and vertical component.
    enum Axis : std::int32_t
    {
        X = 0,    ///< the horizontal axis of the stick
        Y = 1,    ///< the vertical axis of the stick
        Z = 2,    ///< the third axis (often a throttle)
        R = 3,    ///< the fourth axis (often a rudder)
        U = 4,    ///< the fifth axis
        V = 5,    ///< the sixth axis
        PovX = 6, ///< the point-of-view hat, horizontally
        PovY = 7  ///< the point-of-view hat, vertically
    };

    /// What the system says about a joystick.
    struct ZK_WINDOW_API Identification
    {
        /// "No Joystick" and zero ids: what a disconnected joystick reads as.
        Identification();

        String name;                 ///< The name the system gives the joystick.
        std::uint32_t vendorId = 0;  ///< The USB vendor id, 0 when unknown.
        std::uint32_t productId = 0; ///< The USB product id, 0 when unknown.
    };

    /// Whether the joystick was connected at the last update.
    /// \param joystick The joystick's index.
    /// \return True when it was connected.
    static bool isConnected(unsigned int joystick);

    /// How many buttons the joystick has (0 to 32); 0 when it is not connected.
    /// \param joystick The joystick's index.
    /// \return The number of buttons.
    static unsigned int getButtonCount(unsigned int joystick);

    /// Whether the joystick has the axis; false when it is not connected.
    /// \param joystick The joystick's index.
    /// \param axis The axis.
    /// \return True when the axis is there.
    static bool hasAxis(unsigned int joystick, Axis axis);

    /// Whether the button was held at the last update; false when it is not connected.
    /// \param joystick The joystick's index.
    /// \param button The button's index.
    /// \return True when the button was held.
    static bool isButtonPressed(unsigned int joystick, unsigned int button);

    /// The axis position at the last update, from -100 to 100; 0 when it is not connected.
    /// \param joystick The joystick's index.
    /// \param axis The axis.
    /// \return The position.
    static float getAxisPosition(unsigned int joystick, Axis axis);

    /// The joystick's name and ids; "No Joystick" and zeros when it is not connected.
    /// \param joystick The joystick's index.
    /// \return The identification.
    static Identification getIdentification(unsigned int joystick);

    /// Reads every joystick again. Windows do this themselves each time their event queue runs
    /// dry; call it to read joysticks without a window.
    static void update();
};

} // namespace zk
