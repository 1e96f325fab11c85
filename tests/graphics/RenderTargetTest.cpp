/*
 * Draws through `zk::RenderTarget` into small windows and checks the outcome in two ways: by
 * pixels read back with `capture`, and by asking OpenGL for its current state. Several tests alter
 * that state with raw OpenGL calls between two draws; a value that survives the next draw shows
 * that the target relied on its own record and sent nothing. The OpenGL queries read whichever
 * context is current, so they follow an operation on the window under test. The number of vertices
 * selects the path: `quad` gives four, the small batch, and `fan` gives five.
 */
#include "GLFlags.hpp"
#include "graphics/gl/GLExtensions.hpp"
#include "graphics/RenderSupport.hpp"

#include <support/KernelCallCounter.hpp>
#include <support/StderrCapture.hpp>

#include <zk/Context.hpp>
#include <zk/Sprite.hpp>
#include <zk/Transform.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <thread>
#include <vector>

using zk::Color;
using zk::PrimitiveType;
using zk::RenderStates;
using zk::Vector2f;
using zk::Vector2i;
using zk::Vertex;

namespace
{

// A quad of one colour over the rectangle, as a triangle strip.
std::vector<Vertex> quad(float left, float top, float width, float height, Color color)
{
    // Strip order, left edge first and then right edge, so the two triangles share the diagonal.
    // quad(4, 4, 4, 4) gives (4, 4), (4, 8), (8, 4), (8, 8) and fills pixels 4 to 7 both ways.
    return {Vertex(Vector2f(left, top), color), Vertex(Vector2f(left, top + height), color),
            Vertex(Vector2f(left + width, top), color),
            Vertex(Vector2f(left + width, top + height), color)};
}

// Five vertices: a fan over the same rectangle, drawn without the small-batch path.
std::vector<Vertex> fan(float left, float top, float width, float height, Color color)
{
    // The centre must come first, because a fan joins each later pair of neighbours to its first
    // vertex.
    return {Vertex(Vector2f(left + width / 2, top + height / 2), color),
            Vertex(Vector2f(left, top), color), Vertex(Vector2f(left + width, top), color),
            Vertex(Vector2f(left + width, top + height), color),
            Vertex(Vector2f(left, top + height), color)};
}

// Takes the result of either helper above and tells them apart by size alone: four vertices are
// drawn as a strip, another count as a fan. A four-vertex fan would therefore come out as a strip.
void drawQuad(zk::RenderTarget& target, const std::vector<Vertex>& vertices,
              const RenderStates& states = RenderStates::Default)
{
    target.draw(vertices.data(), vertices.size(),
                vertices.size() == 4 ? PrimitiveType::TriangleStrip : PrimitiveType::TriangleFan,
                states);
}

// Reads from the context current on the calling thread, so call it after a draw into the window
// being examined.
std::vector<float> modelView()
{
    std::vector<float> matrix(16);
    glGetFloatv(GL_MODELVIEW_MATRIX, matrix.data());
    return matrix;
}

// The address OpenGL last received for its vertex array. It is only compared, not read through, so
// it tells whose memory the target handed over: the caller's vector or another buffer.
const void* vertexPointer()
{
    void* pointer = nullptr;
    glGetPointerv(GL_VERTEX_ARRAY_POINTER, &pointer);
    return pointer;
}

// Copied into a vector so that EXPECT_EQ compares the sixteen values, not two addresses.
std::vector<float> identity()
{
    const float* matrix = zk::Transform::Identity.getMatrix();
    return std::vector<float>(matrix, matrix + 16);
}

} // namespace

TEST(RenderTarget, ClearFillsEveryPixel)
{
    auto window = makeRenderWindow(8, 6);
    window->clear(Color(10, 20, 30, 255));
    const zk::Image image = window->capture();
    // ASSERT, not EXPECT: the loop below must not ask for pixels outside an image of another size.
    // Unequal sides also expose swapped width and height.
    ASSERT_EQ(image.getSize(), zk::Vector2u(8, 6));
    for (unsigned int y = 0; y < 6; ++y)
        for (unsigned int x = 0; x < 8; ++x)
            EXPECT_EQ(image.getPixel(x, y), Color(10, 20, 30, 255)) << x << "," << y;
}

