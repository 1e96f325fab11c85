/*
 * Reads joysticks through a replaceable pair of multimedia calls. Whether a device answers is
 * cached by index and refreshed after 500 ms, and the list of XInput devices is kept for the same
 * time on the same clock. Opening an index reads the capabilities, turns away a device that the
 * gamepad side already serves, then looks up a display name in the registry and keeps the axis
 * ranges; update needs those ranges to scale raw positions to -100 to 100. The cache, the call
 * table and the device list are shared by the instances.
 */
#include "JoystickImpl.hpp"

#include "GamepadManager.hpp"
#include "win32/JoystickApi.hpp"
#include "win32/XInputDevices.hpp"

#include <zk/Clock.hpp>
#include <zk/Err.hpp>
#include <zk/String.hpp>

#include <cmath>
#include <string>
#include <vector>

namespace
{

struct ConnectionCacheEntry
{
    bool connected = false;
    zk::Time checkedAt; // on connectionClock()
};

ConnectionCacheEntry connectionCache[zk::Joystick::MaxJoysticks];

// One clock for every index, so that a pass over the indices reads it once.
const zk::Clock& connectionClock()
{
    static const zk::Clock clock;
    return clock;
}

const zk::Time connectionRefreshDelay = zk::milliseconds(500);

zk::priv::JoystickApi api = zk::priv::JoystickImpl::getSystemApi();

// The devices XInput serves, asked of the system at most every 500 ms.
const std::vector<zk::priv::UsbIds>& xinputDevices()
{
    static std::vector<zk::priv::UsbIds> devices;
    static zk::Time listedAt;
    // Tells a list not yet asked for from one asked for at time zero; without it, calls in the
    // clock's first 500 ms would get an empty list.
    static bool listed = false;
    const zk::Time now = connectionClock().getElapsedTime();
    if (!listed || now - listedAt > connectionRefreshDelay)
    {
        devices = zk::priv::listXInputDevices();
        listedAt = now;
        listed = true;
    }
    return devices;
}

// Whether a device answers a plain position query at the index.
bool queryConnection(unsigned int index)
{
    JOYINFOEX info = {};
    // The call checks the size to tell which structure it was given, so it must be set first.
    info.dwSize = sizeof(info);
    info.dwFlags = 0;
    return api.getPosEx(index, &info) == JOYERR_NOERROR;
}

// A Win32 error code's text on one line, or "Unknown error.". Inserts such as %1 are left as
// they stand: there are no arguments to put in their place.
std::string getErrorString(unsigned long errorCode)
{
    wchar_t* buffer = nullptr;
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the function allocates the text and stores its address
    // in buffer, which is why a pointer to the pointer is cast; the memory must go back through
    // LocalFree.
    const DWORD length = FormatMessageW(
        FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM |
            FORMAT_MESSAGE_MAX_WIDTH_MASK | FORMAT_MESSAGE_IGNORE_INSERTS,
        nullptr, static_cast<DWORD>(errorCode), 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || !buffer)
        return "Unknown error.";
    std::wstring text(buffer, length);
    LocalFree(buffer);
    // The system's line breaks have become spaces; none is wanted at the end.
    while (!text.empty() && text.back() == L' ')
        text.pop_back();
    return zk::String(text).toAnsiString();
}

// The text of a fixed-size character field, which need not hold a terminating null.
std::wstring fieldText(const wchar_t* field, std::size_t capacity)
{
    std::size_t length = 0;
    while (length < capacity && field[length] != L'\0')
        ++length;
    return std::wstring(field, length);
}

// Reads a string value into `buffer` (256 characters); the result of RegQueryValueExW.
LONG queryString(HKEY key, const std::wstring& valueName, wchar_t (&buffer)[256], DWORD& byteCount)
{
    // The count goes in as the capacity and comes back as the size read, so it is reset before
    // each query.
    byteCount = sizeof(buffer);
    return RegQueryValueExW(key, valueName.c_str(), nullptr, nullptr,
                            reinterpret_cast<BYTE*>(buffer), &byteCount);
}

// The display name the system keeps for the joystick, or "Unknown Joystick".
// What the library keeps of a device's capabilities.
zk::priv::JoystickDevice describeDevice(const JOYCAPSW& caps)
{
    using zk::Joystick;
    zk::priv::JoystickDevice device;
    device.buttonCount =
        caps.wNumButtons < Joystick::MaxButtons ? caps.wNumButtons : Joystick::MaxButtons;
    // The capability flags cover the optional axes; X and Y have none and are taken as present.
    device.axes[Joystick::X] = true;
    device.axes[Joystick::Y] = true;
    device.axes[Joystick::Z] = (caps.wCaps & JOYCAPS_HASZ) != 0;
    device.axes[Joystick::R] = (caps.wCaps & JOYCAPS_HASR) != 0;
    device.axes[Joystick::U] = (caps.wCaps & JOYCAPS_HASU) != 0;
    device.axes[Joystick::V] = (caps.wCaps & JOYCAPS_HASV) != 0;
    device.axes[Joystick::PovX] = (caps.wCaps & JOYCAPS_HASPOV) != 0;
    device.axes[Joystick::PovY] = (caps.wCaps & JOYCAPS_HASPOV) != 0;
    device.continuousPov = (caps.wCaps & JOYCAPS_POVCTS) != 0;
    // The order X, Y, Z, R, U, V must match the positions and stickAxes arrays in update, which
    // pairs them by index.
    const UINT minimum[6] = {caps.wXmin, caps.wYmin, caps.wZmin,
                             caps.wRmin, caps.wUmin, caps.wVmin};
    const UINT maximum[6] = {caps.wXmax, caps.wYmax, caps.wZmax,
                             caps.wRmax, caps.wUmax, caps.wVmax};
    for (int axis = 0; axis < 6; ++axis)
    {
        device.minimum[axis] = minimum[axis];
        device.maximum[axis] = maximum[axis];
    }
    return device;
}

// Takes two registry steps: the driver's key, from caps.szRegKey, names the device's OEM entry,
// and that entry holds the display name. A failure at either step is logged and gives the
// placeholder name, so a nameless device can still be opened.
zk::String getDeviceName(unsigned int index, const JOYCAPSW& caps)
{
    const zk::String unknown("Unknown Joystick");

    std::wstring subkey = L"System\\CurrentControlSet\\Control\\MediaResources\\Joystick\\";
    subkey += fieldText(caps.szRegKey, sizeof(caps.szRegKey) / sizeof(caps.szRegKey[0]));
    subkey += L"\\CurrentJoystickSettings";

    HKEY root = HKEY_CURRENT_USER;
    HKEY key = nullptr;
    LONG result = RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS)
    {
        root = HKEY_LOCAL_MACHINE;
        result = RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, &key);
    }
    if (result != ERROR_SUCCESS)
    {
        zk::err() << "Unable to open registry for joystick at index " << index << ": "
                  << getErrorString(static_cast<unsigned long>(result)) << std::endl;
        return unknown;
    }

    wchar_t buffer[256] = {};
    DWORD byteCount = 0;
    // The value names count from 1: index 0 reads Joystick1OEMName.
    const std::wstring oemValue = L"Joystick" + std::to_wstring(index + 1) + L"OEMName";
    result = queryString(key, oemValue, buffer, byteCount);
    // Closed before the result is tested, so the failing path does not leak the key.
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
    {
        zk::err() << "Unable to query registry key for joystick at index " << index << ": "
                  << getErrorString(static_cast<unsigned long>(result)) << std::endl;
        return unknown;
    }

    subkey =
        L"System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties\\Joystick\\OEM\\";
    // The size is in bytes and the stored text may lack its null: 20 bytes allow at most 10
    // characters, and fieldText stops earlier at a null.
    subkey += fieldText(buffer, byteCount / sizeof(wchar_t));
    result = RegOpenKeyExW(root, subkey.c_str(), 0, KEY_READ, &key);
    if (result != ERROR_SUCCESS)
    {
        zk::err() << "Unable to open registry key for joystick at index " << index << ": "
                  << getErrorString(static_cast<unsigned long>(result)) << std::endl;
        return unknown;
    }

    result = queryString(key, L"OEMName", buffer, byteCount);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
    {
        zk::err() << "Unable to query name for joystick at index " << index << ": "
                  << getErrorString(static_cast<unsigned long>(result)) << std::endl;
        return unknown;
    }

    buffer[255] = L'\0';
    return zk::String(std::wstring(buffer));
}

