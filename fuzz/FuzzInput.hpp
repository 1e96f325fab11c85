#pragma once

// Fuzzed bytes read as the values a harness needs, front to back; past the end every value is 0.

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace zk::fuzz
{

class FuzzInput
{
public:
    FuzzInput(const std::uint8_t* data, std::size_t size) : m_data(data), m_size(size) {}

    // An unsigned value made of the next sizeof(T) bytes, little-endian.
    template <typename T> T take()
    {
        static_assert(std::is_unsigned<T>::value, "an unsigned type");
        T value = 0;
        for (std::size_t i = 0; i < sizeof(T); ++i)
            value = static_cast<T>(value | static_cast<T>(T(nextByte()) << (8 * i)));
        return value;
    }

    // A value in [0, count), count > 0.
    unsigned int takeBelow(unsigned int count) { return take<std::uint16_t>() % count; }

    bool takeBool() { return (nextByte() & 1) != 0; }

    std::size_t remaining() const { return m_size - m_position; }

private:
    std::uint8_t nextByte() { return m_position < m_size ? m_data[m_position++] : 0; }

    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

} // namespace zk::fuzz
