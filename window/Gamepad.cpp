#include <zk/Gamepad.hpp>

#include "GamepadImpl.hpp"
#include "GamepadManager.hpp"

namespace zk
{

bool Gamepad::isConnected(unsigned int pad)
{
    return priv::GamepadManager::getInstance().getState(pad).connected;
}

bool Gamepad::isButtonPressed(unsigned int pad, Button button)
{
    return button >= 0 && button < ButtonCount &&
           priv::GamepadManager::getInstance().getState(pad).buttons[button];
}

float Gamepad::getAxisPosition(unsigned int pad, Axis axis)
{
    return axis >= 0 && axis < AxisCount
               ? priv::GamepadManager::getInstance().getState(pad).axes[axis]
               : 0.f;
}

bool Gamepad::hasGuideButton(unsigned int pad)
{
    return isConnected(pad) && priv::GamepadImpl::hasGuideButton();
}

bool Gamepad::setVibration(unsigned int pad, float lowFrequency, float highFrequency, Time duration)
{
    return priv::GamepadManager::getInstance().setVibration(pad, lowFrequency, highFrequency,
                                                            duration);
}

Gamepad::Battery Gamepad::getBatteryLevel(unsigned int pad)
{
    return priv::GamepadManager::getInstance().getBatteryLevel(pad);
}

void Gamepad::update()
{
    priv::GamepadManager::getInstance().update();
}

} // namespace zk
