#pragma once

#include "window/win32/XInputApi.hpp"

#include <windows.h>

#include <xinput.h>

namespace zk::test
{

// What a stand-in pad at one XInput index answers, and what it was asked.
struct FakePad
{
    bool connected = false;
    XINPUT_STATE state = {}; // handed out while connected
    XINPUT_BATTERY_INFORMATION battery = {};
    bool takesVibration = true;
    XINPUT_VIBRATION vibration = {}; // the last speeds set
    int stateQueries = 0;
    int vibrations = 0;
};

// Puts four stand-in pads in place of XInput for as long as it lives (every pad starts
// disconnected, with XInputGetStateEx's guide reporting), then puts the system's XInput back.
// Each change through plugIn or unplug makes the next update ask every pad at once. Only one
// may live at a time.
class FakeXInput
{
public:
    explicit FakeXInput(bool reportsGuide = true);
    ~FakeXInput();

    FakeXInput(const FakeXInput&) = delete;
    FakeXInput& operator=(const FakeXInput&) = delete;

    FakePad& operator[](unsigned int pad);

    // Connects the pad, at rest, with a new packet number.
    FakePad& plugIn(unsigned int pad);
    void unplug(unsigned int pad);

    // Sets the pad's buttons, sticks and triggers and counts a new packet.
    void set(unsigned int pad, const XINPUT_GAMEPAD& gamepad);

    // The calls standing for XInput.
    static priv::XInputApi api(bool reportsGuide);
};

} // namespace zk::test
