/*
 * Finds the USB ids of the pads that XInput serves, so that a joystick with the same ids can be
 * recognised as one of them. listXInputDevices walks the raw-input devices and passes each HID
 * path to xinputDeviceIds, which picks the ids out of the text. isServedByXInput then compares a
 * joystick with that list.
 */
#include "win32/XInputDevices.hpp"

#include <windows.h>

#include <algorithm>
#include <cwchar>
#include <cwctype>

namespace zk::priv
{

namespace
{

// The four hexadecimal digits after `key` in the upper-cased path; false when they are not
// there.
bool hexAfter(const std::wstring& path, const wchar_t* key, std::uint16_t& value)
{
    const std::size_t at = path.find(key);
    if (at == std::wstring::npos)
        return false;
    const std::size_t start = at + std::wcslen(key);
    if (path.size() < start + 4)
        return false;
    unsigned int result = 0;
    for (std::size_t i = start; i < start + 4; ++i)
    {
        const wchar_t digit = path[i];
        // Each digit shifts the earlier ones up by four bits: "01FF" goes through 0x0, 0x1, 0x1F
        // and 0x1FF, which is 511.
        result <<= 4;
        if (digit >= L'0' && digit <= L'9')
            result |= static_cast<unsigned int>(digit - L'0');
        else if (digit >= L'A' && digit <= L'F')
            result |= static_cast<unsigned int>(digit - L'A' + 10);
        else
            return false;
    }
    value = static_cast<std::uint16_t>(result);
    return true;
}

} // namespace

bool xinputDeviceIds(const std::wstring& path, UsbIds& ids)
{
    std::wstring upper(path);
    // Upper-cased because the searches below are case-sensitive and hexAfter accepts only A to F
    // as letters.
    std::transform(upper.begin(), upper.end(), upper.begin(),
                   [](wchar_t c)
                   {
                       return static_cast<wchar_t>(std::towupper(c));
                   });
    if (upper.find(L"IG_") == std::wstring::npos)
        return false;
    // Filled apart from `ids`, so a path with a vendor but no product leaves the caller's value
    // untouched.
    UsbIds found;
    if (!hexAfter(upper, L"VID_", found.vendor) || !hexAfter(upper, L"PID_", found.product))
        return false;
    ids = found;
    return true;
}

bool isServedByXInput(bool gamepadsRead, UsbIds joystick, const std::vector<UsbIds>& xinputDevices)
{
    if (!gamepadsRead)
        return false;
    return std::any_of(xinputDevices.begin(), xinputDevices.end(),
                       [&](const UsbIds& device)
                       {
                           return device.vendor == joystick.vendor &&
                                  device.product == joystick.product;
                       });
}

std::vector<UsbIds> listXInputDevices()
{
    std::vector<UsbIds> result;
    UINT count = 0;
    // With no buffer the call returns 0 and only stores the number of devices in `count`.
    if (GetRawInputDeviceList(nullptr, &count, sizeof(RAWINPUTDEVICELIST)) != 0 || count == 0)
        return result;
    std::vector<RAWINPUTDEVICELIST> devices(count);
    const UINT listed = GetRawInputDeviceList(devices.data(), &count, sizeof(RAWINPUTDEVICELIST));
    if (listed == static_cast<UINT>(-1))
        return result;
    // Fewer devices may be listed than were counted if one was unplugged between the calls.
    devices.resize(listed);

    for (const RAWINPUTDEVICELIST& device : devices)
    {
        if (device.dwType != RIM_TYPEHID)
            continue;
        UINT length = 0;
        if (GetRawInputDeviceInfoW(device.hDevice, RIDI_DEVICENAME, nullptr, &length) != 0 ||
            length == 0)
            continue;
        // The length is in characters and covers the terminating null, which stays in the string
        // without affecting the searches.
        std::wstring path(length, L'\0');
        if (GetRawInputDeviceInfoW(device.hDevice, RIDI_DEVICENAME, &path[0], &length) ==
            static_cast<UINT>(-1))
            continue;
        UsbIds ids;
        // Two pads of the same model give two equal entries, which the lookup tolerates.
        if (xinputDeviceIds(path, ids))
            result.push_back(ids);
    }
    return result;
}

} // namespace zk::priv
