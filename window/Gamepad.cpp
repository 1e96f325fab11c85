#include <zk/Gamepad.hpp>

#include "GamepadImpl.hpp"
#include "GamepadManager.hpp"

#include <zk/Err.hpp>

#include <cstdint>

namespace zk
{

// Defined here too, so that the DLL holds the constants for programs that take their address.
constexpr unsigned int Gamepad::MaxGamepads;
constexpr float Gamepad::LeftStickDeadZone;
constexpr float Gamepad::RightStickDeadZone;
constexpr float Gamepad::TriggerThreshold;

namespace
{

priv::GamepadManager& manager()
{
    static priv::GamepadManager& instance = priv::GamepadManager::getInstance();
    return instance;
}

using priv::GamepadManager;

// Whether the button or axis index lies below the count; says so when it does not.
bool exists(std::int32_t index, std::int32_t count, const char* kind, const char* kinds)
{
    if (index >= 0 && index < count)
        return true;
    err() << "Gamepad " << kind << ' ' << index << " does not exist: " << kinds
          << " are numbered 0 to " << count - 1 << std::endl;
    return false;
}

} // namespace

bool Gamepad::isConnected(unsigned int pad)
{
    return GamepadManager::isPad(pad) && manager().getState(pad).connected;
}

// The checks come first in one test, so that the state is read without checking the pad again;
// the refusals then say which index does not exist.
bool Gamepad::isButtonPressed(unsigned int pad, Button button)
{
    if (pad < MaxGamepads && button >= 0 && button < ButtonCount)
        return manager().getState(pad).buttons[button];
    return GamepadManager::isPad(pad) && exists(button, ButtonCount, "button", "buttons");
}

float Gamepad::getAxisPosition(unsigned int pad, Axis axis)
{
    if (pad < MaxGamepads && axis >= 0 && axis < AxisCount)
        return manager().getState(pad).axes[axis];
    if (GamepadManager::isPad(pad))
        exists(axis, AxisCount, "axis", "axes");
    return 0.f;
}

bool Gamepad::hasGuideButton(unsigned int pad)
{
    return isConnected(pad) && priv::GamepadImpl::hasGuideButton();
}

bool Gamepad::setVibration(unsigned int pad, float lowFrequency, float highFrequency, Time duration)
{
    return manager().setVibration(pad, lowFrequency, highFrequency, duration);
}

Gamepad::Battery Gamepad::getBatteryLevel(unsigned int pad)
{
    return manager().getBatteryLevel(pad);
}

void Gamepad::update()
{
    manager().update();
}

} // namespace zk
