/*
 * Checks the OpenGL context code in two halves. The first feeds the rule functions made-up data:
 * it scores pixel formats, reads version and flags from a FakeGlDriver, compares a created context
 * with the request and matches the warning text on stderr. The second half works on the per-thread
 * registry with real WGL contexts: while a TestResource lives the thread has an internal context,
 * and CountingContext objects, which own no platform context, count how often they are activated.
 * Several of those tests compare the registry's record with what wglGetCurrentContext says, since
 * the two can drift apart.
 */
#include "GlTestSupport.hpp"

#include "window/ContextRules.hpp"
#include "window/ContextRegistryState.hpp"

#include "support/FakeGlDriver.hpp"
#include "support/StderrCapture.hpp"

#include <zk/ContextSettings.hpp>
#include <zk/Err.hpp>

#include <gtest/gtest.h>

#include <atomic>
#include <climits>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace
{
using zk::ContextSettings;
using zk::priv::GlContext;

using zk::priv::GlContextFlags;
using zk::priv::GlContextProfileMask;
using zk::priv::GlMajorVersion;
using zk::priv::GlMinorVersion;
using zk::priv::GlNumExtensions;

FakeGlDriver modernDriver(int major, int minor, int flags, int profile)
{
    FakeGlDriver driver;
    driver.integers = {{GlMajorVersion, major},
                       {GlMinorVersion, minor},
                       {GlContextFlags, flags},
                       {GlContextProfileMask, profile}};
    return driver;
}

// Depth, stencil and antialiasing are 0, so a comparison made with these turns on version and
// flags alone.
ContextSettings settings(unsigned int major, unsigned int minor, unsigned int flags)
{
    return ContextSettings(0, 0, 0, major, minor, flags);
}

// The six fields in order.
std::vector<unsigned int> fields(const ContextSettings& settings)
{
    return {settings.depthBits,    settings.stencilBits,  settings.aaLevel,
            settings.versionMajor, settings.versionMinor, settings.flags};
}

TEST(ContextSettings, DefaultsAskForNothingInParticular)
{
    EXPECT_EQ(fields(ContextSettings()), (std::vector<unsigned int>{0, 0, 0, 1, 1, 0}));
    EXPECT_EQ(
        fields(ContextSettings(24, 8, 4, 3, 2, ContextSettings::Core | ContextSettings::Debug)),
        (std::vector<unsigned int>{24, 8, 4, 3, 2, 5}));
    EXPECT_EQ(fields(ContextSettings(16)), (std::vector<unsigned int>{16, 0, 0, 1, 1, 0}));
}

TEST(GlContext, ScoresPixelFormats)
{
    struct Case
    {
        unsigned int bitsPerPixel;
        ContextSettings request;
        int color, depth, stencil, samples;
        bool accelerated;
        int score;
    };
    const ContextSettings request(24, 8, 4);
    // The score is a penalty, 0 being an exact, accelerated match. A missing bit or sample costs
    // 100000, a surplus depth bit or sample costs 1, and no acceleration costs 100000000. Row
    // three has 8 depth bits and 4 samples too many, so 12. Row six lacks 8 depth and 8 stencil
    // bits, so 16 * 100000 = 1600000.
    const Case cases[] = {
        {32, request, 32, 24, 8, 4, true, 0},
        {32, request, 32, 24, 8, 0, true, 400000},
        {32, request, 32, 32, 8, 8, true, 12},
        {32, request, 32, 32, 8, 8, false, 100000012},
        {32, request, 24, 24, 8, 4, true, 800000},
        {32, request, 32, 16, 0, 4, true, 1600000},
        {24, ContextSettings(24, 0, 8), 24, 24, 0, 8, true, 0},
        {24, ContextSettings(24, 0, 8), 24, 32, 0, 4, true, 400008},
        {32, ContextSettings(), 32, 0, 0, 0, false, 100000000},
        {32, request, 0, 0, 0, 0, true, 3200000 + 2400000 + 800000 + 400000},
        // A shortfall of 1000 bits in all costs as much as no acceleration.
        {1032, ContextSettings(), 32, 0, 0, 0, true, 100000000},
        // Absurd requests saturate instead of overflowing.
        {32, ContextSettings(4000000000u), 32, 0, 0, 0, true, INT_MAX},
    };
    // The last row lacks 4000000000 depth bits; at 100000 each that is 4e14, far above INT_MAX, so
    // the sum must be made in a wider type or capped on the way.
    for (const Case& c : cases)
    {
        EXPECT_EQ(GlContext::evaluateFormat(c.bitsPerPixel, c.request, c.color, c.depth, c.stencil,
                                            c.samples, c.accelerated),
                  c.score)
            << c.bitsPerPixel << " " << c.color << "/" << c.depth << "/" << c.stencil << "/"
            << c.samples;
    }
}

TEST(GlContext, ReadsTheVersionOfAnOldDriverFromItsVersionString)
{
    FakeGlDriver driver;
    // A driver older than 3.0 does not know GL_MAJOR_VERSION and answers with GL_INVALID_ENUM,
    // which is the sign to parse GL_VERSION instead. What follows major and minor, here ".2
    // vendor", is ignored.
    driver.error = GL_INVALID_ENUM;
    driver.strings[GL_VERSION] = "2.1.2 vendor";
    // The 9.9 and Core are wrong values that the read must overwrite, while the 24 depth bits are
    // not its business and must survive.
    ContextSettings result(24, 8, 0, 9, 9, ContextSettings::Core);
    zk::priv::readVersionAndFlags(driver, result);
    EXPECT_EQ(result.versionMajor, 2u);
    EXPECT_EQ(result.versionMinor, 1u);
    EXPECT_EQ(result.flags, 0u);
    EXPECT_EQ(result.depthBits, 24u);
    EXPECT_EQ(driver.askedIntegers, (std::vector<unsigned int>{GlMajorVersion, GlMinorVersion}));

    struct Case
    {
        const char* version;
        unsigned int major;
        unsigned int minor;
    };
    // A string that is null, has no number or lacks the minor part yields 1.1. The start value 4.6
    // with Debug shows that this fallback is written, not just left over.
    const Case cases[] = {{"1.5.0", 1, 5}, {nullptr, 1, 1}, {"garbage", 1, 1}, {"1", 1, 1}};
    for (const Case& c : cases)
    {
        FakeGlDriver old;
        old.error = GL_INVALID_ENUM;
        old.strings[GL_VERSION] = c.version;
        ContextSettings read(0, 0, 0, 4, 6, ContextSettings::Debug);
        zk::priv::readVersionAndFlags(old, read);
        EXPECT_EQ(read.versionMajor, c.major) << (c.version ? c.version : "null");
        EXPECT_EQ(read.versionMinor, c.minor) << (c.version ? c.version : "null");
        EXPECT_EQ(read.flags, 0u) << (c.version ? c.version : "null");
    }
}

TEST(GlContext, ReadsTheVersionAndAttributesOfAModernDriver)
{
    // The debug bit of the context flags and the compatibility bit of the profile mask are both 2.
    // The first row has only the latter set, so a mix-up of the two queries would show as Debug.
    const int debugBit = 2;
    const int coreBit = 1;
    const int compatibilityBit = 2;
    struct Case
    {
        int major, minor, contextFlags, profileMask;
        unsigned int flags;
    };
    // Profiles came with 3.2, which is why the core bit counts in the 3.2 and 4.5 rows and is
    // ignored in those for 3.0 and 2.1.
    const Case cases[] = {
        {4, 5, 0, compatibilityBit, 0},
        {4, 5, 0, coreBit, ContextSettings::Core},
        {4, 5, debugBit, coreBit, ContextSettings::Core | ContextSettings::Debug},
        {3, 2, debugBit, compatibilityBit, ContextSettings::Debug},
        {3, 2, 0, coreBit, ContextSettings::Core},
        // 3.0 has no profiles; only the debug bit counts.
        {3, 0, debugBit, coreBit, ContextSettings::Debug},
        {3, 0, 0, coreBit, 0},
        // Before 3.0 nothing but the version is read.
        {2, 1, debugBit, coreBit, 0},
    };
    for (const Case& c : cases)
    {
        FakeGlDriver driver = modernDriver(c.major, c.minor, c.contextFlags, c.profileMask);
        ContextSettings read;
        zk::priv::readVersionAndFlags(driver, read);
        EXPECT_EQ(read.versionMajor, static_cast<unsigned int>(c.major));
        EXPECT_EQ(read.versionMinor, static_cast<unsigned int>(c.minor));
        EXPECT_EQ(read.flags, c.flags) << c.major << "." << c.minor;
    }
}

TEST(GlContext, TellsA31CoreContextByItsMissingCompatibilityExtension)
{
    struct Case
    {
        const char* what;
        bool hasStringi;
        std::vector<std::string> extensions;
        unsigned int flags;
    };
    // Version 3.1 has no profile mask to ask, so a context counts as core unless
    // GL_ARB_compatibility is found among its extensions. The names are read one by one through
    // glGetStringi; without that function the list cannot be searched, and the result is Core even
    // though the fake lists the extension.
    const Case cases[] = {
        {"with compatibility", true, {"GL_ARB_a", "GL_ARB_compatibility", "GL_ARB_b"}, 0},
        {"without compatibility", true, {"GL_ARB_a", "GL_ARB_b"}, ContextSettings::Core},
        {"without glGetStringi", false, {"GL_ARB_compatibility"}, ContextSettings::Core},
        {"no extensions", true, {}, ContextSettings::Core},
    };
    for (const Case& c : cases)
    {
        FakeGlDriver driver = modernDriver(3, 1, 0, 0);
        driver.hasStringi = c.hasStringi;
        driver.indexedExtensions = c.extensions;
        driver.integers[GlNumExtensions] = static_cast<int>(c.extensions.size());
        ContextSettings read;
        zk::priv::readVersionAndFlags(driver, read);
        EXPECT_EQ(read.flags, c.flags) << c.what;
    }

    // The extension count is not even asked for without glGetStringi; a negative count
    // examines nothing.
    FakeGlDriver noStringi = modernDriver(3, 1, 0, 0);
    noStringi.hasStringi = false;
    ContextSettings read;
    zk::priv::readVersionAndFlags(noStringi, read);
    EXPECT_EQ(noStringi.askedIntegers,
              (std::vector<unsigned int>{GlMajorVersion, GlMinorVersion, GlContextFlags}));

    FakeGlDriver negative = modernDriver(3, 1, 0, 0);
    negative.indexedExtensions = {"GL_ARB_compatibility"};
    // The fake would offer GL_ARB_compatibility at index 0, but a count of -1 must not start the
    // search, so Core remains the answer. A count turned into an unsigned number would run on for
    // billions of steps.
    negative.integers[GlNumExtensions] = -1;
    zk::priv::readVersionAndFlags(negative, read);
    EXPECT_EQ(read.flags, ContextSettings::Core);
}

TEST(GlContext, ComparesWhatWasGrantedWithTheRequest)
{
    struct Case
    {
        ContextSettings requested;
        ContextSettings created;
        bool meets;
    };
    // Version is compared as a pair: 3.0 satisfies 2.9 because the major number decides first. A
    // core profile nobody asked for fails, since it lacks the old functions, but one that was
    // asked for passes at a higher version. Depth, stencil and samples must each reach the
    // request; 8 samples do not make up for 16 depth bits where 24 were wanted.
    const Case cases[] = {
        {ContextSettings(), ContextSettings(24, 8, 0, 4, 5), true},
        {settings(3, 0, 0), settings(2, 1, 0), false},
        {settings(3, 0, 0), settings(3, 0, 0), true},
        {settings(2, 9, 0), settings(3, 0, 0), true},
        {settings(1, 1, 0), settings(4, 5, ContextSettings::Core), false},
        {settings(3, 3, ContextSettings::Core), settings(4, 5, ContextSettings::Core), true},
        {settings(3, 3, ContextSettings::Core | ContextSettings::Debug),
         settings(4, 5, ContextSettings::Core), false},
        {ContextSettings(24), ContextSettings(16, 8, 8, 4, 5), false},
        {ContextSettings(0, 8), ContextSettings(24, 0, 0, 4, 5), false},
        {ContextSettings(0, 0, 4), ContextSettings(24, 8, 2, 4, 5), false},
        {ContextSettings(24, 8, 4), ContextSettings(24, 8, 4), true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::priv::meetsRequest(c.requested, c.created), c.meets)
            << c.requested.versionMajor << "." << c.requested.versionMinor << " against "
            << c.created.versionMajor << "." << c.created.versionMinor;
}

TEST(GlContext, WarnsAboutAContextThatFallsShortOfTheRequest)
{
    struct Case
    {
        const char* vendor;
        const char* renderer;
        ContextSettings requested;
        ContextSettings created;
        std::string text;
    };
    const std::string shortfall =
        "Warning: The created OpenGL context does not fully meet the settings that were "
        "requested\n";
    const std::string software =
        "Warning: Detected \"Microsoft Corporation GDI Generic\" OpenGL implementation\n"
        "The current OpenGL implementation is not hardware-accelerated\n";
    // The software warning needs both names to match exactly: one null, a trailing space or an
    // added " 2" keeps it silent. When both warnings apply it comes first. The row that gets 4.5
    // Core for a 1.1 request exceeds it in all numbers and is reported for the unrequested core
    // profile alone.
    const Case cases[] = {
        {"Mesa", "llvmpipe", ContextSettings(), ContextSettings(24, 8, 0, 4, 5), ""},
        {"Mesa", "llvmpipe", settings(3, 0, 0), ContextSettings(24, 8, 0, 2, 1),
         shortfall +
             "Requested: version = 3.0 ; depth bits = 0 ; stencil bits = 0 ; AA level = 0 ; "
             "core = false ; debug = false\n"
             "Created: version = 2.1 ; depth bits = 24 ; stencil bits = 8 ; AA level = 0 ; "
             "core = false ; debug = false\n"},
        {"Mesa", "llvmpipe", ContextSettings(16, 0, 2, 1, 1),
         ContextSettings(24, 8, 4, 4, 5, ContextSettings::Core),
         shortfall +
             "Requested: version = 1.1 ; depth bits = 16 ; stencil bits = 0 ; AA level = 2 ; "
             "core = false ; debug = false\n"
             "Created: version = 4.5 ; depth bits = 24 ; stencil bits = 8 ; AA level = 4 ; "
             "core = true ; debug = false\n"},
        {"Mesa", "llvmpipe", ContextSettings(32, 8, 8, 4, 6, 5),
         ContextSettings(24, 8, 0, 4, 5, ContextSettings::Debug),
         shortfall +
             "Requested: version = 4.6 ; depth bits = 32 ; stencil bits = 8 ; AA level = 8 ; "
             "core = true ; debug = true\n"
             "Created: version = 4.5 ; depth bits = 24 ; stencil bits = 8 ; AA level = 0 ; "
             "core = false ; debug = true\n"},
        {"Microsoft Corporation", "GDI Generic", ContextSettings(), ContextSettings(), software},
        {"Microsoft Corporation", "GDI Generic", settings(2, 0, 0), ContextSettings(),
         software + shortfall +
             "Requested: version = 2.0 ; depth bits = 0 ; stencil bits = 0 ; AA level = 0 ; "
             "core = false ; debug = false\n"
             "Created: version = 1.1 ; depth bits = 0 ; stencil bits = 0 ; AA level = 0 ; "
             "core = false ; debug = false\n"},
        {"Microsoft Corporation", nullptr, ContextSettings(), ContextSettings(), ""},
        {nullptr, "GDI Generic", ContextSettings(), ContextSettings(), ""},
        {"Microsoft Corporation ", "GDI Generic", ContextSettings(), ContextSettings(), ""},
        {"Microsoft Corporation", "GDI Generic 2", ContextSettings(), ContextSettings(), ""},
    };
    for (const Case& c : cases)
    {
        StderrCapture capture;
        zk::priv::reportSettings(c.vendor, c.renderer, c.requested, c.created);
        EXPECT_EQ(capture.take(), c.text)
            << (c.vendor ? c.vendor : "null") << " / " << (c.renderer ? c.renderer : "null");
    }

    // The booleans leave the stream as they found it.
    StderrCapture capture;
    zk::priv::reportSettings("Mesa", "llvmpipe", settings(3, 0, 0), settings(2, 1, 0));
    zk::err() << true << std::endl;
    // The report prints its flags as true and false. Were that format left on the stream, the next
    // bool would appear as "true" and not as the "1" looked for here.
    EXPECT_NE(capture.take().find("debug = false\n1\n"), std::string::npos);
}

// The registry as seen from one thread, with the activations of counting contexts.

TEST(GlContext, ActivatingTheCurrentContextCostsNoPlatformCall)
{
    TestResource resource;
    CountingContext context;

    EXPECT_TRUE(context.setActive(true));
    EXPECT_TRUE(context.setActive(true));
    EXPECT_EQ(context.activations(), 1);
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, &context);

    // Ensuring a context changes nothing while one is current.
    TestResource::ensureGlContext();
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, &context);
}

