#include "graphics/gl/GLExtensions.hpp"
#include "graphics/RenderSupport.hpp"

#include <support/ProcessObjects.hpp>
#include <support/StderrCapture.hpp>

#include <zk/RectangleShape.hpp>
#include <zk/RenderTexture.hpp>
#include <zk/Sprite.hpp>

#include <gtest/gtest.h>

#include <memory>
#include <sstream>
#include <string>
#include <thread>

using zk::Color;
using zk::FloatRect;
using zk::RectangleShape;
using zk::RenderTexture;
using zk::Sprite;
using zk::Vector2f;
using zk::Vector2u;

namespace
{

RectangleShape rectangle(float left, float top, float width, float height, Color color)
{
    RectangleShape shape(Vector2f(width, height));
    shape.setPosition(left, top);
    shape.setFillColor(color);
    return shape;
}

zk::Texture plainTexture(Color color)
{
    zk::Image image;
    image.create(4, 4, color);
    zk::Texture texture;
    EXPECT_TRUE(texture.loadFromImage(image, zk::IntRect()));
    return texture;
}

} // namespace

// Drawn into, then read back and shown in a window: top row first, not upside down.
TEST(RenderTexture, DrawnIntoThenShownUprightInAWindow)
{
    RenderTexture target;
    ASSERT_TRUE(target.create(32, 24));
    EXPECT_EQ(target.getSize(), Vector2u(32, 24));
    EXPECT_EQ(target.getTexture().getSize(), Vector2u(32, 24));
    EXPECT_EQ(target.getDefaultView().getSize(), Vector2f(32, 24));

    target.clear(Color::Blue);
    target.draw(rectangle(0, 0, 8, 4, Color::Red));
    target.draw(rectangle(24, 20, 8, 4, Color::Green));
    target.display();

    const zk::Image image = target.getTexture().copyToImage();
    ASSERT_EQ(image.getSize(), Vector2u(32, 24));
    expectPixels(image,
                 {{0, 0, Color::Red},
                  {7, 3, Color::Red},
                  {8, 3, Color::Blue},
                  {31, 23, Color::Green},
                  {0, 23, Color::Blue}},
                 "texture");

    auto window = makeRenderWindow(64, 48);
    Sprite sprite(target.getTexture());
    sprite.setPosition(10, 10);
    window->clear(Color::Black);
    window->draw(sprite);
    expectPixels(window->capture(),
                 {{10, 10, Color::Red},
                  {17, 13, Color::Red},
                  {10, 33, Color::Blue},
                  {41, 33, Color::Green},
                  {41, 10, Color::Blue},
                  {9, 10, Color::Black},
                  {42, 34, Color::Black}},
                 "window");
}

TEST(RenderTexture, ViewsAndViewportsAsInAWindow)
{
    RenderTexture target;
    ASSERT_TRUE(target.create(40, 30));
    auto window = makeRenderWindow(40, 30);

    // World (0, 0) to (10, 10) shown in the top-right quarter.
    zk::View view(FloatRect(0, 0, 10, 10));
    view.setViewport(FloatRect(0.5f, 0.f, 0.5f, 0.5f));
    EXPECT_EQ(target.getViewport(view), window->getViewport(view));
    EXPECT_EQ(target.mapPixelToCoords(zk::Vector2i(30, 7), view),
              window->mapPixelToCoords(zk::Vector2i(30, 7), view));

    for (zk::RenderTarget* each :
         {static_cast<zk::RenderTarget*>(&target), static_cast<zk::RenderTarget*>(window.get())})
    {
        each->setView(view);
        each->clear(Color::Black);
        each->draw(rectangle(0, 0, 10, 10, Color::White));
        each->draw(rectangle(0, 0, 5, 5, Color::Red));
    }
    target.display();
    const zk::Image drawn = target.getTexture().copyToImage();
    const zk::Image captured = window->capture();
    for (unsigned int y = 0; y < 30; ++y)
        for (unsigned int x = 0; x < 40; ++x)
            ASSERT_EQ(drawn.getPixel(x, y), captured.getPixel(x, y)) << x << "," << y;
    expectPixels(drawn,
                 {{20, 0, Color::Red},
                  {39, 14, Color::White},
                  {19, 0, Color::Black},
                  {39, 15, Color::Black}},
                 "viewport");
}

