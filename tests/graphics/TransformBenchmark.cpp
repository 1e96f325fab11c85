// Transformed points per second: a million points through Transform::transformPoint, and
// through Transformable::getTransform recomputed after a setRotation for every point.
#include <zk/Clock.hpp>
#include <zk/Transform.hpp>
#include <zk/Transformable.hpp>

#include <cstdio>
#include <vector>

namespace
{

// One count sizes the vector, bounds the loop that fills it and gives report its rate, so the
// three stay in step.
constexpr int PointCount = 1000000;

// Printing the checksum makes the transformed coordinates observable, so the optimiser cannot drop
// the timed loop. An elapsed time of 2500 microseconds prints as 2.50 ms and 400000000 points/s; a
// zero time prints a rate of 0 instead of dividing by zero.
void report(const char* what, zk::Time elapsed, float checksum)
{
    const double seconds = static_cast<double>(elapsed.asMicroseconds()) / 1e6;
    std::printf("%-52s %8.2f ms  %14.0f points/s  (checksum %g)\n", what, seconds * 1e3,
                seconds > 0 ? PointCount / seconds : 0.0, static_cast<double>(checksum));
}

} // namespace

int main()
{
    std::vector<zk::Vector2f> points(PointCount);
    // Fills a 1000 by 1000 grid: point 123456 is (456, 123).
    for (int i = 0; i < PointCount; ++i)
        points[i] = zk::Vector2f(static_cast<float>(i % 1000), static_cast<float>(i / 1000));

    const zk::Transform transform = zk::Transform().translate(150, 200).rotate(30).scale(2, 3);
    for (int round = 0; round < 3; ++round)
    {
        zk::Clock clock;
        float checksum = 0;
        for (const zk::Vector2f& point : points)
        {
            const zk::Vector2f moved = transform.transformPoint(point);
            checksum += moved.x + moved.y;
        }
        report("Transform::transformPoint", clock.getElapsedTime(), checksum);
    }

    zk::Transformable transformable;
    transformable.setOrigin(150, 200);
    transformable.setPosition(150, 200);
    for (int round = 0; round < 3; ++round)
    {
        zk::Clock clock;
        float checksum = 0;
        // Restarts at 0 in each round, so that the three rounds time the same sequence of angles.
        float angle = 0;
        for (const zk::Vector2f& point : points)
        {
            transformable.setRotation(angle);
            angle += 0.1f;
            const zk::Vector2f moved = transformable.getTransform().transformPoint(point);
            checksum += moved.x + moved.y;
        }
        report("setRotation + Transformable::getTransform + point", clock.getElapsedTime(),
               checksum);
    }
    return 0;
}
