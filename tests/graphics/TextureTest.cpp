/*
 * Exercises the texture class against a real OpenGL context and checks results from several sides:
 * the object's own getters, raw OpenGL queries, pixels read back, and pixels drawn into the
 * window. Most tests make a texture with create or loadFromImage, change it, then compare
 * copyToImage with an image built on the CPU. Two quantities recur: the native handle shows
 * whether storage was kept or replaced, and the cache id shows whether an operation counted as a
 * change. GlCallCounter scopes prove that some operations issue no OpenGL calls. The tests share
 * one window and its context, so they restore or preset the bindings and matrices they depend on.
 */
#include <zk/Texture.hpp>

#include "CapturedStderr.hpp"
#include "GlCallCounter.hpp"
#include "ImageFiles.hpp"
#include "TextureTestSupport.hpp"

#include "graphics/gl/GLExtensions.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
using zk::Color;
using zk::Image;
using zk::IntRect;
using zk::Texture;
using zk::Vector2u;

// Element 5 is the t scale and element 13 the t translation, the two that the flip test alters.
const std::array<float, 16> Identity = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

// Every test draws in one window of 64 x 64 pixels, made once.
class TextureTest : public ::testing::Test
{
protected:
    // The window's context must exist before any test touches OpenGL, and it is shared by the
    // whole suite.
    static void SetUpTestSuite() { window = std::make_unique<DrawingWindow>(64, 64); }
    static void TearDownTestSuite() { window.reset(); }

    // Makes the window's context current again, because a test may end with a different one or
    // none.
    void SetUp() override { window->activate(); }

    static std::unique_ptr<DrawingWindow> window;
};

std::unique_ptr<DrawingWindow> TextureTest::window;

// The id is nonzero even before there is storage, and reading back without storage gives an empty
// image.
TEST_F(TextureTest, ANewTextureIsEmpty)
{
    const Texture texture;
    EXPECT_EQ(texture.getSize(), Vector2u(0, 0));
    EXPECT_EQ(texture.getNativeHandle(), 0u);
    EXPECT_FALSE(texture.isSmooth());
    EXPECT_FALSE(texture.isRepeated());
    EXPECT_NE(texture.getCacheId(), 0u);
    EXPECT_EQ(texture.copyToImage().getSize(), Vector2u(0, 0));
}

// Follows one texture through three creates: a first one, one of another size that replaces the
// storage, and one of the same size that keeps it.
TEST_F(TextureTest, CreateMakesStorageOfTheSizeAskedFor)
{
    Texture texture;
    ASSERT_TRUE(texture.create(100, 50));
    EXPECT_EQ(texture.getSize(), Vector2u(100, 50));
    ASSERT_NE(texture.getNativeHandle(), 0u);
    // glIsTexture is true only for a name that has been bound at least once and not deleted, so
    // this shows more than a reserved name.
    EXPECT_TRUE(glIsTexture(texture.getNativeHandle()));

    // The driver takes any size, so the storage is the size asked for.
    const GLuint name = texture.getNativeHandle();
    // The level queries work on the bound texture, so it is bound for them and unbound again
    // afterwards.
    glBindTexture(GL_TEXTURE_2D, name);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glBindTexture(GL_TEXTURE_2D, 0);
    EXPECT_EQ(width, 100);
    EXPECT_EQ(height, 50);

    // Clamped to the edges where the driver can, nearest texel, no mipmaps.
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_MIN_FILTER), GL_NEAREST);

    // Creating again makes the storage in a new OpenGL texture and deletes the old one, even
    // while the old one is bound (which unbinds it).
    glBindTexture(GL_TEXTURE_2D, name);
    ASSERT_TRUE(texture.create(8, 8));
    // OpenGL resets the binding to 0 when the bound texture is deleted; restoring the old name
    // here would bring a dead name back to life.
    EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), 0);
    // OpenGL may hand out a deleted name again, so this relies on the new texture being generated
    // while the old one still holds its name.
    EXPECT_NE(texture.getNativeHandle(), name);
    EXPECT_TRUE(glIsTexture(texture.getNativeHandle()));
    EXPECT_FALSE(glIsTexture(name));
    EXPECT_EQ(texture.getSize(), Vector2u(8, 8));

    // Creating again at the storage's size keeps the storage: nothing is allocated.
    const GLuint kept = texture.getNativeHandle();
    const std::uint64_t id = texture.getCacheId();
    {
        // Scoped so that the counts cover this one create and not the checks around it.
        GlCallCounter counter;
        ASSERT_TRUE(counter.isActive());
        ASSERT_TRUE(texture.create(8, 8));
        EXPECT_EQ(counter.count("glGenTextures"), 0u);
        EXPECT_EQ(counter.count("glTexImage2D"), 0u);
    }
    EXPECT_EQ(texture.getNativeHandle(), kept);
    EXPECT_EQ(texture.getSize(), Vector2u(8, 8));
    // Reusing the storage still counts as a change, so the id rises although the handle stays.
    EXPECT_GT(texture.getCacheId(), id);
}

