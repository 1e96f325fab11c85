#include <zk/Graphics.hpp>

#include <string>
#include <vector>

void guideShapes(zk::RenderWindow& window)
{
    //! [shapes]
    zk::RectangleShape paddle(zk::Vector2f(120.f, 16.f));
    paddle.setFillColor(zk::Color(200, 200, 220));
    paddle.setOutlineColor(zk::Color::White);
    paddle.setOutlineThickness(2.f);
    paddle.setPosition(340.f, 560.f);

    zk::CircleShape ball(8.f);
    ball.setOrigin(8.f, 8.f); // position the ball by its centre
    ball.setFillColor(zk::Color::Red);
    ball.setPosition(400.f, 300.f);

    window.draw(paddle);
    window.draw(ball);
    //! [shapes]
}

void guideText(zk::RenderWindow& window)
{
    //! [text]
    // The font must outlive every text that uses it: keep it with the game's resources.
    static zk::Font font;
    if (!font.loadFromFile("DejaVuSans.ttf"))
        return;
    zk::Text score("Score: 0", font, 24);
    score.setFillColor(zk::Color::White);
    score.setPosition(10.f, 10.f);
    window.draw(score);

    // Text from UTF-8 (a file, a literal in a UTF-8 source) is decoded by String::fromUtf8;
    // a String made from char text reads it as ANSI instead.
    const std::string greeting = "Caf\xC3\xA9 ouvert";
    zk::Text sign(zk::String::fromUtf8(greeting.begin(), greeting.end()), font, 24);
    sign.setPosition(10.f, 40.f);
    window.draw(sign);
    //! [text]
}

void guideViews(zk::RenderWindow& window, const zk::Vector2f& playerPosition)
{
    //! [views]
    // A camera that follows the player over a larger world...
    zk::View camera(playerPosition, zk::Vector2f(800.f, 600.f));
    window.setView(camera);
    // ... draw the world here ...

    // ... and the interface in window pixels on top.
    const zk::Vector2u size = window.getSize();
    window.setView(
        zk::View(zk::FloatRect(0.f, 0.f, static_cast<float>(size.x), static_cast<float>(size.y))));
    // ... draw the interface here ...
    //! [views]
}

void guideResize(zk::RenderWindow& window, const zk::Event& event)
{
    //! [resize]
    // The default view keeps the size the window was created with; follow a resize by
    // setting a view of the new size (or stretch the old one by leaving it).
    if (event.kind == zk::Event::SizeChanged)
        window.setView(zk::View(zk::FloatRect(0.f, 0.f, static_cast<float>(event.size.width),
                                              static_cast<float>(event.size.height))));
    //! [resize]
}

void guideBatch(zk::RenderWindow& window, const zk::Texture& tiles)
{
    //! [batch]
    // Many sprites of one texture in one draw.
    std::vector<zk::Sprite> sprites(1000, zk::Sprite(tiles, zk::IntRect(0, 0, 16, 16)));
    for (std::size_t i = 0; i < sprites.size(); ++i)
        sprites[i].setPosition(static_cast<float>(i % 50) * 16.f,
                               static_cast<float>(i / 50) * 16.f);

    zk::SpriteBatch batch;
    batch.setTexture(tiles);
    for (const zk::Sprite& sprite : sprites)
        batch.add(sprite);
    window.draw(batch);
    //! [batch]
}

void guideVertexArray(zk::RenderWindow& window)
{
    //! [vertex-array]
    zk::VertexArray triangle(zk::PrimitiveType::Triangles, 3);
    triangle[0] = zk::Vertex(zk::Vector2f(100.f, 100.f), zk::Color::Red);
    triangle[1] = zk::Vertex(zk::Vector2f(300.f, 100.f), zk::Color::Green);
    triangle[2] = zk::Vertex(zk::Vector2f(200.f, 250.f), zk::Color::Blue);
    window.draw(triangle);
    //! [vertex-array]
}

void guideRenderTexture(zk::RenderWindow& window, const zk::Sprite& scenery)
{
    //! [render-texture]
    zk::RenderTexture layer;
    if (!layer.create(400, 300))
        return;
    layer.clear(zk::Color::Transparent);
    layer.draw(scenery);
    layer.display(); // the texture now holds the drawing

    // Its colours are premultiplied by their alpha: composed as if drawn directly.
    zk::Sprite composed(layer.getTexture());
    window.draw(composed, zk::RenderStates(zk::BlendPremultipliedAlpha));
    //! [render-texture]
}

void guideBlending(zk::RenderWindow& window, const zk::Sprite& glow)
{
    //! [blending]
    // Lights and sparks add up instead of covering what is below.
    window.draw(glow, zk::RenderStates(zk::BlendAdd));
    //! [blending]
}
