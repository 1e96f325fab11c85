#pragma once

#include <zk/Config.hpp>
#include <zk/NonCopyable.hpp>

namespace zk
{

namespace priv
{
class MutexImpl;
}

/// A recursive mutex: the thread that owns it may lock it again at once, and must unlock it as
/// many times as it locked it. Locking has no time-out. It must not be owned by any thread when
/// it is destroyed. Not copyable.
class ZK_SYSTEM_API Mutex : NonCopyable
{
public:
    /// A mutex that no thread owns.
    Mutex();
    /// Destroys the mutex, which no thread may own then.
    ~Mutex();

    /// Blocks until the calling thread owns the mutex; an owner enters again at once.
    void lock();

    /// Releases one level of the calling thread's ownership.
    void unlock();

private:
    priv::MutexImpl* m_mutexImpl;
};

} // namespace zk
