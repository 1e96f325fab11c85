/*
 * Makes OpenGL errors appear at chosen calls and checks that the texture reports them on stderr
 * and otherwise stays as it was. A test takes a TextureState, runs one operation through
 * runWithError, then takes a second state to compare with the first. runWithError ties the GL-call
 * counter, the injected error and the captured message together for that one operation. State
 * snapshots read pixels back through OpenGL, so they are taken outside the counted stretch, where
 * they can neither use up the injected error nor alter the counts. The fixture's window supplies
 * the current context and serves as the source for window copies.
 */
#include <zk/Texture.hpp>

#include "CapturedStderr.hpp"
#include "GlCallCounter.hpp"
#include "ImageFiles.hpp"
#include "TextureTestSupport.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

// What Texture does when the driver reports, through glGetError, that an upload, an
// allocation or a read failed. Errors the driver here raises itself (uploads outside the
// texture) come from it; those it does not raise (GL_OUT_OF_MEMORY) are reported in its place
// by the GL-call counter after the real call.
namespace
{
using zk::Image;
using zk::Texture;
using zk::Vector2u;

// Passed to glEnable to leave GL_INVALID_ENUM pending, as if unrelated code had made a mistake
// before the texture was used.
constexpr unsigned int InvalidEnum = 0xFFFF;

class TextureDriverErrorsTest : public ::testing::Test
{
protected:
    // One window serves the whole suite, so state left in its context carries over from one test
    // to the next.
    static void SetUpTestSuite() { window = std::make_unique<DrawingWindow>(64, 64); }
    // Released here while the suite is being torn down, not during the destruction of statics at
    // process exit.
    static void TearDownTestSuite() { window.reset(); }

    // The raw gl calls in the tests act on whichever context is current, so the window's context
    // is made current before each test body.
    void SetUp() override { window->activate(); }

    static std::unique_ptr<DrawingWindow> window;
};

std::unique_ptr<DrawingWindow> TextureDriverErrorsTest::window;

// What a texture looks like from outside, to show that a failure left it alone.
struct TextureState
{
    // Zero by zero for a texture without storage.
    Vector2u size;
    // The OpenGL name; an unchanged value shows that the storage was not swapped for a new
    // texture.
    unsigned int handle;
    // Rises with each change of content, so it also exposes an upload that happened to write
    // identical pixels.
    std::uint64_t id;
    std::vector<unsigned char> pixels;

    // Members are initialised in the order they are declared, so the id is read before copyToImage
    // runs. The read-back issues OpenGL calls of its own, so a snapshot must not be built while an
    // error is armed for glGetTexImage.
    explicit TextureState(const Texture& texture)
        : size(texture.getSize()), handle(texture.getNativeHandle()), id(texture.getCacheId()),
          pixels(pixelsOf(texture.copyToImage()))
    {
    }

