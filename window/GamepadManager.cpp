/*
 * Keeps the last reading of each pad and ends timed rumbles. Both happen in update, and nothing
 * runs between its calls: a rumble outlasts its time until the next one. Vibration and battery
 * requests go by the connection found at the last update, so a pad plugged in since then is turned
 * down. m_rumbling has to match the number of pads whose rumbling flag is set, as update skips its
 * second loop when it is 0.
 */
#include "GamepadManager.hpp"

#include "GamepadImpl.hpp"

#include <zk/Err.hpp>

namespace zk::priv
{

namespace
{

// Kept outside the class instance so that isActive can answer without creating the manager.
bool active = false;

const Time connectionRefreshDelay = milliseconds(500);

// NaN fails both comparisons and is refused like any speed out of range.
bool isSpeed(float speed)
{
    return speed >= 0.f && speed <= 1.f;
}

} // namespace

bool GamepadManager::refusePad(unsigned int pad)
{
    err() << "Gamepad " << pad << " does not exist: pads are numbered 0 to "
          << Gamepad::MaxGamepads - 1 << std::endl;
    return false;
}

GamepadManager& GamepadManager::getInstance()
{
    static GamepadManager instance;
    return instance;
}

bool GamepadManager::isActive()
{
    return active;
}

GamepadManager::GamepadManager()
{
    active = true;
}

// No later update will end the timed rumbles, so they are stopped here.
GamepadManager::~GamepadManager()
{
    active = false;
    for (unsigned int pad = 0; pad < Gamepad::MaxGamepads; ++pad)
        if (m_pads[pad].rumbling)
            GamepadImpl::setVibration(pad, 0.f, 0.f);
}

void GamepadManager::update()
{
    // The clock is read only when a pad waits for something, once for all of them.
    bool clockRead = false;
    Time now;
    const auto currentTime = [&]()
    {
        if (!clockRead)
        {
            now = m_clock.getElapsedTime();
            clockRead = true;
        }
        return now;
    };

    unsigned int asked = 0;
    for (unsigned int index = 0; index < Gamepad::MaxGamepads; ++index)
    {
        if (!m_readings[index].state.connected)
        {
            Pad& pad = m_pads[index];
            if (currentTime() < pad.nextCheck)
                continue;
            // `now` is current because the test above has just called currentTime. A pad asked at
            // 1.2 s is asked again by the first update from 1.7 s on.
            pad.nextCheck = now + connectionRefreshDelay;
        }
        // Pads 0 and 2, for example, give 1 | 4 = 5.
        asked |= 1u << index;
    }
    GamepadImpl::read(m_readings, asked);

    if (m_rumbling == 0)
        return;
    for (unsigned int index = 0; index < Gamepad::MaxGamepads; ++index)
    {
        Pad& pad = m_pads[index];
        if (!pad.rumbling)
            continue;
        const bool connected = m_readings[index].state.connected;
        // Uses the reading taken just above, so a pad that has gone loses its rumble record
        // without a call to its motors.
        if (!connected || currentTime() >= pad.rumbleEnd)
        {
            pad.rumbling = false;
            --m_rumbling;
            if (connected)
                GamepadImpl::setVibration(index, 0.f, 0.f);
        }
    }
}

bool GamepadManager::setVibration(unsigned int index, float lowFrequency, float highFrequency,
                                  Time duration)
{
    if (!isPad(index))
        return false;
    if (!isSpeed(lowFrequency) || !isSpeed(highFrequency))
    {
        err() << "Gamepad vibration speeds must lie between 0 and 1, not " << lowFrequency
              << " and " << highFrequency << std::endl;
        return false;
    }
    if (duration < Time::Zero)
    {
        err() << "Gamepad vibration cannot last a negative time (" << duration.asSeconds() << " s)"
              << std::endl;
        return false;
    }

    Pad& pad = m_pads[index];
    if (!m_readings[index].state.connected)
    {
        err() << "Gamepad " << index << " is not connected: it cannot vibrate" << std::endl;
        return false;
    }
    if (!GamepadImpl::setVibration(index, lowFrequency, highFrequency))
    {
        err() << "Gamepad " << index << " refused the vibration" << std::endl;
        return false;
    }

    // Two zero speeds stop the motors, and a zero duration sets no time limit; neither leaves
    // anything for update to end.
    const bool moving = lowFrequency > 0.f || highFrequency > 0.f;
    const bool limited = moving && duration > Time::Zero;
    // The count moves only when the flag changes, so replacing one timed rumble by another leaves
    // it alone.
    if (limited && !pad.rumbling)
        ++m_rumbling;
    else if (!limited && pad.rumbling)
        --m_rumbling;
    pad.rumbling = limited;
    // A rumble of 2 s set at 10 s ends at the first update from 12 s on.
    pad.rumbleEnd = m_clock.getElapsedTime() + duration;
    return true;
}

Gamepad::Battery GamepadManager::getBatteryLevel(unsigned int pad) const
{
    if (!isPad(pad) || !getState(pad).connected)
        return Gamepad::Battery::Unknown;
    return GamepadImpl::getBatteryLevel(pad);
}

void GamepadManager::resetConnectionChecks()
{
    // The elapsed time is never below zero, so the delay test in update lets each disconnected pad
    // through.
    for (Pad& pad : m_pads)
        pad.nextCheck = Time::Zero;
}

} // namespace zk::priv
