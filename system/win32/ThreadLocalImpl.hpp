#pragma once

#include <zk/NonCopyable.hpp>

#include <cstdint>

namespace zk::priv
{

// A Win32 thread-local-storage index.
class ThreadLocalImpl : NonCopyable
{
public:
    // Allocates an index; when none is left, writes a message to err() and keeps no value.
    ThreadLocalImpl();
    ~ThreadLocalImpl();

    void setValue(void* value);
    void* getValue() const;

private:
    std::uint32_t m_index;
};

} // namespace zk::priv