    bool operator==(const TextureState& other) const
    {
        // The handle and id are compared as well as the pixels: storage rebuilt with the same
        // content would still count as a difference.
        return size == other.size && handle == other.handle && id == other.id &&
               pixels == other.pixels;
    }
};

// What an action wrote to the error stream, and how many textures it made and deleted, run with
// the driver reporting `error` after the next call of `failingCall` (nothing for an error of 0).
struct Outcome
{
    // The complete captured text including the final newline, so an extra or repeated message
    // fails the comparison too.
    std::string message;
    // Calls of glGenTextures during the action; 0 means that existing storage was reused.
    std::size_t generated;
    std::size_t deleted;
};

// The counter is set up first, the error is armed next, and the action runs last. The counts are
// read once the action is over, and the counter goes out of scope on return, so later calls by the
// test are not affected.
template <typename Action>
Outcome runWithError(const char* failingCall, unsigned int error, Action action)
{
    GlCallCounter counter;
    // EXPECT is used because the fatal ASSERT macros return without a value and so cannot stand in
    // a function that returns an Outcome.
    EXPECT_TRUE(counter.isActive());
    // With 0 nothing is armed and the message comes from whatever the real driver answers.
    if (error != 0)
        counter.failAfter(failingCall, error);
    const std::string message = captureStderr(action);
    return {message, counter.count("glGenTextures"), counter.count("glDeleteTextures")};
}

// A refused upload keeps the texture's size, name and identity; its pixels too, unless the
// upload was made and only its error is reported in the driver's place.
void expectUnchanged(const Texture& texture, const TextureState& before, bool samePixels)
{
    // This snapshot must follow the return of runWithError, or its own read-back would be counted.
    const TextureState after(texture);
    EXPECT_EQ(after.size, before.size);
    EXPECT_EQ(after.handle, before.handle);
    EXPECT_EQ(after.id, before.id);
    // An injected error comes after a real upload, so the pixels may already be the new ones; they
    // are compared only when the caller knows the upload was refused.
    if (samePixels)
    {
        EXPECT_EQ(after.pixels, before.pixels);
    }
}

// Asks for 16x8 storage on a texture holding 4x4 pixels and on an empty one. The new texture is
// built beside the old one, so a failure has only the new name to delete.
TEST_F(TextureDriverErrorsTest, StorageTheDriverCannotMakeFailsAndTheOldStorageRemains)
{
    struct Case
    {
        const char* failingCall;
        unsigned int error;
        const char* message;
    };
    // The first two cases fail at the allocation, the third at the name itself, which has a
    // message of its own without a size.
    const Case cases[] = {
        {"glTexImage2D", GL_OUT_OF_MEMORY,
         "Failed to create texture of 16x8 pixels, OpenGL reported GL_OUT_OF_MEMORY\n"},
        {"glTexImage2D", GL_INVALID_VALUE,
         "Failed to create texture of 16x8 pixels, OpenGL reported GL_INVALID_VALUE\n"},
        {"glGenTextures", GL_OUT_OF_MEMORY,
         "Failed to create texture, OpenGL gave no texture name (GL_OUT_OF_MEMORY)\n"},
    };
    for (const Case& c : cases)
    {
        Texture texture;
        ASSERT_TRUE(texture.loadFromImage(patternImage(4, 4)));
        const TextureState before(texture);
        Texture empty;

        for (Texture* created : {&texture, &empty})
        {
            // Starts as the opposite of the expected result, so a create that never assigned it
            // would be noticed.
            bool result = true;
            const Outcome outcome = runWithError(c.failingCall, c.error,
                                                 [&]
                                                 {
                                                     result = created->create(16, 8);
                                                 });
            EXPECT_EQ(outcome.message, c.message);
            EXPECT_FALSE(result) << c.failingCall;

            // The new texture was deleted again; the old one was not touched.
            EXPECT_EQ(outcome.generated, 1u) << c.failingCall;
            EXPECT_EQ(outcome.deleted, 1u) << c.failingCall;
        }
        // Compared after both failures, the one on this texture and the one on the empty texture.
        EXPECT_TRUE(TextureState(texture) == before) << c.failingCall;
        // The empty texture must not keep the size or the name of the attempt that failed.
        EXPECT_EQ(empty.getSize(), Vector2u(0, 0));
        EXPECT_EQ(empty.getNativeHandle(), 0u);
    }
}

// The 8x6 source does not match the 4x4 storage, so the load needs a new texture. It can fail
// while that texture is allocated or while it is filled, and in both cases the new texture is
// deleted and the old one kept.
TEST_F(TextureDriverErrorsTest, ImagesTheDriverCannotTakeAreNotLoaded)
{
    struct Case
    {
        const char* failingCall;
        // An empty rectangle loads the whole image. Otherwise the message names the size of the
        // area: {2, 1, 3, 4} of the 8x6 image gives 3x4.
        zk::IntRect area;
        const char* message;
    };
    const Case cases[] = {
        {"glTexImage2D",
         {},
         "Failed to create texture of 8x6 pixels, OpenGL reported GL_OUT_OF_MEMORY\n"},
        {"glTexSubImage2D",
         {},
         "Failed to load texture from image of 8x6 pixels, OpenGL reported GL_OUT_OF_MEMORY\n"},
        {"glTexSubImage2D",
         {2, 1, 3, 4},
         "Failed to load texture from image of 3x4 pixels, OpenGL reported GL_OUT_OF_MEMORY\n"},
        {"glTexSubImage2D",
         {0, 2, 8, 3},
         "Failed to load texture from image of 8x3 pixels, OpenGL reported GL_OUT_OF_MEMORY\n"},
    };
    for (const Case& c : cases)
    {
        Texture texture;
        ASSERT_TRUE(texture.loadFromImage(patternImage(4, 4)));
        const TextureState before(texture);

        bool loaded = true;
        const Outcome outcome =
            runWithError(c.failingCall, GL_OUT_OF_MEMORY,
                         [&]
                         {
                             loaded = texture.loadFromImage(patternImage(8, 6), c.area);
                         });
        EXPECT_EQ(outcome.message, c.message);
        EXPECT_FALSE(loaded);
        // One deletion is the unfinished new texture; the comparison below shows that it was not
        // the old one.
        EXPECT_EQ(outcome.deleted, 1u) << c.message;
        EXPECT_TRUE(TextureState(texture) == before) << c.message;
    }
}

// A 6x6 image goes into 6x6 storage, so there is no spare texture to throw away when the upload
// fails. The name, size and id must survive even though the pixels may not.
TEST_F(TextureDriverErrorsTest, AnImageLoadedIntoStorageOfItsSizeFailsInPlace)
{
    Texture texture;
    ASSERT_TRUE(texture.loadFromImage(patternImage(6, 6)));
    const TextureState before(texture);
    Image red;
    red.create(6, 6, zk::Color::Red);

    bool loaded = true;
    const Outcome outcome = runWithError("glTexSubImage2D", GL_OUT_OF_MEMORY,
                                         [&]
                                         {
                                             loaded = texture.loadFromImage(red);
                                         });
    EXPECT_EQ(
        outcome.message,
        "Failed to load texture from image of 6x6 pixels, OpenGL reported GL_OUT_OF_MEMORY\n");
    EXPECT_FALSE(loaded);
    // No name generated proves that the load took the in-place path.
    EXPECT_EQ(outcome.generated, 0u);
    // The real upload of the red pixels ran before the error was reported, hence no comparison of
    // pixels.
    expectUnchanged(texture, before, false);

    // Without the error the same load goes into the same storage.
    ASSERT_TRUE(texture.loadFromImage(red));
    EXPECT_EQ(texture.getNativeHandle(), before.handle);
    EXPECT_EQ(pixelsOf(texture.copyToImage()), pixelsOf(red));
}

// The texture is 5x5 and the block 4x4. At x = 2 it would end at 6 and at y = 3 at 7, both past
// the edge, while at (1, 1) it ends exactly at 5 and fails only through the injected error.
TEST_F(TextureDriverErrorsTest, UploadsTheDriverRefusesAreReportedAndChangeNothing)
{
    const Image pixels = patternImage(4, 4);
    struct Case
    {
        unsigned int x, y;
        unsigned int injected; // reported after the real call; 0 for the driver's own answer
        const char* message;
    };
    const Case cases[] = {
        // Past the texture's edge: the driver refuses it itself.
        {2, 0, 0,
         "Failed to update texture with pixels of 4x4 at (2, 0), OpenGL reported "
         "GL_INVALID_VALUE\n"},
        {0, 3, 0,
         "Failed to update texture with pixels of 4x4 at (0, 3), OpenGL reported "
         "GL_INVALID_VALUE\n"},
        {1, 1, GL_OUT_OF_MEMORY,
         "Failed to update texture with pixels of 4x4 at (1, 1), OpenGL reported "
         "GL_OUT_OF_MEMORY\n"},
    };
    for (const Case& c : cases)
    {
        Texture texture;
        ASSERT_TRUE(texture.loadFromImage(patternImage(5, 5)));
        const TextureState before(texture);

        EXPECT_EQ(runWithError("glTexSubImage2D", c.injected,
                               [&]
                               {
                                   texture.update(pixels, c.x, c.y);
                               })
                      .message,
                  c.message);
        // Pixels are compared just for the driver's own refusals, which write nothing.
        expectUnchanged(texture, before, c.injected == 0);
    }
}

// The window is 64x64. It does not fit an 8x8 texture, nor a 64x64 one at x = 1, where it would
// end at 65; at (0, 0) it fits and needs the injected error to fail.
TEST_F(TextureDriverErrorsTest, WindowCopiesTheDriverRefusesAreReportedAndChangeNothing)
{
    window->clear(zk::Color::Red);
    struct Case
    {
        unsigned int textureSize;
        unsigned int x, y;
        unsigned int injected;
        const char* message;
    };
    const Case cases[] = {
        // The window is larger than the texture: the driver refuses it itself.
        {8, 0, 0, 0,
         "Failed to update texture from window of 64x64 at (0, 0), OpenGL reported "
         "GL_INVALID_VALUE\n"},
        {64, 1, 0, 0,
         "Failed to update texture from window of 64x64 at (1, 0), OpenGL reported "
         "GL_INVALID_VALUE\n"},
        {64, 0, 0, GL_OUT_OF_MEMORY,
         "Failed to update texture from window of 64x64 at (0, 0), OpenGL reported "
         "GL_OUT_OF_MEMORY\n"},
    };
    for (const Case& c : cases)
    {
        Texture texture;
        ASSERT_TRUE(texture.loadFromImage(patternImage(c.textureSize, c.textureSize)));
        const TextureState before(texture);

        EXPECT_EQ(runWithError("glCopyTexSubImage2D", c.injected,
                               [&]
                               {
                                   texture.update(window->window(), c.x, c.y);
                               })
                      .message,
                  c.message);
        // The checks below use raw OpenGL calls, so the window's context is made current again
        // first.
        window->activate();

        expectUnchanged(texture, before, c.injected == 0);

        // Still read top row first: the rows were not marked as the window's.
        glMatrixMode(GL_TEXTURE);
        // Binding an upright texture with normalised coordinates leaves the matrix as it is, so a
        // known identity has to be in place beforehand.
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        Texture::bind(&texture, Texture::NormalizedCoordinates);
        // Element 5 scales t. A texture marked as holding the window's bottom-up rows would load
        // -1 here.
        EXPECT_EQ(textureMatrixState()[5], 1.f) << c.message;
        Texture::bind(nullptr);
    }
}

// Reads back one texture with top-down rows and one filled from the window with bottom-up rows,
// since a failed read must give an empty image for either row order.
TEST_F(TextureDriverErrorsTest, PixelsTheDriverCannotReadGiveAnEmptyImage)
{
    Texture plain;
    ASSERT_TRUE(plain.loadFromImage(patternImage(4, 4)));
    Texture fromWindow;
    ASSERT_TRUE(fromWindow.create(64, 64));
    fromWindow.update(window->window());
    window->activate();

    for (const Texture* texture : {&plain, &fromWindow})
    {
        Image image;
        EXPECT_EQ(runWithError("glGetTexImage", GL_OUT_OF_MEMORY,
                               [&]
                               {
                                   image = texture->copyToImage();
                               })
                      .message,
                  "Failed to copy texture to image, OpenGL reported GL_OUT_OF_MEMORY\n");
        EXPECT_EQ(image.getSize(), Vector2u(0, 0));
    }
}

// OpenGL keeps an error until glGetError reads it. Each operation starts with such a leftover and
// must succeed silently rather than report it as its own.
TEST_F(TextureDriverErrorsTest, AnEarlierErrorOfSomeoneElseIsNotBlamedOnTheTexture)
{
    Texture texture;
    ASSERT_TRUE(texture.create(64, 64));
    // The operations share one texture and their order matters: create shrinks it to 8x8, and the
    // loads bring it back to 64x64 so that the window copy at index 4 fits.
    const std::vector<void (*)(Texture&, zk::Window&)> operations = {
        [](Texture& t, zk::Window&)
        {
            EXPECT_TRUE(t.create(8, 8));
        },
        [](Texture& t, zk::Window&)
        {
            EXPECT_TRUE(t.loadFromImage(patternImage(64, 64)));
        },
        [](Texture& t, zk::Window&)
        {
            EXPECT_TRUE(t.loadFromImage(patternImage(80, 80), zk::IntRect(4, 4, 64, 64)));
        },
        [](Texture& t, zk::Window&)
        {
            t.update(patternImage(2, 2), 1, 1);
        },
        [](Texture& t, zk::Window& w)
        {
            t.update(w);
        },
        [](Texture& t, zk::Window&)
        {
            EXPECT_EQ(t.copyToImage().getSize(), t.getSize());
        },
    };
    for (std::size_t i = 0; i < operations.size(); ++i)
    {
        // Raised anew for each operation, because the previous one has consumed the last error.
        glEnable(InvalidEnum);
        const std::uint64_t id = texture.getCacheId();
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          operations[i](texture, window->window());
                      }),
                  "")
            << i;
        // The earlier error was read and dropped before the operation.
        window->activate();
        EXPECT_EQ(glGetError(), static_cast<GLenum>(GL_NO_ERROR)) << i;
        // Indexes 0 to 4 change the texture and must raise its id; index 5 is copyToImage, which
        // just reads.
        if (i < 5)
        {
            EXPECT_GT(texture.getCacheId(), id) << i;
        }
    }
}

