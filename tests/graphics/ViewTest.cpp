/*
 * Checks how a view turns its centre, size and rotation into a transform from world points to
 * device coordinates, which run from -1 to 1 with y growing upwards. The view keeps that transform
 * and its inverse cached, so several tests read both, change the view and read them again. The
 * viewport is stored beside them and does not enter the transform. Stored values are compared
 * exactly, transformed points with a tolerance.
 */
#include <zk/View.hpp>

#include "AngleNormalisationCases.hpp"
#include "GeometryAssertions.hpp"

#include <gtest/gtest.h>

#include <functional>

using geometry::isNear;
using zk::FloatRect;
using zk::Transform;
using zk::Vector2f;
using zk::View;

TEST(View, DefaultShowsAThousandUnitSquare)
{
    const View view;
    EXPECT_EQ(view.getCenter(), Vector2f(500, 500));
    EXPECT_EQ(view.getSize(), Vector2f(1000, 1000));
    EXPECT_EQ(view.getRotation(), 0.f);
    EXPECT_EQ(view.getViewport(), FloatRect(0, 0, 1, 1));

    struct Case
    {
        Vector2f world, device;
    };
    // A device coordinate is the distance from the centre divided by half the size, with y
    // negated. For (250, 750) that is -250 / 500 = -0.5 across and 250 / 500 = 0.5 down, which
    // becomes -0.5.
    const Case cases[] = {
        {{500, 500}, {0, 0}},         {{0, 0}, {-1, 1}},
        {{1000, 1000}, {1, -1}},      {{1000, 0}, {1, 1}},
        {{250, 750}, {-0.5f, -0.5f}},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(isNear(view.getTransform().transformPoint(c.world), c.device))
            << c.world.x << ", " << c.world.y;
        // The inverse multiplies device coordinates by 500, and rounding errors grow with them,
        // hence the wider tolerance.
        EXPECT_TRUE(isNear(view.getInverseTransform().transformPoint(c.device), c.world, 1e-2f))
            << c.device.x << ", " << c.device.y;
    }
}

TEST(View, Construction)
{
    // The rectangle is left, top, width, height, so the centre is (100 + 150, 200 + 200) = (250,
    // 400). Its corners (100, 200) and (400, 600) must land on the corners of the device square.
    const View fromRectangle(FloatRect(100, 200, 300, 400));
    EXPECT_EQ(fromRectangle.getCenter(), Vector2f(250, 400));
    EXPECT_EQ(fromRectangle.getSize(), Vector2f(300, 400));
    EXPECT_EQ(fromRectangle.getRotation(), 0.f);
    EXPECT_EQ(fromRectangle.getViewport(), FloatRect(0, 0, 1, 1));
    EXPECT_TRUE(isNear(fromRectangle.getTransform().transformPoint(100, 200), Vector2f(-1, 1)));
    EXPECT_TRUE(isNear(fromRectangle.getTransform().transformPoint(400, 600), Vector2f(1, -1)));

    const View fromCenter(Vector2f(10, 20), Vector2f(40, 80));
    EXPECT_EQ(fromCenter.getCenter(), Vector2f(10, 20));
    EXPECT_EQ(fromCenter.getSize(), Vector2f(40, 80));
    EXPECT_EQ(fromCenter.getRotation(), 0.f);
    EXPECT_EQ(fromCenter.getViewport(), FloatRect(0, 0, 1, 1));
    // The top left corner is the centre less half the size: (10 - 20, 20 - 40) = (-10, -20).
    EXPECT_TRUE(isNear(fromCenter.getTransform().transformPoint(-10, -20), Vector2f(-1, 1)));
}

TEST(View, RotationIsNormalised)
{
    checkAngleNormalisation<View>();
}

TEST(View, PositiveRotationTurnsTheSceneCounterClockwise)
{
    View view(Vector2f(0, 0), Vector2f(100, 100));
    view.setRotation(90);
    // A point to the right of the centre is shown above it (device y grows upwards).
    EXPECT_TRUE(isNear(view.getTransform().transformPoint(50, 0), Vector2f(0, 1)));
    // The centre stays in the middle.
    view.setCenter(30, 40);
    EXPECT_TRUE(isNear(view.getTransform().transformPoint(30, 40), Vector2f(0, 0)));
}

TEST(View, ZoomScalesTheSize)
{
    View view;
    view.zoom(0.5f);
    EXPECT_EQ(view.getSize(), Vector2f(500, 500));
    EXPECT_EQ(view.getCenter(), Vector2f(500, 500));
    // Half the area on the same target: a point 100 units off centre is shown twice as far.
    EXPECT_TRUE(isNear(view.getTransform().transformPoint(600, 500), Vector2f(0.4f, 0)));

    // Zoom factors multiply the current size, not the original one: 500 * 4 = 2000. Half of that
    // is 1000, so the point 100 units off centre is shown at 100 / 1000 = 0.1.
    view.zoom(4);
    EXPECT_EQ(view.getSize(), Vector2f(2000, 2000));
    EXPECT_TRUE(isNear(view.getTransform().transformPoint(600, 500), Vector2f(0.1f, 0)));
}

