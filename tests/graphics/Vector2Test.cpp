/*
 * Checks the arithmetic, conversions and geometry of zk::Vector2 for float, int and unsigned
 * components. Type rules and constexpr results are settled by static_assert, so a mistake there
 * stops the build, while the remaining behaviour is tested at run time. Comparisons are exact
 * where the arithmetic must be, and otherwise go through expectNear or GoogleTest's own
 * tolerances. The angle tests share one convention: degrees, with y pointing down, so that
 * positive angles turn clockwise on the screen.
 */
#include <zk/Vector2.hpp>

#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <type_traits>

using zk::Vector2f;
using zk::Vector2i;
using zk::Vector2u;

namespace zk
{
// Lets GoogleTest print vectors in failure messages. It sits in the vector's own namespace because
// argument-dependent lookup finds it there; without it GoogleTest would fall back to a dump of
// bytes.
template <typename T> std::ostream& operator<<(std::ostream& out, const Vector2<T>& vector)
{
    return out << "(" << vector.x << ", " << vector.y << ")";
}
} // namespace zk

namespace
{
// Scalars of every arithmetic type, on both sides, keep the vector's component type.
static_assert(std::is_same_v<decltype(Vector2f() * 2), Vector2f>);
// The double scalar must not widen the result: the components stay float.
static_assert(std::is_same_v<decltype(2.0 * Vector2f()), Vector2f>);
static_assert(std::is_same_v<decltype(Vector2i() / 2.5f), Vector2i>);
static_assert(std::is_same_v<decltype(Vector2u() * 3u), Vector2u>);
// Usable in a static_assert only if the operation is constexpr: 3 * 3 + 4 * 4 = 25.
static_assert(Vector2i(3, 4).lengthSquared() == 25);
static_assert(Vector2i(2, 3) * Vector2i(4, 5) == Vector2i(8, 15));

// The tolerance is absolute and applies to each component, so it suits values near 1 and would be
// too strict for very large ones.
void expectNear(const Vector2f& actual, const Vector2f& expected, const char* what)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-5f) << what << ": " << actual;
    EXPECT_NEAR(actual.y, expected.y, 1e-5f) << what << ": " << actual;
}
} // namespace

TEST(Vector2, ScalarsOfAnyArithmeticType)
{
    Vector2f v(1.5f, -2.f);
    EXPECT_EQ(v * 2, Vector2f(3.f, -4.f));
    EXPECT_EQ(2 * v, Vector2f(3.f, -4.f));
    EXPECT_EQ(v * 0.5, Vector2f(0.75f, -1.f));
    EXPECT_EQ(v / 2, Vector2f(0.75f, -1.f));
    EXPECT_EQ(v / 0.5, Vector2f(3.f, -4.f));
    // Computed in the common type, then back to int: 3 * 0.5 is 1.5, which becomes 1.
    EXPECT_EQ(Vector2i(3, 5) * 0.5, Vector2i(1, 2));
    // Integer division drops the fraction toward zero on both sides: 3.5 becomes 3 and -3.5
    // becomes -3.
    EXPECT_EQ(Vector2i(7, -7) / 2, Vector2i(3, -3));
    EXPECT_EQ(Vector2u(800, 600) / 2u, Vector2u(400, 300));
    // A signed scalar is accepted with unsigned components, and the result stays unsigned.
    EXPECT_EQ(Vector2u(800, 600) * 2, Vector2u(1600, 1200));

    v *= 2;
    EXPECT_EQ(v, Vector2f(3.f, -4.f));
    v /= 4.0;
    EXPECT_EQ(v, Vector2f(0.75f, -1.f));
    Vector2i i(10, 20);
    // The factor is applied before going back to int: 10 * 1.5 = 15. Converting 1.5 to int first
    // would leave the vector unchanged.
    i *= 1.5f;
    EXPECT_EQ(i, Vector2i(15, 30));
}

