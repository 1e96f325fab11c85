/*
 * Checks that zk::Transformable turns its origin, position, scale and rotation into the right
 * transform and inverse, and keeps both up to date. The expected transform is rebuilt by composed
 * from the object's own getters with plain Transform operations, so it is independent of how the
 * object computes its matrix. The cache test must read both transforms before each change, since
 * only then can a stale one show up afterwards. Expected points and property values are worked out
 * by hand.
 */
#include <zk/Transformable.hpp>

#include "AngleNormalisationCases.hpp"
#include "GeometryAssertions.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <type_traits>

using geometry::isNear;
using zk::Transform;
using zk::Transformable;
using zk::Vector2f;

static_assert(std::has_virtual_destructor<Transformable>::value, "a polymorphic base");

namespace
{

// What the transformable's transform stands for, built from the elementary operations.
Transform composed(const Transformable& object)
{
    // Read from the bottom up, as a point meets it: move the origin to zero, scale, rotate, then
    // move to the position. Another order would scale or turn about the wrong point.
    return Transform()
        .translate(object.getPosition())
        .rotate(object.getRotation())
        .scale(object.getScale())
        .translate(-object.getOrigin());
}

} // namespace

TEST(Transformable, StartsAtTheIdentity)
{
    const Transformable object;
    // The getters are read on a const object, so the transforms must be available without any
    // setter having run.
    EXPECT_EQ(object.getOrigin(), Vector2f(0, 0));
    EXPECT_EQ(object.getPosition(), Vector2f(0, 0));
    EXPECT_EQ(object.getRotation(), 0.f);
    EXPECT_EQ(object.getScale(), Vector2f(1, 1));
    EXPECT_EQ(object.getTransform(), Transform::Identity);
    EXPECT_EQ(object.getInverseTransform(), Transform::Identity);
}

TEST(Transformable, RotationIsNormalised)
{
    // The checks are a template on the class under test and come from AngleNormalisationCases.hpp.
    checkAngleNormalisation<Transformable>();
}

// Callers can centre an object on its own middle and expect no change at all, hence the exact
// comparison. Half of an odd size is still exact in a float: 1023 x 17 gives (511.5, 8.5), and
// subtracting it from itself leaves zero.
TEST(Transformable, OriginEqualToPositionGivesTheIdentity)
{
    const Vector2f sizes[] = {{300, 400}, {64, 32}, {1, 1}, {0, 0}, {1023, 17}};
    for (const Vector2f& size : sizes)
    {
        Transformable object;
        object.setOrigin(size.x / 2, size.y / 2);
        object.setPosition(size.x / 2, size.y / 2);
        object.setScale(1, 1);
        object.setRotation(0);
        EXPECT_EQ(object.getTransform(), Transform::Identity) << size.x << " x " << size.y;
    }
}

TEST(Transformable, TransformPlacesTheOrigin)
{
    struct Case
    {
        const char* what;
        Vector2f origin, position, scale;
        float rotation;
        Vector2f point, expected;
    };
    // In the last case the point (2, 0) loses the origin and becomes (1, 0), scales to (2, 0),
    // turns by 180 degrees to (-2, 0) and lands at (8, 10). The first case shows that the origin
    // reaches the position whatever the scale and rotation are.
    const Case cases[] = {
        {"origin lands on the position", {10, 20}, {100, 50}, {3, 4}, 33, {10, 20}, {100, 50}},
        {"translation", {0, 0}, {5, -5}, {1, 1}, 0, {1, 1}, {6, -4}},
        {"scale about the origin", {1, 1}, {0, 0}, {2, 3}, 0, {2, 2}, {2, 3}},
        // Positive angles turn clockwise with y downwards: +x goes to +y.
        {"clockwise rotation", {0, 0}, {0, 0}, {1, 1}, 90, {1, 0}, {0, 1}},
        {"rotation about the origin", {150, 200}, {150, 200}, {1, 1}, 90, {300, 200}, {150, 350}},
        {"all together", {1, 0}, {10, 10}, {2, 1}, 180, {2, 0}, {8, 10}},
    };
    for (const Case& c : cases)
    {
        Transformable object;
        object.setOrigin(c.origin);
        object.setPosition(c.position);
        object.setScale(c.scale);
        object.setRotation(c.rotation);
        EXPECT_TRUE(isNear(object.getTransform().transformPoint(c.point), c.expected)) << c.what;
        // Compares the whole matrix, as one correct point could hide an error elsewhere in it.
        EXPECT_TRUE(isNear(object.getTransform(), composed(object))) << c.what;
        // The inverse has to bring the expected point back to the starting one.
        EXPECT_TRUE(isNear(object.getInverseTransform().transformPoint(c.expected), c.point))
            << c.what;
    }
}

