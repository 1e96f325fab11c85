#pragma once

#include <zk/NonCopyable.hpp>

#include <windows.h>

namespace zk::priv
{

// A Win32 critical section: recursive, without time-out.
class MutexImpl : NonCopyable
{
public:
    MutexImpl();
    ~MutexImpl();

    void lock();
    void unlock();

private:
    CRITICAL_SECTION m_mutex;
};

} // namespace zk::priv
