// Sprites: a few hundred tinted sprites drifting and turning in a window, all cut from one
// texture that is painted in code. A left click adds a sprite where it lands; the title and a
// counter drawn as text at the top left show the number of sprites and the frame rate; Escape
// or the close button ends the program. The counter's font is DejaVu Sans beside the program
// (the build puts it there), else Arial of Windows; without either only the title shows it.

#include <zk/Graphics.hpp>

#include <cmath>
#include <fstream>
#include <random>
#include <string>
#include <vector>

namespace
{

// One sprite with its motion: pixels and degrees per second.
struct Mover
{
    zk::Sprite sprite;
    zk::Vector2f velocity;
    float spin;
};

// A 32 x 32 white tile with a transparent margin and a darker bar, so that the tint shows
// the sprite's colour and the bar shows its rotation.
zk::Image makeTile()
{
    zk::Image tile;
    tile.create(32, 32, zk::Color::Transparent);
    for (unsigned int y = 4; y < 28; ++y)
        for (unsigned int x = 4; x < 28; ++x)
            tile.setPixel(x, y, y >= 14 && y < 18 ? zk::Color(160, 160, 160) : zk::Color::White);
    return tile;
}

// A sprite of random colour, direction and spin at the given place.
Mover makeMover(const zk::Texture& texture, zk::Vector2f position, std::mt19937& random)
{
    std::uniform_int_distribution<int> channel(64, 255);
    std::uniform_real_distribution<float> angle(0.f, 6.2831853f);
    std::uniform_real_distribution<float> speed(40.f, 160.f);
    std::uniform_real_distribution<float> spin(-180.f, 180.f);

    Mover mover{zk::Sprite(texture), zk::Vector2f(), spin(random)};
    mover.sprite.setOrigin(16.f, 16.f);
    mover.sprite.setPosition(position);
    mover.sprite.setColor(zk::Color(static_cast<std::uint8_t>(channel(random)),
                                    static_cast<std::uint8_t>(channel(random)),
                                    static_cast<std::uint8_t>(channel(random))));
    const float direction = angle(random);
    const float pace = speed(random);
    mover.velocity = zk::Vector2f(pace * std::cos(direction), pace * std::sin(direction));
    return mover;
}

// Moves the sprite on by the elapsed seconds and bounces it off the edges of the area.
void step(Mover& mover, float seconds, zk::Vector2f area)
{
    mover.sprite.move(mover.velocity.x * seconds, mover.velocity.y * seconds);
    mover.sprite.rotate(mover.spin * seconds);
    const zk::Vector2f position = mover.sprite.getPosition();
    if ((position.x < 0.f && mover.velocity.x < 0.f) ||
        (position.x > area.x && mover.velocity.x > 0.f))
        mover.velocity.x = -mover.velocity.x;
    if ((position.y < 0.f && mover.velocity.y < 0.f) ||
        (position.y > area.y && mover.velocity.y > 0.f))
        mover.velocity.y = -mover.velocity.y;
}

std::string makeTitle(std::size_t sprites, unsigned int framesPerSecond)
{
    return "ZELK sprites: " + std::to_string(sprites) + " sprites, " +
           std::to_string(framesPerSecond) + " fps";
}

std::string makeCounter(std::size_t sprites, unsigned int framesPerSecond)
{
    return std::to_string(sprites) + " sprites\n" + std::to_string(framesPerSecond) + " fps";
}

// The first of the fonts that exists and loads.
bool loadCounterFont(zk::Font& font)
{
    for (const char* path : {"DejaVuSans.ttf", "C:/Windows/Fonts/arial.ttf"})
        if (std::ifstream(path).good() && font.loadFromFile(path))
            return true;
    return false;
}

// The counter in white on a dark panel, drawn over the sprites; the view shows the window's
// pixels.
void drawCounter(zk::RenderWindow& window, const zk::Text& counter)
{
    const zk::FloatRect bounds = counter.getGlobalBounds();
    const float right = bounds.left + bounds.width + 8.f;
    const float bottom = bounds.top + bounds.height + 8.f;
    const zk::Color panel(10, 12, 20);
    const zk::Vertex corners[4] = {zk::Vertex(zk::Vector2f(0.f, 0.f), panel),
                                   zk::Vertex(zk::Vector2f(0.f, bottom), panel),
                                   zk::Vertex(zk::Vector2f(right, 0.f), panel),
                                   zk::Vertex(zk::Vector2f(right, bottom), panel)};
    window.draw(corners, 4, zk::PrimitiveType::TriangleStrip);
    window.draw(counter);
}

} // namespace

int main()
{
    zk::RenderWindow window(zk::VideoMode(800, 600, 32), makeTitle(0, 0));
    window.setFramerateLimit(60);

    zk::Texture texture;
    if (!texture.loadFromImage(makeTile()))
        return 1;
    texture.setSmooth(true);

    // A fixed seed gives the same start every time.
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> across(0.f, 800.f);
    std::uniform_real_distribution<float> down(0.f, 600.f);
    std::vector<Mover> movers;
    for (int i = 0; i < 300; ++i)
        movers.push_back(makeMover(texture, zk::Vector2f(across(random), down(random)), random));

    zk::Font font;
    const bool hasFont = loadCounterFont(font);
    zk::Text counter(makeCounter(movers.size(), 0), font, 18);
    counter.setPosition(8.f, 2.f);

    zk::Clock frameClock;
    zk::Clock titleClock;
    unsigned int frames = 0;
    unsigned int framesPerSecond = 0;

    while (window.isOpen())
    {
        zk::Event event;
        while (window.pollEvent(event))
        {
            if (event.kind == zk::Event::CloseRequested ||
                (event.kind == zk::Event::KeyDown && event.key.code == zk::KeyCode::Escape))
            {
                window.close();
            }
            else if (event.kind == zk::Event::MouseButtonDown &&
                     event.mouseButton.button == zk::MouseButton::Left)
            {
                // Window pixels become world coordinates through the view.
                const zk::Vector2f point =
                    window.mapPixelToCoords(zk::Vector2i(event.mouseButton.x, event.mouseButton.y));
                movers.push_back(makeMover(texture, point, random));
                window.setTitle(makeTitle(movers.size(), framesPerSecond));
                counter.setString(makeCounter(movers.size(), framesPerSecond));
            }
            else if (event.kind == zk::Event::SizeChanged)
            {
                // The default view keeps the size the window was created with, which would
                // stretch the picture: a view of the new size shows more of the world instead.
                const zk::Vector2f size(zk::Vector2u(event.size.width, event.size.height));
                window.setView(zk::View(zk::FloatRect(zk::Vector2f(), size)));
            }
        }
        if (!window.isOpen())
            break;

        // Motion follows the clock, so its speed does not depend on the frame rate.
        const float seconds = frameClock.restart().asSeconds();
        for (Mover& mover : movers)
            step(mover, seconds, window.getView().getSize());

        window.clear(zk::Color(24, 28, 40));
        for (const Mover& mover : movers)
            window.draw(mover.sprite);
        if (hasFont)
            drawCounter(window, counter);
        window.display();

        ++frames;
        if (titleClock.getElapsedTime().asSeconds() >= 0.5f)
        {
            framesPerSecond = static_cast<unsigned int>(
                std::lround(static_cast<float>(frames) / titleClock.restart().asSeconds()));
            frames = 0;
            window.setTitle(makeTitle(movers.size(), framesPerSecond));
            counter.setString(makeCounter(movers.size(), framesPerSecond));
        }
    }

    return 0;
}