TEST(RenderTarget, ViewportInPixelsAndOnTheGlSide)
{
    auto window = makeRenderWindow(200, 300);
    zk::View view = window->getDefaultView();
    view.setViewport(zk::FloatRect(0.f, 0.f, 0.5f, 0.5f));
    EXPECT_EQ(window->getViewport(view), zk::IntRect(0, 0, 100, 150));

    struct Case
    {
        zk::FloatRect fractions;
        zk::IntRect pixels;
    };
    // Fractions are scaled by the 200 x 300 window: 0.25 * 200 = 50 and 0.5 * 300 = 150. The last
    // row pins rounding to nearest, as plain truncation would give 66 and 99.
    const Case cases[] = {
        {{0.25f, 0.5f, 0.5f, 0.5f}, {50, 150, 100, 150}},
        {{0.f, 0.f, 1.f, 1.f}, {0, 0, 200, 300}},
        {{0.1f, 0.1f, 0.333f, 0.333f}, {20, 30, 67, 100}}, // 66.6 + 0.5 and 99.9 + 0.5
    };
    for (const Case& c : cases)
    {
        // A fresh view with nothing but the viewport set: the pixel rectangle must depend on the
        // fractions and the window's size, not on the view's centre or size.
        zk::View other;
        other.setViewport(c.fractions);
        EXPECT_EQ(window->getViewport(other), c.pixels);
    }

    // OpenGL counts rows from the bottom: the top-left quarter is (0, 150, 100, 150).
    window->setView(view);
    const auto vertices = quad(0, 0, 10, 10, Color::Red);
    drawQuad(*window, vertices);
    // Queried after a draw, by which time the view must have reached OpenGL. The row follows from
    // 300 - (0 + 150) = 150.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[1], 150);
    EXPECT_EQ(viewport[2], 100);
    EXPECT_EQ(viewport[3], 150);
}

TEST(RenderTarget, PixelsAndCoordinatesRoundTrip)
{
    auto window = makeRenderWindow(200, 100);

    // The default view maps pixels one to one.
    const Vector2f world = window->mapPixelToCoords(Vector2i(10, 20));
    EXPECT_NEAR(world.x, 10.f, 1e-3);
    EXPECT_NEAR(world.y, 20.f, 1e-3);
    // Half a pixel in, so that a small float error cannot tip the truncated result into the
    // neighbouring pixel.
    EXPECT_EQ(window->mapCoordsToPixel(Vector2f(10.5f, 20.5f)), Vector2i(10, 20));

    // Rotation, zoom and an offset viewport together, so that an error in one of them cannot hide.
    // The zoom halves the visible world to 100 x 50, and the viewport covers pixels 50 to 199
    // across and the full height.
    zk::View view(Vector2f(50.f, 60.f), Vector2f(200.f, 100.f));
    view.rotate(30.f);
    view.zoom(0.5f);
    view.setViewport(zk::FloatRect(0.25f, 0.f, 0.75f, 1.f));
    window->setView(view);
    // The viewport's first pixel, one inside it, and its last.
    for (const Vector2i pixel : {Vector2i(50, 0), Vector2i(120, 40), Vector2i(199, 99)})
    {
        const Vector2f coords = window->mapPixelToCoords(pixel);
        const Vector2i back = window->mapCoordsToPixel(coords);
        // Converting back truncates: the pixel, or its neighbour when rounding lands below.
        EXPECT_LE(std::abs(back.x - pixel.x), 1) << pixel.x << "," << pixel.y;
        EXPECT_LE(std::abs(back.y - pixel.y), 1) << pixel.x << "," << pixel.y;
    }
    // The centre of the viewport shows the centre of the view.
    const Vector2f centre = window->mapPixelToCoords(Vector2i(125, 50));
    // The viewport starts at x = 50 and is 150 wide, so its middle is 50 + 75 = 125, and 100 / 2 =
    // 50 down. Rotation and zoom turn about the view's centre and leave it in place.
    EXPECT_NEAR(centre.x, 50.f, 1e-3);
    EXPECT_NEAR(centre.y, 60.f, 1e-3);
}

TEST(RenderTarget, NothingToDrawDoesNotEvenActivate)
{
    auto window = makeRenderWindow(16, 16);
    auto other = makeRenderWindow(16, 16);
    ASSERT_TRUE(other->setActive(true));
    // Asked of the system rather than of the library, so the check does not depend on the
    // library's own record of what is current.
    const HGLRC current = wglGetCurrentContext();
    const auto vertices = quad(0, 0, 4, 4, Color::Red);

    window->draw(vertices.data(), 0, PrimitiveType::Triangles);
    // The count is four here, so the null pointer alone has to stop the draw.
    window->draw(nullptr, 4, PrimitiveType::TriangleStrip);
    EXPECT_EQ(wglGetCurrentContext(), current);
}