TEST(GlContext, DeactivationFallsBackToTheInternalContext)
{
    TestResource resource;
    const GlContext* internal = zk::priv::getContextRegistryState().internalContext;
    ASSERT_NE(internal, nullptr);

    CountingContext context;
    CountingContext other;

    // Deactivating a context that is not current changes nothing.
    EXPECT_TRUE(context.setActive(false));
    EXPECT_EQ(context.activations(), 0);
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, internal);

    ASSERT_TRUE(context.setActive(true));
    // This context was never current, so turning it off must not take away the one that is.
    EXPECT_TRUE(other.setActive(false));
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, &context);

    // The internal context is really made current again, at the platform level.
    wglMakeCurrent(nullptr, nullptr);
    // CountingContext has no platform context, so WGL would still have the internal one current
    // from before. Clearing it first means the check below passes only if the fallback calls WGL
    // again and does not just update the registry.
    EXPECT_TRUE(context.setActive(false));
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, internal);
    EXPECT_EQ(wglGetCurrentContext(), renderingContextOf(internal));
    EXPECT_EQ(context.activations(), 1);
}

TEST(GlContext, AFailedActivationKeepsTheCurrentContext)
{
    TestResource resource;
    const GlContext* internal = zk::priv::getContextRegistryState().internalContext;
    // Constructed with false, the context refuses each activation. As a refusal is not recorded as
    // current, the second call tries again, which brings the count to 2.
    CountingContext refusing(false);

    EXPECT_FALSE(refusing.setActive(true));
    EXPECT_FALSE(refusing.setActive(true));
    EXPECT_EQ(refusing.activations(), 2);
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, internal);
}

