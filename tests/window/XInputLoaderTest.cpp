/*
 * Runs the XInput loader with a replacement for the module loading call and checks which module it
 * settles on, which calls it finds there and what it prints when none loads. The replacement is
 * passed as a plain function pointer and cannot capture anything, so two globals steer it: a test
 * sets them before it loads and clears them at its end.
 */
#include "window/win32/XInputApi.hpp"

#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <windows.h>

#include <set>
#include <string>

using zk::priv::loadXInput;
using zk::priv::XInputLibrary;

namespace
{

// The module names the test loader refuses, and what it hands out instead of the others.
std::set<std::wstring> refused;
std::wstring substituteFor14; // loaded in place of xinput1_4.dll when not empty

// A refusal is decided before a substitution, so a name in `refused` gives NULL even when a
// substitute is set.
HMODULE refusingLoader(const wchar_t* name)
{
    if (refused.count(name))
        return NULL;
    // With kernel32.dll as the substitute the load succeeds but XInput's calls are absent, so a
    // loader that looked only at the handle would stop at the wrong module.
    if (std::wstring(name) == L"xinput1_4.dll" && !substituteFor14.empty())
        return LoadLibraryW(substituteFor14.c_str());
    return LoadLibraryW(name);
}

} // namespace

TEST(XInputLoader, TakesTheFirstModuleThatLoadsInOrder)
{
    struct Case
    {
        std::set<std::wstring> refused;
        std::wstring substitute;
        const wchar_t* expected; // null: none
        bool guide;
        bool battery;
    };
    const Case cases[] = {
        {{}, L"", L"xinput1_4.dll", true, true},
        {{L"xinput1_4.dll"}, L"", L"xinput1_3.dll", true, true},
        {{L"xinput1_4.dll", L"xinput1_3.dll"}, L"", L"xinput9_1_0.dll", false, false},
        // A module without XInput's calls is passed over.
        {{}, L"kernel32.dll", L"xinput1_3.dll", true, true},
        {{L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"}, L"", nullptr, false, false},
    };
    for (const Case& c : cases)
    {
        // Both globals are set anew for every case, so nothing carries over from the one before.
        refused = c.refused;
        substituteFor14 = c.substitute;
        const XInputLibrary library = loadXInput(&refusingLoader);
        // A std::wstring cannot be built from a null pointer, and the name is null when no module
        // loads.
        const std::wstring name = library.name ? library.name : L"(none)";
        SCOPED_TRACE(std::string(name.begin(), name.end()));
        if (!c.expected)
        {
            EXPECT_EQ(library.module, HMODULE(NULL));
            EXPECT_EQ(library.name, nullptr);
            EXPECT_EQ(library.api.getState, nullptr);
            // The checks below would call through getState, which is null in this case.
            continue;
        }
        ASSERT_NE(library.module, HMODULE(NULL));
        EXPECT_EQ(name, c.expected);
        // GetModuleHandleW loads nothing: it only finds a module already in the process, so this
        // compares the handle with the one the expected name has.
        EXPECT_EQ(library.module, GetModuleHandleW(c.expected));
        EXPECT_NE(library.api.getState, nullptr);
        EXPECT_NE(library.api.setState, nullptr);
        EXPECT_EQ(library.api.reportsGuide, c.guide);
        EXPECT_EQ(library.api.getBatteryInformation != nullptr, c.battery);

        // Wine's XInput, with no pad: every index answers "not connected".
        XINPUT_STATE state = {};
        EXPECT_EQ(library.api.getState(0, &state), DWORD(ERROR_DEVICE_NOT_CONNECTED));
    }
    refused.clear();
    substituteFor14.clear();
}

TEST(XInputLoader, SaysWhenNoXInputLoads)
{
    refused = {L"xinput1_4.dll", L"xinput1_3.dll", L"xinput9_1_0.dll"};
    StderrCapture capture;
    const zk::priv::XInputApi api = zk::priv::loadXInputApi(&refusingLoader);
    EXPECT_EQ(capture.take(), "Failed to load XInput (xinput1_4.dll, xinput1_3.dll, "
                              "xinput9_1_0.dll): gamepads read as not connected\n");
    EXPECT_EQ(api.getState, nullptr);
    EXPECT_EQ(api.setState, nullptr);
    refused.clear();

    // The same capture goes on: the empty text expected next shows that the first take removed the
    // message and that a successful load prints nothing.
    const zk::priv::XInputApi system = zk::priv::loadXInputApi(&zk::priv::loadSystemModule);
    EXPECT_EQ(capture.take(), "");
    EXPECT_NE(system.getState, nullptr);
    EXPECT_TRUE(system.reportsGuide);
}
