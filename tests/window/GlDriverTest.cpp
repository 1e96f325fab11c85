/*
 * Checks two text parsers against tables of inputs: one splits a space-separated extension list
 * into names, the other reads major and minor numbers out of a version string. Neither test
 * creates a GL context, since the parsers take plain C strings.
 */
#include <zk/priv/GlDriver.hpp>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using Names = std::vector<std::string>;

TEST(GlDriver, SplitsAnExtensionListIntoNames)
{
    const std::string name255(255, 'x');
    const std::string name256(256, 'x');
    // The two lengths sit on either side of the limit. A 255-character name is kept, but a
    // 256-character one ends the split, so "GL_A", the long name and "GL_B" give just GL_A.
    const std::string twoFiveFive = name255 + " GL_B";
    const std::string longFirst = name256 + " GL_A GL_B";
    const std::string longMiddle = "GL_A " + name256 + " GL_B";
    struct Case
    {
        const char* list;
        Names expected;
    };
    const Case cases[] = {
        {nullptr, {}},
        {"", {}},
        {"GL_A", {"GL_A"}},
        {"GL_A GL_B", {"GL_A", "GL_B"}},
        {"GL_EXT_blend_minmax  GL_ARB_multitexture ",
         {"GL_EXT_blend_minmax", "GL_ARB_multitexture"}},
        {" GL_A", {"GL_A"}},
        {"   ", {}},
        {twoFiveFive.c_str(), {name255, "GL_B"}},
        {longFirst.c_str(), {}},
        {longMiddle.c_str(), {"GL_A"}},
        {name256.c_str(), {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::priv::splitExtensionList(c.list), c.expected)
            << (c.list ? std::string(c.list).substr(0, 40) : "null");
}

TEST(GlDriver, ReadsTheVersionFromAVersionString)
{
    struct Case
    {
        const char* text;
        bool read;
        int major;
        int minor;
    };
    const Case cases[] = {
        {"2.1.2 vendor", true, 2, 1},
        {"1.0", true, 1, 0},
        {"4.5 (Compatibility Profile) Mesa 22.3.6", true, 4, 5},
        {"10.12", true, 10, 12},
        {"OpenGL ES 3.2", true, 3, 2},
        {"1.", true, 1, 0},
        {".5", true, 0, 5},
        {"3", false, 0, 0},
        {"", false, 0, 0},
        {nullptr, false, 0, 0},
        {"99999999999999.1", true, 999999999, 1},
    };
    for (const Case& c : cases)
    {
        // Starting from -1 proves that a failed parse still writes both numbers: "3" has no dot,
        // so the answer is false with 0 and 0.
        int major = -1;
        int minor = -1;
        EXPECT_EQ(zk::priv::parseVersionString(c.text, major, minor), c.read)
            << (c.text ? c.text : "null");
        EXPECT_EQ(major, c.major) << (c.text ? c.text : "null");
        EXPECT_EQ(minor, c.minor) << (c.text ? c.text : "null");
    }
}

} // namespace