TEST(GlContext, DestroyingTheCurrentContextLeavesTheInternalOneCurrent)
{
    TestResource resource;
    const GlContext* internal = zk::priv::getContextRegistryState().internalContext;
    {
        // The inner scope ends the context's life while the registry points at it. Its destruction
        // must move the registry on to the internal context, or currentContext would be left
        // dangling.
        CountingContext context;
        ASSERT_TRUE(context.setActive(true));
        wglMakeCurrent(nullptr, nullptr);
    }
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, internal);
    EXPECT_EQ(wglGetCurrentContext(), renderingContextOf(internal));

    // A context that is not current goes without touching the registry.
    auto idle = std::make_unique<CountingContext>();
    idle.reset();
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, internal);
}

TEST(GlContext, InitializingMakesTheContextCurrentAndReadsTheDriver)
{
    TestResource resource;

    class InitializedContext : public CountingContext
    {
    public:
        // The call is made from the constructor of a derived class, when the CountingContext part
        // is complete, so its counting activation is the one that runs.
        InitializedContext() { initialize(); }
    };

    // The counting context has no platform context: the version is read from the one that
    // stays current at the platform level, the internal context (Mesa's 4.5 compatibility).
    InitializedContext context;
    EXPECT_EQ(context.activations(), 1);
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, &context);
    EXPECT_GE(context.getSettings().versionMajor * 10 + context.getSettings().versionMinor, 30u);
    EXPECT_EQ(context.getSettings().flags, 0u);
}