// Either dimension being 0 is enough for refusal, and the check comes before the existing storage
// is touched.
TEST_F(TextureTest, AZeroSizeIsRefusedAndTheStorageRemains)
{
    Texture texture;
    ASSERT_TRUE(texture.loadFromImage(patternImage(4, 4)));
    const GLuint name = texture.getNativeHandle();
    const std::uint64_t id = texture.getCacheId();

    struct Case
    {
        unsigned int width, height;
        const char* message;
    };
    const Case cases[] = {
        {0, 10, "Failed to create texture, invalid size (0x10)\n"},
        {10, 0, "Failed to create texture, invalid size (10x0)\n"},
        {0, 0, "Failed to create texture, invalid size (0x0)\n"},
    };
    for (const Case& c : cases)
    {
        bool created = true;
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          created = texture.create(c.width, c.height);
                      }),
                  c.message);
        EXPECT_FALSE(created);
    }
    // Checked once after the three refusals, which also shows that they did no harm in sequence.
    EXPECT_EQ(texture.getSize(), Vector2u(4, 4));
    EXPECT_EQ(texture.getNativeHandle(), name);
    EXPECT_EQ(texture.getCacheId(), id);
    EXPECT_EQ(pixelsOf(texture.copyToImage()), pixelsOf(patternImage(4, 4)));
}

// Compares the reported limit with the driver's own GL_MAX_TEXTURE_SIZE, then asks for one pixel
// more than that.
TEST_F(TextureTest, ASizeAboveTheDriverMaximumIsRefused)
{
    const unsigned int maximum = Texture::getMaximumSize();
    ASSERT_GT(maximum, 0u);
    GLint driverMaximum = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &driverMaximum);
    EXPECT_EQ(maximum, static_cast<unsigned int>(driverMaximum));
    window->activate();
    {
        // The driver is asked once per process.
        GlCallCounter counter;
        ASSERT_TRUE(counter.isActive());
        // The value was already read above, so this call must be answered from memory with no
        // OpenGL call at all.
        EXPECT_EQ(Texture::getMaximumSize(), maximum);
        EXPECT_EQ(counter.calls(), std::vector<std::string>());
    }

    Texture texture;
    ASSERT_TRUE(texture.create(2, 2));
    const GLuint name = texture.getNativeHandle();
    bool created = true;
    const std::string message = captureStderr(
        [&]
        {
            // Just the width is over the limit, so the refusal cannot be due to the total number
            // of pixels.
            created = texture.create(maximum + 1, 1);
        });
    EXPECT_FALSE(created);
    EXPECT_EQ(message, "Failed to create texture, its internal size is too high (" +
                           std::to_string(maximum + 1) + "x1, maximum is " +
                           std::to_string(maximum) + "x" + std::to_string(maximum) + ")\n");
    EXPECT_EQ(texture.getSize(), Vector2u(2, 2));
    EXPECT_EQ(texture.getNativeHandle(), name);
}

// Checks the path to the screen as well as the read-back, since an upload with its rows upside
// down could be hidden by a read-back that turns them over again.
TEST_F(TextureTest, ATextureLoadedFromAnImageDrawsTheImage)
{
    // 4 x 4 texels, each drawn over 16 x 16 pixels of the window.
    const Image image = patternImage(4, 4);
    Texture texture;
    ASSERT_TRUE(texture.loadFromImage(image));
    EXPECT_EQ(texture.getSize(), Vector2u(4, 4));

    window->clear(Color::Black);
    // With pixel coordinates the quad's texture corners are given in texels, 0 to 4, and the
    // loaded matrix scales them down.
    Texture::bind(&texture, Texture::PixelCoordinates);
    drawQuad(0, 0, 64, 64, 0, 0, 4, 4);
    Texture::bind(nullptr);
    // Samples the centre of each 16x16 block, at 8, 24, 40 and 56, away from the edges between
    // texels.
    for (unsigned int y = 0; y < 4; ++y)
        for (unsigned int x = 0; x < 4; ++x)
            EXPECT_EQ(window->pixel(x * 16 + 8, y * 16 + 8), patternColor(x, y)) << x << ", " << y;

    EXPECT_EQ(pixelsOf(texture.copyToImage()), pixelsOf(image));
}

