/*
 * Forwards locking to a critical section object that the mutex allocates, owns and deletes.
 */
#include <zk/Mutex.hpp>

#include "win32/MutexImpl.hpp"

namespace zk
{

Mutex::Mutex() : m_mutexImpl(new priv::MutexImpl)
{
}

Mutex::~Mutex()
{
    delete m_mutexImpl;
}

void Mutex::lock()
{
    m_mutexImpl->lock();
}

void Mutex::unlock()
{
    m_mutexImpl->unlock();
}

} // namespace zk
