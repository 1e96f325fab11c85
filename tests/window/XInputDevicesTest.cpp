/*
 * Checks the steps that keep a pad from showing up both as a gamepad and as a joystick: taking USB
 * ids out of a device path, comparing a joystick's ids with the list found, and opening a joystick
 * while gamepads are read. The first two tests run tables of cases through plain functions. The
 * last one goes through the process-wide gamepad manager and fake joysticks.
 */
#include "window/GamepadManager.hpp"
#include "window/JoystickImpl.hpp"
#include "window/win32/XInputDevices.hpp"

#include "FakeJoysticks.hpp"
#include "support/StderrCapture.hpp"

#include <zk/Gamepad.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zk::priv::UsbIds;

TEST(XInputDevices, IdsOfTheDevicePathsXInputServes)
{
    struct Case
    {
        const wchar_t* path;
        bool xinput;
        std::uint16_t vendor;
        std::uint16_t product;
    };
    // The two accepted paths differ in letter case, so the marks and the hexadecimal digits must
    // both be matched without regard to it.
    const Case cases[] = {
        {L"\\\\?\\HID#VID_045E&PID_028E&IG_00#7&1a2b3c&0&0000#{4d1e55b2-f16f-11cf-88cb-"
         L"001111000030}",
         true, 0x045E, 0x028E},
        {L"\\\\?\\hid#vid_046d&pid_c21d&ig_00#8&abc&0&0000#{4d1e55b2}", true, 0x046D, 0xC21D},
        // Not an XInput device: no IG_ mark.
        {L"\\\\?\\HID#VID_054C&PID_05C4#7&1a2b3c&0&0000#{4d1e55b2}", false, 0, 0},
        // Marked, but the ids are cut short or not hexadecimal.
        {L"\\\\?\\HID#VID_045E&PID_02&IG_00", false, 0, 0},
        {L"\\\\?\\HID#VID_04XE&PID_028E&IG_00", false, 0, 0},
        {L"IG_", false, 0, 0},
        {L"", false, 0, 0},
    };
    for (const Case& c : cases)
    {
        // No case expects 1 and 2, so the checks below can tell that a refused path left the ids
        // untouched.
        UsbIds ids{1, 2};
        EXPECT_EQ(zk::priv::xinputDeviceIds(c.path, ids), c.xinput) << std::wstring(c.path).size();
        if (c.xinput)
        {
            EXPECT_EQ(ids.vendor, c.vendor);
            EXPECT_EQ(ids.product, c.product);
        }
        else
        {
            EXPECT_EQ(ids.vendor, 1);
            EXPECT_EQ(ids.product, 2);
        }
    }
}

TEST(XInputDevices, AJoystickIsLeftOutOnlyWhenXInputReportsItsIds)
{
    const std::vector<UsbIds> devices = {{0x045E, 0x028E}, {0x046D, 0xC21D}};
    struct Case
    {
        bool gamepadsRead;
        UsbIds joystick;
        std::vector<UsbIds> devices;
        bool servedByXInput;
    };
    // The third and fourth cases each change one half of the pair, so a match on the vendor or the
    // product alone would fail here.
    const Case cases[] = {
        {true, {0x045E, 0x028E}, devices, true},
        {true, {0x046D, 0xC21D}, devices, true},
        {true, {0x045E, 0x02FF}, devices, false}, // same vendor, another product
        {true, {0x054C, 0x028E}, devices, false},
        {true, {0x045E, 0x028E}, {}, false},
        // Without Gamepad in use the pad is a joystick like any other.
        {false, {0x045E, 0x028E}, devices, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::priv::isServedByXInput(c.gamepadsRead, c.joystick, c.devices),
                  c.servedByXInput)
            << c.gamepadsRead << " " << c.joystick.vendor << ":" << c.joystick.product;
}

TEST(XInputDevices, JoysticksStillOpenWhereXInputServesNone)
{
    // Wine lists no XInput device here: a winmm joystick opens while gamepads are read.
    EXPECT_TRUE(zk::priv::listXInputDevices().empty());
    // The first use of Gamepad creates the manager. Without it isServedByXInput would answer false
    // whatever the list holds.
    zk::Gamepad::update();
    ASSERT_TRUE(zk::priv::GamepadManager::isActive());
    zk::test::FakeJoysticks fake;
    // These ids are a pair the test above leaves out when XInput lists it, so only the empty list
    // lets this joystick open.
    fake.plugIn(0).caps.wMid = 0x045E;
    fake[0].caps.wPid = 0x028E;
    zk::priv::JoystickImpl joystick;
    StderrCapture quiet;
    EXPECT_TRUE(joystick.open(0));
    EXPECT_TRUE(joystick.update().connected);
}
