/*
 * Loads XInput at run time and looks up its functions by address. loadXInput tries the module
 * names in turn and returns the first module that can both read pads and set their vibration.
 * loadXInputApi keeps just the calls and reports when there are none.
 */
#include "win32/XInputApi.hpp"

#include <zk/Err.hpp>

namespace zk::priv
{

namespace
{

// XInputGetStateEx has no name, only its ordinal.
const char* const getStateExOrdinal = MAKEINTRESOURCEA(100);

template <typename Function> Function functionOf(HMODULE module, const char* name)
{
    // A missing function comes back as null, which loadXInput tests for.
    return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(module, name)));
}

} // namespace

const wchar_t* const xinputModuleNames[3] = {L"xinput1_4.dll", L"xinput1_3.dll",
                                             L"xinput9_1_0.dll"};

HMODULE loadSystemModule(const wchar_t* name)
{
    return LoadLibraryW(name);
}

XInputLibrary loadXInput(ModuleLoader load)
{
    using GetState = decltype(XInputApi::getState);
    for (const wchar_t* name : xinputModuleNames)
    {
        const HMODULE module = load(name);
        if (!module)
            continue;

        XInputLibrary library;
        library.module = module;
        library.name = name;
        XInputApi& api = library.api;
        api.getState = functionOf<GetState>(module, getStateExOrdinal);
        // Set before the fallback below, which would make getState non-null without the guide
        // button.
        api.reportsGuide = api.getState != nullptr;
        if (!api.getState)
            api.getState = functionOf<GetState>(module, "XInputGetState");
        api.setState = functionOf<decltype(XInputApi::setState)>(module, "XInputSetState");
        api.getBatteryInformation = functionOf<decltype(XInputApi::getBatteryInformation)>(
            module, "XInputGetBatteryInformation");
        // The battery call is optional and may be null in the result, so callers must check it.
        if (api.getState && api.setState)
            return library;
        FreeLibrary(module);
    }
    return XInputLibrary();
}

XInputApi loadXInputApi(ModuleLoader load)
{
    const XInputLibrary library = loadXInput(load);
    // The module stays loaded, since the returned pointers lead into it.
    if (library.module)
        return library.api;
    err() << "Failed to load XInput (xinput1_4.dll, xinput1_3.dll, xinput9_1_0.dll): gamepads "
             "read as not connected"
          << std::endl;
    return XInputApi();
}

} // namespace zk::priv
