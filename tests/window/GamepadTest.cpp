/*
 * Checks how raw XInput readings become the answers of Gamepad's static queries, with FakeXInput
 * standing in for the driver. A test sets a fake pad's state and calls Gamepad::update, and the
 * button, axis and connection queries then answer from that update, so a set without an update
 * stays invisible. The battery query differs in that it reads the fake as it is at the call. The
 * fake also counts state queries and vibration calls, which shows when the library refrains from
 * calling XInput. Refusals are checked by the exact text on stderr.
 */
#include "window/GamepadImpl.hpp"
#include "window/GamepadManager.hpp"
#include "window/win32/XInputApi.hpp"

#include "FakeXInput.hpp"
#include "support/StderrCapture.hpp"

#include <zk/Gamepad.hpp>
#include <zk/Sleep.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using zk::Gamepad;
using zk::test::FakePad;
using zk::test::FakeXInput;

namespace
{

XINPUT_GAMEPAD sticks(SHORT lx, SHORT ly, SHORT rx, SHORT ry, BYTE lt, BYTE rt)
{
    XINPUT_GAMEPAD pad = {};
    pad.sThumbLX = lx;
    pad.sThumbLY = ly;
    pad.sThumbRX = rx;
    pad.sThumbRY = ry;
    pad.bLeftTrigger = lt;
    pad.bRightTrigger = rt;
    return pad;
}

XINPUT_GAMEPAD buttons(WORD bits)
{
    XINPUT_GAMEPAD pad = {};
    pad.wButtons = bits;
    return pad;
}

} // namespace

TEST(Gamepad, SticksAndTriggersReadWithTheirDeadZones)
{
    FakeXInput fake;
    fake.plugIn(1);
    // The zones are fractions of full deflection, so (left + 1) / 2 is the midpoint between the
    // zone's edge and 1. With the edge at 7849 that is raw (7849 + 32767) / 2 = 20308, which must
    // read 0.5.
    const float left = Gamepad::LeftStickDeadZone;
    const float right = Gamepad::RightStickDeadZone;
    struct Case
    {
        XINPUT_GAMEPAD raw;
        float expected[Gamepad::AxisCount]; // LeftX, LeftY, RightX, RightY, triggers
    };
    // A trigger reads (raw - 30) / (255 - 30): 31 gives 1/225 and 143 gives 113/225. For the
    // sticks the length of the vector counts: (5000, 5000) is about 7071 long, under 7849, and
    // (6000, -6000) about 8485, under 8689. The corner (32767, 32767) is cut back to length 1,
    // hence 0.7071 on both axes.
    const Case cases[] = {
        {sticks(0, 0, 0, 0, 0, 0), {0, 0, 0, 0, 0, 0}},
        // Inside the dead zones and at their edges: nothing.
        {sticks(7849, 0, 0, -8689, 30, 30), {0, 0, 0, 0, 0, 0}},
        {sticks(5000, 5000, 6000, -6000, 0, 0), {0, 0, 0, 0, 0, 0}},
        // Full deflection and the negative end, which reaches one unit further.
        {sticks(32767, 0, -32768, 0, 255, 255), {1, 0, -1, 0, 1, 1}},
        {sticks(0, -32768, 0, 32767, 0, 0), {0, -1, 0, 1, 0, 0}},
        // Halfway between the zone's edge and full: one half.
        {sticks(static_cast<SHORT>(std::lround((left + 1) / 2 * 32767)), 0, 0,
                static_cast<SHORT>(std::lround((right + 1) / 2 * 32767)), 0, 0),
         {0.5f, 0, 0, 0.5f, 0, 0}},
        // A diagonal in the corner reads on the unit circle, direction kept.
        {sticks(32767, 32767, 0, 0, 0, 0), {0.70710677f, 0.70710677f, 0, 0, 0, 0}},
        // Triggers: just above the threshold, and halfway.
        {sticks(0, 0, 0, 0, 31, 143), {0, 0, 0, 0, 1.f / 225.f, 113.f / 225.f}},
    };
    for (const Case& c : cases)
    {
        fake.set(1, c.raw);
        Gamepad::update();
        ASSERT_TRUE(Gamepad::isConnected(1));
        for (int axis = 0; axis < Gamepad::AxisCount; ++axis)
            EXPECT_NEAR(Gamepad::getAxisPosition(1, static_cast<Gamepad::Axis>(axis)),
                        c.expected[axis], 2e-4f)
                << "axis " << axis << " of (" << c.raw.sThumbLX << ", " << c.raw.sThumbLY << ", "
                << c.raw.sThumbRX << ", " << c.raw.sThumbRY << ", " << int(c.raw.bLeftTrigger)
                << ", " << int(c.raw.bRightTrigger) << ")";
    }
}

