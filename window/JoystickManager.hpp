#pragma once

#include <zk/priv/InternalApi.hpp>

#include "JoystickState.hpp"
#include "JoystickImpl.hpp"

#include <zk/Joystick.hpp>

namespace zk::priv
{

// Keeps, for each of the 8 joystick slots, the capabilities, state and identification found at
// the last update. A slot index of 8 or more reads as a disconnected joystick. Used by one
// thread at a time.
class ZK_WINDOW_INTERNAL JoystickManager
{
public:
    // The process-wide manager, created on first use. (Tests may build managers of their own.)
    static JoystickManager& getInstance();

    // Takes a connection snapshot; no slot is opened before the first update.
    JoystickManager();
    ~JoystickManager();

    JoystickManager(const JoystickManager&) = delete;
    JoystickManager& operator=(const JoystickManager&) = delete;

    const JoystickCapabilities& getCapabilities(unsigned int joystick) const;
    const JoystickState& getState(unsigned int joystick) const;
    const Joystick::Identification& getIdentification(unsigned int joystick) const;

    // Reads every connected joystick, drops the ones that stopped answering and opens the ones
    // that appeared.
    void update();

private:
    struct Item
    {
        JoystickImpl joystick;
        JoystickState state;
        JoystickCapabilities capabilities;
        Joystick::Identification identification;
    };

    // The slot, or a disconnected stand-in for an index out of range.
    const Item& item(unsigned int joystick) const;

    Item m_joysticks[Joystick::MaxJoysticks];
};

} // namespace zk::priv
