#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Time.hpp>

#include <cstdint>

namespace zk::priv
{

// Reads the performance counter.
class ZK_SYSTEM_INTERNAL ClockImpl
{
public:
    // The current time, in microseconds since an arbitrary origin fixed by the counter.
    static Time getCurrentTime();

    // counter × 1 000 000 / frequency, truncated toward zero, exact even where the product
    // itself leaves the 64-bit range. The frequency must be positive and below 2^63 / 10^6.
    static std::int64_t toMicroseconds(std::int64_t counter, std::int64_t frequency);
};

} // namespace zk::priv
