#pragma once

#include <zk/Config.hpp>

#include <cstdint>

namespace zk
{

// A span of time: a signed count of microseconds. Every value is valid, negative spans
// included. Arithmetic on counts wraps around on overflow instead of being undefined.
class ZK_SYSTEM_API Time
{
public:
    // A zero span.
    constexpr Time() = default;

    // The span in seconds, in single precision (the count converted to float, then divided).
    float asSeconds() const { return static_cast<float>(m_microseconds) / 1000000.f; }

    // The span in whole milliseconds, truncated toward zero and narrowed to its low 32 bits.
    std::int32_t asMilliseconds() const
    {
        return static_cast<std::int32_t>(static_cast<std::uint32_t>(m_microseconds / 1000));
    }

    std::int64_t asMicroseconds() const { return m_microseconds; }

    static const Time Zero;

private:
    friend constexpr Time microseconds(std::int64_t amount);

    constexpr explicit Time(std::int64_t microseconds) : m_microseconds(microseconds) {}

    std::int64_t m_microseconds = 0;
};

constexpr Time microseconds(std::int64_t amount)
{
    return Time(amount);
}

// Seconds to a span: the product with 1 000 000 is formed in single precision and truncated.
inline Time seconds(float amount)
{
    return microseconds(static_cast<std::int64_t>(amount * 1000000.f));
}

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

inline bool operator==(Time left, Time right)
{
    return left.asMicroseconds() == right.asMicroseconds();
}
inline bool operator!=(Time left, Time right)
{
    return left.asMicroseconds() != right.asMicroseconds();
}
inline bool operator<(Time left, Time right)
{
    return left.asMicroseconds() < right.asMicroseconds();
}
inline bool operator>(Time left, Time right)
{
    return left.asMicroseconds() > right.asMicroseconds();
}
inline bool operator<=(Time left, Time right)
{
    return left.asMicroseconds() <= right.asMicroseconds();
}
inline bool operator>=(Time left, Time right)
{
    return left.asMicroseconds() >= right.asMicroseconds();
}

inline Time operator-(Time right)
{
    return microseconds(priv::wrap(0 - priv::bits(right.asMicroseconds())));
}

inline Time operator+(Time left, Time right)
{
    return microseconds(
        priv::wrap(priv::bits(left.asMicroseconds()) + priv::bits(right.asMicroseconds())));
}

inline Time operator-(Time left, Time right)
{
    return microseconds(
        priv::wrap(priv::bits(left.asMicroseconds()) - priv::bits(right.asMicroseconds())));
}

inline Time& operator+=(Time& left, Time right)
{
    return left = left + right;
}

inline Time& operator-=(Time& left, Time right)
{
    return left = left - right;
}

// Goes through single-precision seconds, so long spans lose precision.
inline Time operator*(Time left, float factor)
{
    return seconds(left.asSeconds() * factor);
}

inline Time operator*(float factor, Time right)
{
    return right * factor;
}

inline Time operator*(Time left, std::int64_t factor)
{
    return microseconds(priv::wrap(priv::bits(left.asMicroseconds()) * priv::bits(factor)));
}

inline Time operator*(std::int64_t factor, Time right)
{
    return right * factor;
}

inline Time& operator*=(Time& left, float factor)
{
    return left = left * factor;
}

inline Time& operator*=(Time& left, std::int64_t factor)
{
    return left = left * factor;
}

inline Time operator/(Time left, float divisor)
{
    return seconds(left.asSeconds() / divisor);
}

// Truncating division; the divisor must not be zero. Dividing by -1 negates (with wrap-around).
inline Time operator/(Time left, std::int64_t divisor)
{
    if (divisor == -1)
        return -left;
    return microseconds(left.asMicroseconds() / divisor);
}

inline Time& operator/=(Time& left, float divisor)
{
    return left = left / divisor;
}

inline Time& operator/=(Time& left, std::int64_t divisor)
{
    return left = left / divisor;
}

// The ratio of two spans, in single-precision seconds.
inline float operator/(Time left, Time right)
{
    return left.asSeconds() / right.asSeconds();
}

// The remainder of truncated division: it takes the sign of the left operand. The right
// operand must not be zero.
inline Time operator%(Time left, Time right)
{
    if (right.asMicroseconds() == -1)
        return Time::Zero;
    return microseconds(left.asMicroseconds() % right.asMicroseconds());
}

inline Time& operator%=(Time& left, Time right)
{
    return left = left % right;
}

} // namespace zk
