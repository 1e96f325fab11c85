#include <zk/Gamepad.hpp>

#include "GamepadImpl.hpp"
#include "GamepadManager.hpp"

namespace zk
{

namespace
{

priv::GamepadManager& manager()
{
    static priv::GamepadManager& instance = priv::GamepadManager::getInstance();
    return instance;
}

} // namespace

bool Gamepad::isConnected(unsigned int pad)
{
    return manager().getState(pad).connected;
}

bool Gamepad::isButtonPressed(unsigned int pad, Button button)
{
    return button >= 0 && button < ButtonCount && manager().getState(pad).buttons[button];
}

float Gamepad::getAxisPosition(unsigned int pad, Axis axis)
{
    return axis >= 0 && axis < AxisCount ? manager().getState(pad).axes[axis] : 0.f;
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