TEST(RenderTexture, SmoothTextureBlendsNeighbouringTexels)
{
    RenderTexture target;
    ASSERT_TRUE(target.create(2, 1));
    EXPECT_FALSE(target.isSmooth());
    target.clear(Color::Black);
    target.draw(rectangle(1, 0, 1, 1, Color::White));
    target.display();

    auto window = makeRenderWindow(16, 8);
    Sprite sprite(target.getTexture());
    sprite.setScale(8, 8);
    window->clear(Color::Blue);
    window->draw(sprite);
    EXPECT_EQ(window->capture().getPixel(7, 4), Color::Black);
    EXPECT_EQ(window->capture().getPixel(8, 4), Color::White);

    target.setSmooth(true);
    EXPECT_TRUE(target.isSmooth());
    EXPECT_TRUE(target.getTexture().isSmooth());
    window->clear(Color::Blue);
    window->draw(sprite);
    const Color between = window->capture().getPixel(7, 4);
    EXPECT_GT(between.r, 64);
    EXPECT_LT(between.r, 192);
}

// A half-transparent drawing composed through a transparent render texture looks as if it
// had been drawn directly once the texture is drawn with the premultiplied-alpha blend; alpha
// blending would multiply its colour by its alpha a second time.
TEST(RenderTexture, PremultipliedBlendComposesAsDrawingDirectly)
{
    const Color halfRed(255, 0, 0, 128);
    RenderTexture layer;
    ASSERT_TRUE(layer.create(8, 8));
    layer.clear(Color::Transparent);
    layer.draw(rectangle(0, 0, 8, 8, halfRed));
    layer.display();
    EXPECT_TRUE(closeTo(layer.getTexture().copyToImage().getPixel(4, 4), Color(128, 0, 0, 128)));

    auto window = makeRenderWindow(32, 8);
    window->clear(Color::White);
    window->draw(rectangle(0, 0, 8, 8, halfRed));
    Sprite composed(layer.getTexture());
    composed.setPosition(8, 0);
    window->draw(composed, zk::RenderStates(zk::BlendPremultipliedAlpha));
    Sprite twice(layer.getTexture());
    twice.setPosition(16, 0);
    window->draw(twice, zk::RenderStates(zk::BlendAlpha));

    const zk::Image picture = window->capture();
    const Color direct = picture.getPixel(4, 4);
    EXPECT_TRUE(closeTo(direct, Color(255, 127, 127, 255)))
        << int(direct.r) << "," << int(direct.g);
    EXPECT_EQ(picture.getPixel(12, 4), direct);
    const Color darkened = picture.getPixel(20, 4);
    EXPECT_TRUE(closeTo(darkened, Color(191, 127, 127, 255)))
        << int(darkened.r) << "," << int(darkened.g);
    EXPECT_EQ(picture.getPixel(28, 4), Color::White);
}

// Drawing into one render texture, a window, another render texture and the first again: each
// keeps its own texture, blend mode and view, and the window shows the latest drawing.
TEST(RenderTexture, EachTargetKeepsItsOwnStates)
{
    const zk::Texture red = plainTexture(Color::Red);
    const zk::Texture green = plainTexture(Color::Green);
    RenderTexture first;
    RenderTexture second;
    ASSERT_TRUE(first.create(16, 16));
    ASSERT_TRUE(second.create(16, 16));
    auto window = makeRenderWindow(32, 32);

    // Zoomed twice, red, added.
    first.setView(zk::View(FloatRect(0, 0, 8, 8)));
    first.clear(Color::Black);
    first.draw(Sprite(red), zk::BlendAdd);

    Sprite greenSprite(green);
    window->clear(Color::Black);
    window->draw(greenSprite, zk::BlendAlpha);
    second.clear(Color::White);
    greenSprite.setPosition(8, 8);
    second.draw(greenSprite, zk::BlendMultiply);

    // Back at the default view, green, not blended at all.
    first.setView(first.getDefaultView());
    Sprite translucent(green);
    translucent.setColor(Color(255, 255, 255, 128));
    translucent.setPosition(8, 8);
    first.draw(translucent, zk::BlendNone);
    first.display();
    second.display();

    expectPixels(first.getTexture().copyToImage(),
                 {{1, 1, Color::Red},
                  {7, 7, Color::Red},
                  {9, 9, Color(0, 255, 0, 128)},
                  {11, 11, Color(0, 255, 0, 128)},
                  {12, 12, Color::Black}},
                 "first");
    expectPixels(second.getTexture().copyToImage(), {{9, 9, Color::Green}, {1, 1, Color::White}},
                 "second");

    // The window shows the first render texture, then the first is drawn into again: the
    // window's next draw shows the new drawing, not the texture as it was bound before.
    Sprite shown(first.getTexture());
    window->draw(shown, zk::BlendNone);
    EXPECT_EQ(window->capture().getPixel(1, 1), Color::Red);
    first.clear(Color::Blue);
    first.display();
    window->draw(shown, zk::BlendNone);
    EXPECT_EQ(window->capture().getPixel(1, 1), Color::Blue);
    EXPECT_EQ(window->capture().getPixel(20, 20), Color::Black);
}

