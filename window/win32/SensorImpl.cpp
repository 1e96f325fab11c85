/*
 * Reports every sensor as unavailable on Windows: opening fails, a reading is the zero vector, and
 * the other calls do nothing.
 */
#include "window/SensorImpl.hpp"

namespace zk::priv
{

void SensorImpl::initialize()
{
}

void SensorImpl::cleanup()
{
}

bool SensorImpl::isAvailable(Sensor::Type)
{
    return false;
}

bool SensorImpl::open(Sensor::Type)
{
    return false;
}

void SensorImpl::close()
{
}

Vector3f SensorImpl::update()
{
    return Vector3f(0.f, 0.f, 0.f);
}

void SensorImpl::setEnabled(bool)
{
}

} // namespace zk::priv
