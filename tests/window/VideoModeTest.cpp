/*
 * Checks VideoMode as a value with a strict order, the helpers that remove duplicates and sort,
 * and the modes read from the real display. The order of depth, then width, then height underlies
 * the rest: best first means descending in it. Tests on the display assert only what holds on any
 * of them, such as a sorted list without repeats, not particular sizes.
 */
#include <zk/VideoMode.hpp>

#include "window/VideoModeList.hpp"
#include "window/VideoModeImpl.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <ostream>
#include <vector>

using zk::VideoMode;

namespace zk
{
// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// VideoMode; failures then print 1920x1080x32 rather than raw bytes.
void PrintTo(const VideoMode& mode, std::ostream* out)
{
    *out << mode.width << "x" << mode.height << "x" << mode.bitsPerPixel;
}
} // namespace zk

TEST(VideoMode, StoresItsValues)
{
    const VideoMode none;
    EXPECT_EQ(none.width, 0u);
    EXPECT_EQ(none.height, 0u);
    EXPECT_EQ(none.bitsPerPixel, 0u);

    const VideoMode mode(1024, 768, 32);
    EXPECT_EQ(mode.width, 1024u);
    EXPECT_EQ(mode.height, 768u);
    EXPECT_EQ(mode.bitsPerPixel, 32u);

    // The depth defaults to 32 bits.
    EXPECT_EQ(VideoMode(800, 600), VideoMode(800, 600, 32));
    EXPECT_EQ(VideoMode(800, 600, 16).bitsPerPixel, 16u);
}

TEST(VideoMode, OrdersByDepthThenWidthThenHeight)
{
    struct Case
    {
        VideoMode smaller;
        VideoMode larger;
    };
    const Case cases[] = {
        {{1024, 768, 16}, {800, 600, 32}}, // depth first
        {{800, 600, 32}, {1024, 600, 32}},
        {{1024, 600, 32}, {1024, 768, 32}},
        {{4000, 4000, 8}, {1, 1, 16}},
        {{0, 0, 0}, {0, 0, 1}},
        {{0, 4000000000u, 32}, {1, 0, 32}}, // compared as unsigned
        {{1280, 1024, 4000000000u}, {0, 0, 4000000001u}},
    };
    for (const Case& c : cases)
    {
        const VideoMode& a = c.smaller;
        const VideoMode& b = c.larger;
        // Names the pair in the message of any failure below, as the ten checks read the same for
        // every case.
        SCOPED_TRACE(::testing::Message()
                     << a.width << "x" << a.height << "x" << a.bitsPerPixel << " against "
                     << b.width << "x" << b.height << "x" << b.bitsPerPixel);
        // All six operators are tried in both directions, so one that disagrees with the others is
        // caught: for 1024x768x16 against 800x600x32 the depth decides, although the first is
        // larger in both dimensions.
        EXPECT_TRUE(a < b);
        EXPECT_FALSE(b < a);
        EXPECT_TRUE(b > a);
        EXPECT_FALSE(a > b);
        EXPECT_TRUE(a <= b);
        EXPECT_FALSE(b <= a);
        EXPECT_TRUE(b >= a);
        EXPECT_FALSE(a >= b);
        EXPECT_TRUE(a != b);
        EXPECT_FALSE(a == b);
    }
}

TEST(VideoMode, EqualModesCompareEqualEveryWay)
{
    const VideoMode a(1920, 1080, 32);
    const VideoMode b(1920, 1080, 32);
    EXPECT_TRUE(a == b);
    EXPECT_FALSE(a != b);
    EXPECT_TRUE(a <= b);
    EXPECT_TRUE(a >= b);
    EXPECT_FALSE(a < b);
    EXPECT_FALSE(a > b);

    // Each of these differs from the first mode in one field only, so equality has to look at all
    // three.
    EXPECT_NE(a, VideoMode(1920, 1080, 24));
    EXPECT_NE(a, VideoMode(1920, 1200, 32));
    EXPECT_NE(a, VideoMode(1600, 1080, 32));
}

TEST(VideoMode, ListedModesAreKeptOnceAtTheirFirstPlace)
{
    // A driver lists each size at several refresh rates.
    const std::vector<VideoMode> listed = {
        {1920, 1080, 32}, {1920, 1080, 32}, {800, 600, 16}, {1920, 1080, 32},
        {800, 600, 32},   {800, 600, 16},   {640, 480, 32},
    };
    const std::vector<VideoMode> expected = {
        {1920, 1080, 32}, {800, 600, 16}, {800, 600, 32}, {640, 480, 32}};
    // The first places are kept, not sorted: 800x600x16 stays ahead of 800x600x32 although it is
    // the lesser mode.
    EXPECT_EQ(zk::priv::removeDuplicateModes(listed), expected);
    EXPECT_TRUE(zk::priv::removeDuplicateModes({}).empty());
}

TEST(VideoMode, SortsBestFirst)
{
    std::vector<VideoMode> modes = {
        {800, 600, 16},  {1024, 768, 32}, {640, 480, 8},    {1280, 1024, 16},
        {1024, 600, 32}, {800, 600, 32},  {1920, 1080, 24}, {1280, 1024, 32},
    };
    // Depth outweighs size here: 800x600x32 comes before 1920x1080x24.
    zk::priv::sortBestFirst(modes);
    const std::vector<VideoMode> expected = {
        {1280, 1024, 32}, {1024, 768, 32},  {1024, 600, 32}, {800, 600, 32},
        {1920, 1080, 24}, {1280, 1024, 16}, {800, 600, 16},  {640, 480, 8},
    };
    EXPECT_EQ(modes, expected);
}

TEST(VideoMode, ReadsTheDesktopModeFromTheDisplay)
{
    const VideoMode desktop = VideoMode::getDesktopMode();
    EXPECT_GT(desktop.width, 0u);
    EXPECT_GT(desktop.height, 0u);
    EXPECT_GT(desktop.bitsPerPixel, 0u);
    // A second reading must agree, since nothing changes the display mode in between.
    EXPECT_EQ(VideoMode::getDesktopMode(), desktop);
}

TEST(VideoMode, ListsTheDisplaysFullscreenModesBestFirstAndOnce)
{
    const std::vector<VideoMode>& modes = VideoMode::getFullscreenModes();
    ASSERT_FALSE(modes.empty());
    // Sorting with std::greater lets equal neighbours pass, so repeats need the check that
    // follows; in a sorted list they could only be neighbours.
    EXPECT_TRUE(std::is_sorted(modes.begin(), modes.end(), std::greater<VideoMode>()));
    EXPECT_EQ(std::adjacent_find(modes.begin(), modes.end()), modes.end()) << "a mode twice";

    // The first entry is the largest mode of the highest depth the display lists.
    for (const VideoMode& mode : zk::priv::VideoModeImpl::getFullscreenModes())
        EXPECT_FALSE(modes.front() < mode);

    // The list is read once and kept.
    EXPECT_EQ(&VideoMode::getFullscreenModes(), &modes);
    EXPECT_EQ(VideoMode::getFullscreenModes().size(), modes.size());
}

TEST(VideoMode, AcceptsOnlyListedModes)
{
    EXPECT_TRUE(VideoMode::getDesktopMode().isValid());
    // The last entry is the lowest mode, so validity is a matter of being listed, not of matching
    // the desktop.
    EXPECT_TRUE(VideoMode::getFullscreenModes().back().isValid());
    EXPECT_FALSE(VideoMode(1, 1, 32).isValid());
    // A mode of all zeros is not listed, so a default VideoMode can stand for no mode.
    EXPECT_FALSE(VideoMode().isValid());
}
