/*
 * Forwards each static call to the single SensorManager, so what one caller enables is seen by the
 * others too.
 */
#include <zk/Sensor.hpp>

#include "SensorManager.hpp"

namespace zk
{

bool Sensor::isAvailable(Type sensor)
{
    return priv::SensorManager::getInstance().isAvailable(sensor);
}

void Sensor::setEnabled(Type sensor, bool enabled)
{
    priv::SensorManager::getInstance().setEnabled(sensor, enabled);
}

Vector3f Sensor::getValue(Type sensor)
{
    return priv::SensorManager::getInstance().getValue(sensor);
}

} // namespace zk