TEST(RenderTarget, DrawsIntoItsOwnWindowWhateverWasActivatedBetweenDraws)
{
    auto window = makeRenderWindow(16, 16);
    auto other = makeRenderWindow(16, 16);
    zk::Context context;
    struct Case
    {
        const char* what;
        // Runs between the red and the green draw of a round.
        std::function<void()> meanwhile;
    };
    // The thread case has to stay last: the check after the loop looks for what that thread drew.
    const Case cases[] = {
        {"nothing", [] {}},
        {"another window activated",
         [&]
         {
             other->setActive(true);
         }},
        {"a context activated",
         [&]
         {
             context.setActive(true);
         }},
        {"the window deactivated",
         [&]
         {
             window->setActive(false);
         }},
        {"another thread drew into the window",
         [&]
         {
             // A context can be current on one thread at a time, so this thread lets go before the
             // other one draws.
             window->setActive(false);
             std::thread(
                 [&]
                 {
                     drawQuad(*window, quad(8, 8, 8, 8, Color::Blue));
                     // Released again before the thread ends, so that the green draw can take the
                     // context back here.
                     window->setActive(false);
                 })
                 .join();
         }},
    };
    for (const Case& c : cases)
    {
        // Both windows start each round black, so a green square that went to the wrong window
        // would show at (5, 5) there.
        other->clear();
        window->clear();
        drawQuad(*window, quad(0, 0, 16, 16, Color::Red));
        c.meanwhile();
        drawQuad(*window, quad(4, 4, 4, 4, Color::Green));

        const zk::Image image = window->capture();
        EXPECT_EQ(image.getPixel(1, 1), Color::Red) << c.what;
        EXPECT_EQ(image.getPixel(5, 5), Color::Green) << c.what;
        EXPECT_EQ(other->capture().getPixel(5, 5), Color::Black) << c.what;
    }
    // Nothing cleared the window after the last round, so the thread's blue square, pixels 8 to 15
    // both ways, must still be there under the later draw.
    EXPECT_EQ(window->capture().getPixel(12, 12), Color::Blue);
}

TEST(RenderTarget, RepeatedDrawsFindTheirContextCurrentFromTheTargetsRecord)
{
    auto window = makeRenderWindow(16, 16);
    auto other = makeRenderWindow(16, 16);
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(quadrantImage(), zk::IntRect()));
    const zk::Sprite sprite(texture);
    // The first draw sets the target's states up, which may switch contexts on the way; the
    // second one takes the target's record.
    window->draw(sprite);
    window->draw(sprite);

    // The registry keeps each thread's current context in thread-local slots: a draw that
    // finds its record valid reads none of them.
    KernelCallCounter<decltype(&TlsGetValue)> slotReads("TlsGetValue", L"zelk-system.dll");
    // Without this, a counter that failed to attach would report zero and the test would pass
    // having measured nothing.
    ASSERT_TRUE(slotReads.isActive());
    // Ten clears and fifty draws, with no other context made current in between.
    for (int frame = 0; frame < 10; ++frame)
    {
        window->clear();
        for (int draw = 0; draw < 5; ++draw)
            window->draw(sprite);
    }
    const int readsWhileCurrent = slotReads.count();
    EXPECT_EQ(readsWhileCurrent, 0);

    // Once another context was made current the registry is asked again.
    other->setActive(true);
    // Reset after `setActive`, so that the reads counted below belong to the draw and not to the
    // activation.
    slotReads.reset();
    window->draw(sprite);
    EXPECT_GT(slotReads.count(), 0);
    EXPECT_EQ(window->capture().getPixel(0, 0), Color::Red);
}

TEST(RenderTarget, SmallBatchesKeepTheMatrixAndArrays)
{
    auto window = makeRenderWindow(32, 32);
    const auto big = fan(0, 0, 8, 8, Color::Red);
    const auto small = quad(0, 0, 8, 8, Color::Green);

    // Five vertices: the translation goes into the model-view matrix and OpenGL reads the caller's
    // array directly.
    drawQuad(*window, big, zk::Transform().translate(3.f, 4.f));
    EXPECT_EQ(vertexPointer(), static_cast<const void*>(big.data()));
    EXPECT_NE(modelView(), identity());

    // Four vertices after five: identity matrix, arrays on the target's own copy.
    drawQuad(*window, small, zk::Transform().translate(3.f, 4.f));
    // The same (3, 4) translation was passed, yet it is not in the matrix.
    EXPECT_EQ(modelView(), identity());
    const void* cache = vertexPointer();
    EXPECT_NE(cache, static_cast<const void*>(small.data()));
    EXPECT_NE(cache, static_cast<const void*>(big.data()));

    // Another small batch touches neither: a matrix loaded behind the target's back stays.
    zk::Transform doubled;
    // Must differ from identity, otherwise a target that reloaded its matrix would go unnoticed.
    doubled.scale(2.f, 2.f);
    glLoadMatrixf(doubled.getMatrix());
    drawQuad(*window, small);
    EXPECT_EQ(modelView(), std::vector<float>(doubled.getMatrix(), doubled.getMatrix() + 16));
    EXPECT_EQ(vertexPointer(), cache);
}

