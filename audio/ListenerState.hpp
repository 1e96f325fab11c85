#pragma once

#include <zk/Vector3.hpp>

#include <atomic>

namespace zk::priv
{

// A vector whose components user threads write and the mixer reads without a lock. A read
// racing a write may mix old and new components for one mixing block.
class AtomicVector3
{
public:
    AtomicVector3(float x, float y, float z) : m_x(x), m_y(y), m_z(z) {}

    void store(const Vector3f& value)
    {
        m_x.store(value.x, std::memory_order_relaxed);
        m_y.store(value.y, std::memory_order_relaxed);
        m_z.store(value.z, std::memory_order_relaxed);
    }

    Vector3f load() const
    {
        return Vector3f(m_x.load(std::memory_order_relaxed), m_y.load(std::memory_order_relaxed),
                        m_z.load(std::memory_order_relaxed));
    }

private:
    std::atomic<float> m_x;
    std::atomic<float> m_y;
    std::atomic<float> m_z;
};

// The listener as the mixer reads it.
struct ListenerState
{
    std::atomic<float> volume{100.f};
    AtomicVector3 position{0.f, 0.f, 0.f};
    AtomicVector3 direction{0.f, 0.f, -1.f};
    AtomicVector3 up{0.f, 1.f, 0.f};
};

ListenerState& listenerState();

} // namespace zk::priv
