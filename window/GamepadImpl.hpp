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

    // Reads each pad whose bit is set in `pads` (bit 0 for pad 0) into its reading: converts the
    // state only when the system's serial differs from the one kept there. A pad that does not
    // answer, or every pad when no gamepad interface could be loaded, gets a disconnected
    // reading.
    static void read(GamepadReading (&readings)[Gamepad::MaxGamepads], unsigned int pads);

    // Sets the two motors' speeds (0 to 1); false when the pad does not take them.
    static bool setVibration(unsigned int pad, float lowFrequency, float highFrequency);

    static Gamepad::Battery getBatteryLevel(unsigned int pad);

    // Whether the loaded interface reports the guide button.
    static bool hasGuideButton();
};

} // namespace zk::priv
