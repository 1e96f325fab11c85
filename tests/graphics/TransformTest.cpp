/*
 * Checks zk::Transform through its matrix, its composition and inverse, and its effect on points
 * and rectangles, with zk::Transformable and zk::View joining in for exact rotation and
 * allocation. Many tests walk a local table that pairs a transform with a hand-worked result and a
 * label or value that identifies the case on failure. EXPECT_EQ is kept for results that must
 * match exactly, while isNear absorbs the rounding of trigonometry and division. The ordinary
 * product also serves as the reference for the affine shortcut in zk::priv.
 */
#include <zk/Transform.hpp>
#include <zk/Transformable.hpp>
#include <zk/View.hpp>

#include "AllocationCounter.hpp"
#include "GeometryAssertions.hpp"
#include "graphics/AffineProduct.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

using geometry::isNear;
using zk::FloatRect;
using zk::Transform;
using zk::Vector2f;

namespace
{

// Built before main from the static identity: it must already hold its value.
const Transform identitySeenBeforeMain = Transform::Identity;

// Compares with exact equality, so an expected element must be the very float stored, and a NaN
// would fail even against a NaN. The parameter is a reference to an array of 16, so a table of
// another size does not compile.
void expectMatrix(const Transform& transform, const float (&expected)[16], const std::string& what)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ(transform.getMatrix()[i], expected[i]) << what << ", element " << i;
}

} // namespace

TEST(Transform, StoresTheAffineMatrixColumnMajor)
{
    const float identity[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
    expectMatrix(Transform(), identity, "default");
    expectMatrix(Transform::Identity, identity, "Identity");
    expectMatrix(identitySeenBeforeMain, identity, "Identity read before main");

    // The constructor takes its nine values row by row, while memory holds columns: the first row
    // 1 2 3 lands in elements 0, 4 and 12, and the third row 7 8 9 in elements 3, 7 and 15.
    const float rowByRow[16] = {1, 4, 0, 7, 2, 5, 0, 8, 0, 0, 1, 0, 3, 6, 0, 9};
    expectMatrix(Transform(1, 2, 3, 4, 5, 6, 7, 8, 9), rowByRow, "nine values");

    // Composition keeps the z row and column of the identity.
    Transform combined(1, 2, 3, 4, 5, 6, 7, 8, 9);
    combined.combine(Transform(9, 8, 7, 6, 5, 4, 3, 2, 1));
    const float* m = combined.getMatrix();
    // Together with element 10, these make up the z row (2, 6, 10, 14) and the z column (8 to 11).
    const int zeros[] = {2, 6, 8, 9, 11, 14};
    for (int i : zeros)
        EXPECT_EQ(m[i], 0.f) << "element " << i;
    EXPECT_EQ(m[10], 1.f);
    // Row 0 of the product: (1 2 3) x columns of the right matrix.
    EXPECT_EQ(m[0], 1.f * 9 + 2.f * 6 + 3.f * 3);
    // The second column of the right matrix is 8 5 2, which gives 8 + 10 + 6 = 24.
    EXPECT_EQ(m[4], 1.f * 8 + 2.f * 5 + 3.f * 2);
    EXPECT_EQ(m[12], 1.f * 7 + 2.f * 4 + 3.f * 1);
    // Row 2 of the left matrix takes part too: 49 + 32 + 9 = 90. A product that assumed a bottom
    // row of 0 0 1 would leave 1 here.
    EXPECT_EQ(m[15], 7.f * 7 + 8.f * 4 + 9.f * 1);
}

// With the point (1, 2), x is 2 * 1 + 3 * 2 + 4 = 12 and y is 5 * 1 + 6 * 2 + 7 = 24. The third
// row would give 8 + 18 + 10 = 36, and the expected values show that the result is not divided by
// it.
TEST(Transform, TransformPointIgnoresTheThirdRow)
{
    const Transform transform(2, 3, 4, 5, 6, 7, 8, 9, 10);
    EXPECT_EQ(transform.transformPoint(1, 2), Vector2f(12, 24));
    EXPECT_EQ(transform.transformPoint(Vector2f(1, 2)), Vector2f(12, 24));
    EXPECT_EQ(transform * Vector2f(1, 2), Vector2f(12, 24));
    EXPECT_EQ(Transform::Identity.transformPoint(-3.5f, 7.25f), Vector2f(-3.5f, 7.25f));
}

TEST(Transform, InverseOfASingularMatrixIsTheIdentity)
{
    struct Case
    {
        const char* what;
        Transform transform;
    };
    // Each determinant is exactly zero in small whole numbers, so no tolerance is involved. For
    // the equal rows it is 1 * 2 - 2 * 1 = 0, although no row or column is zero.
    const Case cases[] = {
        {"scale (0, 1)", Transform().scale(0, 1)},
        {"scale (1, 0)", Transform().scale(1, 0)},
        {"all zero", Transform(0, 0, 0, 0, 0, 0, 0, 0, 0)},
        {"equal rows", Transform(1, 2, 3, 1, 2, 3, 0, 0, 1)},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.transform.getInverse(), Transform::Identity) << c.what;
}

TEST(Transform, InverseUndoesTheTransform)
{
    struct Case
    {
        const char* what;
        Transform transform;
        Transform expectedInverse;
    };
    // The inverse of a chain undoes the steps in reverse order: translate, rotate, scale becomes
    // the inverse scale, the opposite rotation, then the opposite translation.
    const Case cases[] = {
        {"translation", Transform().translate(10, -20), Transform().translate(-10, 20)},
        {"scale", Transform().scale(2, 4), Transform().scale(0.5f, 0.25f)},
        {"rotation", Transform().rotate(30), Transform().rotate(-30)},
        {"chain", Transform().translate(5, 6).rotate(45).scale(2, 3),
         Transform().scale(0.5f, 1.f / 3).rotate(-45).translate(-5, -6)},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(isNear(c.transform.getInverse(), c.expectedInverse)) << c.what;
        // Checks the inverse against the transform itself, without relying on the hand-written
        // expectation.
        EXPECT_TRUE(isNear(c.transform * c.transform.getInverse(), Transform::Identity)) << c.what;
    }
}

// A NaN compares unequal to zero, so such a matrix does not count as singular. The NaN has to show
// in the result, where an identity would pass bad input off as a valid transform.
TEST(Transform, InverseWithANaNDeterminantIsNotTheIdentity)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Transform inverse = Transform(nan, 0, 0, 0, 1, 0, 0, 0, 1).getInverse();
    EXPECT_TRUE(std::isnan(inverse.getMatrix()[0]));
}

