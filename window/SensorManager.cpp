/*
 * Keeps one entry per sensor type and passes calls on to that type's back-end object. Construction
 * opens the available sensors, update refreshes the stored values, and getValue returns what the
 * last update stored. Lookups by type go through find, whose null result marks a value outside the
 * table.
 */
#include "SensorManager.hpp"

#include <zk/Err.hpp>

namespace zk::priv
{

SensorManager& SensorManager::getInstance()
{
    // A function-local static is built once, on the first call, even if several threads arrive
    // together.
    static SensorManager instance;
    return instance;
}

SensorManager::SensorManager()
{
    SensorImpl::initialize();
    for (int type = 0; type < Sensor::Count; ++type)
    {
        Item& item = m_sensors[type];
        item.available = SensorImpl::isAvailable(static_cast<Sensor::Type>(type));
        if (item.available)
        {
            item.sensor.open(static_cast<Sensor::Type>(type));
            // An opened sensor starts switched off, in step with the entry's enabled flag.
            item.sensor.setEnabled(false);
        }
    }
}

SensorManager::~SensorManager()
{
    for (Item& item : m_sensors)
        if (item.available)
            item.sensor.close();
}

SensorManager::Item* SensorManager::find(Sensor::Type sensor)
{
    // The type indexes m_sensors directly, so this check must come before the access.
    if (sensor < 0 || sensor >= Sensor::Count)
        return nullptr;
    return &m_sensors[sensor];
}

const SensorManager::Item* SensorManager::find(Sensor::Type sensor) const
{
    if (sensor < 0 || sensor >= Sensor::Count)
        return nullptr;
    return &m_sensors[sensor];
}

bool SensorManager::isAvailable(Sensor::Type sensor) const
{
    const Item* item = find(sensor);
    return item && item->available;
}

void SensorManager::setEnabled(Sensor::Type sensor, bool enabled)
{
    Item* item = find(sensor);
    if (!item || !item->available)
    {
        err() << "Warning: trying to enable a sensor that is not available (call "
                 "Sensor::isAvailable to check it)"
              << std::endl;
        return;
    }
    item->enabled = enabled;
    item->sensor.setEnabled(enabled);
}

bool SensorManager::isEnabled(Sensor::Type sensor) const
{
    const Item* item = find(sensor);
    return item && item->enabled;
}

Vector3f SensorManager::getValue(Sensor::Type sensor) const
{
    const Item* item = find(sensor);
    return item ? item->value : Vector3f();
}

void SensorManager::update()
{
    // Availability alone decides here: a sensor that is switched off is still read.
    for (Item& item : m_sensors)
        if (item.available)
            item.value = item.sensor.update();
}

} // namespace zk::priv
