/*
 * Draws the same scenes with batching off and then on, and requires identical pixels, the
 * unbatched run being the reference. In the first test each entry of reasons() draws into a Scene,
 * may store captures on the way, and the loop appends a final one; the two lists are then compared
 * index by index. The second test also counts OpenGL draw calls, to show that batching really
 * merges draws. The windows are reused between runs and only batching and the cleared picture are
 * renewed, so a case must put back any other state it changes.
 */
#include "graphics/GlCallCounter.hpp"
#include "graphics/RenderSupport.hpp"

#include <support/StderrCapture.hpp>

#include <zk/CircleShape.hpp>
#include <zk/RectangleShape.hpp>
#include <zk/RenderTexture.hpp>
#include <zk/Shader.hpp>
#include <zk/Sprite.hpp>
#include <zk/VertexArray.hpp>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

using zk::Color;
using zk::PrimitiveType;
using zk::RenderStates;
using zk::Vector2f;
using zk::Vertex;

namespace
{

const Color Background(10, 20, 30, 255);

// A quad of one colour as a four-vertex strip, the kind of draw that joins a batch.
void drawQuad(zk::RenderTarget& target, float left, float top, float width, float height,
              Color color, const RenderStates& states = RenderStates::Default)
{
    // Strip order: the left edge from top to bottom, then the right edge, giving two triangles
    // that share the diagonal from bottom left to top right.
    const Vertex vertices[4] = {Vertex(Vector2f(left, top), color),
                                Vertex(Vector2f(left, top + height), color),
                                Vertex(Vector2f(left + width, top), color),
                                Vertex(Vector2f(left + width, top + height), color)};
    target.draw(vertices, 4, PrimitiveType::TriangleStrip, states);
}

zk::Texture oneColorTexture(Color color, unsigned int size = 2)
{
    zk::Image image;
    image.create(size, size, color);
    zk::Texture texture;
    texture.loadFromImage(image, zk::IntRect());
    return texture;
}

// The size on screen is the texture's side times the scale: a 2-pixel texture at scale 16 covers
// 32 x 32 pixels.
zk::Sprite spriteAt(const zk::Texture& texture, float x, float y, float scale)
{
    zk::Sprite sprite(texture);
    sprite.setPosition(x, y);
    sprite.setScale(scale, scale);
    return sprite;
}

// OpenGL of the program's own: a blue quad over the top-right quarter of the target.
void rawBlueQuarter()
{
    // With both matrices at identity the rectangle is in clip coordinates, where 0 to 1 is the
    // right half and the upper half: x 32 to 64 and y 0 to 32 in the 64 x 64 window. The matrices,
    // texturing and colour stay changed, so callers must restore or reset the states before
    // drawing through the library again.
    glMatrixMode(GL_PROJECTION);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    glLoadIdentity();
    glDisable(GL_TEXTURE_2D);
    glColor4ub(0, 0, 255, 255);
    glRectf(0.f, 0.f, 1.f, 1.f);
}

// Ignores the vertices' colour, so the white quads drawn with it show the parameter's value.
const char* const ColorFragment = "uniform vec4 color;\n"
                                  "void main() { gl_FragColor = color; }\n";

// What a case draws into and with, and the pictures it reads on the way.
struct Scene
{
    // All three are references: the windows outlive the case, and what it adds to seen lands in
    // the list of the current run.
    zk::RenderWindow& window;
    zk::RenderWindow& other;
    std::vector<zk::Image>& seen;
};

struct Reason
{
    const char* what;
    std::function<void(Scene&)> draw;
};

// The cases overlap quads or change something a waiting draw depends on, so that a batch sent too
// late or out of order can alter pixels. Each must store the same number of captures in both runs.
// The last one wraps around the 64 x 64 window after 4096 quads, so its 20 000 quads cover every
// pixel at least four times and the latest colour has to win.
std::vector<Reason> reasons()
{
    return {
        {"a draw with another texture",
         [](Scene& scene)
         {
             const zk::Texture red = oneColorTexture(Color::Red);
             const zk::Texture green = oneColorTexture(Color::Green);
             // The three sprites are 32 pixels wide and start at 0, 16 and 24, so each covers part
             // of the one before. Merging the two red ones into one batch would put green on the
             // wrong side of one of them.
             scene.window.draw(spriteAt(red, 0, 0, 16));
             scene.window.draw(spriteAt(green, 16, 16, 16));
             scene.window.draw(spriteAt(red, 24, 24, 16));
         }},
        {"a draw with another blend mode",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 40, 40, Color(255, 0, 0, 128));
             drawQuad(scene.window, 20, 20, 40, 40, Color(0, 128, 0, 255), zk::BlendAdd);
             // Back to the default blending over both earlier quads. The translucent colours make
             // the result depend on the order and on the mode each quad was given.
             drawQuad(scene.window, 30, 0, 20, 60, Color(0, 0, 255, 128));
         }},
        {"a draw that does not join the batch",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 40, 40, Color::Red);
             zk::VertexArray lines(PrimitiveType::Lines);
             for (int i = 0; i < 20; ++i)
             {
                 // The half-pixel coordinates run through pixel centres: y 0.5, 2.5 and so on to
                 // 38.5, across the red quad. The blue quad that follows must cover the lines in
                 // turn.
                 lines.append(
                     Vertex(Vector2f(0.5f, 2.f * static_cast<float>(i) + 0.5f), Color::Green));
                 lines.append(
                     Vertex(Vector2f(63.5f, 2.f * static_cast<float>(i) + 0.5f), Color::Green));
             }
             scene.window.draw(lines);
             drawQuad(scene.window, 10, 10, 10, 40, Color::Blue);
         }},
        {"clear",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 40, 40, Color::Red);
             // The red quad was drawn before this and must vanish; sent afterwards, it would show
             // on the cyan.
             scene.window.clear(Color::Cyan);
             drawQuad(scene.window, 20, 20, 10, 10, Color::Green);
         }},
        {"setView",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 16, 16, Color::Red);
             zk::View moved = scene.window.getDefaultView();
             // Moving the view by (-32, -16) shifts what is drawn by (32, 16), so the green quad
             // appears at (32, 16) while the red one stays at (0, 0). Sent under the new view, the
             // red quad would end up beneath the green one.
             moved.move(-32, -16);
             scene.window.setView(moved);
             drawQuad(scene.window, 0, 0, 16, 16, Color::Green);
             // The test's loop never sets the view, so a moved one would carry over into the next
             // run and the cases after it.
             scene.window.setView(scene.window.getDefaultView());
         }},
        {"a capture between draws",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 16, 16, Color::Red);
             // This picture must hold the red quad and not yet the green one.
             scene.seen.push_back(scene.window.capture());
             drawQuad(scene.window, 8, 8, 16, 16, Color::Green);
         }},
        {"a texture updated between draws",
         [](Scene& scene)
         {
             zk::Texture texture = oneColorTexture(Color::Red);
             scene.window.draw(spriteAt(texture, 0, 0, 16));
             zk::Image green;
             green.create(2, 2, Color::Green);
             // The first sprite has to keep the red it was drawn with. If its draw reached OpenGL
             // only after the update, both sprites would be green.
             texture.update(green);
             scene.window.draw(spriteAt(texture, 32, 0, 16));
         }},
        {"a texture's filtering changed between draws",
         [](Scene& scene)
         {
             zk::Image image = oneColorTexture(Color::Red).copyToImage();
             // One blue texel among the red gives the smoothing something to blend; on a single
             // colour, filtered and unfiltered sprites would look alike.
             image.setPixel(1, 1, Color::Blue);
             zk::Texture texture;
             texture.loadFromImage(image, zk::IntRect());
             scene.window.draw(spriteAt(texture, 0, 0, 16));
             texture.setSmooth(true);
             scene.window.draw(spriteAt(texture, 32, 32, 16));
         }},
        {"a texture copied from the window between draws",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 16, 16, Color::Red);
             zk::Texture copy;
             copy.create(64, 64);
             // Reads the window's pixels, so the red quad must already be in them. The copy is
             // stored at once, before the green quad is drawn.
             copy.update(scene.window);
             scene.seen.push_back(copy.copyToImage());
             drawQuad(scene.window, 8, 8, 16, 16, Color::Green);
         }},
        {"a texture destroyed after its draw",
         [](Scene& scene)
         {
             {
                 // The inner block ends the texture's life while its sprite may still be waiting;
                 // the blue square must appear nevertheless.
                 const zk::Texture blue = oneColorTexture(Color::Blue);
                 scene.window.draw(spriteAt(blue, 4, 4, 16));
             }
             drawQuad(scene.window, 40, 40, 8, 8, Color::Red);
         }},
        {"a shader's parameter changed between draws",
         [](Scene& scene)
         {
             zk::Shader shader;
             // Leaving here draws nothing, so the picture stays plain background and the check for
             // more than 50 changed pixels fails. A shader that won't load is therefore not passed
             // over silently. The render texture case ends the same way if its canvas can't be
             // created.
             if (!shader.loadFromMemory(ColorFragment, zk::Shader::FragmentShader))
                 return;
             shader.setParameter("color", Color::Red);
             drawQuad(scene.window, 0, 0, 16, 16, Color::White, &shader);
             // The first quad must stay red: the parameter belongs to the shader and not to the
             // draw, so a quad still waiting here would turn green.
             shader.setParameter("color", Color::Green);
             drawQuad(scene.window, 32, 32, 16, 16, Color::White, &shader);
         }},
        {"pushGLStates and OpenGL of the program's own",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 64, 64, Color::Red);
             // The red quad fills the window and must be sent before the raw OpenGL, or it would
             // hide the blue quarter. The green quad at (40, 20) then lies on the blue, which also
             // shows that the library's states are back.
             scene.window.pushGLStates();
             rawBlueQuarter();
             scene.window.popGLStates();
             drawQuad(scene.window, 40, 20, 8, 8, Color::Green);
         }},
        {"setActive and OpenGL of the program's own, then resetGLStates",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 64, 64, Color::Red);
             // Makes the context current for the raw calls. The waiting red quad has to go out by
             // now, since the library takes no part in what follows until resetGLStates.
             scene.window.setActive(true);
             rawBlueQuarter();
             scene.window.resetGLStates();
             drawQuad(scene.window, 40, 20, 8, 8, Color::Green);
         }},
        {"another window drawn between draws",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 16, 16, Color::Red);
             scene.other.clear(Color::Yellow);
             drawQuad(scene.other, 0, 0, 8, 8, Color::Magenta);
             drawQuad(scene.window, 8, 8, 16, 16, Color::Green);
             // The other window's picture is stored as well, so a quad that ended up in the wrong
             // window shows in one of the two comparisons.
             scene.seen.push_back(scene.other.capture());
         }},
        {"another thread drawing into the window",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 16, 16, Color::Red);
             // A context can be current in only one thread at a time, so this thread gives it up
             // before the worker draws, and the worker does so before it ends. The join keeps the
             // order red, blue, green.
             scene.window.setActive(false);
             std::thread(
                 [&]
                 {
                     drawQuad(scene.window, 8, 8, 16, 16, Color::Blue);
                     scene.window.setActive(false);
                 })
                 .join();
             drawQuad(scene.window, 16, 16, 16, 16, Color::Green);
         }},
        {"a render texture drawn into, then shown",
         [](Scene& scene)
         {
             zk::RenderTexture canvas;
             if (!canvas.create(32, 32))
                 return;
             drawQuad(scene.window, 0, 0, 64, 8, Color::Red);
             canvas.clear(Color::Blue);
             drawQuad(canvas, 0, 0, 16, 16, Color::Green);
             canvas.display();
             // The canvas is shown twice, with a yellow quad added in between. The first sprite
             // covers 16 to 48; the second covers 32 to 64, green at its top left and yellow at
             // its bottom right.
             scene.window.draw(spriteAt(canvas.getTexture(), 16, 16, 1));
             drawQuad(canvas, 16, 16, 16, 16, Color::Yellow);
             canvas.display();
             scene.window.draw(spriteAt(canvas.getTexture(), 32, 32, 1));
         }},
        {"another target destroyed with draws waiting",
         [](Scene& scene)
         {
             drawQuad(scene.window, 0, 0, 16, 16, Color::Red);
             {
                 auto doomed = makeRenderWindow(16, 16);
                 // Left unsent when the block ends. It must not turn up in the surviving window,
                 // where it would cover the red quad.
                 drawQuad(*doomed, 0, 0, 16, 16, Color::Green);
             }
             drawQuad(scene.window, 8, 8, 16, 16, Color::Green);
         }},
        {"a batch full of quads",
         [](Scene& scene)
         {
             // More quads than one batch holds, each of a colour of its own.
             for (int i = 0; i < 20000; ++i)
                 drawQuad(scene.window, static_cast<float>(i % 64),
                          static_cast<float>((i / 64) % 64), 1, 1,
                          Color(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(i / 256),
                                static_cast<std::uint8_t>(i % 7 * 30)));
         }},
    };
}

} // namespace

