#pragma once

#include <zk/priv/InternalApi.hpp>

#include <windows.h>

#include <xinput.h>

namespace zk::priv
{

// The XInput calls the pads are read through. The library fills it from the first XInput
// module it can load; tests put theirs in place to stand for pads.
struct ZK_WINDOW_INTERNAL XInputApi
{
    // XInputGetStateEx (ordinal 100), which also reports the guide button, where the module has
    // it; XInputGetState otherwise.
    DWORD(WINAPI* getState)(DWORD pad, XINPUT_STATE* state) = nullptr;
    DWORD(WINAPI* setState)(DWORD pad, XINPUT_VIBRATION* vibration) = nullptr;
    // Absent from xinput9_1_0.
    DWORD(WINAPI* getBatteryInformation)
    (DWORD pad, BYTE device, XINPUT_BATTERY_INFORMATION* information) = nullptr;
    bool reportsGuide = false; // whether getState is XInputGetStateEx
};

// What loading XInput found: the module (null when none could be loaded), the name it was
// loaded by and its calls.
struct ZK_WINDOW_INTERNAL XInputLibrary
{
    HMODULE module = NULL;
    const wchar_t* name = nullptr;
    XInputApi api;
};

// Loads a module by name (LoadLibraryW for the system's).
using ModuleLoader = HMODULE (*)(const wchar_t* name);

// The module names tried, in order.
ZK_WINDOW_INTERNAL extern const wchar_t* const xinputModuleNames[3];

// The first of xinputModuleNames that `load` gives and that has XInputGetState and
// XInputSetState; a module without them is freed and the next one tried. No message: the
// caller says what a missing XInput means.
ZK_WINDOW_INTERNAL XInputLibrary loadXInput(ModuleLoader load);

// The calls of loadXInput(load); when no module loads, says so and gives calls that are all
// null (every pad then reads as not connected).
ZK_WINDOW_INTERNAL XInputApi loadXInputApi(ModuleLoader load);

// LoadLibraryW.
ZK_WINDOW_INTERNAL HMODULE loadSystemModule(const wchar_t* name);

} // namespace zk::priv
