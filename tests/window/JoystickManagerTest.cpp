/*
 * Drives JoystickManager against a fake set of joysticks and checks what its getters report after
 * each update. Each test plugs in fake devices, refreshes the kept connection answers, calls
 * update(), then reads state, capabilities and identification back. The getters show what the last
 * update() stored, so a change made on a fake device is seen only after another update. Counters
 * on the fake devices and on the system clock show how much work an update does.
 */
#include "window/JoystickManager.hpp"

#include "FakeJoysticks.hpp"
#include "support/KernelCallCounter.hpp"
#include "support/StderrCapture.hpp"

#include <zk/Sleep.hpp>

#include <gtest/gtest.h>

using zk::Joystick;
using zk::priv::JoystickManager;
using zk::test::FakeDevice;
using zk::test::FakeJoysticks;

namespace
{

// Checks every getter for one slot: no connection, all axes at 0, no button pressed, no
// capability, and the placeholder identification. Leftovers from an earlier device therefore fail
// here even when `connected` itself is right.
void expectDisconnected(const JoystickManager& manager, unsigned int index)
{
    // Adds the slot number to each failure below, since callers run this helper in loops.
    SCOPED_TRACE(::testing::Message() << "slot " << index);
    EXPECT_FALSE(manager.getState(index).connected);
    for (float position : manager.getState(index).axes)
        EXPECT_EQ(position, 0.f);
    for (bool pressed : manager.getState(index).buttons)
        EXPECT_FALSE(pressed);
    EXPECT_EQ(manager.getCapabilities(index).buttonCount, 0u);
    for (bool present : manager.getCapabilities(index).axes)
        EXPECT_FALSE(present);
    EXPECT_EQ(manager.getIdentification(index).name, zk::String("No Joystick"));
    EXPECT_EQ(manager.getIdentification(index).vendorId, 0u);
    EXPECT_EQ(manager.getIdentification(index).productId, 0u);
}

} // namespace

TEST(JoystickManager, OpensNothingBeforeItsFirstUpdate)
{
    FakeJoysticks fake;
    fake.plugIn(0);
    // Renews the kept connection answers after plugIn(), so the manager's first update finds slot
    // 0 connected.
    fake.refreshConnections();

    JoystickManager manager;
    for (unsigned int index = 0; index < Joystick::MaxJoysticks; ++index)
        expectDisconnected(manager, index);
    // Neither constructing the manager nor calling its getters may read the device.
    EXPECT_EQ(fake[0].readings, 0);

    StderrCapture capture;
    manager.update();
    // A failed registry lookup costs only the name: the message is printed, the slot still opens,
    // and the name becomes "Unknown Joystick" below.
    EXPECT_EQ(capture.take(), "Unable to open registry for joystick at index 0: File not found.\n");

    EXPECT_TRUE(manager.getState(0).connected);
    EXPECT_EQ(manager.getCapabilities(0).buttonCount, 4u);
    EXPECT_TRUE(manager.getCapabilities(0).axes[Joystick::X]);
    EXPECT_TRUE(manager.getCapabilities(0).axes[Joystick::Y]);
    EXPECT_TRUE(manager.getCapabilities(0).axes[Joystick::Z]);
    EXPECT_FALSE(manager.getCapabilities(0).axes[Joystick::U]);
    EXPECT_EQ(manager.getIdentification(0).name, zk::String("Unknown Joystick"));
    EXPECT_EQ(manager.getIdentification(0).vendorId, 0x045Eu);
    EXPECT_EQ(manager.getIdentification(0).productId, 0x028Eu);
    for (unsigned int index = 1; index < Joystick::MaxJoysticks; ++index)
        expectDisconnected(manager, index);
}