// Carries the clipping rules through to real storage: the texture takes the clipped size, for
// example 4x4 for an area of 10x10 at (60, 60).
TEST_F(TextureTest, SubAreasAreLoadedClippedToTheImage)
{
    const Image image = patternImage(64, 64);
    struct Case
    {
        IntRect area;
        IntRect expected;
    };
    const Case cases[] = {
        {IntRect(), IntRect(0, 0, 64, 64)},
        {IntRect(-5, -5, 100, 100), IntRect(0, 0, 64, 64)},
        {IntRect(60, 60, 10, 10), IntRect(60, 60, 4, 4)},
        {IntRect(10, 20, 8, 6), IntRect(10, 20, 8, 6)},
        {IntRect(-5, 3, 7, 1), IntRect(0, 3, 7, 1)},
        {IntRect(63, 0, 1, 64), IntRect(63, 0, 1, 64)},
    };
    for (const Case& c : cases)
    {
        Texture texture;
        ASSERT_TRUE(texture.loadFromImage(image, c.area));
        const IntRect& e = c.expected;
        EXPECT_EQ(texture.getSize(), Vector2u(e.width, e.height));
        // The 64x64 pattern lets an area taken from the wrong place show up as different pixels.
        EXPECT_EQ(pixelsOf(texture.copyToImage()),
                  pixelsOf(subImage(image, e.left, e.top, e.width, e.height)))
            << e.left << ", " << e.top << ", " << e.width << ", " << e.height;
    }
}

// Column 70 lies beyond the 64 columns, so clipping leaves width 0 and height 10. The refusal then
// comes from the size check of create, which explains the 0x10 in the message.
TEST_F(TextureTest, AnAreaOutsideTheImageIsRefused)
{
    const Image image = patternImage(64, 64);
    Texture texture;
    bool loaded = true;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      loaded = texture.loadFromImage(image, IntRect(70, 0, 10, 10));
                  }),
              "Failed to create texture, invalid size (0x10)\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(texture.getNativeHandle(), 0u);
}

// An empty image has no pixels to take, so the load ends at the same size check, here with 0x0.
TEST_F(TextureTest, AnEmptyImageIsRefused)
{
    Texture texture;
    bool loaded = true;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      loaded = texture.loadFromImage(Image());
                  }),
              "Failed to create texture, invalid size (0x0)\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(texture.getNativeHandle(), 0u);
}

// A memory stream whose reading fails.
class BrokenStream : public zk::InputStream
{
public:
    // A negative count signals failure, as opposed to 0 for the end of the data.
    std::int64_t read(void*, std::int64_t) override { return -1; }
    std::int64_t seek(std::int64_t) override { return -1; }
    std::int64_t tell() override { return -1; }
    // Claims to hold data, so a loader cannot dismiss the stream as empty and has to meet the
    // failing calls.
    std::int64_t getSize() override { return 100; }
};

// Saves a pattern as PNG, which is lossless, so the pixels decoded from each kind of source can be
// compared exactly.
TEST_F(TextureTest, FilesMemoryAndStreamsAreDecodedThroughAnImage)
{
    TemporaryFolder folder("zk-texture-test");
    const Image image = patternImage(13, 7);
    const std::string path = folder.file("pattern.png");
    ASSERT_TRUE(image.saveToFile(path));
    const std::vector<unsigned char> bytes = readFile(path);

    Texture fromFile, fromMemory, fromStream;
    // Built over the same bytes as the memory load, which must outlive the stream's use.
    MemoryStream stream(bytes);
    EXPECT_TRUE(fromFile.loadFromFile(path));
    EXPECT_TRUE(fromMemory.loadFromMemory(bytes.data(), bytes.size()));
    EXPECT_TRUE(fromStream.loadFromStream(stream));
    for (const Texture* texture : {&fromFile, &fromMemory, &fromStream})
        EXPECT_EQ(pixelsOf(texture->copyToImage()), pixelsOf(image));

    Texture part;
    // The area is clipped against the decoded 13x7 image: 13 - 10 = 3 columns and 7 - 5 = 2 rows
    // remain.
    EXPECT_TRUE(part.loadFromFile(path, IntRect(10, 5, 10, 10)));
    EXPECT_EQ(pixelsOf(part.copyToImage()), pixelsOf(subImage(image, 10, 5, 3, 2)));
}

