// Checks the arithmetic of Time, Rect<int> and Transform, and the angle normalisation, on values
// made from the fuzzed bytes against models of their own in wider arithmetic (128-bit integers,
// long double): conversions from float saturate and keep their order, integer operations wrap,
// rectangles contain and overlap what the model says, a transform times its inverse is about
// the identity. The first byte picks the check; the rest gives its values.
#include "FuzzSupport.hpp"

#include <zk/Rect.hpp>
#include <zk/Time.hpp>
#include <zk/Transform.hpp>
#include <zk/Transformable.hpp>
#include <zk/View.hpp>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

namespace
{

using zk::fuzz::require;
using Wide = __int128;

const std::int64_t CountMax = std::numeric_limits<std::int64_t>::max();
const std::int64_t CountMin = std::numeric_limits<std::int64_t>::min();

// The fuzzed bytes as values, zero once they run out.
class Values
{
public:
    Values(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    template <typename T> T take()
    {
        unsigned char bytes[sizeof(T)] = {};
        for (unsigned char& byte : bytes)
            byte = m_position < m_size ? m_data[m_position++] : 0;
        T value;
        std::memcpy(&value, bytes, sizeof(T));
        return value;
    }

    // A float in [-range, range], in steps of range / 32767.
    float takeSmall(float range)
    {
        return static_cast<float>(take<std::int16_t>()) * range / 32767.f;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

// What a count of microseconds held in a float becomes: truncated, the nearest limit beyond the
// count's range, zero for NaN; computed in long double, which holds every count exactly.
std::int64_t modelCount(float microseconds)
{
    if (std::isnan(microseconds))
        return 0;
    const long double value = std::truncl(static_cast<long double>(microseconds));
    if (value >= static_cast<long double>(CountMax))
        return CountMax;
    if (value <= static_cast<long double>(CountMin))
        return CountMin;
    return static_cast<std::int64_t>(value);
}

std::int64_t wrapped(Wide value)
{
    return static_cast<std::int64_t>(static_cast<std::uint64_t>(value & ~std::uint64_t{0}));
}

void checkTime(Values& values)
{
    const float a = values.take<float>();
    const float b = values.take<float>();
    const std::int64_t x = values.take<std::int64_t>();
    const std::int64_t y = values.take<std::int64_t>();

    // Conversions from float: the model, and the order of the amounts kept.
    require(zk::seconds(a).asMicroseconds() == modelCount(a * 1000000.f), "seconds() saturates");
    if (!std::isnan(a) && !std::isnan(b))
        require(a <= b ? zk::seconds(a) <= zk::seconds(b) : zk::seconds(a) >= zk::seconds(b),
                "seconds() keeps the order of its amounts");
    const zk::Time t = zk::microseconds(x);
    require((t * b).asMicroseconds() == modelCount(t.asSeconds() * b * 1000000.f),
            "Time * float saturates");
    require((t / b).asMicroseconds() == modelCount(t.asSeconds() / b * 1000000.f),
            "Time / float saturates");

    // Integer arithmetic wraps around.
    const zk::Time u = zk::microseconds(y);
    require((t + u).asMicroseconds() == wrapped(Wide(x) + y), "Time + Time wraps");
    require((t - u).asMicroseconds() == wrapped(Wide(x) - y), "Time - Time wraps");
    require((t * y).asMicroseconds() == wrapped(Wide(x) * y), "Time * int64 wraps");
    require((-t).asMicroseconds() == wrapped(-Wide(x)), "-Time wraps");
    if (y != 0)
    {
        require((t / y).asMicroseconds() == wrapped(Wide(x) / y), "Time / int64 truncates");
        require((t % u).asMicroseconds() == wrapped(Wide(x) % y), "Time % Time truncates");
    }
}

// A rectangle's interval on one axis: [low, high).
struct Interval
{
    Wide low;
    Wide high;
};

Interval modelInterval(int start, int size)
{
    const Wide end = Wide(start) + size;
    return size >= 0 ? Interval{start, end} : Interval{end, start};
}

bool inside(Wide value, Interval interval)
{
    return value >= interval.low && value < interval.high;
}

// The interval cut to the coordinates an int can hold.
Interval ofInts(Interval interval)
{
    const Wide lowest = std::numeric_limits<int>::min();
    const Wide highest = Wide(std::numeric_limits<int>::max()) + 1;
    return {interval.low > lowest ? interval.low : lowest,
            interval.high < highest ? interval.high : highest};
}

void checkRect(Values& values)
{
    const zk::IntRect first(values.take<int>(), values.take<int>(), values.take<int>(),
                            values.take<int>());
    const zk::IntRect second(values.take<int>(), values.take<int>(), values.take<int>(),
                             values.take<int>());
    const int x = values.take<int>();
    const int y = values.take<int>();

    const Interval firstX = modelInterval(first.left, first.width);
    const Interval firstY = modelInterval(first.top, first.height);
    const Interval secondX = modelInterval(second.left, second.width);
    const Interval secondY = modelInterval(second.top, second.height);
    require(first.contains(x, y) == (inside(x, firstX) && inside(y, firstY)),
            "contains() agrees with the model");

    const Interval overlapX = {firstX.low > secondX.low ? firstX.low : secondX.low,
                               firstX.high < secondX.high ? firstX.high : secondX.high};
    const Interval overlapY = {firstY.low > secondY.low ? firstY.low : secondY.low,
                               firstY.high < secondY.high ? firstY.high : secondY.high};
    const bool overlaps = overlapX.low < overlapX.high && overlapY.low < overlapY.high;
    zk::IntRect intersection(1, 2, 3, 4);
    require(first.intersects(second, intersection) == overlaps, "intersects() agrees");
    require(second.intersects(first) == overlaps, "intersects() is symmetric");
    if (!overlaps)
    {
        require(intersection == zk::IntRect(), "no overlap gives the empty rectangle");
        return;
    }
    // The overlap's int coordinates are exactly those of the intersection given back.
    const Interval givenX = ofInts(modelInterval(intersection.left, intersection.width));
    const Interval givenY = ofInts(modelInterval(intersection.top, intersection.height));
    const Interval expectedX = ofInts(overlapX);
    const Interval expectedY = ofInts(overlapY);
    require(givenX.low == expectedX.low && givenX.high == expectedX.high &&
                givenY.low == expectedY.low && givenY.high == expectedY.high,
            "the intersection covers the overlap's coordinates");
    require(intersection.contains(x, y) == (first.contains(x, y) && second.contains(x, y)),
            "a point is in the intersection when it is in both");
}

// The transform's 3 x 3 matrix (rows of the affine 2D transform with its third row).
struct Matrix
{
    long double m[3][3];
};

Matrix matrixOf(const zk::Transform& transform)
{
    const float* e = transform.getMatrix();
    const int index[3][3] = {{0, 4, 12}, {1, 5, 13}, {3, 7, 15}};
    Matrix result = {};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            result.m[row][column] = e[index[row][column]];
    return result;
}

long double largest(const Matrix& matrix)
{
    long double value = 0;
    for (const auto& row : matrix.m)
        for (long double element : row)
            value = std::fmax(value, std::fabs(element));
    return value;
}

void checkTransform(Values& values)
{
    float elements[9];
    for (float& element : elements)
        element = values.takeSmall(8.f);
    const zk::Transform transform(elements[0], elements[1], elements[2], elements[3], elements[4],
                                  elements[5], elements[6], elements[7], elements[8]);
    const Matrix a = matrixOf(transform);
    const long double det = a.m[0][0] * (a.m[1][1] * a.m[2][2] - a.m[1][2] * a.m[2][1]) -
                            a.m[0][1] * (a.m[1][0] * a.m[2][2] - a.m[1][2] * a.m[2][0]) +
                            a.m[0][2] * (a.m[1][0] * a.m[2][1] - a.m[1][1] * a.m[2][0]);

    // Well away from singular, the product with the inverse is the identity within the
    // rounding of float, which grows as the elements' cube over the determinant.
    if (std::fabs(det) >= 0.25L)
    {
        const Matrix product = matrixOf(transform * transform.getInverse());
        const long double size = largest(a);
        const long double tolerance = 1e-5L * (1 + size * size * size / std::fabs(det));
        for (int row = 0; row < 3; ++row)
            for (int column = 0; column < 3; ++column)
                require(std::fabs(product.m[row][column] - (row == column ? 1 : 0)) <= tolerance,
                        "a transform times its inverse is the identity");
    }

    // Combining with an affine transform, then transforming, is transforming twice (points
    // are transformed without the third row).
    float others[6];
    for (float& element : others)
        element = values.takeSmall(8.f);
    const zk::Transform other(others[0], others[1], others[2], others[3], others[4], others[5], 0.f,
                              0.f, 1.f);
    const zk::Vector2f point(values.takeSmall(100.f), values.takeSmall(100.f));
    const zk::Vector2f once = (transform * other).transformPoint(point);
    const zk::Vector2f twice = transform.transformPoint(other.transformPoint(point));
    const long double scale = 1 + largest(a) * (1 + largest(matrixOf(other))) * 100;
    require(std::fabs(static_cast<long double>(once.x) - twice.x) <= 1e-5L * scale * 9 &&
                std::fabs(static_cast<long double>(once.y) - twice.y) <= 1e-5L * scale * 9,
            "a combined transform moves a point as the two do in turn");

    // A rotation keeps lengths.
    const float angle = values.take<float>();
    if (std::isfinite(angle))
    {
        const zk::Vector2f turned = zk::Transform().rotate(angle).transformPoint(point);
        const long double before = std::hypot(static_cast<long double>(point.x), point.y);
        const long double after = std::hypot(static_cast<long double>(turned.x), turned.y);
        require(std::fabs(before - after) <= 1e-5L * (1 + before), "a rotation keeps lengths");
    }
}

// Angles set on a Transformable or a View come back in [0, 360), within a float step of 360
// of the exact remainder (distance around the circle).
template <typename Rotatable> void checkAngle(float angle)
{
    Rotatable object;
    object.setRotation(angle);
    const float stored = object.getRotation();
    require(stored >= 0.f && stored < 360.f, "a rotation is stored in [0, 360)");
    long double exact = std::fmod(static_cast<long double>(angle), 360.0L);
    if (exact < 0)
        exact += 360;
    long double distance = std::fabs(exact - stored);
    distance = std::fmin(distance, 360 - distance);
    require(distance <= 6.2e-5L, "a rotation is stored as its remainder with 360");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    zk::fuzz::MessageCounter::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size < 1)
        return 0;
    Values values(data + 1, size - 1);
    switch (data[0] % 4)
    {
    case 0:
        checkTime(values);
        break;
    case 1:
        checkRect(values);
        break;
    case 2:
        checkTransform(values);
        break;
    default:
    {
        const float angle = values.take<float>();
        if (std::isfinite(angle))
        {
            checkAngle<zk::Transformable>(angle);
            checkAngle<zk::View>(angle);
        }
        break;
    }
    }
    return 0;
}
