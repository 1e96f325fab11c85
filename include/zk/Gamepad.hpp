#pragma once

#include <zk/Config.hpp>
#include <zk/Time.hpp>

#include <cstdint>

namespace zk
{

/// Up to four Xbox-layout game controllers, read through XInput (loaded at run time:
/// xinput1_4.dll, else xinput1_3.dll, else xinput9_1_0.dll). Pads are read from the first call
/// of any function here on: from then on every update (made at each window event poll, or by
/// update()) reads them, and windows report their changes as events (GamepadConnected,
/// GamepadDisconnected, GamepadButtonDown, GamepadButtonUp, GamepadAxisMoved). A program that
/// never calls Gamepad loads no XInput and pays nothing for it.
///
/// The queries answer from the state kept by the last update; none touches the device. An
/// index out of range (a pad of MaxGamepads or more, a button or axis outside its enumeration)
/// is refused with a message and reads as a disconnected pad: false, 0 or Unknown. A pad that is
/// not connected is asked again at most every 500 ms, so a pad plugged in shows within half a
/// second.
///
/// Sticks read from -1 (left, down) to 1 (right, up); inside their dead zone (LeftStickDeadZone,
/// RightStickDeadZone, XInput's advised values, applied to the stick's distance from its centre)
/// they read 0, and beyond it the distance is rescaled so that the edge of the zone reads 0 and
/// full deflection 1, the direction kept. Triggers read from 0 (released) to 1 (fully pressed),
/// 0 up to TriggerThreshold and rescaled beyond it. Pads served by XInput are not reported a
/// second time as a Joystick.
class ZK_WINDOW_API Gamepad
{
public:
    static constexpr unsigned int MaxGamepads = 4; ///< The number of pad indices.

    /// The buttons of the standard layout.
    enum Button : std::int32_t
    {
        A = 0,             ///< the lower face button
        B = 1,             ///< the right face button
        X = 2,             ///< the left face button
        Y = 3,             ///< the upper face button
        LeftShoulder = 4,  ///< the left bumper
        RightShoulder = 5, ///< the right bumper
        Back = 6,          ///< the back (view) button
        Start = 7,         ///< the start (menu) button
        Guide = 8,         ///< the guide (Xbox) button; never pressed where XInput hides it
        LeftStick = 9,     ///< the left stick pressed down
        RightStick = 10,   ///< the right stick pressed down
        DpadUp = 11,       ///< the directional pad, up
        DpadDown = 12,     ///< the directional pad, down
        DpadLeft = 13,     ///< the directional pad, left
        DpadRight = 14,    ///< the directional pad, right
        ButtonCount = 15   ///< the number of buttons (not a button)
    };

    /// The axes of the standard layout.
    enum Axis : std::int32_t
    {
        LeftX = 0,        ///< the left stick, -1 (left) to 1 (right)
        LeftY = 1,        ///< the left stick, -1 (down) to 1 (up)
        RightX = 2,       ///< the right stick, -1 (left) to 1 (right)
        RightY = 3,       ///< the right stick, -1 (down) to 1 (up)
        LeftTrigger = 4,  ///< the left trigger, 0 to 1
        RightTrigger = 5, ///< the right trigger, 0 to 1
        AxisCount = 6     ///< the number of axes (not an axis)
    };

    /// How much charge a pad's battery has.
    enum class Battery : std::int32_t
    {
        Unknown = 0, ///< not connected, or the system cannot tell
        Wired = 1,   ///< powered through its cable
        Empty = 2,   ///< nearly empty
        Low = 3,     ///< low
        Medium = 4,  ///< medium
        Full = 5     ///< full
    };

    /// The left stick's dead zone, as a fraction of full deflection (7849 of 32767).
    static constexpr float LeftStickDeadZone = 7849.f / 32767.f;
    /// The right stick's dead zone, as a fraction of full deflection (8689 of 32767).
    static constexpr float RightStickDeadZone = 8689.f / 32767.f;
    /// The trigger travel that still reads 0, as a fraction of full travel (30 of 255).
    static constexpr float TriggerThreshold = 30.f / 255.f;

    /// Whether the pad was connected at the last update.
    /// \param pad The pad's index, 0 to 3.
    /// \return True when it was connected.
    static bool isConnected(unsigned int pad);

    /// Whether the button was held at the last update; false when the pad is not connected.
    /// \param pad The pad's index.
    /// \param button The button.
    /// \return True when it was held.
    static bool isButtonPressed(unsigned int pad, Button button);

    /// The axis position at the last update (see the class for the ranges and dead zones); 0
    /// when the pad is not connected.
    /// \param pad The pad's index.
    /// \param axis The axis.
    /// \return The position.
    static float getAxisPosition(unsigned int pad, Axis axis);

    /// Whether the pad reports the guide button (XInput's extended state is available).
    /// \param pad The pad's index.
    /// \return True when Guide can read as pressed.
    static bool hasGuideButton(unsigned int pad);

    /// Runs the pad's two rumble motors for a while, then stops them at the first update after
    /// the duration has passed. A new call replaces the running one; speeds of 0 stop at once.
    /// An index out of range, a speed outside 0 to 1 or a negative duration is refused with a
    /// message, and so is a pad that is not connected.
    /// \param pad The pad's index.
    /// \param lowFrequency The speed of the low-frequency (left, heavy) motor, 0 to 1.
    /// \param highFrequency The speed of the high-frequency (right, light) motor, 0 to 1.
    /// \param duration How long the motors run; Time::Zero runs them until the next call.
    /// \return True when the pad took the speeds.
    static bool setVibration(unsigned int pad, float lowFrequency, float highFrequency,
                             Time duration);

    /// The charge of the pad's battery, asked of the system now; Unknown when the pad is not
    /// connected or the XInput found has no battery query (xinput9_1_0).
    /// \param pad The pad's index.
    /// \return The battery level.
    static Battery getBatteryLevel(unsigned int pad);

    /// Reads every pad again and stops the rumble whose duration has passed. Windows do this
    /// themselves each time their event queue runs dry; call it to read pads without a window.
    static void update();
};

} // namespace zk
