#pragma once

#include <zk/priv/InternalApi.hpp>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

namespace zk
{
class InputStream;

namespace priv
{

// The bytes of a sound file, read the same way whether they come from a file, from memory or
// from a caller's stream: the position is counted here from the start, a read never passes the
// end the source announced when it was opened, and the first failure of the source itself (a
// read error, data that ends before its announced size, a seek refused) is kept as a reason,
// after which every read gives nothing.
class ZK_AUDIO_INTERNAL ByteSource
{
public:
    virtual ~ByteSource() = default;

    ByteSource(const ByteSource&) = delete;
    ByteSource& operator=(const ByteSource&) = delete;

    // Copies up to `size` bytes from the position into `data` and advances past them; the count
    // copied, short only at the end of the data or on a failure.
    std::size_t read(void* data, std::size_t size);

    // Moves to `position`, at most the size; false, with the reason kept, when the source fails.
    bool seek(std::uint64_t position);

    // Moves as fseek does: to `offset` from the start (SEEK_SET), from the position (SEEK_CUR)
    // or from the end (SEEK_END); false for a place outside the data, or when seek fails.
    bool seekFrom(std::int64_t offset, int origin);

    std::uint64_t tell() const { return m_position; }
    std::uint64_t size() const { return m_size; }

    // Whether the source has failed, and why (empty while it has not).
    bool hasFailed() const { return !m_failure.empty(); }
    const std::string& failure() const { return m_failure; }

protected:
    // `kind` names the source in the reasons of its failures: "file" or "stream".
    ByteSource(std::uint64_t size, const char* kind) : m_size(size), m_kind(kind) {}

    // Copies up to `size` bytes (at least one) from the position of the underlying data; the
    // count (more than asked is taken as asked), 0 at its end, negative on an error.
    virtual std::int64_t readSome(void* data, std::size_t size) = 0;

    // Moves the underlying data to `position`; false when it cannot.
    virtual bool seekTo(std::uint64_t position) = 0;

private:
    std::uint64_t m_size;
    const char* m_kind;
    std::uint64_t m_position = 0;
    std::string m_failure;
};

// Each source opener gives null with the reason set, "Out of memory" among them, rather than
// throw.

// Opens a source over the named file; null with the reason set when it cannot be opened.
std::unique_ptr<ByteSource> openFileSource(const std::string& filename, std::string& failure);

// A source over `size` bytes the caller keeps alive as long as the source.
std::unique_ptr<ByteSource> openMemorySource(const void* data, std::size_t size,
                                             std::string& failure);

// A source over a caller's stream, from its start whatever its position; the data ends where
// the stream's size says. Null with the reason set when the stream cannot be sought to its start
// or does not know its size.
std::unique_ptr<ByteSource> openStreamSource(InputStream& stream, std::string& failure);

} // namespace priv
} // namespace zk
