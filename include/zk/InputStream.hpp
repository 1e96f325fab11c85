#pragma once

#include <cstdint>

namespace zk
{

/// A source of bytes provided by the caller (an archive entry, a network buffer, ...), read by
/// the library's loaders. Derive from it and keep the object alive for the duration of the call
/// it is passed to. All positions and counts are in bytes from the start of the data.
class InputStream
{
public:
    /// Destroys the stream.
    virtual ~InputStream() = default;

    /// Copies up to `size` bytes from the current position into `data` and advances the position.
    /// \param data Where the bytes go; room for at least `size` bytes.
    /// \param size The most bytes to copy.
    /// \return The number of bytes copied (0 at the end of the data, negative on an error).
    virtual std::int64_t read(void* data, std::int64_t size) = 0;

    /// Moves the read position to `position`.
    /// \param position The new position.
    /// \return The new position (negative on an error).
    virtual std::int64_t seek(std::int64_t position) = 0;

    /// Returns the current read position.
    /// \return The position (negative on an error).
    virtual std::int64_t tell() = 0;

    /// Returns the total size of the data.
    /// \return The size; 0 or less means there is no data.
    virtual std::int64_t getSize() = 0;
};

} // namespace zk
