/*
 * Locks a mutex on construction and unlocks it on destruction, however the scope is left.
 */
#include <zk/Lock.hpp>

#include <zk/Mutex.hpp>

namespace zk
{

Lock::Lock(Mutex& mutex) : m_mutex(mutex)
{
    m_mutex.lock();
}

Lock::~Lock()
{
    m_mutex.unlock();
}

} // namespace zk
