/*
 * Tests the creation of WGL contexts, from the rules that choose formats and versions up to
 * contexts that draw into real windows. The rule tests pass made-up candidates, addresses and
 * callbacks, with AttemptLog in the place of the driver's creation call. The others need a working
 * OpenGL driver and hold a TestResource while they use the context registry. Warnings are part of
 * the contract: StderrCapture collects them and the text is compared exactly. The loader's
 * extension flags are shared by the whole process, so the test that changes them puts them back
 * through LoaderStateGuard.
 */
#include "GlTestSupport.hpp"
#include "WglLoaderState.hpp"

#include "support/NativeWindow.hpp"
#include "support/StderrCapture.hpp"
#include "window/win32/Win32Error.hpp"
#include "window/win32/WglRules.hpp"
#include "window/ContextRules.hpp"
#include "window/ContextRegistryState.hpp"
#include "window/WindowImpl.hpp"

#include <zk/Context.hpp>
#include <zk/String.hpp>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace
{
using zk::ContextSettings;
using zk::priv::GlContext;
using zk::priv::PixelFormatCandidate;
using zk::priv::WglContext;

// The shared context, to share with as the registry does.
WglContext* sharedContext()
{
    // The static_cast is unchecked and holds only while the registry's shared context is a
    // WglContext. The const_cast gives the non-const pointer that the tests pass to the
    // constructor.
    return const_cast<WglContext*>(
        static_cast<const WglContext*>(zk::priv::getContextRegistryState().sharedContext));
}

TEST(WglContext, PicksTheBestPixelFormat)
{
    struct Case
    {
        const char* what;
        unsigned int bitsPerPixel;
        ContextSettings request;
        std::vector<PixelFormatCandidate> candidates;
        int chosen;
    };
    // A candidate reads: format number, bits per pixel, depth, stencil, samples, accelerated. The
    // result is the winner's number, not its index, and 0 when there is no candidate. In the first
    // case format 1 has 8 spare depth bits but lacks 4 of the 8 samples, so the exact format 2
    // wins. In the second, 8 spare depth bits and 8 spare stencil bits weigh the same, and the
    // earliest of the tied formats is kept. In the third, acceleration outweighs missing colour,
    // depth and stencil bits together.
    const Case cases[] = {
        {"fewer samples lose",
         24,
         ContextSettings(24, 0, 8),
         {{1, 24, 32, 0, 4, true}, {2, 24, 24, 0, 8, true}},
         2},
        {"the first of equal scores",
         32,
         ContextSettings(24, 8),
         {{3, 32, 32, 8, 0, true}, {4, 32, 24, 16, 0, true}, {5, 32, 32, 8, 0, true}},
         3},
        {"acceleration first",
         32,
         ContextSettings(24, 8),
         {{1, 32, 24, 8, 0, false}, {2, 16, 16, 0, 0, true}},
         2},
        {"more is better than less",
         32,
         ContextSettings(24, 8),
         {{7, 32, 16, 8, 0, true}, {8, 32, 32, 8, 16, true}},
         8},
        {"no candidate", 32, ContextSettings(), {}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::priv::pickBestFormat(c.candidates, c.bitsPerPixel, c.request), c.chosen)
            << c.what;
}

TEST(WglContext, AsksForAlphaOnTheFallbackPathOnlyAt32Bits)
{
    struct Case
    {
        unsigned int bitsPerPixel;
        BYTE alphaBits;
    };
    const Case cases[] = {{32, 8}, {24, 0}, {16, 0}};
    for (const Case& c : cases)
    {
        // The request also asks for 4 samples, but a PIXELFORMATDESCRIPTOR has no field for them,
        // so no check below mentions them.
        const PIXELFORMATDESCRIPTOR descriptor =
            zk::priv::makeFallbackDescriptor(c.bitsPerPixel, ContextSettings(24, 8, 4));
        EXPECT_EQ(descriptor.cAlphaBits, c.alphaBits) << c.bitsPerPixel;
        EXPECT_EQ(descriptor.cColorBits, c.bitsPerPixel);
        // 40 is the size of a PIXELFORMATDESCRIPTOR in bytes, which Windows expects in nSize.
        EXPECT_EQ(descriptor.nSize, 40);
        EXPECT_EQ(descriptor.nVersion, 1);
        EXPECT_EQ(descriptor.dwFlags,
                  static_cast<DWORD>(PFD_DRAW_TO_WINDOW | PFD_SUPPORT_OPENGL | PFD_DOUBLEBUFFER));
        EXPECT_EQ(descriptor.iPixelType, PFD_TYPE_RGBA);
        EXPECT_EQ(descriptor.cDepthBits, 24);
        EXPECT_EQ(descriptor.cStencilBits, 8);
        EXPECT_EQ(descriptor.cRedBits, 0);
    }
}

// Records every attribute list and grants the attempt numbered `grantAt` (0: none).
struct AttemptLog
{
    // One entry per attempt, holding the name and value pairs without the closing 0.
    std::vector<std::vector<int>> lists;
    // Attempts are counted from 1, so 0 matches none of them and every attempt is refused.
    int grantAt = 0;

    // Reads name and value pairs up to a 0 in the place of a name. The size of the list doubles as
    // the read index: the first push_back moves it from the name to its value. Only names are
    // tested for 0, so a minor version of 0 does not end the list early: {0x2091, 3, 0x2092, 0, 0}
    // is logged as four numbers.
    HGLRC operator()(const int* attributes)
    {
        std::vector<int> list;
        while (attributes[list.size()] != 0)
        {
            list.push_back(attributes[list.size()]);
            list.push_back(attributes[list.size()]);
        }
        lists.push_back(list);
        // The list is already stored here, so the first call compares 1 with grantAt. The handle
        // only has to differ from null; the tests do not hand it to WGL.
        return static_cast<int>(lists.size()) == grantAt ? reinterpret_cast<HGLRC>(0x1234)
                                                         : nullptr;
    }
};

// Builds the list one attempt is expected to pass, without the closing 0, as AttemptLog stores it.
// The order matters because lists are compared element by element. profileList(3, 2, true, false)
// gives 0x2091, 3, 0x2092, 2, 0x9126, 1, 0x2094, 0.
std::vector<int> profileList(int major, int minor, bool core, bool debug)
{
    return {0x2091, major, 0x2092, minor, 0x9126, core ? 1 : 2, 0x2094, debug ? 1 : 0};
}

TEST(WglContext, TriesContextVersionsInOrder)
{
    AttemptLog log;
    ContextSettings settings(0, 0, 0, 3, 2, ContextSettings::Core);
    // std::ref makes the attempts land in this log even where the callable is passed on by value;
    // a copy would leave log.lists empty.
    EXPECT_EQ(zk::priv::createWithAttributes(settings, true, std::ref(log)), nullptr);

    // 3.2 core, 3.2, 3.1 core, 3.1, 3.0 core, 3.0, 2.9 core, 2.9, 2.8 core ... 1.0 core, 1.0.
    std::vector<std::vector<int>> expected;
    // The version is held as major times ten plus minor, so 30 is followed by 29, that is 2.9,
    // although OpenGL has no such version. From 32 down to 10 there are 23 versions with two
    // attempts each, 46 lists in all.
    for (int version = 32; version >= 10; --version)
    {
        expected.push_back(profileList(version / 10, version % 10, true, false));
        expected.push_back(profileList(version / 10, version % 10, false, false));
    }
    EXPECT_EQ(log.lists, expected);
    // The settings are changed in place. After a complete failure the major version has been
    // counted down to 0, so the original request can no longer be read from them.
    EXPECT_EQ(settings.versionMajor, 0u);

    // 1.0 is the last version tried; a request for 0.x tries nothing.
    AttemptLog last;
    // No Core flag is set here, so 1.0 gets one attempt instead of the pair seen above.
    ContextSettings lowest(0, 0, 0, 1, 0);
    EXPECT_EQ(zk::priv::createWithAttributes(lowest, true, std::ref(last)), nullptr);
    EXPECT_EQ(last.lists.size(), 1u);
    AttemptLog none;
    ContextSettings zero(0, 0, 0, 0, 5);
    EXPECT_EQ(zk::priv::createWithAttributes(zero, true, std::ref(none)), nullptr);
    EXPECT_TRUE(none.lists.empty());
}

TEST(WglContext, KeepsTheAttemptThatSucceeded)
{
    struct Case
    {
        ContextSettings request;
        int grantAt;
        std::vector<int> lastList;
        unsigned int major, minor, flags;
    };
    // A request with a flag set takes two attempts per version, and one without flags takes one.
    // From 3.2 core, attempt 3 is therefore 3.1 core, which keeps the Core flag, and attempt 4 is
    // plain 3.1, which reports flags 0. From 4.0 debug, attempt 3 is 3.9 debug, while from plain
    // 2.0 attempt 2 is already 1.9.
    const unsigned int core = ContextSettings::Core;
    const unsigned int debug = ContextSettings::Debug;
    const Case cases[] = {
        {ContextSettings(), 1, profileList(1, 1, false, false), 1, 1, 0},
        {ContextSettings(0, 0, 0, 3, 2, core), 1, profileList(3, 2, true, false), 3, 2, core},
        {ContextSettings(0, 0, 0, 3, 2, core), 3, profileList(3, 1, true, false), 3, 1, core},
        {ContextSettings(0, 0, 0, 3, 2, core), 4, profileList(3, 1, false, false), 3, 1, 0},
        {ContextSettings(0, 0, 0, 4, 0, core | debug), 1, profileList(4, 0, true, true), 4, 0,
         core | debug},
        {ContextSettings(0, 0, 0, 4, 0, debug), 3, profileList(3, 9, false, true), 3, 9, debug},
        {ContextSettings(0, 0, 0, 2, 0), 2, profileList(1, 9, false, false), 1, 9, 0},
    };
    for (const Case& c : cases)
    {
        AttemptLog log;
        log.grantAt = c.grantAt;
        ContextSettings settings = c.request;
        EXPECT_NE(zk::priv::createWithAttributes(settings, true, std::ref(log)), nullptr);
        // Proves that the search stops at the granted attempt. It has to be an ASSERT because
        // back() on an empty vector is undefined.
        ASSERT_EQ(log.lists.size(), static_cast<std::size_t>(c.grantAt));
        EXPECT_EQ(log.lists.back(), c.lastList);
        EXPECT_EQ(settings.versionMajor, c.major);
        EXPECT_EQ(settings.versionMinor, c.minor);
        EXPECT_EQ(settings.flags, c.flags);
    }
}

TEST(WglContext, DropsTheAttributesWithoutTheProfileExtension)
{
    // Compared character for character with the output, so spelling and spacing must stay the same
    // as in the library's text.
    const std::string message =
        "Selecting a profile during context creation is not supported,disabling comptibility "
        "and debug\n";

    // Told before every attempt that has to drop them.
    StderrCapture capture;
    AttemptLog log;
    // Without the profile extension there is no second variant of a version to try. The third
    // attempt is thus 3.0, where it would be 3.1 core with the extension.
    log.grantAt = 3;
    ContextSettings settings(0, 0, 0, 3, 2, ContextSettings::Core);
    EXPECT_NE(zk::priv::createWithAttributes(settings, false, std::ref(log)), nullptr);
    EXPECT_EQ(log.lists,
              (std::vector<std::vector<int>>{
                  {0x2091, 3, 0x2092, 2}, {0x2091, 3, 0x2092, 1}, {0x2091, 3, 0x2092, 0}}));
    EXPECT_EQ(settings.flags, 0u);
    EXPECT_EQ(settings.versionMinor, 0u);
    EXPECT_EQ(capture.take(), message + message + message);

    // Nothing to drop, nothing to tell.
    AttemptLog plain;
    plain.grantAt = 1;
    ContextSettings defaults;
    EXPECT_NE(zk::priv::createWithAttributes(defaults, false, std::ref(plain)), nullptr);
    // The profile and debug pairs are left out even when no flag was requested: the list holds the
    // default version 1.1 and nothing else.
    EXPECT_EQ(plain.lists, (std::vector<std::vector<int>>{{0x2091, 1, 0x2092, 1}}));
    EXPECT_EQ(capture.take(), "");
}

TEST(WglContext, SendsSmallAddressesToOpenGL32)
{
    // GetModuleHandleA finds only modules that are already loaded, so this relies on the test
    // program being linked with opengl32.dll.
    const HMODULE opengl = GetModuleHandleA("opengl32.dll");
    ASSERT_NE(opengl, nullptr);
    const auto glClearExport =
        reinterpret_cast<GlContext::Function>(GetProcAddress(opengl, "glClear"));
    ASSERT_NE(glClearExport, nullptr);

    // wglGetProcAddress is known to report failure with any of these values on some drivers, not
    // just with null. Functions of OpenGL 1.1 such as glClear must then come from the exports of
    // opengl32.dll. A name found there neither gives null.
    const std::intptr_t small[] = {0, 1, 2, 3, -1};
    for (std::intptr_t value : small)
    {
        EXPECT_EQ(zk::priv::resolveFunction("glClear", reinterpret_cast<PROC>(value)),
                  glClearExport)
            << value;
        EXPECT_EQ(zk::priv::resolveFunction("glNoSuchFunctionZELK", reinterpret_cast<PROC>(value)),
                  nullptr)
            << value;
    }

    // Any other answer is the address.
    const std::intptr_t addresses[] = {4, 0x10000, -2};
    for (std::intptr_t value : addresses)
        EXPECT_EQ(reinterpret_cast<std::intptr_t>(
                      zk::priv::resolveFunction("glClear", reinterpret_cast<PROC>(value))),
                  value);

    // The real lookup, with and without a current context.
    EXPECT_EQ(WglContext::getFunction("glClear"), glClearExport);
    // opengl32.dll does not export wglChoosePixelFormatARB, so only the driver can answer for it,
    // and wglGetProcAddress needs a current context for that. The resource has to exist first.
    TestResource resource;
    EXPECT_NE(WglContext::getFunction("wglChoosePixelFormatARB"), nullptr);
    EXPECT_EQ(WglContext::getFunction("glNoSuchFunctionZELK"), nullptr);
}

TEST(WglContext, DescribesSystemErrors)
{
    const std::wstring notFound = zk::priv::getErrorString(ERROR_FILE_NOT_FOUND).toWideString();
    EXPECT_FALSE(notFound.empty());
    EXPECT_EQ(notFound.back(), L'\n');

    // Texts with inserts come back with their inserts unexpanded.
    const std::wstring withInserts = zk::priv::getErrorString(ERROR_BAD_EXE_FORMAT).toWideString();
    // An empty text is accepted for this code. If there is one, its placeholder must still be in
    // it.
    if (!withInserts.empty())
    {
        EXPECT_NE(withInserts.find(L"%"), std::wstring::npos);
    }

    // A code for which the system has no text gives an empty string, not a made-up message.
    EXPECT_TRUE(zk::priv::getErrorString(0x2FFFFFFF).isEmpty());
}

// A swap-interval entry point that answers as told and records what it was given.
int swapAnswer = TRUE;
std::vector<int> swapIntervals;

// setSwapInterval takes a plain function pointer, which cannot carry state, so the answer and the
// record live in globals that the test sets beforehand.
BOOL WINAPI fakeSwapInterval(int interval)
{
    swapIntervals.push_back(interval);
    return swapAnswer;
}

TEST(WglContext, ReportsVerticalSyncFailures)
{
    StderrCapture capture;
    swapIntervals.clear();

    swapAnswer = TRUE;
    // The second argument is the loader's flag for the extension: 1 means listed with all entry
    // points found. Switching on asks for interval 1 and switching off for interval 0.
    zk::priv::setSwapInterval(true, 1, fakeSwapInterval);
    zk::priv::setSwapInterval(false, 1, fakeSwapInterval);
    EXPECT_EQ(swapIntervals, (std::vector<int>{1, 0}));
    EXPECT_EQ(capture.take(), "");

    swapAnswer = FALSE;
    // A refusal by the driver is reported on every call, unlike the missing extension below, which
    // is reported once.
    zk::priv::setSwapInterval(true, 1, fakeSwapInterval);
    zk::priv::setSwapInterval(true, 1, fakeSwapInterval);
    EXPECT_EQ(capture.take(), "Setting vertical sync failed\nSetting vertical sync failed\n");

    // Without a usable extension (absent, or with entry points missing): one warning for the
    // whole process, and the entry point is never called.
    swapIntervals.clear();
    // The four calls cover a flag of 0, a flag of 2 for a missing entry point, and a null pointer
    // despite a flag of 1. Because the warning is given once per process, an earlier call that
    // triggered it would leave the captured text empty here.
    zk::priv::setSwapInterval(true, 0, fakeSwapInterval);
    zk::priv::setSwapInterval(true, 0, fakeSwapInterval);
    zk::priv::setSwapInterval(false, 2, fakeSwapInterval);
    zk::priv::setSwapInterval(false, 1, nullptr);
    EXPECT_EQ(capture.take(), "Setting vertical sync not supported\n");
    EXPECT_TRUE(swapIntervals.empty());
}

TEST(WglContext, DrawsIntoAnExistingWindow)
{
    TestResource resource;
    const GlContext* internal = zk::priv::getContextRegistryState().internalContext;
    // A WS_POPUP window without border styles has a client area as large as the window, so the
    // viewport can be compared with 80 by 60 directly.
    NativeWindow window(L"ZelkContextTestWindow", L"ZELK context test", WS_POPUP, 10, 10, 80, 60);
    ASSERT_NE(window.handle(), nullptr);
    {
        StderrCapture capture;
        // The inner block ends the context while the window still exists, so that the checks after
        // it can tell what destroying the context leaves behind.
        WglContext context(sharedContext(), ContextSettings(24, 8), window.handle(), 32);
        ASSERT_NE(context.getRenderingContext(), nullptr);
        EXPECT_EQ(context.getWindow(), window.handle());
        EXPECT_GE(context.getSettings().depthBits, 24u);

        ASSERT_TRUE(context.setActive(true));
        GLint viewport[4] = {};
        // OpenGL sets the viewport to the window's size when a context is first made current with
        // it, so these numbers show which window the context is bound to.
        glGetIntegerv(GL_VIEWPORT, viewport);
        EXPECT_EQ(viewport[2], 80);
        EXPECT_EQ(viewport[3], 60);
        EXPECT_EQ(clearAndReadPixel(0.f, 0.f, 1.f), (Rgba{0, 0, 255, 255}));
        context.display();
        context.setVerticalSyncEnabled(true);
        context.setVerticalSyncEnabled(false);
        EXPECT_EQ(capture.take(), "");
    }

    // The window is the application's: it stays, and the internal context takes over.
    EXPECT_TRUE(IsWindow(window.handle()));
    EXPECT_EQ(zk::priv::getContextRegistryState().currentContext, internal);
    EXPECT_EQ(wglGetCurrentContext(), renderingContextOf(internal));

    // A later context on the same window, asking for other buffers, keeps the format the
    // window already has.
    const int format = GetPixelFormat(GetDC(window.handle()));
    StderrCapture capture;
    WglContext again(sharedContext(), ContextSettings(0, 0, 0, 2, 1), window.handle(), 16);
    EXPECT_NE(again.getRenderingContext(), nullptr);
    EXPECT_EQ(capture.take(), "");
    EXPECT_EQ(GetPixelFormat(GetDC(window.handle())), format);
    // This context asked for no depth bits. The 24 come from the format chosen for the first
    // context, since Windows lets the pixel format of a window be set only once.
    EXPECT_GE(again.getSettings().depthBits, 24u);
    ASSERT_TRUE(again.setActive(true));
    EXPECT_EQ(clearAndReadPixel(1.f, 1.f, 0.f), (Rgba{255, 255, 0, 255}));
}

TEST(WglContext, AWindowContextSharesWithEveryOther)
{
    TestResource resource;

    // A texture made under the thread's internal context...
    GLuint texture = 0;
    const std::uint8_t pixel[] = {10, 200, 30, 255};
    glGenTextures(1, &texture);
    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
    // Completes the upload before another context uses the texture; sharing objects does not by
    // itself order the commands of two contexts.
    glFinish();

    // ...is seen by a window context made through the registry on the back-end of an
    // application's window.
    NativeWindow window(L"ZelkContextTestWindow", L"ZELK context test", WS_POPUP, 10, 10, 40, 30);
    const std::unique_ptr<zk::priv::WindowImpl> impl =
        zk::priv::WindowImpl::create(window.handle());
    ASSERT_EQ(impl->getSystemHandle(), window.handle());
    StderrCapture capture;
    // Declared after the window and its back-end, so it is destroyed before both. The context gets
    // only a raw pointer to the back-end.
    std::unique_ptr<GlContext> context = GlContext::create(ContextSettings(), impl.get(), 32);
    EXPECT_EQ(capture.take(), "");
    ASSERT_TRUE(context->setActive(true));
    EXPECT_EQ(wglGetCurrentContext(), renderingContextOf(context.get()));

    Rgba read = {};
    glBindTexture(GL_TEXTURE_2D, texture);
    // Texture names are visible across contexts only if they share objects, so reading the same
    // four bytes back proves the sharing.
    glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
    EXPECT_EQ(read, (Rgba{10, 200, 30, 255}));
    glDeleteTextures(1, &texture);

    // The context draws into that window.
    GLint viewport[4] = {};
    glGetIntegerv(GL_VIEWPORT, viewport);
    EXPECT_EQ(viewport[2], 40);
    EXPECT_EQ(viewport[3], 30);
    EXPECT_EQ(clearAndReadPixel(0.f, 1.f, 1.f), (Rgba{0, 255, 255, 255}));
    context->display();
}

// The settings line of the warning for a context that falls short.
std::string settingsLine(const char* prefix, const ContextSettings& settings)
{
    // std::boolalpha stays in force for the rest of the stream, so both core and debug are printed
    // as true or false.
    std::ostringstream line;
    line << prefix << settings.versionMajor << "." << settings.versionMinor
         << " ; depth bits = " << settings.depthBits << " ; stencil bits = " << settings.stencilBits
         << " ; AA level = " << settings.aaLevel << " ; core = " << std::boolalpha
         << ((settings.flags & ContextSettings::Core) != 0)
         << " ; debug = " << ((settings.flags & ContextSettings::Debug) != 0) << "\n";
    return line.str();
}

// The heading comes first, then the request, then the result. The last two use the same layout, so
// a change to settingsLine affects both.
std::string shortfall(const ContextSettings& requested, const ContextSettings& created)
{
    return "Warning: The created OpenGL context does not fully meet the settings that were "
           "requested\n" +
           settingsLine("Requested: version = ", requested) +
           settingsLine("Created: version = ", created);
}

TEST(WglContext, DoesWithoutTheExtensionsADriverLacks)
{
    const std::string profileMessage =
        "Selecting a profile during context creation is not supported,disabling comptibility "
        "and debug\n";
    struct Case
    {
        const char* what;
        std::function<void()> takeAway;
        ContextSettings request;
        bool legacy; // made by wglCreateContext, sharing through wglShareLists
        // Set where the attribute path runs without the profile extension. The legacy rows leave
        // it false even for a Core request, because that path does not print the profile message.
        bool profileDropped;
    };
    // A flag of 0 stands for an extension that is not listed and 2 for one with a missing entry
    // point. Both must lead to the same fallback.
    const Case cases[] = {
        {"no pixel format extension",
         []
         {
             zkwgl_ext_ARB_pixel_format = 0;
         },
         ContextSettings(24, 8), false, false},
        {"pixel format entry points missing",
         []
         {
             zkwgl_ext_ARB_pixel_format = 2;
         },
         ContextSettings(24, 8), false, false},
        {"no multisample extension",
         []
         {
             zkwgl_ext_ARB_multisample = 0;
         },
         ContextSettings(24, 8), false, false},
        {"no context creation extension",
         []
         {
             zkwgl_ext_ARB_create_context = 0;
         },
         ContextSettings(0, 0, 0, 3, 3, ContextSettings::Core), true, false},
        {"context creation entry point missing",
         []
         {
             zkwgl_ext_ARB_create_context = 2;
         },
         ContextSettings(), true, false},
        {"no profile extension",
         []
         {
             zkwgl_ext_ARB_create_context_profile = 0;
         },
         ContextSettings(0, 0, 0, 3, 3, ContextSettings::Core), false, true},
        {"nothing at all",
         []
         {
             zkwgl_ext_ARB_pixel_format = 0;
             zkwgl_ext_ARB_multisample = 0;
             zkwgl_ext_ARB_create_context = 0;
             zkwgl_ext_ARB_create_context_profile = 0;
         },
         ContextSettings(16), true, false},
    };
    for (const Case& c : cases)
    {
        // Declared first and so destroyed last: the real flags return only after the context and
        // the resource of this round are gone.
        LoaderStateGuard guard;
        TestResource resource;
        GLuint texture = 0;
        const std::uint8_t pixel[] = {1, 2, 3, 4};
        glGenTextures(1, &texture);
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, 1, 1, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixel);
        glFinish();

        // Has to follow the guard and the resource. Bringing the registry up runs the real loader,
        // which would overwrite flags cleared any earlier.
        c.takeAway();
        StderrCapture capture;
        zk::Context context(c.request, 16, 16);
        const ContextSettings& got = context.getSettings();
        // Taken right after creation, so the text holds what creation wrote and nothing from the
        // checks below.
        const std::string text = capture.take();

        // What the format offers is read from the descriptor without the pixel format
        // extension, and from the driver with it; it is what the context really has.
        GLint depthBits = -1;
        GLint stencilBits = -1;
        glGetIntegerv(GL_DEPTH_BITS, &depthBits);
        glGetIntegerv(GL_STENCIL_BITS, &stencilBits);
        EXPECT_EQ(got.depthBits, static_cast<unsigned int>(depthBits)) << c.what;
        EXPECT_EQ(got.stencilBits, static_cast<unsigned int>(stencilBits)) << c.what;
        EXPECT_GE(got.depthBits, c.request.depthBits) << c.what;
        // None of the cases asks for antialiasing, so a level above 0 would mean that the format
        // was chosen or read wrongly.
        EXPECT_EQ(got.aaLevel, 0u) << c.what;

        // Whichever way it was made, the context shares with the others.
        Rgba read = {};
        glBindTexture(GL_TEXTURE_2D, texture);
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, read.data());
        EXPECT_EQ(read, (Rgba{1, 2, 3, 4})) << c.what;
        EXPECT_EQ(clearAndReadPixel(1.f, 0.f, 1.f), (Rgba{255, 0, 255, 255})) << c.what;

        // A legacy context is a compatibility context; without the profile extension the
        // driver chooses the profile. What falls short of the request is reported.
        if (c.legacy)
        {
            EXPECT_EQ(got.flags, 0u) << c.what;
        }
        // How much of a 3.3 core request is met depends on the driver, so the expected text is
        // built from the settings actually obtained. The profile message comes first, as it is
        // written during the attempts, before the result can be compared with the request.
        const std::string expected =
            (c.profileDropped ? profileMessage : "") +
            (zk::priv::meetsRequest(c.request, got) ? "" : shortfall(c.request, got));
        EXPECT_EQ(text, expected) << c.what;
        glDeleteTextures(1, &texture);
    }
}

TEST(WglContext, WithoutAWindowTheContextIsIncomplete)
{
    TestResource resource;
    StderrCapture capture;
    {
        // The cast picks the constructor that takes a window handle; a bare nullptr would fit the
        // WindowImpl overload as well and be ambiguous.
        WglContext context(sharedContext(), ContextSettings(), static_cast<HWND>(nullptr), 32);
        EXPECT_EQ(context.getRenderingContext(), nullptr);
        EXPECT_FALSE(context.setActive(true));
        // Displaying an incomplete context must add no output: the final comparison allows one
        // message per constructor and nothing else.
        context.display();
    }
    {
        WglContext context(sharedContext(), ContextSettings(),
                           static_cast<const zk::priv::WindowImpl*>(nullptr), 32);
        EXPECT_EQ(context.getRenderingContext(), nullptr);
    }
    const std::string message =
        "Failed to create an OpenGL context: there is no window to draw into\n";
    EXPECT_EQ(capture.take(), message + message);
}

} // namespace