// The largest texture the driver announces, asked for on the real driver: llvmpipe makes it
// (16384 x 16384 is 1 GiB); a driver that cannot is reported with its error.
TEST_F(TextureDriverErrorsTest, TheLargestTextureIsMadeOrRefusedWithTheDriversError)
{
    const unsigned int maximum = Texture::getMaximumSize();
    Texture texture;
    // Small known content, needed for the comparison if the large allocation is refused.
    ASSERT_TRUE(texture.loadFromImage(patternImage(4, 4)));
    const TextureState before(texture);

    bool created = false;
    const std::string message = captureStderr(
        [&]
        {
            created = texture.create(maximum, maximum);
        });
    if (created)
    {
        EXPECT_EQ(message, "");
        EXPECT_EQ(texture.getSize(), Vector2u(maximum, maximum));
        // Asks the driver for the width of level 0, so success does not rest on the size the
        // texture object remembers.
        glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
        GLint width = 0;
        glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
        glBindTexture(GL_TEXTURE_2D, 0);
        EXPECT_EQ(static_cast<unsigned int>(width), maximum);
    }
    else
    {
        const std::string size = std::to_string(maximum) + "x" + std::to_string(maximum);
        EXPECT_EQ(message, "Failed to create texture of " + size +
                               " pixels, OpenGL reported GL_OUT_OF_MEMORY\n");
        // A refusal must leave the 4x4 texture fully intact.
        EXPECT_TRUE(TextureState(texture) == before);
    }
}

} // namespace
