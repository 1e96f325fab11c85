#pragma once

#include <zk/Config.hpp>
#include <zk/NonCopyable.hpp>

namespace zk
{

namespace priv
{
class ThreadLocalImpl;
}

/// One pointer-sized slot whose value differs per thread. Each thread reads null until it sets
/// its own value; the initial value is stored for the constructing thread only. The slot never
/// owns what its values point to. Not copyable.
class ZK_SYSTEM_API ThreadLocal : NonCopyable
{
public:
    /// Allocates the slot and stores value for the calling thread. When the system has no slot
    /// left, a message is written to err() and the slot keeps nothing (every read gives null).
    /// \param value The constructing thread's value.
    explicit ThreadLocal(void* value = nullptr);

    /// Frees the slot (not what its values point to).
    ~ThreadLocal();

    /// Stores value for the calling thread.
    /// \param value The calling thread's new value.
    void setValue(void* value);

    /// The calling thread's value; null if it never set one.
    /// \return The value.
    void* getValue() const;

private:
    priv::ThreadLocalImpl* m_impl;
};

} // namespace zk