TEST(Transform, CompositionActsRightToLeft)
{
    struct Case
    {
        const char* what;
        Transform transform;
        Vector2f point;
        Vector2f expected;
    };
    // The last operation in a chain reaches the point first. For rotate(90).translate(10, 0), the
    // point (1, 0) moves to (11, 0) and then turns to (0, 11). An operation about a centre works
    // on the offset from it: scaling (6, 6) by (2, 3) about (5, 5) gives 5 + 1 * 2 = 7 and 5 + 1 *
    // 3 = 8.
    const Case cases[] = {
        // Rotates first, then moves by 10 in x.
        {"translate(10, 0).rotate(90)", Transform().translate(10, 0).rotate(90), {1, 0}, {10, 1}},
        {"translate(10, 0).rotate(90) at (0, 0)",
         Transform().translate(10, 0).rotate(90),
         {0, 0},
         {10, 0}},
        {"rotate(90).translate(10, 0)", Transform().rotate(90).translate(10, 0), {1, 0}, {0, 11}},
        {"scale(2, 3).translate(1, 1)", Transform().scale(2, 3).translate(1, 1), {1, 1}, {4, 6}},
        {"translate(vector)", Transform().translate(Vector2f(-1, 2)), {1, 1}, {0, 3}},
        {"scale(vector)", Transform().scale(Vector2f(-1, 2)), {3, 4}, {-3, 8}},
        {"rotate about its centre", Transform().rotate(90, 5, 5), {5, 5}, {5, 5}},
        {"rotate about a centre", Transform().rotate(90, 5, 5), {6, 5}, {5, 6}},
        {"rotate about a centre (vector)", Transform().rotate(180, Vector2f(5, 5)), {6, 5}, {4, 5}},
        {"scale about its centre", Transform().scale(2, 3, 5, 5), {5, 5}, {5, 5}},
        {"scale about a centre", Transform().scale(2, 3, 5, 5), {6, 6}, {7, 8}},
        {"scale about a centre (vector)",
         Transform().scale(Vector2f(2, 3), Vector2f(5, 5)),
         {4, 4},
         {3, 2}},
        {"operator*", Transform().translate(10, 0) * Transform().rotate(90), {1, 0}, {10, 1}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(isNear(c.transform.transformPoint(c.point), c.expected)) << c.what;
}

TEST(Transform, CombineChainsAndOperatorsAgree)
{
    Transform transform;
    Transform& chained = transform.translate(1, 2).rotate(30).scale(2, 2);
    // Comparing addresses proves that the chain returns the object itself; a returned copy would
    // pass a comparison of values.
    EXPECT_EQ(&chained, &transform);

    const Transform other = Transform().rotate(15).translate(3, 4);
    const Transform left = transform;
    const Transform product = left * other;
    EXPECT_EQ(left, transform); // the left operand is copied, not changed
    // Combines into a temporary copy, because combine changes its object and transform is still
    // needed unchanged for the compound assignment below.
    EXPECT_EQ(product, Transform(transform).combine(other));

    Transform& assigned = (transform *= other);
    EXPECT_EQ(&assigned, &transform);
    EXPECT_EQ(transform, product);

    // Combining with itself reads both operands before writing.
    Transform squared = Transform().translate(1, 0).scale(2, 2);
    // The copy is taken before squared changes and supplies two separate operands for the
    // reference product. The matrix scales by 2 with an x offset of 1, so its square scales by 4
    // with an offset of 2 * 1 + 1 = 3; an element overwritten too early would spoil the later
    // ones.
    const Transform copy = squared;
    squared.combine(squared);
    EXPECT_EQ(squared, copy * copy);
}

TEST(Transform, RotationTurnsClockwiseOnAYDownScreen)
{
    // With y pointing down, going from +x to +y is a clockwise turn as seen on the screen.
    EXPECT_TRUE(isNear(Transform().rotate(90).transformPoint(1, 0), Vector2f(0, 1)));
    EXPECT_TRUE(isNear(Transform().rotate(-90).transformPoint(1, 0), Vector2f(0, -1)));
    EXPECT_TRUE(isNear(Transform().rotate(180).transformPoint(1, 2), Vector2f(-1, -2)));
    EXPECT_TRUE(isNear(Transform().rotate(360).transformPoint(1, 2), Vector2f(1, 2)));
}

// Angles whose product with pi would overflow a float turn by their remainder with 360.
TEST(Transform, RotationByAnAngleBeyondTheFloatRangeOfRadiansIsItsRemainder)
{
    const float angles[] = {std::numeric_limits<float>::max(), -std::numeric_limits<float>::max(),
                            -2.1903185e38f, 1.5e38f};
    for (float angle : angles)
    {
        // The remainder is taken in double, which holds any float exactly, and fmod adds no
        // rounding. Floats of this size are whole numbers, so the remainder is a whole number
        // below 360 in magnitude and survives the cast back to float.
        float remainder = static_cast<float>(std::fmod(static_cast<double>(angle), 360.0));
        // fmod keeps the sign of the angle, so a negative remainder is moved up by one full turn:
        // -90 would become 270.
        if (remainder < 0.f)
            remainder += 360.f;
        const Vector2f turned = Transform().rotate(angle).transformPoint(3, 4);
        EXPECT_TRUE(std::isfinite(turned.x) && std::isfinite(turned.y)) << angle;
        // Exact equality requires the huge angle and its remainder to produce the same matrix, not
        // merely similar directions.
        EXPECT_EQ(Transform().rotate(angle), Transform().rotate(remainder)) << angle;
        EXPECT_EQ(Transform().rotate(angle, 5, 6), Transform().rotate(remainder, 5, 6)) << angle;
        // A rotation keeps lengths, and (3, 4) has length 5. The length sits in the x of a vector
        // so that isNear can compare it.
        EXPECT_TRUE(isNear(Vector2f(std::hypot(turned.x, turned.y), 0.f), Vector2f(5, 0))) << angle;
    }
}

TEST(Transform, WholeQuarterTurnsAreExact)
{
    struct Case
    {
        float angle;
        float cosine, sine;
    };
    // Angles beyond one turn reduce to a quarter: 450 is 360 + 90, -630 is -720 + 90, and 12345
    // quarter turns leave a remainder of 1 after division by 4. 9e6 is 25000 whole turns.
    const Case cases[] = {
        {0, 1, 0},    {90, 0, 1},    {180, -1, 0},       {270, 0, -1}, {360, 1, 0},
        {-90, 0, -1}, {-180, -1, 0}, {450, 0, 1},        {-630, 0, 1}, {720, 1, 0},
        {9e6f, 1, 0}, {-9e6f, 1, 0}, {90 * 12345, 0, 1},
    };
    for (const Case& c : cases)
    {
        const float* m = Transform().rotate(c.angle).getMatrix();
        EXPECT_EQ(m[0], c.cosine) << c.angle;
        EXPECT_EQ(m[4], -c.sine) << c.angle;
        EXPECT_EQ(m[1], c.sine) << c.angle;
        EXPECT_EQ(m[5], c.cosine) << c.angle;
        // The centre must stay fixed without any rounding, so the offset that the rotation adds
        // for its centre has to be exact as well.
        EXPECT_EQ(Transform().rotate(c.angle, 3, 4).transformPoint(3, 4), Vector2f(3, 4))
            << c.angle;

        zk::Transformable turned;
        turned.setRotation(c.angle);
        // Expands the rotation of (1, 2) to x = cosine - 2 * sine and y = sine + 2 * cosine. At 90
        // degrees that is (-2, 1), reached here through the angle that setRotation stored.
        EXPECT_EQ(turned.getTransform().transformPoint(1, 2),
                  Vector2f(c.cosine - 2 * c.sine, c.sine + 2 * c.cosine))
            << c.angle;
    }

    // Just off a quarter turn the trigonometry is done: the cosine is small, not zero.
    for (float angle : {std::nextafter(90.f, 0.f), std::nextafter(90.f, 180.f), 89.99f, 270.01f})
    {
        const float cosine = Transform().rotate(angle).getMatrix()[0];
        EXPECT_NE(cosine, 0.f) << angle;
        // The bound is set by 89.99 and 270.01, which lie 0.01 degrees off a quarter turn: their
        // cosine is about 1.75e-4.
        EXPECT_LT(std::fabs(cosine), 2e-4f) << angle;
    }
    // Neither value has a meaningful direction, so the matrix must carry a NaN rather than a
    // plausible rotation.
    for (float angle : {std::numeric_limits<float>::infinity(), std::nanf("")})
        EXPECT_TRUE(std::isnan(Transform().rotate(angle).getMatrix()[0])) << angle;
}

TEST(Transform, TheAffineProductEqualsTheFullOne)
{
    // Pairing each transform with each one, itself included, tries both operand orders. The last
    // mixes very large and very small values, where a different order of operations could round
    // differently. Its product with itself overflows 1e20 * 1e20 to infinity, which still compares
    // equal to infinity.
    const Transform transforms[] = {
        Transform::Identity,
        Transform().translate(10.5f, -3.25f),
        Transform().rotate(30).scale(2, -3),
        Transform().translate(1, 2).rotate(45, 5, 6).scale(0.5f, 0.25f, 7, 8),
        Transform(1e20f, -2, 3e-20f, 4, 5e10f, -6, 0, 0, 1),
    };
    for (const Transform& left : transforms)
        for (const Transform& right : transforms)
        {
            // Stops the test at once if the left operand is not affine, since the shortcut is
            // compared for affine operands. The outer loop takes each transform in turn, so the
            // right operands are covered too.
            ASSERT_TRUE(zk::priv::isAffine(left));
            EXPECT_EQ(zk::priv::affineProduct(left, right), left * right);
        }
    // Affine means a bottom row of exactly 0 0 1; these two matrices break it in the first and in
    // the last element.
    EXPECT_FALSE(zk::priv::isAffine(Transform(1, 0, 0, 0, 1, 0, 0.5f, 0, 1)));
    EXPECT_FALSE(zk::priv::isAffine(Transform(1, 0, 0, 0, 1, 0, 0, 0, 2)));
}

TEST(Transform, TransformRectGivesTheBoundingBox)
{
    struct Case
    {
        const char* what;
        Transform transform;
        FloatRect rectangle;
        FloatRect expected;
    };
    // The box is the extent of the four transformed corners. Under rotate(90) a corner (x, y) goes
    // to (-y, x), so x in 0 to 10 and y in 0 to 20 become x in -20 to 0 and y in 0 to 10. The
    // negative size describes the same area from its opposite corner and must give the same box.
    const Case cases[] = {
        // Width and height swap and stay non-negative.
        {"rotate(90)", Transform().rotate(90), {0, 0, 10, 20}, {-20, 0, 20, 10}},
        {"rotate(-90)", Transform().rotate(-90), {0, 0, 10, 20}, {0, -10, 20, 10}},
        {"rotate(90), negative size", Transform().rotate(90), {10, 20, -10, -20}, {-20, 0, 20, 10}},
        {"rotate(45)",
         Transform().rotate(45),
         {0, 0, 2, 2},
         {-std::sqrt(2.f), 0, 2 * std::sqrt(2.f), 2 * std::sqrt(2.f)}},
        {"translate", Transform().translate(5, -5), {1, 2, 3, 4}, {6, -3, 3, 4}},
        {"mirror", Transform().scale(-1, 1), {1, 2, 3, 4}, {-4, 2, 3, 4}},
        {"identity", Transform(), {1, 2, 3, 4}, {1, 2, 3, 4}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(isNear(c.transform.transformRect(c.rectangle), c.expected)) << c.what;
}

TEST(Transform, EqualityComparesEveryElement)
{
    EXPECT_TRUE(Transform() == Transform::Identity);
    EXPECT_FALSE(Transform() != Transform::Identity);
    // Changes one of the nine values at a time, the third row included, so a comparison that
    // skipped an element would fail for that index. Both operators are asked, as they must give
    // opposite answers.
    for (int i = 0; i < 9; ++i)
    {
        float values[9] = {1, 0, 0, 0, 1, 0, 0, 0, 1};
        values[i] += 1;
        const Transform changed(values[0], values[1], values[2], values[3], values[4], values[5],
                                values[6], values[7], values[8]);
        EXPECT_TRUE(changed != Transform::Identity) << "value " << i;
        EXPECT_FALSE(changed == Transform::Identity) << "value " << i;
    }
}

TEST(Transform, CompositionAndTransformationDoNotAllocate)
{
    zk::Transformable transformable;
    zk::View view;
    float sum = 0;

    // Read after both objects are built, so that only the work in the loop is measured. The loop
    // holds no expectations, because a failing one could allocate for its own message.
    const std::size_t before = allocationCount();
    for (int i = 0; i < 100; ++i)
    {
        Transform transform;
        transform.translate(1, 2).rotate(static_cast<float>(i)).scale(2, 3).rotate(5, 1, 1);
        transform.scale(1, 2, 3, 4).combine(Transform::Identity);
        // The right side is evaluated into a temporary before the assignment, so this cubes the
        // transform.
        transform *= transform * transform;
        const Vector2f point = transform.transformPoint(1, 1) + transform * Vector2f(2, 2);
        const FloatRect bounds = transform.transformRect(FloatRect(0, 0, 1, 1));

        // A new angle in each pass makes the getters below recompute their transforms instead of
        // handing back results from the pass before.
        transformable.setRotation(static_cast<float>(i));
        view.setRotation(static_cast<float>(i));
        const Vector2f moved = transformable.getTransform().transformPoint(point) +
                               transformable.getInverseTransform().transformPoint(point) +
                               view.getTransform().transformPoint(point) +
                               view.getInverseTransform().transformPoint(point);
        sum += moved.x + bounds.width + transform.getInverse().getMatrix()[0];
    }
    EXPECT_EQ(allocationCount(), before);
    EXPECT_FALSE(std::isinf(sum)); // uses the results
}