TEST(RenderTexture, RefusesSizesItCannotMake)
{
    const unsigned int maximum = zk::Texture::getMaximumSize();
    ASSERT_GT(maximum, 0u);
    std::ostringstream tooLarge;
    tooLarge << "(" << maximum << "x" << maximum << ")";
    struct Case
    {
        unsigned int width;
        unsigned int height;
        std::string message;
    };
    const Case cases[] = {
        {0, 0, "Failed to create render texture, invalid size (0x0)\n"},
        {0, 16, "Failed to create render texture, invalid size (0x16)\n"},
        {16, 0, "Failed to create render texture, invalid size (16x0)\n"},
        {maximum + 1, 1,
         "Failed to create render texture, its size (" + std::to_string(maximum + 1) +
             "x1) is above the driver's largest texture " + tooLarge.str() + "\n"},
        {1, maximum + 1,
         "Failed to create render texture, its size (1x" + std::to_string(maximum + 1) +
             ") is above the driver's largest texture " + tooLarge.str() + "\n"},
    };
    for (const Case& c : cases)
    {
        RenderTexture target;
        StderrCapture capture;
        EXPECT_FALSE(target.create(c.width, c.height));
        EXPECT_EQ(capture.take(), c.message);
        EXPECT_EQ(target.getSize(), Vector2u(0, 0));
    }
}

TEST(RenderTexture, NothingIsDrawnBeforeCreate)
{
    RenderTexture target;
    StderrCapture capture;
    target.clear(Color::Red);
    target.draw(rectangle(0, 0, 4, 4, Color::Red));
    target.display();
    EXPECT_FALSE(target.setActive(true));
    const std::string message = "Failed to activate render texture, it has not been created\n";
    EXPECT_EQ(capture.take(), message + message + message + message);
    EXPECT_EQ(target.getTexture().getNativeHandle(), 0u);

    // A failed create leaves a texture made before as it was.
    ASSERT_TRUE(target.create(8, 8));
    EXPECT_FALSE(target.create(0, 8));
    capture.take();
    EXPECT_EQ(target.getSize(), Vector2u(8, 8));
    target.clear(Color::Green);
    target.display();
    EXPECT_EQ(target.getTexture().copyToImage().getPixel(3, 3), Color::Green);
}

TEST(RenderTexture, RefusedWithoutFramebufferObjects)
{
    {
        // A render texture first, so that the extensions are loaded before the flag is changed.
        RenderTexture loaded;
        ASSERT_TRUE(loaded.create(4, 4));
    }
    const int available = zkogl_ext_EXT_framebuffer_object;
    zkogl_ext_EXT_framebuffer_object = 0;
    RenderTexture target;
    std::string message;
    bool created = true;
    {
        StderrCapture capture;
        created = target.create(16, 16);
        message = capture.take();
    }
    zkogl_ext_EXT_framebuffer_object = available;
    EXPECT_FALSE(created);
    EXPECT_EQ(message, "Failed to create render texture, the driver has no framebuffer objects\n");
    EXPECT_EQ(target.getSize(), Vector2u(0, 0));

    // Once the driver has them again, the same object can be made.
    EXPECT_TRUE(target.create(16, 16));
}

TEST(RenderTexture, DestroyingReleasesTheTexture)
{
    auto window = makeRenderWindow(8, 8);
    unsigned int name = 0;
    {
        RenderTexture target;
        ASSERT_TRUE(target.create(16, 16));
        name = target.getTexture().getNativeHandle();
        ASSERT_TRUE(window->setActive(true));
        EXPECT_TRUE(glIsTexture(name));
    }
    ASSERT_TRUE(window->setActive(true));
    EXPECT_FALSE(glIsTexture(name));
}

// display gives the texture a new identity each time, so that targets that draw it bind it
// afresh instead of trusting what they bound before.
TEST(RenderTexture, DisplayGivesTheTextureANewIdentity)
{
    RenderTexture target;
    ASSERT_TRUE(target.create(8, 8));
    const std::uint64_t created = target.getTexture().getCacheId();
    target.clear(Color::Red);
    target.display();
    const std::uint64_t first = target.getTexture().getCacheId();
    target.display();
    const std::uint64_t second = target.getTexture().getCacheId();
    EXPECT_NE(first, created);
    EXPECT_NE(second, first);
}

