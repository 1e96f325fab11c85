#pragma once

#include <zk/priv/InternalApi.hpp>

#include <cstdint>
#include <string>
#include <vector>

namespace zk::priv
{

// A USB device's vendor and product ids.
struct UsbIds
{
    std::uint16_t vendor = 0;
    std::uint16_t product = 0;
};

// The ids in a raw-input device path when it names a device that XInput serves (Windows marks
// those with "IG_" in the path, beside "VID_xxxx&PID_xxxx"); false for any other path.
ZK_WINDOW_INTERNAL bool xinputDeviceIds(const std::wstring& path, UsbIds& ids);

// Whether the joystick of these ids is a pad that XInput reports already: gamepads are read
// through XInput, and one of its devices has the same ids.
ZK_WINDOW_INTERNAL bool isServedByXInput(bool gamepadsRead, UsbIds joystick,
                                         const std::vector<UsbIds>& xinputDevices);

// The ids of the HID devices XInput serves now, from the raw-input device list.
ZK_WINDOW_INTERNAL std::vector<UsbIds> listXInputDevices();

} // namespace zk::priv
