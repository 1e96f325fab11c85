// The guides' code: each snippet lies between two markers and is shown in a guide page. The
// file is compiled with the project, so a guide never shows code that does not build.

#include <zk/Graphics.hpp>

int guideGettingStarted()
{
    //! [first-program]
    zk::RenderWindow window(zk::VideoMode(800, 600, 32), "My game");
    window.setFramerateLimit(60);

    zk::Texture texture;
    if (!texture.loadFromFile("player.png"))
        return 1; // the reason is already on the error stream
    zk::Sprite player(texture);
    player.setPosition(100.f, 100.f);

    zk::Clock clock;
    while (window.isOpen())
    {
        zk::Event event;
        while (window.pollEvent(event))
            if (event.kind == zk::Event::CloseRequested)
                window.close();

        const float seconds = clock.restart().asSeconds();
        if (zk::Keyboard::isKeyPressed(zk::KeyCode::RightArrow))
            player.move(200.f * seconds, 0.f);

        window.clear(zk::Color::Black);
        window.draw(player);
        window.display();
    }
    return 0;
    //! [first-program]
}