TEST(RenderTarget, SameSpriteTwiceSetsTextureAndBlendingOnce)
{
    auto window = makeRenderWindow(32, 32);
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(quadrantImage(), zk::IntRect()));
    zk::Texture other;
    // A second real texture, so that binding it by hand leaves a valid name that differs from the
    // sprite's.
    ASSERT_TRUE(other.create(4, 4));
    const zk::Sprite sprite(texture);

    window->draw(sprite, RenderStates::Default);
    EXPECT_EQ(static_cast<GLuint>(integerState(GL_TEXTURE_BINDING_2D)), texture.getNativeHandle());
    EXPECT_EQ(integerState(GL_BLEND_SRC), GL_SRC_ALPHA);

    // Changed behind the target's back, and left so by the second draw.
    glBindTexture(GL_TEXTURE_2D, other.getNativeHandle());
    glBlendFunc(GL_ONE, GL_ZERO);
    // Had the target sent either state again, the queries below would show the sprite's texture
    // and GL_SRC_ALPHA.
    window->draw(sprite, RenderStates::Default);
    EXPECT_EQ(static_cast<GLuint>(integerState(GL_TEXTURE_BINDING_2D)), other.getNativeHandle());
    EXPECT_EQ(integerState(GL_BLEND_SRC), GL_ONE);

    // clear leaves the binding alone, so a frame of the same sprite binds nothing either.
    window->clear();
    EXPECT_EQ(static_cast<GLuint>(integerState(GL_TEXTURE_BINDING_2D)), other.getNativeHandle());
    window->draw(sprite, RenderStates::Default);
    EXPECT_EQ(static_cast<GLuint>(integerState(GL_TEXTURE_BINDING_2D)), other.getNativeHandle());

    // After resetGLStates, which is how the target is told of changes behind its back, the
    // next draw binds the sprite's texture again.
    window->resetGLStates();
    window->draw(sprite, RenderStates::Default);
    EXPECT_EQ(static_cast<GLuint>(integerState(GL_TEXTURE_BINDING_2D)), texture.getNativeHandle());
}

TEST(RenderTarget, ViewIsAppliedOnceAfterSetView)
{
    auto window = makeRenderWindow(40, 30);
    const auto vertices = quad(0, 0, 4, 4, Color::Red);
    drawQuad(*window, vertices);

    // Values that no view of this 40 x 30 window would give here, so x = 1 after the draw means
    // the viewport was not sent again.
    glViewport(1, 2, 3, 4);
    drawQuad(*window, vertices);
    EXPECT_EQ(integerState(GL_VIEWPORT), 1);

    // Setting the very same view is enough to have it applied at the next draw; the target must
    // not skip it as unchanged.
    window->setView(window->getView());
    drawQuad(*window, vertices);
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[0], 0);
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 30);
}

TEST(RenderTarget, BlendPresetsOnKnownColours)
{
    const Color destination(100, 150, 200, 255);
    const Color source(200, 50, 0, 128);
    const float a = 128.f / 255.f;
    // One channel of the blend equation: source times its factor plus destination times its
    // factor, capped at 255 and rounded.
    auto blend = [](float s, float sf, float d, float df)
    {
        const float value = s * sf + d * df;
        return static_cast<int>(std::lround(value > 255.f ? 255.f : value));
    };
    struct Case
    {
        const char* name;
        zk::BlendMode mode;
        Color expected;
    };
    // For red under alpha: 200 * 0.502 + 100 * 0.498 = 150.2, so 150. Under add the destination
    // keeps its full weight: 100.4 + 100 = 200. Under multiply: 200 * 100 / 255 = 78. Without
    // blending the source replaces everything, its alpha of 128 included.
    const Case cases[] = {
        {"alpha", zk::BlendAlpha,
         Color(blend(200, a, 100, 1 - a), blend(50, a, 150, 1 - a), blend(0, a, 200, 1 - a),
               blend(128, 1, 255, 1 - a))},
        {"add", zk::BlendAdd,
         Color(blend(200, a, 100, 1), blend(50, a, 150, 1), blend(0, a, 200, 1), 255)},
        {"multiply", zk::BlendMultiply,
         Color(blend(200, 100 / 255.f, 0, 0), blend(50, 150 / 255.f, 0, 0), 0,
               blend(128, 1, 0, 0))},
        {"none", zk::BlendNone, source},
    };
    auto window = makeRenderWindow(4, 4);
    for (const Case& c : cases)
    {
        // Each mode needs the known destination back, since the previous one has overwritten it.
        window->clear(destination);
        drawQuad(*window, quad(0, 0, 4, 4, source), c.mode);
        const Color result = window->capture().getPixel(1, 1);
        // Two steps of tolerance per channel leave room for the driver's own rounding.
        EXPECT_TRUE(closeTo(result, c.expected, 2))
            << c.name << ": " << result << " expected " << c.expected;
    }
}