TEST(Gamepad, ButtonsReadTheirXInputBits)
{
    // The index in this table is the Gamepad::Button value, so its order must follow the enum; a
    // button added there needs its bit here.
    const WORD bits[Gamepad::ButtonCount] = {
        XINPUT_GAMEPAD_A,
        XINPUT_GAMEPAD_B,
        XINPUT_GAMEPAD_X,
        XINPUT_GAMEPAD_Y,
        XINPUT_GAMEPAD_LEFT_SHOULDER,
        XINPUT_GAMEPAD_RIGHT_SHOULDER,
        XINPUT_GAMEPAD_BACK,
        XINPUT_GAMEPAD_START,
        0x0400,
        XINPUT_GAMEPAD_LEFT_THUMB,
        XINPUT_GAMEPAD_RIGHT_THUMB,
        XINPUT_GAMEPAD_DPAD_UP,
        XINPUT_GAMEPAD_DPAD_DOWN,
        XINPUT_GAMEPAD_DPAD_LEFT,
        XINPUT_GAMEPAD_DPAD_RIGHT,
    };
    for (const bool guide : {true, false})
    {
        FakeXInput fake(guide);
        fake.plugIn(3);
        Gamepad::update();
        EXPECT_EQ(Gamepad::hasGuideButton(3), guide);
        for (int button = 0; button < Gamepad::ButtonCount; ++button)
        {
            fake.set(3, buttons(bits[button]));
            Gamepad::update();
            // Without the extended state the guide bit is not believed.
            const bool expectPressed = guide || button != Gamepad::Guide;
            // One bit is set and all 15 buttons are read, so a bit that also triggers a wrong
            // button fails, not just one that misses its own.
            for (int other = 0; other < Gamepad::ButtonCount; ++other)
                EXPECT_EQ(Gamepad::isButtonPressed(3, static_cast<Gamepad::Button>(other)),
                          other == button && expectPressed)
                    << "bit " << bits[button] << ", button " << other << ", guide " << guide;
        }
    }
}

TEST(Gamepad, AReadingOfTheSamePacketIsNotConvertedAgain)
{
    FakeXInput fake;
    fake.plugIn(0);
    fake.set(0, buttons(XINPUT_GAMEPAD_A));
    Gamepad::update();
    ASSERT_TRUE(Gamepad::isButtonPressed(0, Gamepad::A));

    // XInput changes the packet number with every change: the same number means the same state.
    fake[0].state.Gamepad.wButtons = XINPUT_GAMEPAD_B;
    // The state was written straight into the fake, past set(), so the packet number stayed as it
    // was and the update keeps the earlier conversion: A, not B.
    Gamepad::update();
    EXPECT_TRUE(Gamepad::isButtonPressed(0, Gamepad::A));
    EXPECT_FALSE(Gamepad::isButtonPressed(0, Gamepad::B));

    ++fake[0].state.dwPacketNumber;
    Gamepad::update();
    EXPECT_FALSE(Gamepad::isButtonPressed(0, Gamepad::A));
    EXPECT_TRUE(Gamepad::isButtonPressed(0, Gamepad::B));
}

TEST(Gamepad, PadsNotConnectedAreAskedAtMostEvery500Ms)
{
    FakeXInput fake;
    fake.plugIn(2);
    Gamepad::update(); // asks all four now
    const int connected = fake[2].stateQueries;
    const int absent = fake[0].stateQueries;
    for (int i = 0; i < 20; ++i)
        Gamepad::update();
    // Twenty updates ask the connected pad twenty times. They run back to back, far within the 500
    // ms interval, so the absent pad is not asked at all.
    EXPECT_EQ(fake[2].stateQueries, connected + 20);
    EXPECT_EQ(fake[0].stateQueries, absent);

    // A pad plugged in shows within half a second, without anything reset.
    fake[0].connected = true;
    zk::Clock clock;
    // The 2 s limit keeps the loop from hanging if the pad never shows. The 700 ms bound below is
    // the 500 ms interval plus room for the 20 ms steps and a slow scheduler.
    while (!Gamepad::isConnected(0) && clock.getElapsedTime() < zk::seconds(2))
    {
        zk::sleep(zk::milliseconds(20));
        Gamepad::update();
    }
    EXPECT_TRUE(Gamepad::isConnected(0));
    EXPECT_LT(clock.getElapsedTime().asMilliseconds(), 700);
    EXPECT_LE(fake[0].stateQueries, absent + 2);
}

