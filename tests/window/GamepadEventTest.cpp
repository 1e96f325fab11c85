/*
 * Checks the gamepad events a window hands out when a simulated set of XInput pads changes. The
 * test plugs pads in, sets their raw state and unplugs them through FakeXInput, then drains the
 * window's queue and compares the events, written as text, with an exact ordered list. Since a
 * drain empties the queue, an expectation covers just what changed since the one before, so the
 * steps depend on their order.
 */
#include "FakeXInput.hpp"

#include <zk/Event.hpp>
#include <zk/Gamepad.hpp>
#include <zk/Window.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zk::Event;
using zk::Gamepad;
using zk::test::FakeXInput;

namespace
{

// The gamepad events one poll of the window's queue hands out, as text.
std::vector<std::string> gamepadEvents(zk::Window& window)
{
    std::vector<std::string> result;
    Event event;
    while (window.pollEvent(event))
    {
        switch (event.kind)
        {
        case Event::GamepadConnected:
        case Event::GamepadDisconnected:
            result.push_back(std::string(event.kind == Event::GamepadConnected ? "connected "
                                                                               : "disconnected ") +
                             std::to_string(event.gamepadConnect.gamepadId));
            break;
        case Event::GamepadButtonDown:
        case Event::GamepadButtonUp:
            result.push_back(std::string(event.kind == Event::GamepadButtonDown ? "down " : "up ") +
                             std::to_string(event.gamepadButton.gamepadId) + " button " +
                             std::to_string(event.gamepadButton.button));
            break;
        // std::to_string writes a float with six decimals, so full deflection appears as 1.000000.
        case Event::GamepadAxisMoved:
            result.push_back("moved " + std::to_string(event.gamepadMove.gamepadId) + " axis " +
                             std::to_string(event.gamepadMove.axis) + " to " +
                             std::to_string(event.gamepadMove.position));
            break;
        default:
            break;
        }
    }
    return result;
}

} // namespace

TEST(GamepadEvents, AWindowReportsConnectionsButtonsAndAxesInOrder)
{
    FakeXInput fake;
    fake.plugIn(0);
    zk::Window window(zk::VideoMode(120, 90, 32), "Gamepad events", zk::Style::None);
    // A pad connected when the window is made is no news.
    EXPECT_EQ(gamepadEvents(window), std::vector<std::string>());

    fake.plugIn(2);
    EXPECT_EQ(gamepadEvents(window), std::vector<std::string>({"connected 2"}));

    XINPUT_GAMEPAD pad = {};
    pad.wButtons = XINPUT_GAMEPAD_A | XINPUT_GAMEPAD_DPAD_LEFT;
    pad.sThumbLX = 32767;
    pad.bRightTrigger = 255;
    fake.set(2, pad);
    // Axis events come before button events, and both in index order: LeftX is 0, the right
    // trigger 5, A 0 and the D-pad's left 13.
    EXPECT_EQ(gamepadEvents(window),
              std::vector<std::string>({"moved 2 axis 0 to 1.000000", "moved 2 axis 5 to 1.000000",
                                        "down 2 button 0", "down 2 button 13"}));

    // Within the dead zone: the stick reads 0 and says so once.
    pad.wButtons = XINPUT_GAMEPAD_DPAD_LEFT;
    // 3000 is below the left stick's dead zone of 7849. The trigger and the D-pad's left are
    // unchanged from the last state, so they yield no event.
    pad.sThumbLX = 3000;
    fake.set(2, pad);
    EXPECT_EQ(gamepadEvents(window),
              std::vector<std::string>({"moved 2 axis 0 to 0.000000", "up 2 button 0"}));
    fake.set(2, pad);
    EXPECT_EQ(gamepadEvents(window), std::vector<std::string>());

    fake.unplug(2);
    // The pad goes while its trigger is at 1 and button 13 is down, yet no release or return to 0
    // is reported.
    EXPECT_EQ(gamepadEvents(window), std::vector<std::string>({"disconnected 2"}));
    EXPECT_FALSE(Gamepad::isConnected(2));
    EXPECT_TRUE(Gamepad::isConnected(0));
}
