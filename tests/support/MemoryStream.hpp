/*
 * Serves a byte vector it owns as an input stream, with reads and seeks sharing one position that
 * stays between 0 and the size, so a copy never runs past the vector.
 */
#pragma once

#include <zk/InputStream.hpp>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

// A stream over bytes in memory, as a caller of the library would write one.
class MemoryStream : public zk::InputStream
{
public:
    explicit MemoryStream(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

    std::int64_t read(void* data, std::int64_t size) override
    {
        const std::int64_t available = getSize() - m_position;
        // With 10 bytes and the position at 8, a read of 5 copies 2. At the end, or for a negative
        // size, nothing is copied.
        const std::int64_t count = size < available ? size : available;
        if (count <= 0)
            return 0;
        std::memcpy(data, m_bytes.data() + m_position, static_cast<std::size_t>(count));
        m_position += count;
        return count;
    }

    std::int64_t seek(std::int64_t position) override
    {
        m_position = position < 0 ? 0 : (position > getSize() ? getSize() : position);
        return m_position;
    }

    std::int64_t tell() override { return m_position; }

    std::int64_t getSize() override { return static_cast<std::int64_t>(m_bytes.size()); }

private:
    std::vector<unsigned char> m_bytes;
    std::int64_t m_position = 0;
};
