#pragma once

#include <zk/Image.hpp>

#include <cstddef>
#include <cstdlib>

namespace zk::priv
{

// A new array of count bytes (count > 0), left unwritten; null when the memory cannot be had.
inline PixelBytes allocatePixelBytes(std::size_t count)
{
    return PixelBytes(static_cast<unsigned char*>(std::malloc(count)));
}

} // namespace zk::priv