TEST(Transformable, EveryChangeRefreshesBothCaches)
{
    // The members after change are the full state expected afterwards, not just the changed
    // property, so a setter that disturbs another property fails too.
    struct Case
    {
        const char* what;
        std::function<void(Transformable&)> change;
        Vector2f origin, position, scale;
        float rotation;
    };
    // The starting state is origin (1, 2), position (3, 4), scale (2, 2) and rotation 30. Each
    // mutator appears in its two-number and vector forms where it has both, because either could
    // miss a cache.
    const Case cases[] = {
        {"setPosition",
         [](Transformable& o)
         {
             o.setPosition(7, 8);
         },
         {1, 2},
         {7, 8},
         {2, 2},
         30},
        {"setPosition(vector)",
         [](Transformable& o)
         {
             o.setPosition(Vector2f(7, 8));
         },
         {1, 2},
         {7, 8},
         {2, 2},
         30},
        {"setOrigin",
         [](Transformable& o)
         {
             o.setOrigin(-1, 5);
         },
         {-1, 5},
         {3, 4},
         {2, 2},
         30},
        {"setOrigin(vector)",
         [](Transformable& o)
         {
             o.setOrigin(Vector2f(-1, 5));
         },
         {-1, 5},
         {3, 4},
         {2, 2},
         30},
        {"setScale",
         [](Transformable& o)
         {
             o.setScale(0.5f, 4);
         },
         {1, 2},
         {3, 4},
         {0.5f, 4},
         30},
        {"setScale(vector)",
         [](Transformable& o)
         {
             o.setScale(Vector2f(0.5f, 4));
         },
         {1, 2},
         {3, 4},
         {0.5f, 4},
         30},
        {"setRotation",
         [](Transformable& o)
         {
             // The stored angle is normalised, so -45 reads back as 315.
             o.setRotation(-45);
         },
         {1, 2},
         {3, 4},
         {2, 2},
         315},
        {"move adds",
         [](Transformable& o)
         {
             // Relative to the starting position: (3 + 10, 4 - 10) is (13, -6).
             o.move(10, -10);
         },
         {1, 2},
         {13, -6},
         {2, 2},
         30},
        {"move(vector) adds",
         [](Transformable& o)
         {
             o.move(Vector2f(10, -10));
         },
         {1, 2},
         {13, -6},
         {2, 2},
         30},
        {"rotate adds",
         [](Transformable& o)
         {
             // The sum passes a full turn and wraps: 30 + 340 = 370 becomes 10.
             o.rotate(340);
         },
         {1, 2},
         {3, 4},
         {2, 2},
         10},
        {"scale multiplies",
         [](Transformable& o)
         {
             // Multiplies the starting scale by component: (2 * 3, 2 * 0.5) is (6, 1).
             o.scale(3, 0.5f);
         },
         {1, 2},
         {3, 4},
         {6, 1},
         30},
        {"scale(vector) multiplies",
         [](Transformable& o)
         {
             o.scale(Vector2f(3, 0.5f));
         },
         {1, 2},
         {3, 4},
         {6, 1},
         30},
    };
    for (const Case& c : cases)
    {
        Transformable object;
        object.setOrigin(1, 2);
        object.setPosition(3, 4);
        object.setScale(2, 2);
        object.setRotation(30);
        // Both caches are filled before the change.
        const Transform& transform = object.getTransform();
        // Both results are bound by reference, because their addresses are compared after the
        // change.
        const Transform& inverse = object.getInverseTransform();

        c.change(object);
        EXPECT_EQ(object.getOrigin(), c.origin) << c.what;
        EXPECT_EQ(object.getPosition(), c.position) << c.what;
        EXPECT_EQ(object.getScale(), c.scale) << c.what;
        // Allows a few units of rounding, since normalising an angle involves float arithmetic.
        EXPECT_FLOAT_EQ(object.getRotation(), c.rotation) << c.what;
        EXPECT_TRUE(isNear(object.getTransform(), composed(object))) << c.what;
        // Inverts the independently composed transform, so an inverse cache left over from before
        // the change cannot match.
        EXPECT_TRUE(isNear(object.getInverseTransform(), composed(object).getInverse())) << c.what;
        // The caches live in the object: the references stay those first returned.
        EXPECT_EQ(&object.getTransform(), &transform) << c.what;
        EXPECT_EQ(&object.getInverseTransform(), &inverse) << c.what;
    }
}

TEST(Transformable, InverseOfASingularTransformIsTheIdentity)
{
    Transformable object;
    // A zero x scale flattens the plane onto a line and cannot be undone, so the identity stands
    // in for the inverse.
    object.setScale(0, 1);
    EXPECT_EQ(object.getInverseTransform(), Transform::Identity);
}