TEST(Vector2, ComponentWiseProductAndQuotient)
{
    struct Case
    {
        Vector2f left;
        Vector2f right;
        Vector2f product;
        Vector2f quotient;
    };
    // The values include mixed signs and a zero numerator; the right-hand components are nonzero,
    // as they also serve as divisors.
    const Case cases[] = {
        {{2.f, 3.f}, {4.f, 5.f}, {8.f, 15.f}, {0.5f, 0.6f}},
        {{-1.f, 8.f}, {2.f, -4.f}, {-2.f, -32.f}, {-0.5f, -2.f}},
        {{0.f, 1.f}, {1.f, 1.f}, {0.f, 1.f}, {0.f, 1.f}},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(c.left * c.right, c.product) << c.left << " " << c.right;
        expectNear(c.left / c.right, c.quotient, "quotient");
        // Works on a copy, because the compound operators change their left operand and the case
        // is needed again for the quotient.
        Vector2f changed = c.left;
        changed *= c.right;
        EXPECT_EQ(changed, c.product);
        changed = c.left;
        changed /= c.right;
        expectNear(changed, c.quotient, "quotient in place");
    }
    EXPECT_EQ(Vector2u(640, 480) / Vector2u(2, 3), Vector2u(320, 160));
}

TEST(Vector2, ConvertsBetweenComponentTypesExplicitly)
{
    const Vector2u size(800, 600);
    const Vector2f sizeF(size);
    EXPECT_EQ(sizeF, Vector2f(800.f, 600.f));
    EXPECT_EQ(Vector2i(Vector2f(2.75f, -2.75f)), Vector2i(2, -2)); // toward zero
    EXPECT_EQ(Vector2u(Vector2i(3, 4)), Vector2u(3, 4));
    // An implicit conversion could lose precision or sign unnoticed, so it must be spelled out;
    // the next line makes sure that the spelled-out form still exists.
    static_assert(!std::is_convertible_v<Vector2u, Vector2f>, "the conversion is explicit");
    static_assert(std::is_constructible_v<Vector2f, Vector2u>);
}

TEST(Vector2, LengthsProductsAndPerpendicular)
{
    struct Case
    {
        Vector2f left;
        Vector2f right;
        float length;
        float dot;
        float cross;
        Vector2f perpendicular;
    };
    // The cross product is left.x * right.y - left.y * right.x, so (3, 4) and (1, 0) give 0 - 4 =
    // -4. Swapping the operands flips its sign, as the second and third cases show. The
    // perpendicular of (x, y) is (-y, x).
    const Case cases[] = {
        {{3.f, 4.f}, {1.f, 0.f}, 5.f, 3.f, -4.f, {-4.f, 3.f}},
        {{1.f, 0.f}, {0.f, 1.f}, 1.f, 0.f, 1.f, {0.f, 1.f}},
        {{0.f, 1.f}, {1.f, 0.f}, 1.f, 0.f, -1.f, {-1.f, 0.f}},
        {{-2.f, 0.f}, {3.f, 5.f}, 2.f, -6.f, -10.f, {0.f, -2.f}},
        {{0.f, 0.f}, {3.f, 5.f}, 0.f, 0.f, 0.f, {0.f, 0.f}},
    };
    for (const Case& c : cases)
    {
        EXPECT_FLOAT_EQ(c.left.length(), c.length) << c.left;
        EXPECT_FLOAT_EQ(c.left.lengthSquared(), c.length * c.length) << c.left;
        EXPECT_FLOAT_EQ(c.left.dot(c.right), c.dot) << c.left << " " << c.right;
        EXPECT_FLOAT_EQ(c.left.cross(c.right), c.cross) << c.left << " " << c.right;
        EXPECT_EQ(c.left.perpendicular(), c.perpendicular) << c.left;
        // The perpendicular is a quarter turn: at right angles and as long.
        EXPECT_FLOAT_EQ(c.left.dot(c.left.perpendicular()), 0.f);
    }
    // The integer forms are exact: 3 * 2 - 4 * 1 = 2.
    EXPECT_EQ(Vector2i(3, 4).cross(Vector2i(1, 2)), 2);
    EXPECT_EQ(Vector2i(3, 4).perpendicular(), Vector2i(-4, 3));
    EXPECT_EQ(Vector2u(3, 4).dot(Vector2u(1, 2)), 11u);
}