TEST(Gamepad, IndicesOutOfRangeAreRefusedAndReadAsDisconnected)
{
    FakeXInput fake;
    for (unsigned int pad = 0; pad < 4; ++pad)
    {
        fake.plugIn(pad);
        // All bits are set on all four pads, so a bad index that was wrapped or clamped onto a
        // real pad would answer true instead of false.
        fake.set(pad, buttons(0xFFFF));
    }
    Gamepad::update();
    StderrCapture capture;
    EXPECT_TRUE(Gamepad::isButtonPressed(0, Gamepad::A));
    EXPECT_TRUE(Gamepad::isConnected(3));
    EXPECT_EQ(capture.take(), "");

    const std::string noPad4 = "Gamepad 4 does not exist: pads are numbered 0 to 3\n";
    struct Case
    {
        const char* query;
        bool answer; // what it gave: true, or a value other than 0 or Unknown
        std::string message;
    };
    // A braced list is evaluated from left to right, so the queries run, and write their messages,
    // in the order of the rows. The capture must therefore exist before the table.
    const Case cases[] = {
        {"isConnected(4)", Gamepad::isConnected(4), noPad4},
        {"isConnected(max)", Gamepad::isConnected(std::numeric_limits<unsigned int>::max()),
         "Gamepad 4294967295 does not exist: pads are numbered 0 to 3\n"},
        {"isButtonPressed(4, A)", Gamepad::isButtonPressed(4, Gamepad::A), noPad4},
        {"isButtonPressed(0, ButtonCount)", Gamepad::isButtonPressed(0, Gamepad::ButtonCount),
         "Gamepad button 15 does not exist: buttons are numbered 0 to 14\n"},
        {"isButtonPressed(0, -1)", Gamepad::isButtonPressed(0, static_cast<Gamepad::Button>(-1)),
         "Gamepad button -1 does not exist: buttons are numbered 0 to 14\n"},
        {"getAxisPosition(0, AxisCount)", Gamepad::getAxisPosition(0, Gamepad::AxisCount) != 0.f,
         "Gamepad axis 6 does not exist: axes are numbered 0 to 5\n"},
        {"getAxisPosition(0, -1)",
         Gamepad::getAxisPosition(0, static_cast<Gamepad::Axis>(-1)) != 0.f,
         "Gamepad axis -1 does not exist: axes are numbered 0 to 5\n"},
        {"getAxisPosition(9, LeftX)", Gamepad::getAxisPosition(9, Gamepad::LeftX) != 0.f,
         "Gamepad 9 does not exist: pads are numbered 0 to 3\n"},
        {"hasGuideButton(4)", Gamepad::hasGuideButton(4), noPad4},
        {"getBatteryLevel(4)", Gamepad::getBatteryLevel(4) != Gamepad::Battery::Unknown, noPad4},
    };
    // Each query ran as the table was made; their messages came in the table's order.
    std::string messages;
    for (const Case& c : cases)
    {
        EXPECT_FALSE(c.answer) << c.query;
        messages += c.message;
    }
    EXPECT_EQ(capture.take(), messages);
}

TEST(Gamepad, VibrationRefusesWhatItCannotDo)
{
    FakeXInput fake;
    fake.plugIn(0);
    fake.plugIn(1).takesVibration = false;
    Gamepad::update();
    // NaN compares false with everything, so a check of the form speed < 0 || speed > 1 would let
    // it pass; the test has to be that the speed lies within the range.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        unsigned int pad;
        float low;
        float high;
        zk::Time duration;
        const char* message;
    };
    const Case cases[] = {
        {4, 0.5f, 0.5f, zk::seconds(1), "Gamepad 4 does not exist: pads are numbered 0 to 3\n"},
        {0, 1.5f, 0.f, zk::seconds(1),
         "Gamepad vibration speeds must lie between 0 and 1, not 1.5 and 0\n"},
        {0, 0.f, -0.25f, zk::seconds(1),
         "Gamepad vibration speeds must lie between 0 and 1, not 0 and -0.25\n"},
        {0, nan, 0.f, zk::seconds(1),
         "Gamepad vibration speeds must lie between 0 and 1, not nan and 0\n"},
        {0, 0.5f, 0.5f, zk::milliseconds(-250),
         "Gamepad vibration cannot last a negative time (-0.25 s)\n"},
        {2, 0.5f, 0.5f, zk::seconds(1), "Gamepad 2 is not connected: it cannot vibrate\n"},
        {1, 0.5f, 0.5f, zk::seconds(1), "Gamepad 1 refused the vibration\n"},
    };
    for (const Case& c : cases)
    {
        StderrCapture capture;
        EXPECT_FALSE(Gamepad::setVibration(c.pad, c.low, c.high, c.duration));
        EXPECT_EQ(capture.take(), c.message);
    }
    // Pad 0 is connected and takes vibration, so the four rows aimed at it must have been turned
    // down before XInput was called.
    EXPECT_EQ(fake[0].vibrations, 0);
}

