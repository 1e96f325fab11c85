#include "graphics/RenderSupport.hpp"
#include "support/NativeWindow.hpp"

#include <zk/Event.hpp>
#include <zk/Sprite.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

using zk::Color;
using zk::Image;
using zk::Sprite;
using zk::Vector2f;

namespace
{

// A host window of 340 x 440 at the screen's corner, as an application would build it, with a
// 300 x 400 child panel at (20, 20).
struct Panel
{
    NativeWindow host{L"Render window test host", L"Host", WS_POPUP | WS_VISIBLE, 0, 0, 340, 440};
    HWND panel = host.addPanel(20, 20, 300, 400);

    HWND handle() const { return panel; }
};

// Draws the sprite on black and captures the window.
Image drawn(zk::RenderWindow& window, const Sprite& sprite)
{
    window.clear(Color::Black);
    window.draw(sprite, zk::RenderStates::Default);
    return window.capture();
}

} // namespace

TEST(RenderWindow, OnAPanelItsDefaultViewIsThePanel)
{
    Panel panel;
    zk::RenderWindow window(panel.handle());
    EXPECT_EQ(window.getSize(), zk::Vector2u(300, 400));
    EXPECT_EQ(window.getDefaultView().getCenter(), Vector2f(150.f, 200.f));
    EXPECT_EQ(window.getDefaultView().getSize(), Vector2f(300.f, 400.f));
    EXPECT_EQ(window.getView().getSize(), Vector2f(300.f, 400.f));

    window.clear(Color::Blue);
    const Image image = window.capture();
    ASSERT_EQ(image.getSize(), zk::Vector2u(300, 400));
    EXPECT_EQ(image.getPixel(299, 399), Color::Blue);
}

TEST(RenderWindow, CaptureReturnsTheTopRowFirst)
{
    auto window = makeRenderWindow(2, 2);
    window->clear(Color::Black);
    const std::vector<zk::Vertex> corner = {
        zk::Vertex(Vector2f(0, 0), Color::Red), zk::Vertex(Vector2f(0, 1), Color::Red),
        zk::Vertex(Vector2f(1, 0), Color::Red), zk::Vertex(Vector2f(1, 1), Color::Red)};
    window->draw(corner.data(), corner.size(), zk::PrimitiveType::TriangleStrip);

    const Image image = window->capture();
    ASSERT_EQ(image.getSize(), zk::Vector2u(2, 2));
    EXPECT_EQ(image.getPixel(0, 0), Color::Red);
    EXPECT_EQ(image.getPixel(1, 0), Color::Black);
    EXPECT_EQ(image.getPixel(0, 1), Color::Black);
    EXPECT_EQ(image.getPixel(1, 1), Color::Black);
}

TEST(RenderWindow, CaptureWithoutAContextIsEmpty)
{
    zk::RenderWindow closed;
    EXPECT_EQ(closed.capture().getSize(), zk::Vector2u(0, 0));
}

TEST(RenderWindow, AfterAResizeTheSameWorldFillsTheWindow)
{
    // Narrowed from 200 to 100 pixels: the 200 world units of the view now fill 100 pixels.
    // (Narrowing, because Wine grows a window's OpenGL drawable only later.)
    auto window = makeRenderWindow(200, 100);
    const HWND handle = window->getSystemHandle();
    SetWindowPos(handle, NULL, 0, 0, 100, 100, SWP_NOMOVE | SWP_NOZORDER);
    zk::Event event;
    bool resized = false;
    while (window->pollEvent(event))
        resized = resized || event.kind == zk::Event::SizeChanged;
    ASSERT_TRUE(resized);
    ASSERT_EQ(window->getSize(), zk::Vector2u(100, 100));
    EXPECT_EQ(window->getView().getSize(), Vector2f(200.f, 100.f));
    EXPECT_EQ(window->getDefaultView().getSize(), Vector2f(200.f, 100.f)); // the creation size

    // The left half of the view is the left half of the narrower window.
    window->clear(Color::Black);
    const std::vector<zk::Vertex> left = {
        zk::Vertex(Vector2f(0, 0), Color::Red), zk::Vertex(Vector2f(0, 100), Color::Red),
        zk::Vertex(Vector2f(100, 0), Color::Red), zk::Vertex(Vector2f(100, 100), Color::Red)};
    window->draw(left.data(), left.size(), zk::PrimitiveType::TriangleStrip);
    const Image image = window->capture();
    ASSERT_EQ(image.getSize(), zk::Vector2u(100, 100));
    EXPECT_EQ(image.getPixel(48, 50), Color::Red);
    EXPECT_EQ(image.getPixel(52, 50), Color::Black);

    // Following the resize with a view of the new size: one world unit a pixel again.
    window->setView(zk::View(zk::FloatRect(0.f, 0.f, 100.f, 100.f)));
    window->clear(Color::Black);
    window->draw(left.data(), left.size(), zk::PrimitiveType::TriangleStrip);
    EXPECT_EQ(window->capture().getPixel(98, 50), Color::Red);
}