TEST(Vector2, NormalizedHasLengthOneAndKeepsTheZeroVector)
{
    // The last two vectors strain a plain sum of squares in float: 1e-20 squared falls below the
    // normal range and loses precision, and 1e30 squared overflows to infinity. Both must still
    // come out with length one.
    const Vector2f cases[] = {{3.f, 4.f}, {-10.f, 0.f}, {1e-20f, 1e-20f}, {1e30f, -1e30f}};
    for (const Vector2f& v : cases)
    {
        const Vector2f unit = v.normalized();
        EXPECT_NEAR(unit.length(), 1.f, 1e-6f) << v;
        // Dividing by the length makes the error relative, so one tolerance serves vectors of very
        // different sizes.
        EXPECT_NEAR(unit.cross(v) / v.length(), 0.f, 1e-6f) << v; // the same direction
        // The cross product is also zero for opposite vectors; a positive dot product rules that
        // out.
        EXPECT_GT(unit.dot(v), 0.f) << v;
    }
    expectNear(Vector2f(3.f, 4.f).normalized(), {0.6f, 0.8f}, "3, 4");
    // A zero vector has no direction, and dividing by its length would give NaN, so it must come
    // back unchanged.
    EXPECT_EQ(Vector2f().normalized(), Vector2f());
}

TEST(Vector2, AnglesInDegreesClockwiseOnTheScreen)
{
    struct Case
    {
        Vector2f vector;
        float angle;
    };
    // y points down: (0, 1) is a quarter turn clockwise from (1, 0).
    const Case cases[] = {
        {{1.f, 0.f}, 0.f},    {{0.f, 1.f}, 90.f},
        {{-1.f, 0.f}, 180.f}, {{0.f, -1.f}, -90.f},
        {{1.f, 1.f}, 45.f},   {{-1.f, -1.f}, -135.f},
        {{0.f, 0.f}, 0.f},    {{2.f, 2.f * std::sqrt(3.f)}, 60.f},
    };
    for (const Case& c : cases)
    {
        EXPECT_NEAR(c.vector.angle(), c.angle, 1e-4f) << c.vector;
        // Rebuilds the vector from its expected angle with length 2. The zero vector counts as
        // angle 0, which gives (2, 0), and needs its own branch because normalising it yields
        // zero.
        expectNear(Vector2f::fromPolar(2.f, c.angle),
                   c.vector.length() == 0.f ? Vector2f(2.f, 0.f) : c.vector.normalized() * 2.f,
                   "fromPolar");
    }

    struct Turn
    {
        Vector2f from;
        Vector2f to;
        float angle;
    };
    // Angles are signed and take the shorter way round. In the last turn the directions are -90
    // and 180 degrees; their difference of 270 wraps to -90. The lengths differ in some pairs and
    // must not affect the angle.
    const Turn turns[] = {
        {{1.f, 0.f}, {0.f, 1.f}, 90.f},    {{0.f, 1.f}, {1.f, 0.f}, -90.f},
        {{1.f, 0.f}, {-1.f, 0.f}, 180.f},  {{2.f, 0.f}, {5.f, 5.f}, 45.f},
        {{0.f, -3.f}, {-1.f, 0.f}, -90.f},
    };
    for (const Turn& t : turns)
    {
        EXPECT_NEAR(t.from.angleTo(t.to), t.angle, 1e-4f) << t.from << " " << t.to;
        // Turning by that angle gives the other direction.
        expectNear(t.from.rotatedBy(t.from.angleTo(t.to)).normalized(), t.to.normalized(),
                   "rotatedBy angleTo");
    }
}

TEST(Vector2, QuarterTurnsAreExact)
{
    struct Case
    {
        float degrees;
        Vector2f expected;
    };
    // Turning (3, 4) by 90 degrees gives (-4, 3), by swapping and negating components without
    // rounding. Whole turns drop out first: -450 is -360 - 90, so it matches -90 and 270.
    const Case cases[] = {
        {0.f, {3.f, 4.f}},    {90.f, {-4.f, 3.f}}, {180.f, {-3.f, -4.f}}, {270.f, {4.f, -3.f}},
        {-90.f, {4.f, -3.f}}, {360.f, {3.f, 4.f}}, {-450.f, {4.f, -3.f}}, {720.f, {3.f, 4.f}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Vector2f(3.f, 4.f).rotatedBy(c.degrees), c.expected) << c.degrees;
    // Away from quarter turns the sine and cosine are rounded, so this comparison needs a
    // tolerance.
    expectNear(Vector2f(1.f, 0.f).rotatedBy(30.f), {std::sqrt(3.f) / 2.f, 0.5f}, "30 degrees");
}
