/*
 * Stores the listener's volume, position and orientation in one shared state of atomics, which
 * user threads write through the static calls here and the mixer reads at the start of each pass.
 * A change is therefore heard from the next pass on.
 */
#include <zk/Listener.hpp>

#include "ListenerState.hpp"

namespace zk
{
namespace
{

bool isZero(const Vector3f& v)
{
    return v.x == 0.f && v.y == 0.f && v.z == 0.f;
}

} // namespace

namespace priv
{

ListenerState& listenerState()
{
    static ListenerState& state = *new ListenerState;
    return state;
}

} // namespace priv

void Listener::setGlobalVolume(float volume)
{
    // Written this way round, the test also turns NaN into 0; there is no upper limit.
    priv::listenerState().volume.store(volume > 0.f ? volume : 0.f, std::memory_order_relaxed);
}

float Listener::getGlobalVolume()
{
    return priv::listenerState().volume.load(std::memory_order_relaxed);
}

void Listener::setPosition(const Vector3f& position)
{
    priv::listenerState().position.store(position);
}

Vector3f Listener::getPosition()
{
    return priv::listenerState().position.load();
}

void Listener::setDirection(const Vector3f& direction)
{
    // A zero vector points nowhere, so the previous direction stays.
    if (!isZero(direction))
        priv::listenerState().direction.store(direction);
}

Vector3f Listener::getDirection()
{
    return priv::listenerState().direction.load();
}

void Listener::setUpVector(const Vector3f& up)
{
    if (!isZero(up))
        priv::listenerState().up.store(up);
}

Vector3f Listener::getUpVector()
{
    return priv::listenerState().up.load();
}

} // namespace zk
