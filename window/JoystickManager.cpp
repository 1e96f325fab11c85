/*
 * Keeps one slot per joystick index and moves it between disconnected and connected. Only update
 * changes the slots; the getters return references into them, so what a caller holds changes with
 * the next update. The connected flag in a slot's state decides whether update reads the device or
 * tries to open it.
 */
#include "window/JoystickManager.hpp"

namespace zk::priv
{

JoystickManager& JoystickManager::getInstance()
{
    static JoystickManager instance;
    return instance;
}

JoystickManager::JoystickManager()
{
    JoystickImpl::initialize();
}

JoystickManager::~JoystickManager()
{
    for (Item& slot : m_joysticks)
        if (slot.state.connected)
            slot.joystick.close();
    JoystickImpl::cleanup();
}

const JoystickManager::Item& JoystickManager::item(unsigned int joystick) const
{
    // Static, because the getters return references into it that outlive the call.
    static const Item disconnected;
    return joystick < Joystick::MaxJoysticks ? m_joysticks[joystick] : disconnected;
}

const JoystickCapabilities& JoystickManager::getCapabilities(unsigned int joystick) const
{
    return item(joystick).capabilities;
}

const JoystickState& JoystickManager::getState(unsigned int joystick) const
{
    return item(joystick).state;
}

const Joystick::Identification& JoystickManager::getIdentification(unsigned int joystick) const
{
    return item(joystick).identification;
}

void JoystickManager::update()
{
    // One clock read for the connection checks of every slot.
    const Time now = JoystickImpl::getConnectionTime();
    for (unsigned int index = 0; index < Joystick::MaxJoysticks; ++index)
    {
        Item& slot = m_joysticks[index];
        // A slot dropped in this pass is not reopened before the next one, since the two cases
        // exclude each other.
        if (slot.state.connected)
        {
            slot.state = slot.joystick.update();
            if (!slot.state.connected)
            {
                // Resetting all three parts keeps the old device's buttons, axes and name from
                // showing on an empty slot.
                slot.joystick.close();
                slot.capabilities = JoystickCapabilities();
                slot.state = JoystickState();
                slot.identification = Joystick::Identification();
            }
        }
        else if (JoystickImpl::isConnected(index, now) && slot.joystick.open(index))
        {
            slot.capabilities = slot.joystick.getCapabilities();
            slot.state = slot.joystick.update();
            slot.identification = slot.joystick.getIdentification();
        }
    }
}

} // namespace zk::priv
