/*
 * Tests the rules in zk::priv that decide whether shaders are supported, whether a texture unit is
 * left for another sampler, and how a texture is recorded for a uniform location. The rules take
 * plain numbers and a map, so limits can be tried here that the driver at hand does not have.
 * Refusals are checked by the returned value, by the exact text on stderr, or by both.
 */
#include "graphics/ShaderRules.hpp"

#include <zk/Texture.hpp>

#include "CapturedStderr.hpp"

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

namespace
{

TEST(ShaderRules, ShadersNeedAllFiveExtensions)
{
    EXPECT_TRUE(zk::priv::shadersSupported(1, 1, 1, 1, 1));
    // Each round clears one flag of the five, so a rule that ignored one of them would fail, and
    // the printed index tells which.
    for (int missing = 0; missing < 5; ++missing)
    {
        int flags[5] = {1, 1, 1, 1, 1};
        flags[missing] = 0;
        EXPECT_FALSE(zk::priv::shadersSupported(flags[0], flags[1], flags[2], flags[3], flags[4]))
            << missing;
    }
    EXPECT_FALSE(zk::priv::shadersSupported(0, 0, 0, 0, 0));
}

TEST(ShaderRules, MissingSupportIsReportedOnOneLine)
{
    struct Case
    {
        const char* failure;
        const char* message;
    };
    const Case cases[] = {
        {"Failed to create a shader",
         "Failed to create a shader: your system doesn't support shaders (you should test "
         "Shader::isAvailable() before trying to use the Shader class)\n"},
        {"Failed to bind or unbind shader",
         "Failed to bind or unbind shader: your system doesn't support shaders (you should test "
         "Shader::isAvailable() before trying to use the Shader class)\n"},
    };
    for (const Case& c : cases)
    {
        // Starts as the opposite of the first answer, and the second call has to turn it back to
        // true, so neither check can pass on a leftover value.
        bool supported = true;
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          supported = zk::priv::checkShaderSupport(false, c.failure);
                      }),
                  c.message);
        EXPECT_FALSE(supported);
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          supported = zk::priv::checkShaderSupport(true, c.failure);
                      }),
                  "");
        EXPECT_TRUE(supported);
    }
}

TEST(ShaderRules, UnitZeroIsKeptForTheTextureBeingDrawn)
{
    struct Case
    {
        std::size_t recorded;
        int limit;
        bool free;
    };
    // The table fits recorded + 1 < limit, as one unit is held back: of 4 units, 2 recorded leave
    // room for one more and 3 do not. The limit of -1 must count as no room, which an unsigned
    // comparison would turn into a huge number.
    const Case cases[] = {
        {0, 0, false}, {0, 1, false}, {0, 2, true},   {1, 2, false},  {2, 4, true},
        {3, 4, false}, {4, 4, false}, {0, -1, false}, {94, 96, true}, {95, 96, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(zk::priv::hasFreeTextureUnit(c.recorded, c.limit), c.free)
            << c.recorded << " of " << c.limit;
}

TEST(ShaderRules, WithFourUnitsThreeSamplersAreRecordedAndAFourthIsRefused)
{
    const zk::Texture first, second, third, fourth, replacement;
    std::map<int, const zk::Texture*> textures;
    const auto record = [&](int location, const zk::Texture& texture, const char* name)
    {
        bool recorded = false;
        const std::string message = captureStderr(
            [&]
            {
                recorded = zk::priv::recordShaderTexture(textures, location, texture, name, 4);
            });
        return std::make_pair(recorded, message);
    };

    EXPECT_EQ(record(7, first, "a"), std::make_pair(true, std::string()));
    EXPECT_EQ(record(3, second, "b"), std::make_pair(true, std::string()));
    EXPECT_EQ(record(5, third, "c"), std::make_pair(true, std::string()));
    // Three of the four units are taken and the fourth is unit 0, so a new location is refused.
    EXPECT_EQ(record(1, fourth, "d"),
              std::make_pair(false, std::string("Impossible to use texture \"d\" for shader: all "
                                                "available texture units are used\n")));

    // A sampler already recorded takes another texture, in its place.
    EXPECT_EQ(record(7, replacement, "a"), std::make_pair(true, std::string()));
    using Entries = std::vector<std::pair<const int, const zk::Texture*>>;
    // A map iterates by key, so the entries come as 3, 5, 7 although they were recorded as 7, 3,
    // 5. The refused location 1 must have left no entry behind.
    const Entries expected = {{3, &second}, {5, &third}, {7, &replacement}};
    EXPECT_EQ(Entries(textures.begin(), textures.end()), expected);
}

TEST(ShaderRules, WithoutUnitsNoTextureIsRecorded)
{
    const zk::Texture texture;
    std::map<int, const zk::Texture*> textures;
    // A single unit is the one kept for the texture being drawn, so a limit of 1 refuses just as 0
    // does.
    for (int limit : {0, 1})
    {
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          zk::priv::recordShaderTexture(textures, 0, texture, "tex", limit);
                      }),
                  "Impossible to use texture \"tex\" for shader: all available texture units are "
                  "used\n");
        EXPECT_TRUE(textures.empty());
    }
}

} // namespace
