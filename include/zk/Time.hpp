#pragma once

#include <zk/Config.hpp>

#include <cstdint>
#include <limits>

namespace zk
{

/// A span of time: a signed count of microseconds. Every value is valid, negative spans
/// included. Arithmetic on counts wraps around on overflow instead of being undefined; what goes
/// through single-precision seconds saturates instead: a result beyond the count's range
/// (infinities included) becomes the nearest of its limits, and NaN becomes zero.
class ZK_SYSTEM_API Time
{
public:
    /// A zero span.
    constexpr Time() = default;

    /// The span in seconds, in single precision (the count converted to float, then divided).
    /// \return The seconds.
    float asSeconds() const { return static_cast<float>(m_microseconds) / 1000000.f; }

    /// The span in whole milliseconds, truncated toward zero and narrowed to its low 32 bits.
    /// \return The milliseconds.
    std::int32_t asMilliseconds() const
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_microseconds / 1000));
    }

    /// The span's count of microseconds, as it is stored.
    /// \return The microseconds.
    std::int64_t asMicroseconds() const { return m_microseconds; }

    /// The zero span.
    static const Time Zero;

private:
    friend constexpr Time microseconds(std::int64_t amount);

    constexpr explicit Time(std::int64_t microseconds) : m_microseconds(microseconds) {}

    std::int64_t m_microseconds = 0;
};

/// Microseconds to a span, exactly.
/// \param amount The number of microseconds.
/// \return The span.
constexpr Time microseconds(std::int64_t amount)
{
    return Time(amount);
}

namespace priv
{
// A count of microseconds held in a float, truncated toward zero; beyond the range of the
// count (infinities included) the nearest limit, and zero for NaN.
inline std::int64_t saturatedCount(float value)
{
    // -2^63 and 2^63 are floats; every float strictly between them converts.
    constexpr float limit = 9223372036854775808.f;
    if (!(value == value))
        return 0;
    if (value >= limit)
        return std::numeric_limits<std::int64_t>::max();
    if (value <= -limit)
        return std::numeric_limits<std::int64_t>::min();
    return static_cast<std::int64_t>(value);
}
} // namespace priv

/// Seconds to a span: the product with 1 000 000 is formed in single precision and truncated.
/// A product beyond the count's range (infinities included) gives the nearest limit, NaN zero.
/// \param amount The number of seconds.
/// \return The span.
inline Time seconds(float amount)
{
    return microseconds(priv::saturatedCount(amount * 1000000.f));
}

/// Milliseconds to a span, exactly.
/// \param amount The number of milliseconds.
/// \return The span.
inline Time milliseconds(std::int32_t amount)
{
    return microseconds(static_cast<std::int64_t>(amount) * 1000);
}

namespace priv
{
// Two's-complement arithmetic on counts, so overflow wraps instead of being undefined.
inline std::int64_t wrap(std::uint64_t value)
{
    return static_cast<std::int64_t>(value);
}
inline std::uint64_t bits(std::int64_t value)
{
    return static_cast<std::uint64_t>(value);
}
} // namespace priv

/// Whether the two spans are equal.
/// \param left The first span.
/// \param right The second span.
/// \return True when their counts are equal.
inline bool operator==(Time left, Time right)
{
    return left.asMicroseconds() == right.asMicroseconds();
}
/// Whether the two spans differ.
/// \param left The first span.
/// \param right The second span.
/// \return True when their counts differ.
inline bool operator!=(Time left, Time right)
{
    return left.asMicroseconds() != right.asMicroseconds();
}
/// Whether the left span is shorter than the right one.
/// \param left The first span.
/// \param right The second span.
/// \return True when the left count is less.
inline bool operator<(Time left, Time right)
{
    return left.asMicroseconds() < right.asMicroseconds();
}
/// Whether the left span is longer than the right one.
/// \param left The first span.
/// \param right The second span.
/// \return True when the left count is greater.
inline bool operator>(Time left, Time right)
{
    return left.asMicroseconds() > right.asMicroseconds();
}
/// Whether the left span is at most the right one.
/// \param left The first span.
/// \param right The second span.
/// \return True when the left count is less or equal.
inline bool operator<=(Time left, Time right)
{
    return left.asMicroseconds() <= right.asMicroseconds();
}
/// Whether the left span is at least the right one.
/// \param left The first span.
/// \param right The second span.
/// \return True when the left count is greater or equal.
inline bool operator>=(Time left, Time right)
{
    return left.asMicroseconds() >= right.asMicroseconds();
}

/// The negated span; the most negative count wraps to itself.
/// \param right The span.
/// \return Its negation.
inline Time operator-(Time right)
{
    return microseconds(priv::wrap(0 - priv::bits(right.asMicroseconds())));
}

