// Gamepad: the first connected Xbox-layout pad drawn as it is held: both sticks, both
// triggers, the face buttons, the shoulders and the directional pad light up as they move.
// Pressing A rumbles the pad for 0.4 s. The title names the pad and its battery, or says that
// no pad is connected. Escape or the close button ends the program.

#include <zk/Graphics.hpp>

#include <string>

namespace
{

const zk::Color background(20, 22, 30);
const zk::Color idle(70, 76, 96);
const zk::Color lit(250, 200, 60);

const char* batteryName(zk::Gamepad::Battery battery)
{
    switch (battery)
    {
    case zk::Gamepad::Battery::Wired:
        return "wired";
    case zk::Gamepad::Battery::Empty:
        return "battery empty";
    case zk::Gamepad::Battery::Low:
        return "battery low";
    case zk::Gamepad::Battery::Medium:
        return "battery medium";
    case zk::Gamepad::Battery::Full:
        return "battery full";
    default:
        return "battery unknown";
    }
}

// The first connected pad's index, or MaxGamepads when none is.
unsigned int firstPad()
{
    unsigned int pad = 0;
    while (pad < zk::Gamepad::MaxGamepads && !zk::Gamepad::isConnected(pad))
        ++pad;
    return pad;
}

// A round button at (x, y), lit while held.
void drawButton(zk::RenderWindow& window, float x, float y, float radius, bool held)
{
    zk::CircleShape button(radius);
    button.setOrigin(radius, radius);
    button.setPosition(x, y);
    button.setFillColor(held ? lit : idle);
    window.draw(button);
}

// A stick's ring at (x, y) and its knob where the stick points (up is up on the screen).
void drawStick(zk::RenderWindow& window, float x, float y, float stickX, float stickY, bool held)
{
    zk::CircleShape ring(56.f);
    ring.setOrigin(56.f, 56.f);
    ring.setPosition(x, y);
    ring.setFillColor(zk::Color(34, 38, 50));
    ring.setOutlineColor(idle);
    ring.setOutlineThickness(3.f);
    window.draw(ring);
    drawButton(window, x + stickX * 40.f, y - stickY * 40.f, 16.f, held);
}

// A trigger's bar at (x, y), filled from the bottom as far as it is pressed.
void drawTrigger(zk::RenderWindow& window, float x, float y, float pressed)
{
    zk::RectangleShape frame(zk::Vector2f(24.f, 100.f));
    frame.setPosition(x, y);
    frame.setFillColor(idle);
    window.draw(frame);
    zk::RectangleShape fill(zk::Vector2f(24.f, 100.f * pressed));
    fill.setPosition(x, y + 100.f * (1.f - pressed));
    fill.setFillColor(lit);
    window.draw(fill);
}

} // namespace

int main()
{
    using zk::Gamepad;
    zk::RenderWindow window(zk::VideoMode(640, 360, 32), "ZELK gamepad: no pad connected");
    window.setFramerateLimit(60);
    Gamepad::update(); // from here on the window's event polls read the pads

    std::string title = "ZELK gamepad: no pad connected";
    while (window.isOpen())
    {
        zk::Event event;
        while (window.pollEvent(event))
        {
            if (event.kind == zk::Event::CloseRequested ||
                (event.kind == zk::Event::KeyDown && event.key.code == zk::KeyCode::Escape))
                window.close();
            if (event.kind == zk::Event::GamepadButtonDown &&
                event.gamepadButton.button == Gamepad::A)
                Gamepad::setVibration(event.gamepadButton.gamepadId, 0.6f, 0.6f,
                                      zk::milliseconds(400));
        }
        if (!window.isOpen())
            break;

        const unsigned int pad = firstPad();
        const bool connected = pad < Gamepad::MaxGamepads;
        const std::string wanted = connected ? "ZELK gamepad: pad " + std::to_string(pad) + ", " +
                                                   batteryName(Gamepad::getBatteryLevel(pad))
                                             : "ZELK gamepad: no pad connected";
        if (wanted != title)
        {
            title = wanted;
            window.setTitle(title);
        }

        // Without a pad the layout is drawn at rest.
        const auto held = [pad, connected](Gamepad::Button button)
        {
            return connected && Gamepad::isButtonPressed(pad, button);
        };
        const auto axis = [pad, connected](Gamepad::Axis which)
        {
            return connected ? Gamepad::getAxisPosition(pad, which) : 0.f;
        };

        window.clear(background);
        drawTrigger(window, 60.f, 40.f, axis(Gamepad::LeftTrigger));
        drawTrigger(window, 556.f, 40.f, axis(Gamepad::RightTrigger));
        drawButton(window, 150.f, 40.f, 22.f, held(Gamepad::LeftShoulder));
        drawButton(window, 490.f, 40.f, 22.f, held(Gamepad::RightShoulder));
        drawStick(window, 170.f, 170.f, axis(Gamepad::LeftX), axis(Gamepad::LeftY),
                  held(Gamepad::LeftStick));
        drawStick(window, 400.f, 260.f, axis(Gamepad::RightX), axis(Gamepad::RightY),
                  held(Gamepad::RightStick));
        // The directional pad, then the face buttons in their diamond.
        drawButton(window, 240.f, 230.f, 12.f, held(Gamepad::DpadUp));
        drawButton(window, 240.f, 290.f, 12.f, held(Gamepad::DpadDown));
        drawButton(window, 210.f, 260.f, 12.f, held(Gamepad::DpadLeft));
        drawButton(window, 270.f, 260.f, 12.f, held(Gamepad::DpadRight));
        drawButton(window, 470.f, 200.f, 18.f, held(Gamepad::A));
        drawButton(window, 510.f, 160.f, 18.f, held(Gamepad::B));
        drawButton(window, 430.f, 160.f, 18.f, held(Gamepad::X));
        drawButton(window, 470.f, 120.f, 18.f, held(Gamepad::Y));
        drawButton(window, 285.f, 130.f, 10.f, held(Gamepad::Back));
        drawButton(window, 355.f, 130.f, 10.f, held(Gamepad::Start));
        drawButton(window, 320.f, 90.f, 14.f, held(Gamepad::Guide));
        window.display();
    }
    return 0;
}