TEST(View, SetViewportKeepsTheCachedTransform)
{
    View view(FloatRect(0, 0, 300, 400));
    const Transform& transform = view.getTransform();
    // These are copies, because a reference would follow a recomputed transform and the comparison
    // would then prove nothing. The reference above is kept for its address.
    const Transform before = transform;
    const Transform inverseBefore = view.getInverseTransform();

    view.setViewport(FloatRect(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(view.getViewport(), FloatRect(0.5f, 0, 0.5f, 1));
    EXPECT_EQ(&view.getTransform(), &transform);
    EXPECT_EQ(view.getTransform(), before);
    EXPECT_EQ(view.getInverseTransform(), inverseBefore);
}

TEST(View, ResetKeepsTheViewport)
{
    View view;
    view.setViewport(FloatRect(0, 0, 0.5f, 0.5f));
    view.setRotation(45);
    // The rectangle is centred on (0, 0), as -10 + 20 / 2 and -20 + 40 / 2 are both 0. The
    // rotation of 45 degrees must go as well, or the corner (10, 20) would not land on (1, -1)
    // below.
    view.reset(FloatRect(-10, -20, 20, 40));
    EXPECT_EQ(view.getCenter(), Vector2f(0, 0));
    EXPECT_EQ(view.getSize(), Vector2f(20, 40));
    EXPECT_EQ(view.getRotation(), 0.f);
    EXPECT_EQ(view.getViewport(), FloatRect(0, 0, 0.5f, 0.5f));
    EXPECT_TRUE(isNear(view.getTransform().transformPoint(10, 20), Vector2f(1, -1)));
}

TEST(View, EveryChangeRefreshesBothCaches)
{
    struct Case
    {
        const char* what;
        // Applied to an unrotated view of 200 by 200 units centred on (0, 0), where (100, 100) is
        // shown at (1, -1).
        std::function<void(View&)> change;
        Vector2f center, size;
        float rotation;
        // Where the world point (100, 100) is shown afterwards.
        Vector2f device;
    };
    const Case cases[] = {
        {"setCenter",
         [](View& v)
         {
             v.setCenter(100, 100);
         },
         {100, 100},
         {200, 200},
         0,
         {0, 0}},
        {"setCenter(vector)",
         [](View& v)
         {
             v.setCenter(Vector2f(100, 100));
         },
         {100, 100},
         {200, 200},
         0,
         {0, 0}},
        {"setSize",
         [](View& v)
         {
             // Half the new size is 200 by 50, so the point is shown at (100 / 200, -100 / 50) =
             // (0.5, -2). The transform does not clip, so results outside -1 to 1 are expected.
             v.setSize(400, 100);
         },
         {0, 0},
         {400, 100},
         0,
         {0.5f, -2}},
        {"setSize(vector)",
         [](View& v)
         {
             v.setSize(Vector2f(400, 100));
         },
         {0, 0},
         {400, 100},
         0,
         {0.5f, -2}},
        {"setRotation",
         [](View& v)
         {
             // The angle is stored as -90 + 360 = 270. The scene turns clockwise by a quarter,
             // which takes (1, -1) to (-1, -1).
             v.setRotation(-90);
         },
         {0, 0},
         {200, 200},
         270,
         {-1, -1}},
        {"move",
         [](View& v)
         {
             v.move(100, 0);
         },
         {100, 0},
         {200, 200},
         0,
         {0, -1}},
        {"move(vector)",
         [](View& v)
         {
             v.move(Vector2f(0, 100));
         },
         {0, 100},
         {200, 200},
         0,
         {1, 0}},
        {"rotate",
         [](View& v)
         {
             // 450 degrees wrap to 90, a quarter turn counter-clockwise, which takes (1, -1) to
             // (1, 1).
             v.rotate(450);
         },
         {0, 0},
         {200, 200},
         90,
         {1, 1}},
        {"zoom",
         [](View& v)
         {
             v.zoom(2);
         },
         {0, 0},
         {400, 400},
         0,
         {0.5f, -0.5f}},
        {"reset",
         [](View& v)
         {
             v.reset(FloatRect(0, 0, 400, 400));
         },
         {200, 200},
         {400, 400},
         0,
         {-0.5f, 0.5f}},
    };
    for (const Case& c : cases)
    {
        // A new view for each case keeps one change from showing up in the next.
        View view(Vector2f(0, 0), Vector2f(200, 200));
        // Both caches are filled before the change.
        EXPECT_TRUE(isNear(view.getTransform().transformPoint(100, 100), Vector2f(1, -1)));
        // Without these two reads a setter that failed to mark a cache as stale would still pass,
        // since the first read after the change would compute it anyway.
        EXPECT_TRUE(isNear(view.getInverseTransform().transformPoint(1, -1), Vector2f(100, 100)));

        c.change(view);
        EXPECT_EQ(view.getCenter(), c.center) << c.what;
        EXPECT_EQ(view.getSize(), c.size) << c.what;
        EXPECT_EQ(view.getRotation(), c.rotation) << c.what;
        EXPECT_TRUE(isNear(view.getTransform().transformPoint(100, 100), c.device)) << c.what;
        EXPECT_TRUE(
            isNear(view.getInverseTransform().transformPoint(c.device), Vector2f(100, 100), 1e-3f))
            << c.what;
    }
}