// Each of the reasons for which a waiting batch is sent, drawn with and without batching:
// the pictures, at the end and those read on the way, are the same.
TEST(RenderTargetBatch, EachReasonToSendTheBatchKeepsThePictureOfDrawingOneByOne)
{
    auto window = makeRenderWindow(64, 64);
    auto other = makeRenderWindow(16, 16);
    zk::Image background;
    background.create(64, 64, Background);
    for (const Reason& reason : reasons())
    {
        std::vector<zk::Image> pictures[2];
        // Spans both runs of the case, so anything written to stderr in either one fails it.
        StderrCapture messages;
        for (const bool batching : {false, true})
        {
            window->setBatchingEnabled(batching);
            other->setBatchingEnabled(batching);
            window->clear(Background);
            other->clear(Background);
            // The flag serves as the index: 0 holds the pictures drawn one by one, 1 those drawn
            // in batches.
            std::vector<zk::Image>& seen = pictures[batching];
            Scene scene{*window, *other, seen};
            reason.draw(scene);
            seen.push_back(window->capture());
        }
        EXPECT_EQ(messages.take(), "") << reason.what;
        // Stops the test on unequal lists, because the loop below indexes both by the first one's
        // size.
        ASSERT_EQ(pictures[0].size(), pictures[1].size()) << reason.what;
        for (std::size_t i = 0; i < pictures[0].size(); ++i)
            EXPECT_EQ(differentPixels(pictures[1][i], pictures[0][i]), 0)
                << reason.what << ", picture " << i;
        // Two blank pictures would also be equal, so the case must have changed more than 50
        // pixels of the background.
        EXPECT_GT(differentPixels(pictures[0].back(), background), 50) << reason.what;
    }
    window->setBatchingEnabled(true);
    EXPECT_TRUE(window->isBatchingEnabled());
}