TEST(RenderWindow, SpritesPlacedTurnedScaledMirroredAndTinted)
{
    auto window = makeRenderWindow(60, 60);
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(quadrantImage(), zk::IntRect()));
    const Color red = Color::Red, green = Color::Green, blue = Color::Blue, white = Color::White,
                black = Color::Black;

    // Each texel becomes 10 x 10 pixels; probes sit in the middle of each quadrant.
    Sprite sprite(texture);
    sprite.setScale(10.f, 10.f);
    sprite.setPosition(20.f, 20.f);
    expectPixels(drawn(*window, sprite),
                 {{25, 25, red},
                  {35, 25, green},
                  {25, 35, blue},
                  {35, 35, white},
                  {15, 15, black},
                  {45, 45, black}},
                 "placed");

    // A quarter turn clockwise about its centre: the left column moves to the top row.
    sprite.setOrigin(1.f, 1.f);
    sprite.setPosition(30.f, 30.f);
    sprite.setRotation(90.f);
    expectPixels(drawn(*window, sprite),
                 {{25, 25, blue}, {35, 25, red}, {25, 35, white}, {35, 35, green}}, "rotated 90");

    sprite.setRotation(180.f);
    expectPixels(drawn(*window, sprite),
                 {{25, 25, white}, {35, 25, blue}, {25, 35, green}, {35, 35, red}}, "rotated 180");

    // Scaled: 20 x 20 pixels per texel around the same centre.
    sprite.setRotation(0.f);
    sprite.setScale(20.f, 20.f);
    expectPixels(drawn(*window, sprite),
                 {{15, 15, red}, {45, 15, green}, {15, 45, blue}, {45, 45, white}}, "scaled");

    // A negative width mirrors the texture inside the same quad.
    sprite.setScale(10.f, 10.f);
    sprite.setTextureRect(zk::IntRect(2, 0, -2, 2));
    expectPixels(drawn(*window, sprite),
                 {{25, 25, green}, {35, 25, red}, {25, 35, white}, {35, 35, blue}}, "mirrored");

    // Tinted: the colour multiplies the texels.
    sprite.setTextureRect(zk::IntRect(0, 0, 2, 2));
    sprite.setColor(Color(255, 0, 255, 255));
    expectPixels(drawn(*window, sprite),
                 {{25, 25, red}, {35, 25, black}, {25, 35, blue}, {35, 35, Color(255, 0, 255)}},
                 "tinted");
}

namespace
{

// A drawable of the application's: a sprite moved by the states it is given.
class Framed : public zk::Drawable
{
public:
    explicit Framed(const Sprite& sprite) : m_sprite(sprite) {}

private:
    void draw(zk::RenderTarget& target, zk::RenderStates states) const override
    {
        states.transform.translate(10.f, 0.f);
        target.draw(m_sprite, states);
    }

    const Sprite& m_sprite;
};

} // namespace

TEST(RenderWindow, SpritesFollowTheTransformOfTheirStates)
{
    auto window = makeRenderWindow(60, 60);
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(quadrantImage(), zk::IntRect()));
    Sprite sprite(texture);
    sprite.setScale(10.f, 10.f);
    sprite.setPosition(10.f, 20.f);
    const Color red = Color::Red, green = Color::Green, black = Color::Black;

    struct Case
    {
        const char* what;
        zk::Transform transform;
        std::vector<Probe> probes;
    };
    const Case cases[] = {
        {"moved", zk::Transform().translate(10.f, 0.f), {{25, 25, red}, {35, 25, green}}},
        {"turned about the window's centre",
         zk::Transform().rotate(180.f, 30.f, 30.f),
         {{45, 35, red}, {35, 35, green}, {25, 25, black}}},
        // The third row does not act on the points drawn.
        {"with a third row of its own",
         zk::Transform(1, 0, 10, 0, 1, 0, 0.5f, 0, 2),
         {{25, 25, red}, {35, 25, green}}},
    };
    for (const Case& c : cases)
    {
        window->clear();
        window->draw(sprite, zk::RenderStates(c.transform));
        expectPixels(window->capture(), c.probes, c.what);
    }

    // An application's drawable hands its adjusted copy of the states on.
    window->clear();
    window->draw(Framed(sprite), zk::RenderStates(zk::Transform().translate(0.f, -10.f)));
    expectPixels(window->capture(), {{25, 15, red}, {35, 15, green}, {25, 25, Color::Blue}},
                 "framed");
}
