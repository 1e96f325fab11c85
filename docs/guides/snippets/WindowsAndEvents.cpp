#include <zk/Graphics.hpp>

void guideEvents(zk::RenderWindow& window)
{
    //! [event-loop]
    zk::Event event;
    while (window.pollEvent(event))
    {
        switch (event.kind)
        {
        case zk::Event::CloseRequested:
            window.close();
            break;
        case zk::Event::KeyDown:
            if (event.key.code == zk::KeyCode::Escape)
                window.close();
            break;
        case zk::Event::MouseButtonDown:
            if (event.mouseButton.button == zk::MouseButton::Left)
            {
                // Window pixels become world coordinates through the current view.
                const zk::Vector2f point =
                    window.mapPixelToCoords(zk::Vector2i(event.mouseButton.x, event.mouseButton.y));
                (void)point;
            }
            break;
        case zk::Event::WheelScrolled:
            // Every wheel, fractions of a notch included: prefer this to WheelTurned.
            break;
        case zk::Event::TextInput:
            // Typed characters, with the keyboard layout and dead keys applied.
            break;
        default:
            break;
        }
    }
    //! [event-loop]
}

void guideWindowSettings()
{
    //! [window-create]
    zk::ContextSettings settings;
    settings.aaLevel = 4; // multisampling
    zk::RenderWindow window(zk::VideoMode(1280, 720, 32), "Settings",
                            zk::Style::Titlebar | zk::Style::Close, settings);
    window.setVerticalSyncEnabled(true);
    window.setKeyRepeatEnabled(false); // one KeyDown a press, no auto-repeats
    window.setMouseCursorVisible(false);
    //! [window-create]

    //! [realtime-input]
    const bool jumping = zk::Keyboard::isKeyPressed(zk::KeyCode::Space);
    const bool firing = zk::Mouse::isButtonPressed(zk::MouseButton::Left);
    const zk::Vector2i pointer = zk::Mouse::getPosition(window);
    //! [realtime-input]
    (void)jumping;
    (void)firing;
    (void)pointer;
}