// A linear axis reading scaled so that min gives -100, the centre 0 and max 100; 0 for an axis
// whose range is empty.
float axisPosition(DWORD value, UINT min, UINT max)
{
    const float low = static_cast<float>(min);
    const float high = static_cast<float>(max);
    if (high == low)
        return 0.f;
    // For a range of 0 to 1000 the centre is 500, so 750 gives 250 * 200 / 1000 = 50.
    return (static_cast<float>(value) - (low + high) * 0.5f) * 200.f / (high - low);
}

} // namespace

namespace zk::priv
{

JoystickApi JoystickImpl::getSystemApi()
{
    return JoystickApi{&joyGetPosEx, &joyGetDevCapsW};
}

void JoystickImpl::setApi(const JoystickApi& newApi)
{
    api = newApi;
}

void JoystickImpl::initialize()
{
    const Time now = getConnectionTime();
    for (unsigned int index = 0; index < Joystick::MaxJoysticks; ++index)
    {
        connectionCache[index].connected = queryConnection(index);
        connectionCache[index].checkedAt = now;
    }
}

void JoystickImpl::cleanup()
{
}

Time JoystickImpl::getConnectionTime()
{
    return connectionClock().getElapsedTime();
}

bool JoystickImpl::isConnected(unsigned int index)
{
    return index < Joystick::MaxJoysticks && isConnected(index, getConnectionTime());
}

bool JoystickImpl::isConnected(unsigned int index, Time now)
{
    if (index >= Joystick::MaxJoysticks)
        return false;

    ConnectionCacheEntry& entry = connectionCache[index];
    if (now - entry.checkedAt > connectionRefreshDelay)
    {
        // Stamped for negative answers too, so an empty index is not asked about on every call. An
        // entry checked at 1000 ms still serves at 1500 ms and is renewed after that.
        entry.checkedAt = now;
        entry.connected = queryConnection(index);
    }
    return entry.connected;
}

// The name and device description are written only on success; after a failure they keep what an
// earlier open left, while m_index has already changed.
bool JoystickImpl::open(unsigned int index)
{
    m_index = index;
    JOYCAPSW caps = {};
    if (api.getDevCaps(index, &caps, sizeof(caps)) != JOYERR_NOERROR)
        return false;

    // A pad that Gamepad reads is not reported a second time.
    const bool gamepadsRead = GamepadManager::isActive();
    const UsbIds ids{caps.wMid, caps.wPid};
    // Short-circuiting keeps the XInput listing from being made while no gamepads are read.
    if (gamepadsRead && isServedByXInput(gamepadsRead, ids, xinputDevices()))
        return false;

    m_identification.name = getDeviceName(index, caps);
    m_identification.vendorId = caps.wMid;
    m_identification.productId = caps.wPid;
    m_device = describeDevice(caps);
    return true;
}

void JoystickImpl::close()
{
}

JoystickCapabilities JoystickImpl::getCapabilities() const
{
    JoystickCapabilities capabilities;
    capabilities.buttonCount = m_device.buttonCount;
    for (unsigned int axis = 0; axis < Joystick::MaxAxes; ++axis)
        capabilities.axes[axis] = m_device.axes[axis];
    return capabilities;
}

Joystick::Identification JoystickImpl::getIdentification() const
{
    return m_identification;
}

JoystickState JoystickImpl::update()
{
    JoystickState state;

    JOYINFOEX info = {};
    info.dwSize = sizeof(info);
    info.dwFlags = JOY_RETURNALL;
    // A continuous hat is asked for its exact angle instead of the discrete directions, so one
    // flag takes the other's place.
    if (m_device.continuousPov)
        info.dwFlags = (JOY_RETURNALL & ~static_cast<DWORD>(JOY_RETURNPOV)) | JOY_RETURNPOVCTS;

    if (api.getPosEx(m_index, &info) != JOYERR_NOERROR)
        return state;

    state.connected = true;
    const DWORD positions[6] = {info.dwXpos, info.dwYpos, info.dwZpos,
                                info.dwRpos, info.dwUpos, info.dwVpos};
    const Joystick::Axis stickAxes[6] = {Joystick::X, Joystick::Y, Joystick::Z,
                                         Joystick::R, Joystick::U, Joystick::V};
    for (int axis = 0; axis < 6; ++axis)
        state.axes[stickAxes[axis]] =
            axisPosition(positions[axis], m_device.minimum[axis], m_device.maximum[axis]);

    if (info.dwPOV != JOY_POVCENTERED)
    {
        // The angle comes in hundredths of a degree clockwise from forward: 9000 becomes pi / 2,
        // giving PovX 100 and PovY about 0. A centred hat skips this and leaves the two axes at
        // their defaults.
        const float angle = static_cast<float>(info.dwPOV) / 18000.f * 3.141592654f;
        state.axes[Joystick::PovX] = std::sin(angle) * 100.f;
        state.axes[Joystick::PovY] = std::cos(angle) * 100.f;
    }

    // Button n is bit n of the mask, so MaxButtons must not exceed its 32 bits.
    for (unsigned int button = 0; button < Joystick::MaxButtons; ++button)
        state.buttons[button] = (info.dwButtons & (1u << button)) != 0;

    return state;
}

} // namespace zk::priv
