// Sprites: a few hundred tinted sprites drifting and turning in a field framed in blue, all cut
// from one texture that is painted in code. A left click adds a sprite where it lands; the
// title and a counter drawn as text at the top left show the number of sprites and the frame
// rate; Escape or the close button ends the program. The counter's font is DejaVu Sans beside
// the program (the build puts it there), else Arial of Windows; without either only the title
// shows it.
//
// The right button turns mouse-look on and off: while it is on, the cursor is hidden and the
// mouse's own movement moves the camera over the field. Files dropped on the window from the
// shell become sprites when they are pictures, and are listed under the counter when they are
// not. F11 switches between the window and borderless fullscreen.

#include <zk/Graphics.hpp>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <list>
#include <random>
#include <string>
#include <vector>

namespace
{

const zk::Color background(24, 28, 40);
const zk::Color fieldFrame(20, 110, 190);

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

// A sprite of random colour, direction and spin at the given place, turning about its middle.
Mover makeMover(const zk::Texture& texture, zk::Vector2f position, std::mt19937& random)
{
    std::uniform_int_distribution<int> channel(64, 255);
    std::uniform_real_distribution<float> angle(0.f, 6.2831853f);
    std::uniform_real_distribution<float> speed(40.f, 160.f);
    std::uniform_real_distribution<float> spin(-180.f, 180.f);

    Mover mover{zk::Sprite(texture), zk::Vector2f(), spin(random)};
    mover.sprite.setOrigin(zk::Vector2f(texture.getSize()) / 2.f);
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

std::string makeTitle(std::size_t sprites, unsigned int framesPerSecond, bool mouseLook)
{
    return "ZELK sprites: " + std::to_string(sprites) + " sprites, " +
           std::to_string(framesPerSecond) + " fps" + (mouseLook ? ", mouse-look" : "");
}

// The counter's lines, then one line for each dropped file that was not a picture.
zk::String makeCounter(std::size_t sprites, unsigned int framesPerSecond,
                       const std::vector<zk::String>& notPictures)
{
    zk::String counter =
        std::to_string(sprites) + " sprites\n" + std::to_string(framesPerSecond) + " fps";
    for (const zk::String& name : notPictures)
        counter += "\n" + name + ": not a picture";
    return counter;
}

// The last part of a path: the file's name.
zk::String fileName(const zk::String& path)
{
    std::size_t start = path.getSize();
    while (start > 0 && path[start - 1] != '\\' && path[start - 1] != '/')
        --start;
    return path.substring(start);
}

// A file dropped on the window: a picture becomes a sprite of its own colours, at most 96
// pixels across, at the drop's place; the name of any other file is kept for the counter.
void addDroppedFile(const zk::String& path, zk::Vector2f position, std::list<zk::Texture>& pictures,
                    std::vector<Mover>& movers, std::vector<zk::String>& notPictures,
                    std::mt19937& random)
{
    // A list, so that the textures stay where the sprites showing them point.
    pictures.emplace_back();
    const std::basic_string<unsigned char> utf8 = path.toUtf8();
    if (!pictures.back().loadFromFile(std::string(utf8.begin(), utf8.end())))
    {
        pictures.pop_back();
        notPictures.push_back(fileName(path));
        if (notPictures.size() > 4)
            notPictures.erase(notPictures.begin());
        return;
    }
    pictures.back().setSmooth(true);
    Mover mover = makeMover(pictures.back(), position, random);
    mover.sprite.setColor(zk::Color::White);
    const zk::Vector2u size = pictures.back().getSize();
    const float scale = std::min(1.f, 96.f / static_cast<float>(std::max(size.x, size.y)));
    mover.sprite.setScale(scale, scale);
    movers.push_back(mover);
}

// The first of the fonts that exists and loads.
bool loadCounterFont(zk::Font& font)
{
    for (const char* path : {"DejaVuSans.ttf", "C:/Windows/Fonts/arial.ttf"})
        if (std::ifstream(path).good() && font.loadFromFile(path))
            return true;
    return false;
}

// The field's edge: a frame two pixels wide just inside it.
void drawFrame(zk::RenderWindow& window, zk::Vector2f field)
{
    zk::RectangleShape frame(field - zk::Vector2f(4.f, 4.f));
    frame.setPosition(2.f, 2.f);
    frame.setFillColor(zk::Color::Transparent);
    frame.setOutlineColor(fieldFrame);
    frame.setOutlineThickness(2.f);
    window.draw(frame);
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
    zk::RenderWindow window(zk::VideoMode(800, 600, 32), makeTitle(0, 0, false));
    window.setFramerateLimit(60);
    window.setFileDropEnabled(true);

    zk::Texture texture;
    if (!texture.loadFromImage(makeTile()))
    {
        // The program cannot go on: say so where the user looks, not only on the error stream.
        zk::MessageDialog::show("ZELK sprites", "The sprites' texture could not be made.",
                                zk::MessageDialog::Buttons::Ok, zk::MessageDialog::Icon::Error);
        return 1;
    }
    texture.setSmooth(true);

    // A fixed seed gives the same start every time.
    std::mt19937 random(2024);
    std::uniform_real_distribution<float> across(0.f, 800.f);
    std::uniform_real_distribution<float> down(0.f, 600.f);
    std::vector<Mover> movers;
    for (int i = 0; i < 300; ++i)
        movers.push_back(makeMover(texture, zk::Vector2f(across(random), down(random)), random));
    std::list<zk::Texture> pictures;
    std::vector<zk::String> notPictures;

    // The sprites move in a field of the window's size, which the camera looks at; the counter
    // is drawn in the window's own pixels.
    zk::Vector2f field(800.f, 600.f);
    zk::View camera(zk::FloatRect(zk::Vector2f(), field));
    zk::View screen = camera;

    // The counter's size follows the system's scale for the monitor the window is on.
    zk::Font font;
    const bool hasFont = loadCounterFont(font);
    const float pointSize = 18.f;
    zk::Text counter(makeCounter(movers.size(), 0, notPictures), font,
                     static_cast<unsigned int>(std::lround(pointSize * window.getContentScale())));
    counter.setPosition(8.f, 2.f);

    zk::Clock frameClock;
    zk::Clock titleClock;
    unsigned int frames = 0;
    unsigned int framesPerSecond = 0;

    while (window.isOpen())
    {
        bool countChanged = false;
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
                // Window pixels become field coordinates through the camera.
                const zk::Vector2f point = window.mapPixelToCoords(
                    zk::Vector2i(event.mouseButton.x, event.mouseButton.y), camera);
                movers.push_back(makeMover(texture, point, random));
                countChanged = true;
            }
            else if (event.kind == zk::Event::MouseButtonDown &&
                     event.mouseButton.button == zk::MouseButton::Right)
            {
                // Relative mouse mode hides and holds the cursor and reports the mouse's own
                // movement as RawMouseMotion events.
                window.setRelativeMouseMode(!window.isRelativeMouseMode());
                countChanged = true;
            }
            else if (event.kind == zk::Event::RawMouseMotion)
            {
                camera.move(static_cast<float>(event.rawMouseMove.deltaX),
                            static_cast<float>(event.rawMouseMove.deltaY));
            }
            else if (event.kind == zk::Event::FilesDropped)
            {
                const zk::Vector2f point =
                    window.mapPixelToCoords(zk::Vector2i(event.drop.x, event.drop.y), camera);
                for (const zk::String& path : window.getDroppedFiles())
                    addDroppedFile(path, point, pictures, movers, notPictures, random);
                countChanged = true;
            }
            else if (event.kind == zk::Event::KeyDown && event.key.code == zk::KeyCode::F11)
            {
                window.setBorderlessFullscreen(!window.isBorderlessFullscreen());
            }
            else if (event.kind == zk::Event::SizeChanged)
            {
                // The default view keeps the size the window was created with, which would
                // stretch the picture: the field and both views take the new size instead.
                field = zk::Vector2f(zk::Vector2u(event.size.width, event.size.height));
                camera = zk::View(zk::FloatRect(zk::Vector2f(), field));
                screen = camera;
            }
            else if (event.kind == zk::Event::ScaleChanged)
            {
                counter.setCharacterSize(
                    static_cast<unsigned int>(std::lround(pointSize * event.scale.scale)));
            }
        }
        if (!window.isOpen())
            break;
        if (countChanged)
        {
            window.setTitle(
                makeTitle(movers.size(), framesPerSecond, window.isRelativeMouseMode()));
            counter.setString(makeCounter(movers.size(), framesPerSecond, notPictures));
        }

        // Motion follows the clock, so its speed does not depend on the frame rate.
        const float seconds = frameClock.restart().asSeconds();
        for (Mover& mover : movers)
            step(mover, seconds, field);

        window.clear(background);
        window.setView(camera);
        drawFrame(window, field);
        for (const Mover& mover : movers)
            window.draw(mover.sprite);
        window.setView(screen);
        if (hasFont)
            drawCounter(window, counter);
        window.display();

        ++frames;
        if (titleClock.getElapsedTime().asSeconds() >= 0.5f)
        {
            framesPerSecond = static_cast<unsigned int>(
                std::lround(static_cast<float>(frames) / titleClock.restart().asSeconds()));
            frames = 0;
            window.setTitle(
                makeTitle(movers.size(), framesPerSecond, window.isRelativeMouseMode()));
            counter.setString(makeCounter(movers.size(), framesPerSecond, notPictures));
        }
    }

    return 0;
}
