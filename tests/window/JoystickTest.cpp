/*
 * Checks the static Joystick functions, first against fake devices and finally against the real
 * system. Queries answer from what the last Joystick::update() stored, so each test sets up its
 * devices, updates, and then asks. As the functions are static, that state is not tied to any
 * object a test creates. Indices outside the valid range must give the same answers as an empty
 * slot, an absent axis or a released button.
 */
#include <zk/Joystick.hpp>

#include "FakeJoysticks.hpp"
#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

using zk::Joystick;
using zk::test::FakeDevice;
using zk::test::FakeJoysticks;

TEST(Joystick, AnswersFromTheLastUpdate)
{
    FakeJoysticks fake;
    FakeDevice& device = fake.plugIn(3, 10);
    device.reading.dwYpos = FakeJoysticks::raw(-75.f);
    // 0x201 sets bits 0 and 9: the first and last of the ten buttons are pressed, and button 1
    // between them is not.
    device.reading.dwButtons = 0x201;
    fake.refreshConnections();
    // Refreshed connection answers alone do not open the slot; that takes an update.
    EXPECT_FALSE(Joystick::isConnected(3));

    StderrCapture quiet;
    Joystick::update();
    EXPECT_TRUE(Joystick::isConnected(3));
    EXPECT_EQ(Joystick::getButtonCount(3), 10u);
    EXPECT_TRUE(Joystick::hasAxis(3, Joystick::X));
    EXPECT_TRUE(Joystick::hasAxis(3, Joystick::PovY));
    EXPECT_FALSE(Joystick::hasAxis(3, Joystick::V));
    EXPECT_TRUE(Joystick::isButtonPressed(3, 0));
    EXPECT_FALSE(Joystick::isButtonPressed(3, 1));
    EXPECT_TRUE(Joystick::isButtonPressed(3, 9));
    EXPECT_FLOAT_EQ(Joystick::getAxisPosition(3, Joystick::Y), -75.f);
    EXPECT_EQ(Joystick::getIdentification(3).name, zk::String("Unknown Joystick"));
    EXPECT_EQ(Joystick::getIdentification(3).vendorId, 0x045Eu);
    EXPECT_EQ(Joystick::getIdentification(3).productId, 0x028Eu);

    // Nothing is read from the device between updates.
    device.reading.dwButtons = 0;
    EXPECT_TRUE(Joystick::isButtonPressed(3, 0));
    Joystick::update();
    EXPECT_FALSE(Joystick::isButtonPressed(3, 0));
}

TEST(Joystick, AnswersFalseOrZeroForIndicesOutOfRange)
{
    FakeJoysticks fake;
    // All 32 buttons exist and are pressed, and X is at its far end, so a bad index that strays
    // onto real data gives a visible wrong answer.
    FakeDevice& device = fake.plugIn(0, 32);
    device.reading.dwButtons = 0xFFFFFFFF;
    device.reading.dwXpos = FakeJoysticks::raw(100.f);
    fake.refreshConnections();
    StderrCapture quiet;
    Joystick::update();
    // Proves that slot 0 holds live values; without that, the false and zero answers below would
    // show nothing.
    ASSERT_TRUE(Joystick::isConnected(0));
    ASSERT_TRUE(Joystick::isButtonPressed(0, 31));

    for (unsigned int joystick : {8u, 100u, 0xFFFFFFFFu})
    {
        EXPECT_FALSE(Joystick::isConnected(joystick));
        EXPECT_EQ(Joystick::getButtonCount(joystick), 0u);
        EXPECT_FALSE(Joystick::hasAxis(joystick, Joystick::X));
        EXPECT_FALSE(Joystick::isButtonPressed(joystick, 0));
        EXPECT_EQ(Joystick::getAxisPosition(joystick, Joystick::X), 0.f);
        EXPECT_EQ(Joystick::getIdentification(joystick).name, zk::String("No Joystick"));
    }
    // 32 is one past the last button. Were it wrapped to a 32-bit mask it would land on button 0,
    // which is pressed, and the check would fail.
    for (unsigned int button : {32u, 33u, 0xFFFFFFFFu})
        EXPECT_FALSE(Joystick::isButtonPressed(0, button));
    // Covers both ends of the range: a negative axis must be refused just like one that is too
    // large.
    for (int axis : {-1, 8, 1000})
    {
        EXPECT_FALSE(Joystick::hasAxis(0, static_cast<Joystick::Axis>(axis)));
        EXPECT_EQ(Joystick::getAxisPosition(0, static_cast<Joystick::Axis>(axis)), 0.f);
    }
}

// Needs a machine without a joystick. Should an earlier test in the same process have left a slot
// connected, this update has to empty it for the checks to hold.
TEST(Joystick, FindsNoJoystickOnThisMachine)
{
    // The real multimedia joystick interface, with nothing plugged in.
    Joystick::update();
    for (unsigned int joystick = 0; joystick < Joystick::MaxJoysticks; ++joystick)
    {
        EXPECT_FALSE(Joystick::isConnected(joystick));
        EXPECT_EQ(Joystick::getButtonCount(joystick), 0u);
        const Joystick::Identification identification = Joystick::getIdentification(joystick);
        EXPECT_EQ(identification.name, zk::String("No Joystick"));
        EXPECT_EQ(identification.vendorId, 0u);
        EXPECT_EQ(identification.productId, 0u);
    }
}
