#pragma once

#include <zk/priv/InternalApi.hpp>

#include "JoystickState.hpp"

#include <zk/Joystick.hpp>
#include <zk/Time.hpp>

namespace zk::priv
{

struct JoystickApi;

// What a device said of itself when it was opened: its buttons, which axes it has, whether its
// hat reports any angle, and the range of each of the six stick axes (X, Y, Z, R, U, V).
struct JoystickDevice
{
    unsigned int buttonCount = 0;
    bool axes[Joystick::MaxAxes] = {};
    bool continuousPov = false;
    unsigned int minimum[6] = {};
    unsigned int maximum[6] = {};
};

// One joystick, read by the back-end (win32/: the multimedia joystick interface, joyGetPosEx
// and joyGetDevCapsW).
class ZK_WINDOW_INTERNAL JoystickImpl
{
public:
    // The system's device calls (JoystickApi, win32/JoystickApi.hpp).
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
    JoystickDevice m_device;
    Joystick::Identification m_identification;
};

} // namespace zk::priv
