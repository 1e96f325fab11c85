#pragma once

#include <zk/Mutex.hpp>

#include "support/ThreadSignal.hpp"

#include <chrono>
#include <thread>

// A second thread that locks a mutex, raises its signal once it owns it, and unlocks again.
class Contender
{
public:
    explicit Contender(zk::Mutex& mutex)
        : m_mutex(mutex), m_thread(
                              [this]
                              {
                                  m_mutex.lock();
                                  m_acquired.raise();
                                  m_mutex.unlock();
                              })
    {
    }

    ~Contender() { finish(0); }

    Contender(const Contender&) = delete;
    Contender& operator=(const Contender&) = delete;

    // Whether the thread has owned the mutex so far.
    bool hasAcquired() const { return m_acquired.isRaised(); }

    // Waits up to ten seconds for the thread to get the mutex, then joins it. When it did not,
    // the calling thread, which still owns the mutex `ownedLevels` times, releases it so the
    // thread can end.
    bool finish(int ownedLevels)
    {
        if (!m_thread.joinable())
            return m_acquired.isRaised();
        const bool acquired = m_acquired.waitFor(std::chrono::seconds(10));
        if (!acquired)
            for (int i = 0; i < ownedLevels; ++i)
                m_mutex.unlock();
        m_thread.join();
        return acquired;
    }

private:
    zk::Mutex& m_mutex;
    ThreadSignal m_acquired;
    std::thread m_thread;
};