// Runs each broken source through Image and through Texture and demands the same text, so the
// texture adds no message of its own to the decoder's.
TEST_F(TextureTest, UndecodableSourcesReportOnlyTheImageMessages)
{
    TemporaryFolder folder("zk-texture-test");
    const std::string missing = folder.file("missing.png");
    const unsigned char garbage[] = {1, 2, 3, 4, 5, 6, 7, 8};
    BrokenStream brokenStream;

    // The two functions of a case must read the same source, since the output of one is the
    // expectation for the other.
    struct Case
    {
        std::function<bool(Texture&)> loadTexture;
        std::function<bool(Image&)> loadImage;
    };
    const Case cases[] = {
        {[&](Texture& t)
         {
             return t.loadFromFile(missing);
         },
         [&](Image& i)
         {
             return i.loadFromFile(missing);
         }},
        {[&](Texture& t)
         {
             return t.loadFromMemory(garbage, sizeof(garbage));
         },
         [&](Image& i)
         {
             return i.loadFromMemory(garbage, sizeof(garbage));
         }},
        {[&](Texture& t)
         {
             return t.loadFromMemory(nullptr, 0);
         },
         [&](Image& i)
         {
             return i.loadFromMemory(nullptr, 0);
         }},
        {[&](Texture& t)
         {
             return t.loadFromStream(brokenStream);
         },
         [&](Image& i)
         {
             return i.loadFromStream(brokenStream);
         }},
    };
    for (const Case& c : cases)
    {
        Texture texture;
        ASSERT_TRUE(texture.create(2, 2));
        const std::uint64_t id = texture.getCacheId();
        Image image;
        // The expected text is recorded rather than written out, so the test does not depend on
        // the wording of the decoder's messages.
        const std::string expected = captureStderr(
            [&]
            {
                c.loadImage(image);
            });
        bool loaded = true;
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          loaded = c.loadTexture(texture);
                      }),
                  expected);
        // Without this, a source that failed silently on both sides would pass as a match.
        EXPECT_FALSE(expected.empty());
        EXPECT_FALSE(loaded);
        EXPECT_EQ(texture.getSize(), Vector2u(2, 2));
        // A failed decode must stop before the existing 2x2 texture is changed.
        EXPECT_EQ(texture.getCacheId(), id);
    }
}

TEST_F(TextureTest, UpdatesUploadPixelsAtTheirPlace)
{
    Texture texture;
    ASSERT_TRUE(texture.loadFromImage(patternImage(8, 8)));
    // Mirrors the texture on the CPU: each upload below is repeated here with copy, so errors
    // outside the updated block show up too.
    Image expected = patternImage(8, 8);

    // Raw pixels: a 3 x 2 red block at (4, 5).
    Image red;
    red.create(3, 2, Color::Red);
    // The size comes before the position: 3x2 pixels at (4, 5) cover columns 4 to 6 and rows 5 to
    // 6.
    texture.update(red.getPixelsPtr(), 3, 2, 4, 5);
    expected.copy(red, 4, 5);
    EXPECT_EQ(pixelsOf(texture.copyToImage()), pixelsOf(expected));

    // An image at (1, 0).
    Image green;
    green.create(2, 3, Color::Green);
    texture.update(green, 1, 0);
    expected.copy(green, 1, 0);
    EXPECT_EQ(pixelsOf(texture.copyToImage()), pixelsOf(expected));

    // The whole texture from raw pixels, then from an image.
    const Image blue = []
    {
        Image i;
        i.create(8, 8, Color::Blue);
        return i;
    }();
    // Without a size the texture's own is used, so the pointer must lead to 8 * 8 * 4 = 256 bytes.
    texture.update(blue.getPixelsPtr());
    EXPECT_EQ(pixelsOf(texture.copyToImage()), pixelsOf(blue));
    texture.update(patternImage(8, 8));
    EXPECT_EQ(pixelsOf(texture.copyToImage()), pixelsOf(patternImage(8, 8)));
}

// Separates two reasons for doing nothing: no pixels to upload, and no storage to upload into.
TEST_F(TextureTest, UpdatesWithoutPixelsOrStorageDoNothing)
{
    Texture texture;
    ASSERT_TRUE(texture.loadFromImage(patternImage(4, 4)));
    const std::uint64_t id = texture.getCacheId();

    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      // A null pointer is accepted silently, with or without an explicit size.
                      texture.update(nullptr);
                  }),
              "");
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      texture.update(nullptr, 2, 2, 0, 0);
                  }),
              "");
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      // The message comes from asking the empty image for its pixels; the texture
                      // adds nothing to it.
                      texture.update(Image());
                  }),
              "Trying to access the pixels of an empty image\n");
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      texture.update(Image(), 1, 1);
                  }),
              "Trying to access the pixels of an empty image\n");
    EXPECT_EQ(texture.getCacheId(), id);
    EXPECT_EQ(pixelsOf(texture.copyToImage()), pixelsOf(patternImage(4, 4)));

    Texture empty;
    const std::uint64_t emptyId = empty.getCacheId();
    const Image image = patternImage(4, 4);
    {
        // A texture without storage must return before its first OpenGL call, so the list of calls
        // stays empty.
        GlCallCounter counter;
        ASSERT_TRUE(counter.isActive());
        empty.update(image);
        empty.update(image.getPixelsPtr(), 4, 4, 0, 0);
        EXPECT_EQ(counter.calls(), std::vector<std::string>());
    }
    EXPECT_EQ(empty.getCacheId(), emptyId);
    EXPECT_EQ(empty.getNativeHandle(), 0u);
}