TEST(Gamepad, VibrationRunsForItsDurationThenStops)
{
    FakeXInput fake;
    fake.plugIn(0);
    Gamepad::update();
    StderrCapture capture;
    ASSERT_TRUE(Gamepad::setVibration(0, 1.f, 0.25f, zk::milliseconds(100)));
    // Speeds scale to 0..65535 and round: 0.25 * 65535 = 16383.75 becomes 16384, and 0.5 further
    // down gives 32767.5, hence 32768.
    EXPECT_EQ(fake[0].vibration.wLeftMotorSpeed, 65535);
    EXPECT_EQ(fake[0].vibration.wRightMotorSpeed, 16384);
    Gamepad::update();
    EXPECT_EQ(fake[0].vibrations, 1);

    zk::sleep(zk::milliseconds(150));
    // After this update, past the 100 ms, the stop must have been sent; it counts as the second
    // vibration call, and the next update must not send it again.
    Gamepad::update();
    EXPECT_EQ(fake[0].vibrations, 2);
    EXPECT_EQ(fake[0].vibration.wLeftMotorSpeed, 0);
    EXPECT_EQ(fake[0].vibration.wRightMotorSpeed, 0);
    Gamepad::update();
    EXPECT_EQ(fake[0].vibrations, 2);

    // Time::Zero runs until the next call.
    ASSERT_TRUE(Gamepad::setVibration(0, 0.5f, 0.5f, zk::Time::Zero));
    zk::sleep(zk::milliseconds(50));
    Gamepad::update();
    EXPECT_EQ(fake[0].vibration.wLeftMotorSpeed, 32768);
    ASSERT_TRUE(Gamepad::setVibration(0, 0.f, 0.f, zk::Time::Zero));
    EXPECT_EQ(fake[0].vibration.wLeftMotorSpeed, 0);
    EXPECT_EQ(capture.take(), "");
}

TEST(Gamepad, BatteryLevelsFromXInputsTypeAndLevel)
{
    FakeXInput fake;
    fake.plugIn(0);
    Gamepad::update();
    struct Case
    {
        BYTE type;
        BYTE level;
        Gamepad::Battery expected;
    };
    // The type is judged before the level: wired gives Wired even at level empty, and a
    // disconnected or unknown type gives Unknown even at full. Level 7 lies beyond XInput's 0 to 3
    // and gives Unknown.
    const Case cases[] = {
        {BATTERY_TYPE_WIRED, BATTERY_LEVEL_EMPTY, Gamepad::Battery::Wired},
        {BATTERY_TYPE_DISCONNECTED, BATTERY_LEVEL_FULL, Gamepad::Battery::Unknown},
        {BATTERY_TYPE_UNKNOWN, BATTERY_LEVEL_FULL, Gamepad::Battery::Unknown},
        {BATTERY_TYPE_ALKALINE, BATTERY_LEVEL_EMPTY, Gamepad::Battery::Empty},
        {BATTERY_TYPE_NIMH, BATTERY_LEVEL_LOW, Gamepad::Battery::Low},
        {BATTERY_TYPE_ALKALINE, BATTERY_LEVEL_MEDIUM, Gamepad::Battery::Medium},
        {BATTERY_TYPE_NIMH, BATTERY_LEVEL_FULL, Gamepad::Battery::Full},
        {BATTERY_TYPE_NIMH, 7, Gamepad::Battery::Unknown},
    };
    for (const Case& c : cases)
    {
        // No update follows the change, since the battery is asked for when the query is made.
        fake[0].battery.BatteryType = c.type;
        fake[0].battery.BatteryLevel = c.level;
        EXPECT_EQ(Gamepad::getBatteryLevel(0), c.expected)
            << "type " << int(c.type) << ", level " << int(c.level);
    }
    // Not connected, or an XInput without the battery query.
    EXPECT_EQ(Gamepad::getBatteryLevel(1), Gamepad::Battery::Unknown);
    zk::priv::XInputApi noBattery = FakeXInput::api(true);
    // A null pointer in the table stands for a call that the loaded XInput lacks, and the query
    // must test it before calling.
    noBattery.getBatteryInformation = nullptr;
    zk::priv::GamepadImpl::setApi(noBattery);
    EXPECT_EQ(Gamepad::getBatteryLevel(0), Gamepad::Battery::Unknown);
}
