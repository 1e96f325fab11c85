/*
 * Reads gamepads through a replaceable table of XInput calls and converts raw reports to
 * normalized buttons, sticks and triggers. A read goes through the pads picked by a bit mask and
 * converts a report when its packet number differs from the one kept in the caller's reading, so
 * the readings must be passed back unchanged from one call to the next. Vibration and battery
 * queries use the same table, where an absent call counts as a device that does not answer.
 */
#include "GamepadImpl.hpp"

#include "win32/XInputApi.hpp"

#include <cmath>

namespace zk::priv
{

namespace
{

// The system's XInput, loaded on first use.
XInputApi& currentApi()
{
    static XInputApi api = loadXInputApi(&loadSystemModule);
    return api;
}

// The layout's buttons and the XInput bits they read, in Gamepad::Button's order.
const WORD buttonBits[Gamepad::ButtonCount] = {
    XINPUT_GAMEPAD_A,
    XINPUT_GAMEPAD_B,
    XINPUT_GAMEPAD_X,
    XINPUT_GAMEPAD_Y,
    XINPUT_GAMEPAD_LEFT_SHOULDER,
    XINPUT_GAMEPAD_RIGHT_SHOULDER,
    XINPUT_GAMEPAD_BACK,
    XINPUT_GAMEPAD_START,
    0x0400, // the guide button, reported by XInputGetStateEx only
    XINPUT_GAMEPAD_LEFT_THUMB,
    XINPUT_GAMEPAD_RIGHT_THUMB,
    XINPUT_GAMEPAD_DPAD_UP,
    XINPUT_GAMEPAD_DPAD_DOWN,
    XINPUT_GAMEPAD_DPAD_LEFT,
    XINPUT_GAMEPAD_DPAD_RIGHT,
};

// The range of a SHORT is lopsided: -32768 / 32767 falls just below -1 and is clamped, while 32767
// gives exactly 1.
float unitAxis(SHORT value)
{
    const float position = static_cast<float>(value) / 32767.f;
    return position < -1.f ? -1.f : position;
}

// The stick's position with the dead zone taken out of its distance from the centre.
void convertStick(SHORT rawX, SHORT rawY, float deadZone, float& x, float& y)
{
    const float unitX = unitAxis(rawX);
    const float unitY = unitAxis(rawY);
    const float distance = std::sqrt(unitX * unitX + unitY * unitY);
    // Leaving here at the centre also keeps the scale below from dividing by a distance of zero.
    if (distance <= deadZone)
    {
        x = y = 0.f;
        return;
    }
    const float clipped = distance < 1.f ? distance : 1.f;
    // Dividing by the distance keeps the direction, and the rest stretches what lies past the dead
    // zone to 0 to 1: with a dead zone of 0.2, a distance of 0.6 becomes 0.4 / 0.8 = 0.5. Corners
    // beyond a distance of 1 were clipped first, so the result stays in the unit circle.
    const float scale = (clipped - deadZone) / (1.f - deadZone) / distance;
    x = unitX * scale;
    y = unitY * scale;
}

// Rises from 0 at the threshold to 1 at 255, without a jump: with XInput's threshold of 30, a
// value of 75 gives 45 / 225 = 0.2.
float convertTrigger(BYTE value)
{
    const float threshold = static_cast<float>(XINPUT_GAMEPAD_TRIGGER_THRESHOLD);
    const float raw = static_cast<float>(value);
    return raw <= threshold ? 0.f : (raw - threshold) / (255.f - threshold);
}

void convert(const XINPUT_GAMEPAD& pad, bool reportsGuide, GamepadState& state)
{
    state.connected = true;
    const WORD buttons = reportsGuide ? pad.wButtons : static_cast<WORD>(pad.wButtons & ~0x0400);
    for (int button = 0; button < Gamepad::ButtonCount; ++button)
        state.buttons[button] = (buttons & buttonBits[button]) != 0;
    convertStick(pad.sThumbLX, pad.sThumbLY, Gamepad::LeftStickDeadZone, state.axes[Gamepad::LeftX],
                 state.axes[Gamepad::LeftY]);
    convertStick(pad.sThumbRX, pad.sThumbRY, Gamepad::RightStickDeadZone,
                 state.axes[Gamepad::RightX], state.axes[Gamepad::RightY]);
    state.axes[Gamepad::LeftTrigger] = convertTrigger(pad.bLeftTrigger);
    state.axes[Gamepad::RightTrigger] = convertTrigger(pad.bRightTrigger);
}

// Expects 0 to 1, which covers the whole WORD range; 0.5 gives 32767.5, rounded to 32768.
WORD motorSpeed(float speed)
{
    return static_cast<WORD>(std::lround(static_cast<double>(speed) * 65535.0));
}

} // namespace

XInputApi GamepadImpl::getSystemApi()
{
    return loadXInputApi(&loadSystemModule);
}

void GamepadImpl::setApi(const XInputApi& api)
{
    currentApi() = api;
}

void GamepadImpl::read(GamepadReading (&readings)[Gamepad::MaxGamepads], unsigned int pads)
{
    const XInputApi& api = currentApi();
    for (unsigned int pad = 0; pad < Gamepad::MaxGamepads; ++pad)
    {
        if ((pads & (1u << pad)) == 0)
            continue;
        GamepadReading& reading = readings[pad];
        XINPUT_STATE state;
        if (!api.getState || api.getState(pad, &state) != ERROR_SUCCESS)
        {
            // The kept packet number is replaced along with the old state, so nothing of a pad
            // that stopped answering lingers.
            reading = GamepadReading();
            continue;
        }
        // An unchanged packet number means unchanged input, so the state converted earlier still
        // holds.
        if (reading.known && reading.serial == state.dwPacketNumber)
            continue;
        reading.known = true;
        reading.serial = state.dwPacketNumber;
        convert(state.Gamepad, api.reportsGuide, reading.state);
    }
}

bool GamepadImpl::setVibration(unsigned int pad, float lowFrequency, float highFrequency)
{
    const XInputApi& api = currentApi();
    XINPUT_VIBRATION vibration;
    vibration.wLeftMotorSpeed = motorSpeed(lowFrequency);
    vibration.wRightMotorSpeed = motorSpeed(highFrequency);
    return api.setState && api.setState(pad, &vibration) == ERROR_SUCCESS;
}

Gamepad::Battery GamepadImpl::getBatteryLevel(unsigned int pad)
{
    const XInputApi& api = currentApi();
    XINPUT_BATTERY_INFORMATION information = {};
    if (!api.getBatteryInformation ||
        api.getBatteryInformation(pad, BATTERY_DEVTYPE_GAMEPAD, &information) != ERROR_SUCCESS)
        return Gamepad::Battery::Unknown;

    // The type is settled first, since a charge level means something for battery-powered pads
    // alone.
    switch (information.BatteryType)
    {
    case BATTERY_TYPE_WIRED:
        return Gamepad::Battery::Wired;
    case BATTERY_TYPE_DISCONNECTED:
    case BATTERY_TYPE_UNKNOWN:
        return Gamepad::Battery::Unknown;
    default:
        break;
    }
    switch (information.BatteryLevel)
    {
    case BATTERY_LEVEL_EMPTY:
        return Gamepad::Battery::Empty;
    case BATTERY_LEVEL_LOW:
        return Gamepad::Battery::Low;
    case BATTERY_LEVEL_MEDIUM:
        return Gamepad::Battery::Medium;
    case BATTERY_LEVEL_FULL:
        return Gamepad::Battery::Full;
    default:
        return Gamepad::Battery::Unknown;
    }
}

bool GamepadImpl::hasGuideButton()
{
    return currentApi().reportsGuide;
}

} // namespace zk::priv
