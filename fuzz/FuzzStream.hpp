#pragma once

// What the loading fuzzers share: a stream over the fuzzed bytes that misbehaves on request,
// and a file of the run's own the bytes are written to for the loads from a file.

#include "FuzzSupport.hpp"

#include <zk/InputStream.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include <unistd.h>

namespace zk::fuzz
{

// A stream over the bytes, which hands them over in short reads of varying length and starts
// at its end, so that the loader has to seek back to the start. A fault can be set.
class FuzzStream : public zk::InputStream
{
public:
    enum class Fault
    {
        None,
        ReadError,    // reads fail once `cut` bytes have been read
        SizeTooLarge, // announces `cut` bytes more than it holds
        SeekFails,
        NoSize,
        TellFails,
        OverReports,  // each read copies what was asked and answers `cut` bytes more
        SizeTooSmall, // announces `cut` bytes fewer than it holds
    };

    FuzzStream(const std::uint8_t* data, std::size_t size, Fault fault = Fault::None,
               std::size_t cut = 0)
        : m_data(data), m_size(size), m_position(size), m_fault(fault), m_cut(cut)
    {
    }

    std::int64_t read(void* data, std::int64_t size) override
    {
        if (m_fault == Fault::ReadError && m_position >= m_cut)
            return -1;
        static const std::int64_t lengths[] = {1, 7, 64, 3, 1000, 2, 4096};
        // Every read is short, except the over-reporting ones, whose count exceeds the request.
        std::int64_t count = m_fault == Fault::OverReports
                                 ? size
                                 : std::min<std::int64_t>(size, lengths[m_reads++ % 7]);
        count = std::min<std::int64_t>(count, static_cast<std::int64_t>(m_size - m_position));
        if (m_fault == Fault::ReadError)
            count = std::min<std::int64_t>(count, static_cast<std::int64_t>(m_cut - m_position));
        std::memcpy(data, m_data + m_position, static_cast<std::size_t>(count));
        m_position += static_cast<std::size_t>(count);
        if (m_fault == Fault::OverReports && count > 0)
            return count + static_cast<std::int64_t>(m_cut);
        return count;
    }

    std::int64_t seek(std::int64_t position) override
    {
        if (m_fault == Fault::SeekFails || position < 0 ||
            static_cast<std::uint64_t>(position) > m_size)
            return -1;
        m_position = static_cast<std::size_t>(position);
        return position;
    }

    std::int64_t tell() override
    {
        return m_fault == Fault::TellFails ? -1 : static_cast<std::int64_t>(m_position);
    }

    std::int64_t getSize() override
    {
        if (m_fault == Fault::NoSize)
            return -1;
        if (m_fault == Fault::SizeTooSmall)
            return static_cast<std::int64_t>(m_size - m_cut);
        const std::size_t extra = m_fault == Fault::SizeTooLarge ? m_cut : 0;
        return static_cast<std::int64_t>(m_size + extra);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position;
    Fault m_fault;
    std::size_t m_cut;
    unsigned int m_reads = 0;
};

// A file in a folder of the run's own, made at the first call and removed at exit; `name`
// tells the runs of each fuzzer apart.
inline const std::string& fuzzFile(const char* name)
{
    static std::string folder;
    static std::string path;
    if (path.empty())
    {
        const char* temporary = std::getenv("TMPDIR");
        folder =
            std::string(temporary && *temporary ? temporary : "/tmp") + "/zk-" + name + "-XXXXXX";
        require(mkdtemp(folder.data()) != nullptr, "a temporary folder can be made");
        path = folder + "/loaded";
        std::atexit(
            []
            {
                std::remove(path.c_str());
                rmdir(folder.c_str());
            });
    }
    return path;
}

// Writes the bytes to the run's file and returns its path.
inline const std::string& writeFuzzFile(const char* name, const std::uint8_t* data,
                                        std::size_t size)
{
    const std::string& path = fuzzFile(name);
    std::FILE* file = std::fopen(path.c_str(), "wb");
    require(file != nullptr, "the fuzzer's file can be written");
    require(std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0,
            "the fuzzer's file can be written");
    return path;
}

} // namespace zk::fuzz
