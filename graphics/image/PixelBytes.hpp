#pragma once

#include <zk/Image.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace zk::priv
{

// Whether width x height pixels of 4 bytes can be one array (width and height above zero): no
// object is larger than PTRDIFF_MAX bytes, and no larger array is asked of malloc.
inline bool fitsPixelBytes(unsigned int width, unsigned int height)
{
    return static_cast<std::size_t>(width) <= static_cast<std::size_t>(PTRDIFF_MAX) / 4 / height;
}

// A new array of count bytes (count > 0), left unwritten; null when the memory cannot be had.
inline PixelBytes allocatePixelBytes(std::size_t count)
{
    return PixelBytes(static_cast<unsigned char*>(std::malloc(count)));
}

} // namespace zk::priv
