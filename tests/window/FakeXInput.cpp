/*
 * Answers XInput calls from four pads in memory, which tests change through plugIn, unplug and set
 * or directly by index. The constructor installs the table built by api in GamepadImpl, and the
 * gamepad manager is then updated against the fakes. The pads are shared by the process, so they
 * are reset both when an instance starts and when it ends.
 */
#include "FakeXInput.hpp"

#include "window/GamepadImpl.hpp"
#include "window/GamepadManager.hpp"

namespace zk::test
{

namespace
{

FakePad pads[4];

DWORD WINAPI fakeGetState(DWORD pad, XINPUT_STATE* state)
{
    if (pad >= 4 || !state)
        return ERROR_BAD_ARGUMENTS;
    // Counted before the connection check, so a test can see how often an empty slot is asked.
    ++pads[pad].stateQueries;
    if (!pads[pad].connected)
        return ERROR_DEVICE_NOT_CONNECTED;
    *state = pads[pad].state;
    return ERROR_SUCCESS;
}

DWORD WINAPI fakeSetState(DWORD pad, XINPUT_VIBRATION* vibration)
{
    if (pad >= 4 || !vibration)
        return ERROR_BAD_ARGUMENTS;
    // A connected pad that takes no vibration fails here while its state can still be read; the
    // last speeds and the count stay as they were.
    if (!pads[pad].connected || !pads[pad].takesVibration)
        return ERROR_DEVICE_NOT_CONNECTED;
    pads[pad].vibration = *vibration;
    ++pads[pad].vibrations;
    return ERROR_SUCCESS;
}

DWORD WINAPI fakeGetBattery(DWORD pad, BYTE device, XINPUT_BATTERY_INFORMATION* information)
{
    if (pad >= 4 || !information || device != BATTERY_DEVTYPE_GAMEPAD)
        return ERROR_BAD_ARGUMENTS;
    if (!pads[pad].connected)
        return ERROR_DEVICE_NOT_CONNECTED;
    *information = pads[pad].battery;
    return ERROR_SUCCESS;
}

// The first reset makes this update ask the pads at once. The second does the same for the next
// update, the one a test makes.
void refresh()
{
    priv::GamepadManager& manager = priv::GamepadManager::getInstance();
    manager.resetConnectionChecks();
    manager.update();
    manager.resetConnectionChecks();
}

} // namespace

priv::XInputApi FakeXInput::api(bool reportsGuide)
{
    priv::XInputApi result;
    result.getState = &fakeGetState;
    result.setState = &fakeSetState;
    result.getBatteryInformation = &fakeGetBattery;
    result.reportsGuide = reportsGuide;
    return result;
}

FakeXInput::FakeXInput(bool reportsGuide)
{
    for (FakePad& pad : pads)
        pad = FakePad();
    priv::GamepadImpl::setApi(api(reportsGuide));
    refresh();
}

FakeXInput::~FakeXInput()
{
    for (FakePad& pad : pads)
        pad = FakePad();
    // Runs while the fakes are still installed, so the manager sees the pads disconnected before
    // the system's functions return.
    refresh();
    priv::GamepadImpl::setApi(priv::GamepadImpl::getSystemApi());
}

FakePad& FakeXInput::operator[](unsigned int pad)
{
    return pads[pad];
}

FakePad& FakeXInput::plugIn(unsigned int pad)
{
    pads[pad].connected = true;
    pads[pad].state.Gamepad = XINPUT_GAMEPAD();
    // The number goes on from its last value and is not reset, since XInput marks a changed state
    // by a changed packet number.
    ++pads[pad].state.dwPacketNumber;
    priv::GamepadManager::getInstance().resetConnectionChecks();
    return pads[pad];
}

void FakeXInput::unplug(unsigned int pad)
{
    pads[pad].connected = false;
    priv::GamepadManager::getInstance().resetConnectionChecks();
}

void FakeXInput::set(unsigned int pad, const XINPUT_GAMEPAD& gamepad)
{
    // Leaves the connection alone, and counts a new packet even when the values are the same as
    // before.
    pads[pad].state.Gamepad = gamepad;
    ++pads[pad].state.dwPacketNumber;
}

} // namespace zk::test
