/*
 * Wraps a critical section; the owning thread may enter it again, and must leave it as many times.
 */
#include "win32/MutexImpl.hpp"

namespace zk::priv
{

MutexImpl::MutexImpl()
{
    InitializeCriticalSection(&m_mutex);
}

MutexImpl::~MutexImpl()
{
    DeleteCriticalSection(&m_mutex);
}

void MutexImpl::lock()
{
    EnterCriticalSection(&m_mutex);
}

void MutexImpl::unlock()
{
    LeaveCriticalSection(&m_mutex);
}

} // namespace zk::priv
