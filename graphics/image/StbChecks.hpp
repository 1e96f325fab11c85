#pragma once

// The library's own checks of the formats left to stb_image, made on the file's bytes before
// stb reads them: each returns an empty text when stb may decode the input, else the reason the
// file is refused, and may set what stb is to be given instead (ImageDecoders.hpp's StbInput).

#include "image/ImageDecoders.hpp"

#include <cstddef>
#include <cstdint>
#include <string>

namespace zk::priv
{

// Reads little- and big-endian fields from a block of bytes; the caller asks `fits` first.
class ByteCursor
{
public:
    ByteCursor(const unsigned char* data, std::size_t size, std::size_t position = 0)
        : m_data(data), m_size(size), m_position(position < size ? position : size)
    {
    }

    bool fits(std::uint64_t count) const { return count <= m_size - m_position; }
    std::size_t position() const { return m_position; }
    std::size_t remaining() const { return m_size - m_position; }
    const unsigned char* here() const { return m_data + m_position; }

    // Moves on by `count` bytes; false, staying, when fewer remain.
    bool skip(std::uint64_t count)
    {
        if (!fits(count))
            return false;
        m_position += static_cast<std::size_t>(count);
        return true;
    }

    unsigned int byte() { return m_data[m_position++]; }
    unsigned int le16()
    {
        const unsigned int low = byte();
        return low | (byte() << 8);
    }
    std::uint32_t le32()
    {
        const std::uint32_t low = le16();
        return low | (static_cast<std::uint32_t>(le16()) << 16);
    }
    unsigned int be16()
    {
        const unsigned int high = byte();
        return (high << 8) | byte();
    }
    std::uint32_t be32()
    {
        const std::uint32_t high = be16();
        return (high << 16) | be16();
    }

private:
    const unsigned char* m_data;
    std::size_t m_size;
    std::size_t m_position;
};

std::string checkTga(StbInput& input);
std::string checkGif(StbInput& input);
// Also given the pixel limit: a transparent picture's samples are copied out.
std::string checkPsd(StbInput& input, std::uint64_t maximumPixels);
std::string checkHdr(StbInput& input);

} // namespace zk::priv