// A render texture whose context is current on another thread cannot be drawn into here: the
// first refused call says so, the others are refused quietly. Released there (setActive(false)),
// it is drawn into here, then handed back the same way.
TEST(RenderTexture, UsedWhereItsContextIsCurrentElsewhereSaysSoOnce)
{
    RenderTexture target;
    ASSERT_TRUE(target.create(8, 8));
    target.clear(Color::Red);
    target.display();

    std::string refused;
    std::string handedOver;
    zk::Image drawn;
    bool releasedThere = false;
    std::thread(
        [&]
        {
            StderrCapture capture;
            target.clear(Color::Blue);
            target.draw(rectangle(0, 0, 4, 4, Color::Blue));
            target.display();
            refused = capture.take();
        })
        .join();
    EXPECT_EQ(refused, "Failed to activate render texture, its context is current on another "
                       "thread (release it there with setActive(false))\n");
    EXPECT_EQ(target.getTexture().copyToImage().getPixel(1, 1), Color::Red);

    ASSERT_TRUE(target.setActive(false));
    std::thread(
        [&]
        {
            StderrCapture capture;
            target.clear(Color::Green);
            target.draw(rectangle(0, 0, 4, 4, Color::Blue));
            target.display();
            drawn = target.getTexture().copyToImage();
            releasedThere = target.setActive(false);
            handedOver = capture.take();
        })
        .join();
    EXPECT_EQ(handedOver, "");
    EXPECT_TRUE(releasedThere);
    EXPECT_EQ(drawn.getPixel(1, 1), Color::Blue);
    EXPECT_EQ(drawn.getPixel(6, 6), Color::Green);

    StderrCapture capture;
    target.clear(Color::White);
    target.display();
    EXPECT_EQ(target.getTexture().copyToImage().getPixel(6, 6), Color::White);
    EXPECT_EQ(capture.take(), "");
}

// Made and drawn on a thread that ended without releasing it (or displaying it): its context is
// let go with the thread, after what the thread drew, so another thread draws into it and
// destroys it, framebuffer included, silently, and leaves no window or handle behind.
TEST(RenderTexture, OneLeftByAThreadThatEndedIsDrawnAndDestroyedElsewhere)
{
    auto window = makeRenderWindow(8, 8);
    const auto leaveAndDestroy = [](int turn)
    {
        std::unique_ptr<RenderTexture> target;
        bool created = false;
        std::thread(
            [&]
            {
                target = std::make_unique<RenderTexture>();
                created = target->create(8, 8);
                target->clear(Color::Red);
                // Drawn and left without display: the drawing still reaches the texture.
                target->draw(rectangle(4, 4, 4, 4, Color::Yellow));
            })
            .join();
        if (!created)
        {
            ADD_FAILURE() << "turn " << turn << ": the render texture was not created";
            return;
        }

        StderrCapture capture;
        target->draw(rectangle(0, 0, 4, 4, Color::Blue));
        target->display();
        const zk::Image image = target->getTexture().copyToImage();
        EXPECT_EQ(image.getPixel(1, 1), Color::Blue) << "turn " << turn;
        EXPECT_EQ(image.getPixel(6, 6), Color::Yellow) << "turn " << turn;
        EXPECT_EQ(image.getPixel(1, 6), Color::Red) << "turn " << turn;
        target.reset();
        EXPECT_EQ(capture.take(), "") << "turn " << turn;
    };

    // The first turn also makes what the system keeps once threads have had windows.
    leaveAndDestroy(0);
    const ProcessObjects before = countProcessObjects();
    for (int turn = 1; turn < 4; ++turn)
        leaveAndDestroy(turn);
    ProcessObjects after = settledProcessObjects(before, 10000);
    // Wine now and then opens one handle of its own at a random moment: what the turns leak
    // grows again over three more.
    ProcessObjects handlesFrom = before;
    if (after.openHandles > before.openHandles)
    {
        handlesFrom = after;
        for (int turn = 4; turn < 7; ++turn)
            leaveAndDestroy(turn);
        after = settledProcessObjects(handlesFrom, 10000);
    }
    EXPECT_EQ(after.processWindows, before.processWindows);
    EXPECT_EQ(after.openHandles, handlesFrom.openHandles);
}
