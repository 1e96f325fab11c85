#include "graphics/gl/GLExtensions.hpp"
#include "graphics/gl/GLExtensionsLoad.hpp"

#include "graphics/GLFlags.hpp"

#include "support/FakeGlDriver.hpp"
#include "support/ThreadSignal.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

namespace
{

using namespace std::chrono_literals;

// A driver of OpenGL 4.5 that lists `names` one by one.
void listIndexed(FakeGlDriver& driver, const std::vector<std::string>& names)
{
    driver.integers = {{GL_MAJOR_VERSION, 4},
                       {GL_MINOR_VERSION, 5},
                       {GL_NUM_EXTENSIONS, static_cast<int>(names.size())}};
    driver.indexedExtensions = names;
}

// A driver that, the first time it is asked for its second extension name, holds the load
// there until the test releases it: the first name has been read, the rest not yet.
class HeldGlDriver : public FakeGlDriver
{
public:
    ThreadSignal held;
    ThreadSignal released;

    const char* getStringi(unsigned int name, unsigned int index) override
    {
        if (index == 1 && !held.isRaised())
        {
            held.raise();
            released.waitFor(20s);
        }
        return FakeGlDriver::getStringi(name, index);
    }
};

TEST(GLExtensionsLoad, ThreadsArrivingDuringTheLoadWaitForItAndSeeItsFlags)
{
    // The flags as an earlier load left them: GL_ARB_multitexture alone (row 4).
    FakeGlDriver earlier;
    listIndexed(earlier, {"GL_ARB_multitexture"});
    int earlierMajor = 0;
    int earlierMinor = 0;
    zk::priv::loadGlFunctions(earlier, earlierMajor, earlierMinor);
    ASSERT_EQ(glExtensionRowsSet(), (std::vector<int>{4}));

    HeldGlDriver driver;
    listIndexed(driver, {"GL_EXT_blend_minmax", "GL_ARB_texture_non_power_of_two",
                         "GL_EXT_framebuffer_object"});
    zk::priv::GlExtensionsLoad load;
    int major = 0;
    int minor = 0;
    std::thread first(
        [&]
        {
            zk::priv::initializeGlExtensions(driver, major, minor, load);
        });
    if (!driver.held.waitFor(20s))
    {
        ADD_FAILURE() << "the load was not held";
        driver.released.raise();
        first.join();
        return;
    }

    // Other threads meanwhile do what Texture::getValidSize does: ensure the load, then read the
    // flags. Each brings a driver of its own, listing something else.
    constexpr std::size_t Readers = 4;
    std::vector<FakeGlDriver> readerDrivers(Readers);
    std::vector<std::vector<int>> seen(Readers);
    std::atomic<int> returned{0};
    std::vector<std::thread> readers;
    for (std::size_t i = 0; i < Readers; ++i)
    {
        listIndexed(readerDrivers[i], {"GL_ARB_fragment_shader"});
        readers.emplace_back(
            [&, i]
            {
                zk::priv::initializeGlExtensions(readerDrivers[i], major, minor, load);
                seen[i] = glExtensionRowsSet();
                ++returned;
            });
    }

    // While the load is held none of them comes back, and the flags stay as they were: neither
    // cleared nor half loaded.
    std::this_thread::sleep_for(300ms);
    EXPECT_EQ(returned.load(), 0);
    EXPECT_EQ(glExtensionRowsSet(), (std::vector<int>{4}));
    EXPECT_FALSE(load.done);

    driver.released.raise();
    first.join();
    for (std::thread& reader : readers)
        reader.join();

    // Then every reader sees the loaded flags, and none of their drivers was asked anything.
    const std::vector<int> loaded = {2, 10, 12};
    EXPECT_TRUE(load.done);
    EXPECT_EQ(glExtensionRowsSet(), loaded);
    for (std::size_t i = 0; i < Readers; ++i)
    {
        EXPECT_EQ(seen[i], loaded) << i;
        EXPECT_TRUE(readerDrivers[i].askedIntegers.empty()) << i;
        EXPECT_TRUE(readerDrivers[i].askedFunctions.empty()) << i;
    }
}

} // namespace