// Records an id after each step in the order the steps happen, switching between textures. A
// strictly rising list shows that they draw on one common sequence, so an id seen on one texture
// does not turn up on another.
TEST_F(TextureTest, CacheIdsAreDistinctAndIncreaseWithEveryChange)
{
    Texture first, second;
    std::vector<std::uint64_t> ids = {first.getCacheId(), second.getCacheId()};
    const Image image = patternImage(4, 4);

    ASSERT_TRUE(first.create(4, 4));
    ids.push_back(first.getCacheId());
    first.update(image);
    ids.push_back(first.getCacheId());
    // The same pixels again still give a new id: the texture does not compare contents.
    first.update(image);
    ids.push_back(first.getCacheId());
    ASSERT_TRUE(second.loadFromImage(image));
    ids.push_back(second.getCacheId());
    first.update(image.getPixelsPtr(), 2, 2, 1, 1);
    ids.push_back(first.getCacheId());
    const Texture copy(first);
    ids.push_back(copy.getCacheId());
    // Assignment gives the target a fresh id instead of taking over the source's.
    second = first;
    ids.push_back(second.getCacheId());

    for (std::size_t i = 1; i < ids.size(); ++i)
        EXPECT_LT(ids[i - 1], ids[i]) << i;

    // Smoothing and repetition change how texels are sampled and not the texels, so the id must
    // hold still.
    const std::uint64_t id = first.getCacheId();
    first.setSmooth(true);
    first.setRepeated(true);
    first.setSmooth(false);
    first.setRepeated(false);
    EXPECT_EQ(first.getCacheId(), id);
}

TEST_F(TextureTest, SmoothingSetsTheFiltersOnlyWhenItChanges)
{
    Texture texture;
    ASSERT_TRUE(texture.create(4, 4));
    const GLuint name = texture.getNativeHandle();

    GlCallCounter counter;
    ASSERT_TRUE(counter.isActive());
    texture.setSmooth(true);
    // One call for the magnification filter and one for the minification filter.
    EXPECT_EQ(counter.count("glTexParameteri"), 2u);
    EXPECT_TRUE(texture.isSmooth());
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_MAG_FILTER), GL_LINEAR);
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    // Drops the calls counted so far, so that the list below belongs to the redundant setSmooth
    // alone.
    counter.clear();
    texture.setSmooth(true);
    // Setting the value already held must not even bind the texture.
    EXPECT_EQ(counter.calls(), std::vector<std::string>());

    texture.setSmooth(false);
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_MAG_FILTER), GL_NEAREST);
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_MIN_FILTER), GL_NEAREST);
}

// The flags are kept in the object while there is no OpenGL texture to set them on, and create
// applies them to the new one.
TEST_F(TextureTest, RepetitionOfATextureWithoutStorageWaitsForTheStorage)
{
    Texture texture;
    {
        GlCallCounter counter;
        ASSERT_TRUE(counter.isActive());
        texture.setRepeated(true);
        texture.setSmooth(true);
        EXPECT_EQ(counter.calls(), std::vector<std::string>());
    }
    EXPECT_TRUE(texture.isRepeated());
    EXPECT_TRUE(texture.isSmooth());

    ASSERT_TRUE(texture.create(4, 4));
    const GLuint name = texture.getNativeHandle();
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_WRAP_T), GL_REPEAT);
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_MIN_FILTER), GL_LINEAR);

    {
        GlCallCounter counter;
        texture.setRepeated(true);
        // The flag already had this value, so nothing is sent to the driver.
        EXPECT_EQ(counter.calls(), std::vector<std::string>());
    }
    texture.setRepeated(false);
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_WRAP_S), GL_CLAMP_TO_EDGE);
    EXPECT_EQ(textureParameter(name, GL_TEXTURE_WRAP_T), GL_CLAMP_TO_EDGE);
}

TEST_F(TextureTest, ARepeatedTextureRepeatsWhenDrawn)
{
    // Texture coordinates 0..8 over a 2 x 2 texture of 64 x 64 pixels: four repetitions.
    Image image;
    image.create(2, 2, Color::Blue);
    image.setPixel(0, 0, Color::Red);
    Texture texture;
    // Set before the load, so the wrap mode is in force from the moment the storage is made.
    texture.setRepeated(true);
    ASSERT_TRUE(texture.loadFromImage(image));

    window->clear(Color::Black);
    Texture::bind(&texture, Texture::PixelCoordinates);
    // Eight texels over 64 pixels make each texel 8 pixels wide. Pixel (36, 36) falls in texel (4,
    // 4), which wraps to (0, 0) and is red; (60, 44) falls in (7, 5), which wraps to (1, 1) and is
    // blue.
    drawQuad(0, 0, 64, 64, 0, 0, 8, 8);
    Texture::bind(nullptr);
    EXPECT_EQ(window->pixel(4, 4), Color::Red);
    EXPECT_EQ(window->pixel(12, 4), Color::Blue);
    EXPECT_EQ(window->pixel(36, 36), Color::Red);
    EXPECT_EQ(window->pixel(60, 44), Color::Blue);
}

