#pragma once

#include <zk/priv/InternalApi.hpp>

#include "GamepadState.hpp"

#include <zk/Gamepad.hpp>

namespace zk::priv
{

struct XInputApi;

// The pads as the back-end reads them (win32/: XInput, loaded at run time).
class ZK_WINDOW_INTERNAL GamepadImpl
{
public:
    // The system's XInput calls (XInputApi, win32/XInputApi.hpp), loaded now.
    static XInputApi getSystemApi();

    // Makes every later pad call go through the given calls (the system's XInput is loaded at
    // the first pad call otherwise).
    static void setApi(const XInputApi& api);

    // Reads the pad into `reading`: converts the state only when the system's serial differs
    // from the one kept there. False, with a disconnected reading, when the pad does not answer
    // or no gamepad interface could be loaded.
    static bool read(unsigned int pad, GamepadReading& reading);

    // Sets the two motors' speeds (0 to 1); false when the pad does not take them.
    static bool setVibration(unsigned int pad, float lowFrequency, float highFrequency);

    static Gamepad::Battery getBatteryLevel(unsigned int pad);

    // Whether the loaded interface reports the guide button.
    static bool hasGuideButton();
};

} // namespace zk::priv
