#pragma once

#include <zk/Image.hpp>
#include <zk/InputStream.hpp>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <utility>
#include <string>
#include <vector>

// The picture files made by tools/make-image-fixtures.sh at build time, beside this program:
// each NAME comes with NAME.rgba, the RGBA bytes that were encoded.
const char* const FixtureFolder = "image-fixtures/";
const unsigned int FixtureWidth = 13;
const unsigned int FixtureHeight = 7;

inline std::vector<unsigned char> readFile(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::vector<unsigned char>(std::istreambuf_iterator<char>(in),
                                      std::istreambuf_iterator<char>());
}

inline std::vector<unsigned char> pixelsOf(const zk::Image& image)
{
    const zk::Vector2u size = image.getSize();
    if (size.x == 0 || size.y == 0)
        return {};
    const unsigned char* first = image.getPixelsPtr();
    return std::vector<unsigned char>(first, first + std::size_t{size.x} * size.y * 4);
}

// A stream over bytes in memory, as a caller of the library would write one.
class MemoryStream : public zk::InputStream
{
public:
    explicit MemoryStream(std::vector<unsigned char> bytes) : m_bytes(std::move(bytes)) {}

    std::int64_t read(void* data, std::int64_t size) override
    {
        const std::int64_t available = getSize() - m_position;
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
