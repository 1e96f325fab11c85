/*
 * Answers the joystick calls of winmm from eight devices in memory that a test fills in. The
 * constructor clears the devices, installs the two fake functions and brings the connection cache
 * and the manager up to date, in that order. The devices are one array shared by the process, so
 * two instances alive together would overwrite each other's state.
 */
#include "FakeJoysticks.hpp"

#include "window/JoystickManager.hpp"

#include <cmath>
#include <cwchar>

namespace zk::test
{

namespace
{

FakeDevice devices[8];

MMRESULT WINAPI fakeGetPosEx(UINT id, LPJOYINFOEX info)
{
    if (id >= 8 || info == nullptr || info->dwSize != sizeof(JOYINFOEX))
        return JOYERR_PARMS;
    FakeDevice& device = devices[id];
    // Counted before the connection check, so queries to an unplugged device show up as well.
    if (info->dwFlags == 0)
        ++device.connectionQueries;
    else
        ++device.readings;
    device.lastFlags = info->dwFlags;
    if (!device.connected)
        return JOYERR_UNPLUGGED;

    // The copy below replaces the caller's whole structure, so the flags are saved first and then
    // put back together with the size.
    const DWORD flags = info->dwFlags;
    *info = device.reading;
    info->dwSize = sizeof(JOYINFOEX);
    info->dwFlags = flags;
    return JOYERR_NOERROR;
}

MMRESULT WINAPI fakeGetDevCaps(UINT_PTR id, LPJOYCAPSW caps, UINT size)
{
    if (id >= 8 || caps == nullptr || size != sizeof(JOYCAPSW))
        return JOYERR_PARMS;
    const FakeDevice& device = devices[id];
    if (!device.connected || !device.capsAvailable)
        return JOYERR_UNPLUGGED;
    *caps = device.caps;
    return JOYERR_NOERROR;
}

} // namespace

FakeJoysticks::FakeJoysticks()
{
    for (FakeDevice& device : devices)
        device = FakeDevice();
    priv::JoystickImpl::setApi(priv::JoystickApi{&fakeGetPosEx, &fakeGetDevCaps});
    refreshConnections();
    priv::JoystickManager::getInstance().update();
}

FakeJoysticks::~FakeJoysticks()
{
    // The manager has to see the devices go while the fakes still answer; after that the system's
    // functions return and the cache is filled from them.
    for (FakeDevice& device : devices)
        device.connected = false;
    refreshConnections();
    priv::JoystickManager::getInstance().update();
    priv::JoystickImpl::setApi(priv::JoystickImpl::getSystemApi());
    priv::JoystickImpl::initialize();
}

FakeDevice& FakeJoysticks::operator[](unsigned int index)
{
    return devices[index];
}

FakeDevice& FakeJoysticks::plugIn(unsigned int index, unsigned int buttons)
{
    FakeDevice& device = devices[index];
    // Wipes the earlier state, the counters included. The connection cache is not touched, so call
    // refreshConnections for the pad to be noticed at once.
    device = FakeDevice();
    device.connected = true;
    device.caps.wMid = 0x045E;
    device.caps.wPid = 0x028E;
    std::wcscpy(device.caps.szPname, L"Stand-in pad");
    std::wcscpy(device.caps.szRegKey, L"ZelkNoSuchDriver");
    device.caps.wNumButtons = buttons;
    device.caps.wCaps = JOYCAPS_HASZ | JOYCAPS_HASR | JOYCAPS_HASPOV;
    // Only the upper ends are set; the lower ends stay 0 from the reset.
    for (UINT* range : {&device.caps.wXmax, &device.caps.wYmax, &device.caps.wZmax,
                        &device.caps.wRmax, &device.caps.wUmax, &device.caps.wVmax})
        *range = 4000;
    JOYINFOEX& reading = device.reading;
    reading.dwXpos = reading.dwYpos = reading.dwZpos = reading.dwRpos = reading.dwUpos =
        reading.dwVpos = raw(0.f);
    reading.dwPOV = JOY_POVCENTERED;
    return device;
}

DWORD FakeJoysticks::raw(float position)
{
    // -100 gives 0, 0 gives 2000, 0.05 gives 2001 and 100 gives 4000.
    return static_cast<DWORD>(std::lround(2000.0 + static_cast<double>(position) * 20.0));
}

void FakeJoysticks::refreshConnections()
{
    priv::JoystickImpl::initialize();
    // Filling the cache may query the devices itself; zeroing the counters afterwards leaves just
    // the queries a test causes.
    for (FakeDevice& device : devices)
        device.connectionQueries = 0;
}

} // namespace zk::test
