#include "window/win32/JoystickImpl.hpp"

#include <zk/Clock.hpp>
#include <zk/Err.hpp>
#include <zk/String.hpp>

#include <cmath>
#include <string>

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

// Whether a device answers a plain position query at the index.
bool queryConnection(unsigned int index)
{
    JOYINFOEX info = {};
    info.dwSize = sizeof(info);
    info.dwFlags = 0;
    return api.getPosEx(index, &info) == JOYERR_NOERROR;
}

// A Win32 error code's text on one line, or "Unknown error.". Inserts such as %1 are left as
// they stand: there are no arguments to put in their place.
std::string getErrorString(unsigned long errorCode)
{
    wchar_t* buffer = nullptr;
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
    byteCount = sizeof(buffer);
    return RegQueryValueExW(key, valueName.c_str(), nullptr, nullptr,
                            reinterpret_cast<BYTE*>(buffer), &byteCount);
}

// The display name the system keeps for the joystick, or "Unknown Joystick".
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
    const std::wstring oemValue = L"Joystick" + std::to_wstring(index + 1) + L"OEMName";
    result = queryString(key, oemValue, buffer, byteCount);
    RegCloseKey(key);
    if (result != ERROR_SUCCESS)
    {
        zk::err() << "Unable to query registry key for joystick at index " << index << ": "
                  << getErrorString(static_cast<unsigned long>(result)) << std::endl;
        return unknown;
    }

    subkey =
        L"System\\CurrentControlSet\\Control\\MediaProperties\\PrivateProperties\\Joystick\\OEM\\";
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
        entry.checkedAt = now;
        entry.connected = queryConnection(index);
    }
    return entry.connected;
}

bool JoystickImpl::open(unsigned int index)
{
    m_index = index;
    if (api.getDevCaps(index, &m_caps, sizeof(m_caps)) != JOYERR_NOERROR)
        return false;

    m_identification.name = getDeviceName(index, m_caps);
    m_identification.vendorId = m_caps.wMid;
    m_identification.productId = m_caps.wPid;
    return true;
}

void JoystickImpl::close()
{
}

JoystickCapabilities JoystickImpl::getCapabilities() const
{
    JoystickCapabilities capabilities;
    capabilities.buttonCount =
        m_caps.wNumButtons < Joystick::MaxButtons ? m_caps.wNumButtons : Joystick::MaxButtons;
    capabilities.axes[Joystick::X] = true;
    capabilities.axes[Joystick::Y] = true;
    capabilities.axes[Joystick::Z] = (m_caps.wCaps & JOYCAPS_HASZ) != 0;
    capabilities.axes[Joystick::R] = (m_caps.wCaps & JOYCAPS_HASR) != 0;
    capabilities.axes[Joystick::U] = (m_caps.wCaps & JOYCAPS_HASU) != 0;
    capabilities.axes[Joystick::V] = (m_caps.wCaps & JOYCAPS_HASV) != 0;
    capabilities.axes[Joystick::PovX] = (m_caps.wCaps & JOYCAPS_HASPOV) != 0;
    capabilities.axes[Joystick::PovY] = (m_caps.wCaps & JOYCAPS_HASPOV) != 0;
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
    if (m_caps.wCaps & JOYCAPS_POVCTS)
        info.dwFlags = (JOY_RETURNALL & ~static_cast<DWORD>(JOY_RETURNPOV)) | JOY_RETURNPOVCTS;

    if (api.getPosEx(m_index, &info) != JOYERR_NOERROR)
        return state;

    state.connected = true;
    state.axes[Joystick::X] = axisPosition(info.dwXpos, m_caps.wXmin, m_caps.wXmax);
    state.axes[Joystick::Y] = axisPosition(info.dwYpos, m_caps.wYmin, m_caps.wYmax);
    state.axes[Joystick::Z] = axisPosition(info.dwZpos, m_caps.wZmin, m_caps.wZmax);
    state.axes[Joystick::R] = axisPosition(info.dwRpos, m_caps.wRmin, m_caps.wRmax);
    state.axes[Joystick::U] = axisPosition(info.dwUpos, m_caps.wUmin, m_caps.wUmax);
    state.axes[Joystick::V] = axisPosition(info.dwVpos, m_caps.wVmin, m_caps.wVmax);

    if (info.dwPOV != JOY_POVCENTERED)
    {
        const float angle = static_cast<float>(info.dwPOV) / 18000.f * 3.141592654f;
        state.axes[Joystick::PovX] = std::sin(angle) * 100.f;
        state.axes[Joystick::PovY] = std::cos(angle) * 100.f;
    }

    for (unsigned int button = 0; button < Joystick::MaxButtons; ++button)
        state.buttons[button] = (info.dwButtons & (1u << button)) != 0;

    return state;
}

} // namespace zk::priv
