#pragma once

#include <atomic>
#include <chrono>
#include <thread>

// A flag one thread raises and another waits for, with a time limit so that a failing test
// reports instead of hanging.
class ThreadSignal
{
public:
    void raise() { m_raised = true; }

    bool isRaised() const { return m_raised; }

    // Whether the flag was raised before the limit passed.
    bool waitFor(std::chrono::milliseconds limit) const
    {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (!m_raised && std::chrono::steady_clock::now() < deadline)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        return m_raised;
    }

private:
    std::atomic<bool> m_raised{false};
};