// Sprites of one texture, and untextured shapes with their outlines, each take one draw call
// however many there are, sent when the window shows its frame; the picture is that of the
// same draws one by one.
TEST(RenderTargetBatch, CompatibleSpritesAndShapesTakeOneDrawCall)
{
    auto window = makeRenderWindow(100, 100);
    zk::Image image;
    image.create(4, 4, Color::White);
    image.setPixel(1, 2, Color(200, 100, 50, 128));
    zk::Texture texture;
    ASSERT_TRUE(texture.loadFromImage(image, zk::IntRect()));
    std::vector<zk::Sprite> sprites;
    for (int i = 0; i < 200; ++i)
    {
        // Fixed arithmetic scatters the sprites the same way in each run: sprite 3 gets x = 111 %
        // 90 = 21. Scales 1 to 4 make them 4 to 16 pixels wide, and many overlap, so the order of
        // drawing matters, above all at the translucent texel.
        sprites.push_back(spriteAt(texture, static_cast<float>(i * 37 % 90),
                                   static_cast<float>(i * 53 % 90),
                                   1.f + static_cast<float>(i % 4)));
        sprites.back().setRotation(static_cast<float>(i * 29 % 360));
        // Colour, rotation and scale vary while the texture is shared, so the single draw call
        // expected below also demands that none of these splits the batch.
        sprites.back().setColor(Color(255, static_cast<std::uint8_t>(i), 255, 255));
    }
    std::vector<zk::RectangleShape> rectangles;
    std::vector<zk::CircleShape> circles;
    for (int i = 0; i < 50; ++i)
    {
        rectangles.emplace_back(Vector2f(6, 4));
        rectangles.back().setPosition(static_cast<float>(i * 41 % 90),
                                      static_cast<float>(i * 17 % 90));
        rectangles.back().setRotation(static_cast<float>(i * 13));
        rectangles.back().setFillColor(Color(static_cast<std::uint8_t>(i * 5), 200, 0, 200));
        circles.emplace_back(3.f, 12);
        circles.back().setPosition(static_cast<float>(i * 23 % 90),
                                   static_cast<float>(i * 71 % 90));
        // The outline makes each circle two draws, fill and outline, while a rectangle without one
        // takes a single draw.
        circles.back().setOutlineThickness(1.5f);
        circles.back().setOutlineColor(Color::Blue);
    }

    zk::Image pictures[2];
    for (const bool batching : {false, true})
    {
        window->setBatchingEnabled(batching);
        window->clear(Background);
        std::size_t spriteDraws = 0;
        std::size_t shapeDraws = 0;
        {
            GlCallCounter counter;
            ASSERT_TRUE(counter.isActive());
            for (const zk::Sprite& sprite : sprites)
                window->draw(sprite);
            // The shapes' states differ from the sprites': the sprites' batch goes first.
            for (std::size_t i = 0; i < rectangles.size(); ++i)
            {
                window->draw(rectangles[i]);
                window->draw(circles[i]);
            }
            // With batching on, the first rectangle has pushed out the sprites by now and the
            // shapes are still waiting, so this reads 1 and the flush adds 1. With it off, all
            // draws are already counted here, which is why that branch checks only the sum.
            spriteDraws = counter.draws();
            window->flush();
            shapeDraws = counter.draws() - spriteDraws;
        }
        if (batching)
        {
            EXPECT_EQ(spriteDraws, 1u);
            EXPECT_EQ(shapeDraws, 1u);
        }
        else
        {
            // 200 sprites plus 50 pairs of a rectangle (one draw) and a circle (two) make 350.
            EXPECT_EQ(spriteDraws + shapeDraws, sprites.size() + 3 * rectangles.size());
        }
        pictures[batching] = window->capture();
    }
    EXPECT_EQ(differentPixels(pictures[1], pictures[0]), 0);

    // The frame's display sends what waits.
    window->clear(Background);
    // Batching is still on from the loop's last pass. The counter starts after the clear, so it
    // sees only what the sprites and display send.
    GlCallCounter counter;
    for (const zk::Sprite& sprite : sprites)
        window->draw(sprite);
    // Zero shows that the sprites are still held back, so the one call counted after display must
    // be their batch.
    EXPECT_EQ(counter.draws(), 0u);
    window->display();
    EXPECT_EQ(counter.draws(), 1u);
}