/// The sum of two spans, wrapping on overflow.
/// \param left The first span.
/// \param right The second span.
/// \return The sum.
inline Time operator+(Time left, Time right)
{
    return microseconds(
        priv::wrap(priv::bits(left.asMicroseconds()) + priv::bits(right.asMicroseconds())));
}

/// The difference of two spans, wrapping on overflow.
/// \param left The span subtracted from.
/// \param right The span subtracted.
/// \return The difference.
inline Time operator-(Time left, Time right)
{
    return microseconds(
        priv::wrap(priv::bits(left.asMicroseconds()) - priv::bits(right.asMicroseconds())));
}

/// Adds the right span to the left one, wrapping on overflow.
/// \param left The span changed.
/// \param right The span added.
/// \return The left span.
inline Time& operator+=(Time& left, Time right)
{
    return left = left + right;
}

/// Subtracts the right span from the left one, wrapping on overflow.
/// \param left The span changed.
/// \param right The span subtracted.
/// \return The left span.
inline Time& operator-=(Time& left, Time right)
{
    return left = left - right;
}

/// Goes through single-precision seconds, so long spans lose precision; saturates like seconds().
/// \param left The span.
/// \param factor The factor.
/// \return The scaled span.
inline Time operator*(Time left, float factor)
{
    return seconds(left.asSeconds() * factor);
}

/// The span scaled by the factor, through single-precision seconds as `right * factor`;
/// saturates like seconds().
/// \param factor The factor.
/// \param right The span.
/// \return The scaled span.
inline Time operator*(float factor, Time right)
{
    return right * factor;
}

/// The span's count multiplied by the factor, wrapping on overflow.
/// \param left The span.
/// \param factor The factor.
/// \return The scaled span.
inline Time operator*(Time left, std::int64_t factor)
{
    return microseconds(priv::wrap(priv::bits(left.asMicroseconds()) * priv::bits(factor)));
}

/// The span's count multiplied by the factor, wrapping on overflow.
/// \param factor The factor.
/// \param right The span.
/// \return The scaled span.
inline Time operator*(std::int64_t factor, Time right)
{
    return right * factor;
}

/// Scales the span by the factor, through single-precision seconds; saturates like seconds().
/// \param left The span changed.
/// \param factor The factor.
/// \return The left span.
inline Time& operator*=(Time& left, float factor)
{
    return left = left * factor;
}

/// Multiplies the span's count by the factor, wrapping on overflow.
/// \param left The span changed.
/// \param factor The factor.
/// \return The left span.
inline Time& operator*=(Time& left, std::int64_t factor)
{
    return left = left * factor;
}

/// The span divided by the divisor, through single-precision seconds; saturates like seconds(),
/// so a non-zero span divided by zero gives a limit of the count, and the zero span zero.
/// \param left The span.
/// \param divisor The divisor.
/// \return The divided span.
inline Time operator/(Time left, float divisor)
{
    return seconds(left.asSeconds() / divisor);
}

/// Truncating division; the divisor must not be zero. Dividing by -1 negates (with wrap-around).
/// \param left The span.
/// \param divisor The divisor, not zero.
/// \return The divided span.
inline Time operator/(Time left, std::int64_t divisor)
{
    if (divisor == -1)
        return -left;
    return microseconds(left.asMicroseconds() / divisor);
}

/// Divides the span by the divisor, through single-precision seconds; saturates like seconds().
/// \param left The span changed.
/// \param divisor The divisor.
/// \return The left span.
inline Time& operator/=(Time& left, float divisor)
{
    return left = left / divisor;
}

/// Divides the span's count by the divisor, truncating; the divisor must not be zero.
/// \param left The span changed.
/// \param divisor The divisor, not zero.
/// \return The left span.
inline Time& operator/=(Time& left, std::int64_t divisor)
{
    return left = left / divisor;
}

/// The ratio of two spans, in single-precision seconds.
/// \param left The dividend.
/// \param right The divisor.
/// \return The ratio.
inline float operator/(Time left, Time right)
{
    return left.asSeconds() / right.asSeconds();
}

/// The remainder of truncated division: it takes the sign of the left operand. The right
/// operand must not be zero.
/// \param left The dividend.
/// \param right The divisor, not zero.
/// \return The remainder.
inline Time operator%(Time left, Time right)
{
    if (right.asMicroseconds() == -1)
        return Time::Zero;
    return microseconds(left.asMicroseconds() % right.asMicroseconds());
}

/// Replaces the left span by the remainder of its truncated division by the right one, which
/// must not be zero.
/// \param left The span changed.
/// \param right The divisor, not zero.
/// \return The left span.
inline Time& operator%=(Time& left, Time right)
{
    return left = left % right;
}

} // namespace zk