// Binds a foreign texture and runs operations that need a binding of their own. Each has to put
// the foreign name back, or the caller's next OpenGL call would hit the wrong texture.
TEST_F(TextureTest, OperationsLeaveTheBoundTextureAsTheyFoundIt)
{
    GLuint other = 0;
    glGenTextures(1, &other);
    glBindTexture(GL_TEXTURE_2D, other);

    Texture texture;
    const Image image = patternImage(4, 4);
    // The operations run in sequence on one texture, so each starts from the storage the previous
    // ones left.
    const std::function<void()> operations[] = {
        [&]
        {
            texture.create(4, 4);
        },
        [&]
        {
            texture.loadFromImage(image);
        },
        [&]
        {
            texture.loadFromImage(image, IntRect(1, 1, 2, 2));
        },
        [&]
        {
            texture.update(image);
        },
        [&]
        {
            texture.copyToImage();
        },
        [&]
        {
            // Toggled rather than set to a fixed value, because an unchanged flag would issue no
            // OpenGL calls and test nothing.
            texture.setSmooth(!texture.isSmooth());
        },
        [&]
        {
            texture.setRepeated(!texture.isRepeated());
        },
        [&]
        {
            Texture copy(texture);
        },
        [&]
        {
            Texture assigned;
            assigned = texture;
        },
    };
    for (std::size_t i = 0; i < std::size(operations); ++i)
    {
        operations[i]();
        // Checked after each operation, so the index in the message names the one that lost the
        // binding.
        EXPECT_EQ(static_cast<GLuint>(integerState(GL_TEXTURE_BINDING_2D)), other) << i;
    }
    glBindTexture(GL_TEXTURE_2D, 0);
    glDeleteTextures(1, &other);
}

// A null pointer and a texture without storage are treated alike. The state is first spoiled on
// purpose, with a bound texture, a scaled matrix and another matrix mode, so that each reset is
// visible.
TEST_F(TextureTest, BindingNothingUnbindsAndResetsTheTextureMatrix)
{
    Texture texture;
    ASSERT_TRUE(texture.create(4, 4));
    const Texture empty;

    for (const Texture* unbound : {static_cast<const Texture*>(nullptr), &empty})
    {
        glBindTexture(GL_TEXTURE_2D, texture.getNativeHandle());
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glScalef(2.f, 3.f, 1.f);
        glMatrixMode(GL_PROJECTION);

        Texture::bind(unbound, Texture::PixelCoordinates);
        EXPECT_EQ(integerState(GL_TEXTURE_BINDING_2D), 0);
        EXPECT_EQ(textureMatrixState(), Identity);
        // Binding ends in GL_MODELVIEW whatever mode was set before; it does not restore the
        // caller's mode.
        EXPECT_EQ(integerState(GL_MATRIX_MODE), GL_MODELVIEW);
    }
}

TEST_F(TextureTest, BindingLoadsTheMatrixItsCoordinatesNeed)
{
    Texture texture;
    ASSERT_TRUE(texture.create(16, 8));

    // Normalised coordinates of an upright texture leave the matrix alone.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glScalef(2.f, 3.f, 1.f);
    // A matrix other than the identity is used here because an identity loaded by mistake would
    // otherwise go unnoticed.
    const std::array<float, 16> scaled = textureMatrixState();
    glMatrixMode(GL_MODELVIEW);
    Texture::bind(&texture, Texture::NormalizedCoordinates);
    EXPECT_EQ(static_cast<GLuint>(integerState(GL_TEXTURE_BINDING_2D)), texture.getNativeHandle());
    EXPECT_EQ(textureMatrixState(), scaled);

    // Pixel coordinates are divided by the storage size.
    glMatrixMode(GL_PROJECTION);
    Texture::bind(&texture, Texture::PixelCoordinates);
    std::array<float, 16> pixels = Identity;
    // The storage is 16x8, so the texel position (16, 8) maps to (1, 1).
    pixels[0] = 1.f / 16;
    pixels[5] = 1.f / 8;
    EXPECT_EQ(textureMatrixState(), pixels);
    EXPECT_EQ(integerState(GL_MATRIX_MODE), GL_MODELVIEW);
    Texture::bind(nullptr);
}

