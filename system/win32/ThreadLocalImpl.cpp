/*
 * Stores a pointer per thread under a TLS index. Without an index the object remains usable but
 * empty: setValue() does nothing and getValue() returns null.
 */
#include "win32/ThreadLocalImpl.hpp"

#include <zk/Err.hpp>

#include <windows.h>

namespace zk::priv
{

ThreadLocalImpl::ThreadLocalImpl() : m_index(TlsAlloc())
{
    if (m_index == TLS_OUT_OF_INDEXES)
        err() << "Failed to allocate a thread-local storage index: every index is in use"
              << std::endl;
}

ThreadLocalImpl::~ThreadLocalImpl()
{
    // Frees the index alone; what the stored pointers refer to is not deleted.
    if (m_index != TLS_OUT_OF_INDEXES)
        TlsFree(m_index);
}

void ThreadLocalImpl::setValue(void* value)
{
    if (m_index != TLS_OUT_OF_INDEXES)
        TlsSetValue(m_index, value);
}

void* ThreadLocalImpl::getValue() const
{
    return m_index != TLS_OUT_OF_INDEXES ? TlsGetValue(m_index) : nullptr;
}

} // namespace zk::priv
