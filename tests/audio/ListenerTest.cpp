/*
 * Checks the listener's process-wide state through its static functions: its defaults, then what
 * the setters keep, ignore or clamp.
 */
#include <zk/Audio.hpp>

#include <gtest/gtest.h>

namespace
{

void expectVector(const zk::Vector3f& actual, float x, float y, float z)
{
    EXPECT_EQ(actual.x, x);
    EXPECT_EQ(actual.y, y);
    EXPECT_EQ(actual.z, z);
}

TEST(Listener, StartsAtTheOriginFacingForwardAtFullVolume)
{
    EXPECT_EQ(zk::Listener::getGlobalVolume(), 100.f);
    expectVector(zk::Listener::getPosition(), 0.f, 0.f, 0.f);
    expectVector(zk::Listener::getDirection(), 0.f, 0.f, -1.f);
    expectVector(zk::Listener::getUpVector(), 0.f, 1.f, 0.f);
}

TEST(Listener, KeepsWhatIsSetAndRefusesZeroVectorsAndNegativeVolumes)
{
    zk::Listener::setGlobalVolume(40.f);
    zk::Listener::setPosition({1.f, 2.f, 3.f});
    zk::Listener::setDirection({1.f, 0.f, 0.f});
    zk::Listener::setUpVector({0.f, 0.f, 1.f});
    // A zero vector is ignored, so the values set just before must still be there below.
    zk::Listener::setDirection({0.f, 0.f, 0.f});
    zk::Listener::setUpVector({0.f, 0.f, 0.f});
    EXPECT_EQ(zk::Listener::getGlobalVolume(), 40.f);
    expectVector(zk::Listener::getPosition(), 1.f, 2.f, 3.f);
    expectVector(zk::Listener::getDirection(), 1.f, 0.f, 0.f);
    expectVector(zk::Listener::getUpVector(), 0.f, 0.f, 1.f);

    // Unlike a zero vector, a negative volume does take effect: it is clamped to 0 and the 40 is
    // lost.
    zk::Listener::setGlobalVolume(-5.f);
    EXPECT_EQ(zk::Listener::getGlobalVolume(), 0.f);

    // The state outlives the test: without the defaults back, a shuffled or repeated run would
    // fail the test above.
    zk::Listener::setGlobalVolume(100.f);
    zk::Listener::setPosition({0.f, 0.f, 0.f});
    zk::Listener::setDirection({0.f, 0.f, -1.f});
    zk::Listener::setUpVector({0.f, 1.f, 0.f});
}

} // namespace