// OpenGL copies framebuffer rows bottom first, while images are stored top first. The texture
// remembers which order it holds, and this test follows that through read-back, binding, copying,
// drawing and a later upload.
TEST_F(TextureTest, ATextureFilledFromTheWindowReadsBackTopRowFirst)
{
    // The window: red top half, blue bottom half, a green pixel in the top-left corner.
    window->clear(Color::Blue);
    window->fill(0, 0, 64, 32, Color::Red);
    // One corner of a different colour tells a correct result from one mirrored left to right,
    // which the two halves alone could not.
    window->fill(0, 0, 1, 1, Color::Green);
    // Completes the drawing before the window's pixels are copied.
    glFinish();

    Texture texture;
    ASSERT_TRUE(texture.create(64, 64));
    const std::uint64_t id = texture.getCacheId();
    texture.update(window->window());
    EXPECT_GT(texture.getCacheId(), id);

    const Image image = texture.copyToImage();
    ASSERT_EQ(image.getSize(), Vector2u(64, 64));
    EXPECT_EQ(image.getPixel(0, 0), Color::Green);
    // Rows 31 and 32 lie on either side of the colour change, so a shift by a single row would be
    // caught below.
    EXPECT_EQ(image.getPixel(1, 0), Color::Red);
    EXPECT_EQ(image.getPixel(63, 31), Color::Red);
    EXPECT_EQ(image.getPixel(0, 32), Color::Blue);
    EXPECT_EQ(image.getPixel(63, 63), Color::Blue);

    // Its rows are held bottom-up: normalised coordinates get a matrix that turns them over.
    glMatrixMode(GL_TEXTURE);
    glLoadIdentity();
    glMatrixMode(GL_MODELVIEW);
    Texture::bind(&texture, Texture::NormalizedCoordinates);
    std::array<float, 16> flip = Identity;
    // Scale -1 and translation 1 turn t into 1 - t, so t = 0 reaches the last stored row, which is
    // the top of the picture.
    flip[5] = -1.f;
    flip[13] = 1.f;
    EXPECT_EQ(textureMatrixState(), flip);
    Texture::bind(nullptr);

    // A copy holds its rows top-down and looks the same.
    const Texture copy(texture);
    EXPECT_EQ(pixelsOf(copy.copyToImage()), pixelsOf(image));
    Texture::bind(&copy, Texture::NormalizedCoordinates);
    // The identity was not reloaded since the flip matrix, yet it is expected here because
    // unbinding resets the texture matrix.
    EXPECT_EQ(textureMatrixState(), Identity);
    Texture::bind(nullptr);

    // Both draw upright with pixel coordinates.
    for (const Texture* drawn : std::initializer_list<const Texture*>{&texture, &copy})
    {
        window->clear(Color::Black);
        Texture::bind(drawn, Texture::PixelCoordinates);
        // The same quad is used for both; the difference in row order has to be absorbed by the
        // matrix that bind loads.
        drawQuad(0, 0, 64, 64, 0, 0, 64, 64);
        Texture::bind(nullptr);
        EXPECT_EQ(window->pixel(0, 0), Color::Green) << (drawn == &copy ? "copy" : "original");
        EXPECT_EQ(window->pixel(10, 10), Color::Red) << (drawn == &copy ? "copy" : "original");
        EXPECT_EQ(window->pixel(10, 50), Color::Blue) << (drawn == &copy ? "copy" : "original");
    }

    // Uploading pixels again makes the rows top-down.
    texture.update(patternImage(64, 64));
    // If the texture still counted as bottom-up after the upload, the pattern would come back
    // upside down.
    EXPECT_EQ(pixelsOf(texture.copyToImage()), pixelsOf(patternImage(64, 64)));
}

TEST_F(TextureTest, AWindowCopyLandsAtItsPlaceInALargerTexture)
{
    window->clear(Color::Blue);
    window->fill(0, 0, 64, 16, Color::Red);
    glFinish();
    // Built by hand as the window should look, top row first, to compare with the read-back.
    Image windowImage;
    windowImage.create(64, 64, Color::Blue);
    for (unsigned int y = 0; y < 16; ++y)
        for (unsigned int x = 0; x < 64; ++x)
            windowImage.setPixel(x, y, Color::Red);

    // The framebuffer's rows arrive bottom-up, so (x, y) places the window's bottom-left
    // corner y rows above the texture's bottom: read back, the window is upright at
    // (x, height - y - window height).
    Texture texture;
    ASSERT_TRUE(texture.create(80, 100));
    // The 64x64 window fits: it ends at column 74 of 80 and row 84 of 100.
    texture.update(window->window(), 10, 20);
    const Image image = texture.copyToImage();
    ASSERT_EQ(image.getSize(), Vector2u(80, 100));
    // The top row is 100 - 20 - 64 = 16. Only the covered area is compared, because nothing was
    // uploaded to the rest.
    EXPECT_EQ(pixelsOf(subImage(image, 10, 16, 64, 64)), pixelsOf(windowImage));
}

