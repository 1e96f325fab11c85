#pragma once

#include "window/JoystickImpl.hpp"
#include "window/win32/JoystickApi.hpp"

#include <windows.h>

#include <mmsystem.h>

namespace zk::test
{

// What a stand-in device at one joystick index answers, and how often it was asked.
struct FakeDevice
{
    bool connected = false;    // whether position queries succeed
    bool capsAvailable = true; // whether the capability query succeeds
    JOYCAPSW caps = {};
    JOYINFOEX reading = {}; // handed out by full position queries

    int connectionQueries = 0; // position queries without flags
    int readings = 0;          // position queries with flags
    DWORD lastFlags = 0;
};

// Puts stand-in devices in place of winmm for as long as it lives: every index starts
// disconnected, the connection cache is refreshed and the process-wide joystick manager is
// brought to "nothing connected". Only one may live at a time.
class FakeJoysticks
{
public:
    FakeJoysticks();
    ~FakeJoysticks();

    FakeJoysticks(const FakeJoysticks&) = delete;
    FakeJoysticks& operator=(const FakeJoysticks&) = delete;

    FakeDevice& operator[](unsigned int index);

    // Makes the device at the index a connected pad: X/Y plus Z, R and a hat, axes of range
    // 0..4000 (one unit is 0.05) at their centre, `buttons` buttons, no registry entry.
    FakeDevice& plugIn(unsigned int index, unsigned int buttons = 4);

    // The reading of a 0..4000 axis at a position in -100..100 (multiples of 0.05 are exact).
    static DWORD raw(float position);

    // Refreshes the connection cache at once instead of waiting for its delay.
    void refreshConnections();
};

} // namespace zk::test
