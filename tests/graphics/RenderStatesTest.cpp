/*
 * Checks the blend mode, transform, texture and shader of a RenderStates after each way of getting
 * one: the Default constant, the constructors and implicit conversion. The checks go through
 * expectStates, which compares all four, so a constructor that sets its own state but disturbs
 * another fails too. Two further objects are made during static initialisation and examined only
 * once the tests run.
 */
#include <zk/RenderStates.hpp>

#include <gtest/gtest.h>

#include <string>

using zk::BlendMode;
using zk::RenderStates;
using zk::Transform;

namespace
{

// The states only carry the addresses of a texture and a shader, never look inside them:
// two distinct addresses stand for them here.
alignas(16) const unsigned char objects[32] = {};
// The offsets 0 and 16 keep both addresses on the 16-byte alignment of the array. No real object
// lives there, so neither pointer may be dereferenced.
const zk::Texture* const someTexture = reinterpret_cast<const zk::Texture*>(&objects[0]);
const zk::Shader* const someShader = reinterpret_cast<const zk::Shader*>(&objects[16]);

// Read during the program's dynamic initialisation, before main: neither may depend on the
// order in which the library's initialisers run.
const RenderStates defaultSeenBeforeMain = RenderStates::Default;
const RenderStates constructedBeforeMain;

// Uses EXPECT, so one call reports every state that differs. The text in what identifies the case,
// as failures carry this helper's line numbers and not the caller's.
void expectStates(const RenderStates& states, const BlendMode& blendMode,
                  const Transform& transform, const zk::Texture* texture, const zk::Shader* shader,
                  const std::string& what)
{
    EXPECT_TRUE(states.blendMode == blendMode) << what;
    EXPECT_TRUE(states.transform == transform) << what;
    EXPECT_EQ(states.texture, texture) << what;
    EXPECT_EQ(states.shader, shader) << what;
}

} // namespace

TEST(RenderStates, DefaultStates)
{
    expectStates(RenderStates::Default, zk::BlendAlpha, Transform::Identity, nullptr, nullptr,
                 "Default");
    expectStates(RenderStates(), RenderStates::Default.blendMode, RenderStates::Default.transform,
                 RenderStates::Default.texture, RenderStates::Default.shader,
                 "default-constructed");
    // Both objects keep what they received before main. Had Default still been zeroed then, the
    // wrong values would show here even though Default itself is right by now.
    expectStates(defaultSeenBeforeMain, zk::BlendAlpha, Transform::Identity, nullptr, nullptr,
                 "Default read before main");
    expectStates(constructedBeforeMain, zk::BlendAlpha, Transform::Identity, nullptr, nullptr,
                 "constructed before main");
}

TEST(RenderStates, EachConstructorSetsItsStates)
{
    // Differs from the identity, so a constructor that dropped its transform would be noticed.
    const Transform moved = Transform().translate(5, 6);

    expectStates(RenderStates(zk::BlendAdd), zk::BlendAdd, Transform::Identity, nullptr, nullptr,
                 "blend mode");
    expectStates(RenderStates(moved), zk::BlendAlpha, moved, nullptr, nullptr, "transform");
    expectStates(RenderStates(someTexture), zk::BlendAlpha, Transform::Identity, someTexture,
                 nullptr, "texture");
    expectStates(RenderStates(someShader), zk::BlendAlpha, Transform::Identity, nullptr, someShader,
                 "shader");
    expectStates(RenderStates(zk::BlendMultiply, moved, someTexture, someShader), zk::BlendMultiply,
                 moved, someTexture, someShader, "all four");
}

TEST(RenderStates, ASingleStateConvertsImplicitly)
{
    // The parameter's type forces the conversion: a call with a bare state compiles only while the
    // matching constructor is not explicit. The result is a copy, so it outlives the temporary.
    const auto passed = [](const RenderStates& states)
    {
        return states;
    };
    expectStates(passed(zk::BlendNone), zk::BlendNone, Transform::Identity, nullptr, nullptr,
                 "blend mode");
    expectStates(passed(Transform().scale(2, 2)), zk::BlendAlpha, Transform().scale(2, 2), nullptr,
                 nullptr, "transform");
    expectStates(passed(someTexture), zk::BlendAlpha, Transform::Identity, someTexture, nullptr,
                 "texture");
}