// Covers a window that was never opened and, further down, a texture without storage; both calls
// return with the texture unchanged.
TEST_F(TextureTest, AWindowWhoseContextCannotBeActivatedIsNotCopied)
{
    zk::Window closed;
    Texture texture;
    ASSERT_TRUE(texture.loadFromImage(patternImage(4, 4)));
    const std::uint64_t id = texture.getCacheId();
    texture.update(closed);
    EXPECT_EQ(texture.getCacheId(), id);
    EXPECT_EQ(pixelsOf(texture.copyToImage()), pixelsOf(patternImage(4, 4)));

    Texture empty;
    empty.update(window->window());
    EXPECT_EQ(empty.getNativeHandle(), 0u);
}

// The copy must be independent in storage and id but alike in pixels and flags.
TEST_F(TextureTest, CopiesHaveTheirOwnStorageWithTheSamePixelsAndFlags)
{
    Texture original;
    original.setSmooth(true);
    original.setRepeated(true);
    ASSERT_TRUE(original.loadFromImage(patternImage(5, 3)));

    const Texture copy(original);
    EXPECT_NE(copy.getNativeHandle(), 0u);
    EXPECT_NE(copy.getNativeHandle(), original.getNativeHandle());
    EXPECT_NE(copy.getCacheId(), original.getCacheId());
    EXPECT_EQ(copy.getSize(), Vector2u(5, 3));
    EXPECT_TRUE(copy.isSmooth());
    EXPECT_TRUE(copy.isRepeated());
    // The driver's parameters are queried besides the getters, because they belong to the OpenGL
    // texture and have to be set again on the new one.
    EXPECT_EQ(textureParameter(copy.getNativeHandle(), GL_TEXTURE_WRAP_S), GL_REPEAT);
    EXPECT_EQ(textureParameter(copy.getNativeHandle(), GL_TEXTURE_MIN_FILTER), GL_LINEAR);
    EXPECT_EQ(pixelsOf(copy.copyToImage()), pixelsOf(patternImage(5, 3)));

    // Copying a texture without storage must allocate nothing and still carry the flag over.
    Texture smoothEmpty;
    smoothEmpty.setSmooth(true);
    const Texture emptyCopy(smoothEmpty);
    EXPECT_EQ(emptyCopy.getNativeHandle(), 0u);
    EXPECT_TRUE(emptyCopy.isSmooth());
}

TEST_F(TextureTest, AssignmentReplacesTheStorageAndDeletesTheOldOne)
{
    Texture target;
    ASSERT_TRUE(target.loadFromImage(patternImage(2, 2)));
    const GLuint old = target.getNativeHandle();
    Texture source;
    source.setSmooth(true);
    ASSERT_TRUE(source.loadFromImage(patternImage(6, 4)));

    const std::uint64_t id = target.getCacheId();
    target = source;
    // The replaced OpenGL texture must be deleted, or each assignment would leak one.
    EXPECT_FALSE(glIsTexture(old));
    // The storage is duplicated, not shared, so destroying one texture leaves the other usable.
    EXPECT_NE(target.getNativeHandle(), source.getNativeHandle());
    EXPECT_GT(target.getCacheId(), id);
    EXPECT_EQ(target.getSize(), Vector2u(6, 4));
    EXPECT_TRUE(target.isSmooth());
    EXPECT_EQ(pixelsOf(target.copyToImage()), pixelsOf(patternImage(6, 4)));

    // Assigning itself keeps the pixels.
    Texture& same = target;
    // Deleting the old storage before reading the source would destroy the pixels here, as both
    // are the same object.
    target = same;
    EXPECT_EQ(pixelsOf(target.copyToImage()), pixelsOf(patternImage(6, 4)));

    // Assigning a texture without storage takes the storage away.
    const GLuint current = target.getNativeHandle();
    // The flags are replaced along with the storage, which is why smoothing is off afterwards.
    target = Texture();
    EXPECT_EQ(target.getNativeHandle(), 0u);
    EXPECT_EQ(target.getSize(), Vector2u(0, 0));
    EXPECT_FALSE(target.isSmooth());
    EXPECT_FALSE(glIsTexture(current));
}

TEST_F(TextureTest, DestructionDeletesTheOpenGLTexture)
{
    // Kept outside the inner scope, since the object that knows the name is gone when it is
    // checked.
    GLuint name = 0;
    {
        Texture texture;
        ASSERT_TRUE(texture.create(4, 4));
        name = texture.getNativeHandle();
        EXPECT_TRUE(glIsTexture(name));
    }
    // The context is still current here, so a false answer means that the texture was deleted and
    // not that the query could not be made.
    EXPECT_FALSE(glIsTexture(name));
}

} // namespace
