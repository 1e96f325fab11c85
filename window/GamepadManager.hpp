#pragma once

#include <zk/priv/InternalApi.hpp>

#include "GamepadState.hpp"

#include <zk/Clock.hpp>
#include <zk/Gamepad.hpp>
#include <zk/Time.hpp>

namespace zk::priv
{

// Keeps the four pads' states found at the last update and the rumble each one runs. Created
// on first use of Gamepad; until then nothing reads pads (isActive says whether it exists).
// A pad not connected is asked again at most every 500 ms. Used by one thread at a time.
class ZK_WINDOW_INTERNAL GamepadManager
{
public:
    // The process-wide manager, created on first use.
    static GamepadManager& getInstance();

    // Whether the process-wide manager exists, so that window polls read the pads.
    static bool isActive();

    GamepadManager(const GamepadManager&) = delete;
    GamepadManager& operator=(const GamepadManager&) = delete;

    // Whether the index names a pad; an index of 4 or more is refused with a message.
    static bool isPad(unsigned int pad) { return pad < Gamepad::MaxGamepads || refusePad(pad); }

    // The pad's state; a disconnected one for an index of 4 or more.
    const GamepadState& getState(unsigned int pad) const
    {
        return pad < Gamepad::MaxGamepads ? m_readings[pad].state : m_disconnected;
    }

    // Reads every connected pad, asks the others when their delay has passed, and stops the
    // rumble whose time is up.
    void update();

    // Checks the arguments (with a message for each refusal), then sets the motors.
    bool setVibration(unsigned int pad, float lowFrequency, float highFrequency, Time duration);

    Gamepad::Battery getBatteryLevel(unsigned int pad) const;

    // Makes the next update ask every disconnected pad at once.
    void resetConnectionChecks();

private:
    // Says that the pad does not exist; false.
    static bool refusePad(unsigned int pad);

    GamepadManager();
    ~GamepadManager();

    struct Pad
    {
        Time nextCheck; // when a disconnected pad is asked again
        Time rumbleEnd; // when the running rumble stops
        bool rumbling = false;
    };

    GamepadReading m_readings[Gamepad::MaxGamepads];
    GamepadState m_disconnected;
    Pad m_pads[Gamepad::MaxGamepads];
    unsigned int m_rumbling = 0; // how many pads rumble for a limited time
    Clock m_clock;
};

} // namespace zk::priv
