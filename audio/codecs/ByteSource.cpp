/*
 * Puts files, memory blocks and caller's streams behind one bounded, sequential byte reader. An
 * opener finds the size first and leaves the data at its start, so that the base's position, which
 * begins at 0, agrees with the underlying one. From then on the base does the bounds checks, the
 * retries and the wording of failures, while the derived classes only move bytes and report a
 * count or a refusal. Both positions must advance together, so the underlying data may not be
 * moved by other code while a source is in use.
 */
#include "codecs/ByteSource.hpp"

#include "codecs/SoundMessages.hpp"

#include <zk/InputStream.hpp>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <utility>

namespace zk::priv
{
namespace
{

// 64-bit positions in files, on Windows too, where long has 32 bits.
int seekFile(std::FILE* file, std::uint64_t position, int origin)
{
#if defined(_WIN32)
    return _fseeki64(file, static_cast<__int64>(position), origin);
#else
    return fseeko(file, static_cast<off_t>(position), origin);
#endif
}

std::int64_t tellFile(std::FILE* file)
{
#if defined(_WIN32)
    return _ftelli64(file);
#else
    return ftello(file);
#endif
}

// Owns the open file from construction on and closes it when destroyed; until a FileSource exists,
// closing is up to openFileSource.
class FileSource : public ByteSource
{
public:
    FileSource(std::FILE* file, std::uint64_t size) : ByteSource(size, "file"), m_file(file) {}
    ~FileSource() override { std::fclose(m_file); }

private:
    std::int64_t readSome(void* data, std::size_t size) override
    {
        const std::size_t count = std::fread(data, 1, size, m_file);
        // Bytes that came before an error are still delivered. The stream's error indicator stays
        // set, so a later call that gets nothing reports the error.
        if (count == 0 && std::ferror(m_file))
            return -1;
        return static_cast<std::int64_t>(count);
    }

    bool seekTo(std::uint64_t position) override
    {
        return seekFile(m_file, position, SEEK_SET) == 0;
    }

    std::FILE* m_file;
};

// Borrows the caller's array and never frees it. An empty array is never touched, as the base asks
// for no bytes when none are left.
class MemorySource : public ByteSource
{
public:
    MemorySource(const void* data, std::size_t size)
        : ByteSource(size, "memory"), m_data(static_cast<const unsigned char*>(data))
    {
    }

private:
    std::int64_t readSome(void* data, std::size_t size) override
    {
        // The base never reads past the size, which is the array's.
        std::memcpy(data, m_data + m_offset, size);
        m_offset += size;
        return static_cast<std::int64_t>(size);
    }

    bool seekTo(std::uint64_t position) override
    {
        // No range check is needed here: the base refuses positions past the size before calling.
        m_offset = static_cast<std::size_t>(position);
        return true;
    }

    const unsigned char* m_data;
    std::size_t m_offset = 0;
};

class StreamSource : public ByteSource
{
public:
    StreamSource(InputStream& stream, std::uint64_t size)
        : ByteSource(size, "stream"), m_stream(stream)
    {
    }

private:
    std::int64_t readSome(void* data, std::size_t size) override
    {
        // At most 1 GiB is asked for at a time, which keeps the signed count positive; the loop in
        // ByteSource::read asks again for the rest.
        const std::int64_t wanted =
            static_cast<std::int64_t>(std::min<std::size_t>(size, std::size_t(1) << 30));
        return m_stream.read(data, wanted);
    }

    bool seekTo(std::uint64_t position) override
    {
        const std::int64_t target = static_cast<std::int64_t>(position);
        // A stream that lands anywhere else counts as a refusal, since the base's position would
        // no longer match it.
        return m_stream.seek(target) == target;
    }

