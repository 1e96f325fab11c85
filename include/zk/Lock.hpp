#pragma once

#include <zk/Config.hpp>
#include <zk/NonCopyable.hpp>

namespace zk
{

class Mutex;

/// Owns one level of a mutex for the lifetime of a scope: locks it on construction and unlocks
/// it on destruction, on every path out of the scope, exceptions included. Not copyable.
class ZK_SYSTEM_API Lock : NonCopyable
{
public:
    /// Locks mutex, blocking until the calling thread owns it.
    /// \param mutex The mutex, which must outlive the lock.
    explicit Lock(Mutex& mutex);

    /// Unlocks the mutex once.
    ~Lock();

private:
    Mutex& m_mutex;
};

} // namespace zk