TEST(RenderTarget, MissingBlendEquationsAreReportedOnce)
{
    auto first = makeRenderWindow(4, 4);
    auto second = makeRenderWindow(4, 4);
    // Drawn while the flags still hold their real values, so that first-use set-up is over before
    // they are changed.
    drawQuad(*first, quad(0, 0, 4, 4, Color::Red));

    const zk::BlendMode subtracting(zk::BlendMode::SrcAlpha, zk::BlendMode::One,
                                    zk::BlendMode::Subtract);
    std::string messages;
    {
        // Answer as a driver without the min/max and subtract extensions would.
        const GlExtensionFlagsGuard flags;
        zkogl_ext_EXT_blend_minmax = 0;
        zkogl_ext_EXT_blend_subtract = 0;
        StderrCapture capture;
        // The mode changes with every draw on the first window, so none can be skipped as already
        // set. The second window then asks for subtraction too, and must add no second report.
        drawQuad(*first, quad(0, 0, 4, 4, Color::Red), zk::BlendAdd);
        drawQuad(*first, quad(0, 0, 4, 4, Color::Red), subtracting);
        drawQuad(*first, quad(0, 0, 4, 4, Color::Red), zk::BlendAdd);
        drawQuad(*second, quad(0, 0, 4, 4, Color::Red), subtracting);
        messages = capture.take();
    }

    EXPECT_EQ(messages, "OpenGL extension EXT_blend_minmax and/or EXT_blend_subtract unavailable\n"
                        "Selecting a blend equation not possible\n"
                        "Ensure that hardware acceleration is enabled if available\n");
}

TEST(RenderTarget, PushAndPopAroundRawOpenGl)
{
    auto window = makeRenderWindow(20, 20);
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(quadrantImage(), zk::IntRect()));
    zk::Sprite sprite(texture);
    sprite.setScale(10.f, 10.f);
    window->clear();
    // Leaves a texture and additive blending in force, two states that the checks after the pop
    // can recognise.
    window->draw(sprite, zk::BlendAdd);

    GLfloat projection[16];
    glGetFloatv(GL_PROJECTION_MATRIX, projection);

    window->pushGLStates();
    // The application's own drawing, with states of its own.
    glMatrixMode(GL_PROJECTION);
    // With an identity projection, coordinates run from -1 to 1 across the window, so the quad
    // from (0, 0) to (1, 1) covers pixels 10 to 19 across and the top ten rows.
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glBlendFunc(GL_ONE, GL_ZERO);
    glBegin(GL_QUADS);
    glColor4ub(0, 0, 255, 255);
    glVertex2f(0.f, 0.f);
    glVertex2f(1.f, 0.f);
    glVertex2f(1.f, 1.f);
    glVertex2f(0.f, 1.f);
    glEnd();
    window->popGLStates();

    GLfloat restored[16];
    glGetFloatv(GL_PROJECTION_MATRIX, restored);
    // Compared exactly: the matrix is expected back as it was, not recomputed to something close.
    EXPECT_TRUE(std::equal(projection, projection + 16, restored));
    EXPECT_TRUE(glIsEnabled(GL_TEXTURE_2D));
    EXPECT_EQ(integerState(GL_BLEND_DST), GL_ONE); // BlendAdd's, from before the push
    // The application's quad covers the top-right quarter of the window.
    EXPECT_EQ(window->capture().getPixel(15, 4), Color(0, 0, 255, 255));

    // After the pop, drawing an untextured quad with alpha blending really draws it so, even
    // though the restored state had a texture bound and additive blending.
    drawQuad(*window, quad(0, 0, 20, 20, Color(0, 255, 0, 255)));
    const zk::Image image = window->capture();
    // The sprite, scaled by ten, had left red here. Additive blending would turn it yellow, (255,
    // 255, 0); opaque green under alpha blending replaces it.
    EXPECT_EQ(image.getPixel(2, 2), Color(0, 255, 0, 255));
    EXPECT_EQ(image.getPixel(15, 15), Color(0, 255, 0, 255));
}
