/*
 * Keeps a separate pointer for each thread through an implementation object that it owns.
 */
#include <zk/ThreadLocal.hpp>

#include "win32/ThreadLocalImpl.hpp"

namespace zk
{

ThreadLocal::ThreadLocal(void* value) : m_impl(new priv::ThreadLocalImpl)
{
    // Stored for the constructing thread alone; other threads read null until they set their own.
    setValue(value);
}

ThreadLocal::~ThreadLocal()
{
    delete m_impl;
}

void ThreadLocal::setValue(void* value)
{
    m_impl->setValue(value);
}

void* ThreadLocal::getValue() const
{
    return m_impl->getValue();
}

} // namespace zk
