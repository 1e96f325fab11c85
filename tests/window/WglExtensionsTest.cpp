/*
 * Tests the loader that turns the driver's list of WGL extensions into five flags and six entry
 * points. The first two tests feed processWglExtensions written lists and fakeLookup, which takes
 * its answers from the global set missing and records the names in looked; the last two run
 * zkwgl_LoadFunctions against the real driver. All of them overwrite process-wide loader state, so
 * each begins with a LoaderStateGuard.
 */
#include "GlTestSupport.hpp"

#include "WglLoaderState.hpp"

#include <zk/Context.hpp>

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace
{

// A lookup that finds every name except those listed as missing, and records what it was
// asked.
std::set<std::string> missing;
std::vector<std::string> looked;

// Only its address is used, as a recognisable non-null answer.
void fakeEntryPoint()
{
}

zk::priv::WglFunction fakeLookup(const char* name)
{
    looked.push_back(name);
    return missing.count(name) ? nullptr : fakeEntryPoint;
}

// Written in the order of wglExtensionFlags, so the position of a name here is also the position
// of its flag in the expected vectors.
const std::string allFive = "WGL_EXT_swap_control WGL_ARB_multisample WGL_ARB_pixel_format "
                            "WGL_ARB_create_context WGL_ARB_create_context_profile";

TEST(WglExtensions, SetsTheFlagsOfTheListedExtensions)
{
    LoaderStateGuard guard;
    const std::string name256(256, 'W');
    const std::string name255(255, 'W');
    struct Case
    {
        std::string list;
        std::set<std::string> missingNames;
        std::vector<int> flags;
    };
    // A flag is 0 for an extension not listed, otherwise 1 plus the number of its missing entry
    // points. With all six missing, swap control gives 1 + 2 = 3, pixel format 1 + 3 = 4 and
    // context creation 1 + 1 = 2, while the two without entry points stay at 1. Names must match
    // whole and in case, in any order.
    const Case cases[] = {
        {allFive, {}, {1, 1, 1, 1, 1}},
        {"WGL_ARB_pixel_format WGL_EXT_swap_control", {}, {1, 0, 1, 0, 0}},
        {"WGL_EXT_extensions_string WGL_ARB_create_context_profile", {}, {0, 0, 0, 0, 1}},
        {"", {}, {0, 0, 0, 0, 0}},
        {"WGL_ARB_pixel_formatX WGL_ARB_pixel_forma wgl_arb_multisample", {}, {0, 0, 0, 0, 0}},
        // Entry points that are missing raise the flag above 1.
        {allFive,
         {"wglGetSwapIntervalEXT", "wglSwapIntervalEXT", "wglChoosePixelFormatARB",
          "wglGetPixelFormatAttribfvARB", "wglGetPixelFormatAttribivARB",
          "wglCreateContextAttribsARB"},
         {3, 1, 4, 2, 1}},
        {allFive, {"wglGetPixelFormatAttribfvARB"}, {1, 1, 2, 1, 1}},
        // A name of 256 characters ends the walk; one of 255 is only an unknown name.
        {name256 + " " + allFive, {}, {0, 0, 0, 0, 0}},
        {"WGL_ARB_multisample " + name256 + " WGL_ARB_pixel_format", {}, {0, 1, 0, 0, 0}},
        {name255 + " WGL_ARB_multisample", {}, {0, 1, 0, 0, 0}},
        {"WGL_ARB_multisample  WGL_ARB_create_context ", {}, {0, 1, 0, 1, 0}},
    };
    for (const Case& c : cases)
    {
        missing = c.missingNames;
        // Nothing is reset between cases, so the rows of zeros also show that the call clears the
        // flags left by the previous list.
        zk::priv::processWglExtensions(c.list.c_str(), fakeLookup);
        EXPECT_EQ(wglExtensionFlags(), c.flags) << c.list.substr(0, 60);
    }
    // The set is shared with the other tests, which would otherwise inherit the last case.
    missing.clear();
}

TEST(WglExtensions, FetchesEachExtensionsEntryPointsInOrder)
{
    LoaderStateGuard guard;
    looked.clear();
    // One miss must not end the fetching: the four names after this one are still looked up.
    missing = {"wglSwapIntervalEXT"};
    zk::priv::processWglExtensions(allFive.c_str(), fakeLookup);
    EXPECT_EQ(looked, (std::vector<std::string>{
                          "wglGetSwapIntervalEXT", "wglSwapIntervalEXT", "wglChoosePixelFormatARB",
                          "wglGetPixelFormatAttribfvARB", "wglGetPixelFormatAttribivARB",
                          "wglCreateContextAttribsARB"}));
    EXPECT_EQ(zk_ptrc_wglSwapIntervalEXT, nullptr);
    EXPECT_EQ(reinterpret_cast<void (*)()>(zk_ptrc_wglGetSwapIntervalEXT), fakeEntryPoint);
    EXPECT_EQ(reinterpret_cast<void (*)()>(zk_ptrc_wglCreateContextAttribsARB), fakeEntryPoint);
    missing.clear();
}

TEST(WglExtensions, LoadsEveryExtensionOfTheDriver)
{
    LoaderStateGuard guard;
    TestResource resource;
    const HDC deviceContext = wglGetCurrentDC();
    ASSERT_NE(deviceContext, nullptr);

    EXPECT_EQ(zkwgl_LoadFunctions(deviceContext), 1);
    // Holds only on a driver that offers all five extensions with every entry point; 1 means that
    // nothing was missing.
    EXPECT_EQ(wglExtensionFlags(), (std::vector<int>{1, 1, 1, 1, 1}));
    EXPECT_NE(zk_ptrc_wglCreateContextAttribsARB, nullptr);
    EXPECT_NE(zk_ptrc_wglChoosePixelFormatARB, nullptr);
    EXPECT_NE(zk_ptrc_wglGetPixelFormatAttribfvARB, nullptr);
    EXPECT_NE(zk_ptrc_wglGetPixelFormatAttribivARB, nullptr);
    EXPECT_NE(zk_ptrc_wglGetSwapIntervalEXT, nullptr);
    EXPECT_NE(zk_ptrc_wglSwapIntervalEXT, nullptr);
}

TEST(WglExtensions, FindsNothingWithoutACurrentContext)
{
    LoaderStateGuard guard;
    TestResource resource;
    const HDC deviceContext = wglGetCurrentDC();
    const HGLRC current = wglGetCurrentContext();
    // Both handles are read beforehand, because after this call they could no longer be queried.
    // The context is put back before the checks, so the resource ends with the state it began
    // with.
    wglMakeCurrent(nullptr, nullptr);
    const int result = zkwgl_LoadFunctions(deviceContext);
    wglMakeCurrent(deviceContext, current);
    EXPECT_EQ(result, 0);
    EXPECT_EQ(wglExtensionFlags(), (std::vector<int>{0, 0, 0, 0, 0}));
}

} // namespace
