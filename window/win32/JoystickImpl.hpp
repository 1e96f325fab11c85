#pragma once

#include "system/InternalApi.hpp"

#include "window/JoystickState.hpp"

#include <zk/Joystick.hpp>
#include <zk/Time.hpp>

#include <windows.h>

#include <mmsystem.h>

namespace zk::priv
{

// The two multimedia joystick calls the back-end reads devices through. The library uses
// winmm's own; tests put theirs in place to stand for devices.
struct ZK_WINDOW_INTERNAL JoystickApi
{
    MMRESULT(WINAPI* getPosEx)(UINT joystickId, LPJOYINFOEX info);
    MMRESULT(WINAPI* getDevCaps)(UINT_PTR joystickId, LPJOYCAPSW caps, UINT size);
};

// One joystick read through the multimedia joystick interface (joyGetPosEx, joyGetDevCapsW).
class ZK_WINDOW_INTERNAL JoystickImpl
{
public:
    // winmm's calls.
    static JoystickApi getSystemApi();

    // Makes every later device reading go through the given calls.
    static void setApi(const JoystickApi& api);

    // Takes a fresh connection snapshot of every index.
    static void initialize();
    static void cleanup();

    // Whether a device answers at the index, asked of the system at most every 500 ms (the
    // answer is kept in between); false for an index of 8 or more.
    static bool isConnected(unsigned int index);

    // The same at a time read from getConnectionTime, so that a pass over every index reads
    // the clock once.
    static bool isConnected(unsigned int index, Time now);

    // The clock the connection answers are kept by.
    static Time getConnectionTime();

    // Reads the capabilities and the name of the device at the index; false, silently, when the
    // system gives no capabilities.
    bool open(unsigned int index);
    void close();

    JoystickCapabilities getCapabilities() const;
    Joystick::Identification getIdentification() const;

    // Reads the device; a disconnected state when it does not answer.
    JoystickState update();

private:
    unsigned int m_index = 0;
    JOYCAPSW m_caps = {};
    Joystick::Identification m_identification;
};

} // namespace zk::priv
