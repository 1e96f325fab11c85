/*
 * Answers joystick queries from what the process-wide manager stored at its last update. Readings
 * therefore stay the same until update is called again, which is also when joysticks appear or
 * drop out. The manager handles a joystick index out of range, while button and axis numbers are
 * checked here.
 */
#include <zk/Joystick.hpp>

#include "JoystickManager.hpp"

namespace zk
{

// Defined here too, so that the DLL holds the constants for programs that take their address.
constexpr unsigned int Joystick::MaxJoysticks;
constexpr unsigned int Joystick::MaxButtons;
constexpr unsigned int Joystick::MaxAxes;

namespace
{

bool isAxis(Joystick::Axis axis)
{
    // A cast can give an Axis a value outside its enumerators, so both ends are checked before it
    // indexes an array.
    return axis >= 0 && static_cast<unsigned int>(axis) < Joystick::MaxAxes;
}

} // namespace

Joystick::Identification::Identification() : name("No Joystick")
{
}

bool Joystick::isConnected(unsigned int joystick)
{
    return priv::JoystickManager::getInstance().getState(joystick).connected;
}

unsigned int Joystick::getButtonCount(unsigned int joystick)
{
    return priv::JoystickManager::getInstance().getCapabilities(joystick).buttonCount;
}

bool Joystick::hasAxis(unsigned int joystick, Axis axis)
{
    return isAxis(axis) &&
           priv::JoystickManager::getInstance().getCapabilities(joystick).axes[axis];
}

bool Joystick::isButtonPressed(unsigned int joystick, unsigned int button)
{
    // The range test must come first, as it keeps the array from being indexed past its end.
    return button < MaxButtons &&
           priv::JoystickManager::getInstance().getState(joystick).buttons[button];
}

float Joystick::getAxisPosition(unsigned int joystick, Axis axis)
{
    return isAxis(axis) ? priv::JoystickManager::getInstance().getState(joystick).axes[axis] : 0.f;
}

Joystick::Identification Joystick::getIdentification(unsigned int joystick)
{
    return priv::JoystickManager::getInstance().getIdentification(joystick);
}

void Joystick::update()
{
    priv::JoystickManager::getInstance().update();
}

} // namespace zk