TEST(GlContext, EachThreadHasItsOwnInternalContext)
{
    TestResource resource;
    const GlContext* mainInternal = zk::priv::getContextRegistryState().internalContext;

    constexpr int threadCount = 6;
    struct Seen
    {
        const GlContext* internal = nullptr;
        const GlContext* current = nullptr;
        HGLRC platformCurrent = nullptr;
        HGLRC own = nullptr;
        Rgba pixel = {};
    };
    // A thread writes only its own slot, and the main thread reads the array after joining them
    // all, so the slots need no lock.
    Seen seen[threadCount];
    std::size_t countWhileAllLive = 0;
    // Every thread keeps its context until all have looked at theirs: a context released at a
    // thread's end may leave its address to the next one made.
    std::atomic<int> looked{0};
    std::vector<std::thread> threads;
    for (int index = 0; index < threadCount; ++index)
    {
        threads.emplace_back(
            [&seen, &looked, &countWhileAllLive, index]
            {
                // A new thread has no current context; this call makes its internal one and
                // records it as both internal and current, as the checks after the join confirm.
                TestResource::ensureGlContext();
                const zk::priv::ContextRegistryState state = zk::priv::getContextRegistryState();
                seen[index].internal = state.internalContext;
                seen[index].current = state.currentContext;
                seen[index].platformCurrent = wglGetCurrentContext();
                seen[index].own = renderingContextOf(state.internalContext);
                // Clearing and reading back shows that the context can draw. Odd threads use red 1
                // and even ones red 0, with blue at 1, so they expect 255, 0, 255, 255 and 0, 0,
                // 255, 255.
                seen[index].pixel = clearAndReadPixel(index % 2 ? 1.f : 0.f, 0.f, 1.f);
                if (++looked == threadCount)
                    countWhileAllLive = zk::priv::getContextRegistryState().internalContextCount;
                while (looked.load() < threadCount)
                    std::this_thread::yield();
            });
    }
    for (std::thread& thread : threads)
        thread.join();

    for (int index = 0; index < threadCount; ++index)
    {
        EXPECT_NE(seen[index].internal, nullptr);
        EXPECT_NE(seen[index].internal, mainInternal);
        EXPECT_EQ(seen[index].current, seen[index].internal);
        EXPECT_EQ(seen[index].platformCurrent, seen[index].own);
        EXPECT_EQ(seen[index].pixel,
                  (Rgba{static_cast<std::uint8_t>(index % 2 ? 255 : 0), 0, 255, 255}));
        for (int other = 0; other < index; ++other)
            EXPECT_NE(seen[index].internal, seen[other].internal);
    }

    // Each thread's internal context goes with the thread; the main thread's stays.
    EXPECT_EQ(countWhileAllLive, 1u + threadCount);
    // Joining ended the threads and so released their internal contexts; the count is back to the
    // main thread's one.
    EXPECT_EQ(zk::priv::getContextRegistryState().internalContextCount, 1u);
    EXPECT_EQ(zk::priv::getContextRegistryState().internalContext, mainInternal);
}

} // namespace