    InputStream& m_stream;
};

// A new source, or null with the reason set when there is no memory for it.
template <typename Source, typename... Arguments>
std::unique_ptr<ByteSource> make(std::string& failure, Arguments&&... arguments)
{
    try
    {
        return std::make_unique<Source>(std::forward<Arguments>(arguments)...);
    }
    catch (const std::bad_alloc&)
    {
        failure = "Out of memory";
        return nullptr;
    }
}

} // namespace

std::size_t ByteSource::read(void* data, std::size_t size)
{
    if (hasFailed())
        return 0;
    // Cannot wrap below zero, as read and seek both keep the position at or under the size. With
    // 100 bytes, position 90 and 64 asked for, 10 are wanted.
    const std::uint64_t left = m_size - m_position;
    const std::size_t wanted = left < size ? static_cast<std::size_t>(left) : size;
    unsigned char* bytes = static_cast<unsigned char*>(data);
    std::size_t received = 0;
    while (received < wanted)
    {
        const std::int64_t count = readSome(bytes + received, wanted - received);
        // Only bytes within the announced size are asked for, so a count of 0 means the data ended
        // early and is a failure too, not a normal end.
        if (count <= 0)
        {
            const std::string at = std::to_string(m_position + received);
            m_failure =
                count < 0 ? "Failed to read the " + std::string(m_kind) + " after " + at + " bytes"
                          : "The " + std::string(m_kind) + " ended after " + at + " of its " +
                                std::to_string(m_size) + " bytes";
            break;
        }
        // A count larger than the request is cut down to it; otherwise the position could pass the
        // size and the next subtraction would wrap.
        received += static_cast<std::uint64_t>(count) > wanted - received
                        ? wanted - received
                        : static_cast<std::size_t>(count);
    }
    m_position += received;
    return received;
}

bool ByteSource::seek(std::uint64_t position)
{
    if (hasFailed())
        return false;
    // A position past the size is also recorded as a failure and so ends all later reads; seekFrom
    // filters such places out beforehand.
    if (position > m_size || !seekTo(position))
    {
        m_failure =
            "Failed to seek the " + std::string(m_kind) + " to byte " + std::to_string(position);
        return false;
    }
    m_position = position;
    return true;
}

// An origin other than SEEK_CUR or SEEK_END counts as the start. A place outside the data gives
// false without marking the source as failed, so reading can go on from the old position.
bool ByteSource::seekFrom(std::int64_t offset, int origin)
{
    std::uint64_t base = 0;
    if (origin == SEEK_CUR)
        base = m_position;
    else if (origin == SEEK_END)
        base = m_size;
    // Offsets outside the data are refused before they could overflow.
    if (offset < 0 ? std::uint64_t(0) - static_cast<std::uint64_t>(offset) > base
                   : static_cast<std::uint64_t>(offset) > m_size - base)
        return false;
    // Adding a negative offset relies on unsigned wrap-around: -10 from the end of 100 bytes
    // passes the check as 10 <= 100, and the sum wraps to 90.
    return seek(base + static_cast<std::uint64_t>(offset));
}

std::unique_ptr<ByteSource> openFileSource(const std::string& filename, std::string& failure)
{
    // Cleared so that a stale code is not reported if fopen fails without setting errno; EIO
    // stands in then.
    errno = 0;
    std::FILE* file = std::fopen(filename.c_str(), "rb");
    if (!file)
    {
        failure = soundMessages::openForReading(std::strerror(errno != 0 ? errno : EIO));
        return nullptr;
    }
    std::int64_t size = -1;
    if (seekFile(file, 0, SEEK_END) == 0)
        size = tellFile(file);
    std::unique_ptr<ByteSource> source;
    if (size < 0 || seekFile(file, 0, SEEK_SET) != 0)
        failure = "Failed to get the file's size";
    else
        source = make<FileSource>(failure, file, static_cast<std::uint64_t>(size));
    // Without a source nothing else owns the file, whether the size was unknown or memory ran out.
    if (!source)
        std::fclose(file);
    return source;
}

std::unique_ptr<ByteSource> openMemorySource(const void* data, std::size_t size,
                                             std::string& failure)
{
    return make<MemorySource>(failure, data, size);
}

std::unique_ptr<ByteSource> openStreamSource(InputStream& stream, std::string& failure)
{
    if (stream.seek(0) != 0)
    {
        failure = "Failed to seek the stream to its start";
        return nullptr;
    }
    const std::int64_t size = stream.getSize();
    if (size < 0)
    {
        failure = "Failed to get the stream's size";
        return nullptr;
    }
    return make<StreamSource>(failure, stream, static_cast<std::uint64_t>(size));
}

} // namespace zk::priv