TEST(JoystickManager, ReadsConnectedSlotsOnEveryUpdate)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(2);
    fake.refreshConnections();
    JoystickManager manager;
    StderrCapture quiet;
    manager.update();
    ASSERT_TRUE(manager.getState(2).connected);
    // Cleared after the opening update, so only queries made by the next two updates are counted.
    device.connectionQueries = 0;

    device.reading.dwXpos = FakeJoysticks::raw(25.f);
    // 0x2 sets bit 1 alone, so button 1 reads pressed and button 0 released.
    device.reading.dwButtons = 0x2;
    const int readings = device.readings;
    manager.update();
    manager.update();
    // Exactly one reading per update: two updates raise the count taken above by 2.
    EXPECT_EQ(device.readings, readings + 2);
    EXPECT_EQ(device.connectionQueries, 0); // a connected slot is not asked through the cache
    EXPECT_FLOAT_EQ(manager.getState(2).axes[Joystick::X], 25.f);
    EXPECT_TRUE(manager.getState(2).buttons[1]);
    EXPECT_FALSE(manager.getState(2).buttons[0]);
}

TEST(JoystickManager, DropsAnUnpluggedJoystickAndFindsItAgain)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(1);
    // Buttons and X are set away from rest, so values left behind after the unplugging would be
    // caught by expectDisconnected().
    device.reading.dwButtons = 0xF;
    device.reading.dwXpos = FakeJoysticks::raw(-60.f);
    fake.refreshConnections();
    JoystickManager manager;
    StderrCapture quiet;
    manager.update();
    ASSERT_TRUE(manager.getState(1).connected);

    device.connected = false;
    // The connection answers are not refreshed first: the drop has to be noticed through the
    // device itself, in the very next update.
    manager.update();
    expectDisconnected(manager, 1);

    // Plugged back in: noticed once the kept connection answer is refreshed.
    device.connected = true;
    fake.refreshConnections();
    manager.update();
    EXPECT_TRUE(manager.getState(1).connected);
    EXPECT_FLOAT_EQ(manager.getState(1).axes[Joystick::X], -60.f);
    EXPECT_EQ(manager.getCapabilities(1).buttonCount, 4u);
}

TEST(JoystickManager, TriesAgainAJoystickThatFailedToOpen)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(4);
    // The device is connected but gives no capabilities, so opening it fails and the slot must
    // stay wholly empty.
    device.capsAvailable = false;
    fake.refreshConnections();
    JoystickManager manager;
    StderrCapture quiet;
    manager.update();
    expectDisconnected(manager, 4);

    device.capsAvailable = true;
    // One failure must not rule the slot out: the next update tries to open it again.
    manager.update();
    EXPECT_TRUE(manager.getState(4).connected);
}

TEST(JoystickManager, ChecksEveryEmptySlotWithOneClockRead)
{
    FakeJoysticks fake;
    JoystickManager manager; // takes its own connection snapshot
    fake.refreshConnections();
    KernelCallCounter<decltype(&QueryPerformanceCounter)> clockReads("QueryPerformanceCounter",
                                                                     L"zelk-system.dll");
    ASSERT_TRUE(clockReads.isActive());

    // Inside the delay the kept answers serve; past it every slot asks the system again. Either
    // way the pass reads the clock once.
    manager.update();
    EXPECT_EQ(clockReads.count(), 1);
    zk::sleep(zk::milliseconds(520));
    // Reset after the sleep, so clock reads made while sleeping are not charged to the second
    // pass.
    clockReads.reset();
    manager.update();
    EXPECT_EQ(clockReads.count(), 1);
    for (unsigned int index = 0; index < Joystick::MaxJoysticks; ++index)
        EXPECT_EQ(fake[index].connectionQueries, 1) << index;
}

TEST(JoystickManager, AnswersForSlotsOutOfRangeAsDisconnected)
{
    FakeJoysticks fake;
    // Every valid slot is connected, so an index that wrapped or was clamped onto one would report
    // a joystick instead of an empty slot.
    for (unsigned int index = 0; index < Joystick::MaxJoysticks; ++index)
        fake.plugIn(index).reading.dwButtons = 0xFFFFFFFF;
    fake.refreshConnections();
    JoystickManager manager;
    StderrCapture quiet;
    manager.update();
    for (unsigned int index : {8u, 9u, 1000u, 0xFFFFFFFFu})
        expectDisconnected(manager, index);
}
