#pragma once

#include "system/InternalApi.hpp"

#include "window/SensorImpl.hpp"

#include <zk/Sensor.hpp>
#include <zk/Vector3.hpp>

namespace zk::priv
{

// The process-wide record of every sensor type: available, enabled, last value. A type outside
// Sensor::Type reads as not available, not enabled, (0, 0, 0). Used by one thread at a time.
class ZK_WINDOW_INTERNAL SensorManager
{
public:
    // The single manager, created on first use.
    static SensorManager& getInstance();

    bool isAvailable(Sensor::Type sensor) const;

    // Switches an available sensor on or off; for any other one writes a warning and changes
    // nothing.
    void setEnabled(Sensor::Type sensor, bool enabled);

    bool isEnabled(Sensor::Type sensor) const;

    Vector3f getValue(Sensor::Type sensor) const;

    // Reads the value of every available sensor.
    void update();

    SensorManager(const SensorManager&) = delete;
    SensorManager& operator=(const SensorManager&) = delete;

private:
    SensorManager();
    ~SensorManager();

    struct Item
    {
        bool available = false;
        bool enabled = false;
        SensorImpl sensor;
        Vector3f value;
    };

    // The entry of a type, or null for a value outside the types.
    Item* find(Sensor::Type sensor);
    const Item* find(Sensor::Type sensor) const;

    Item m_sensors[Sensor::Count];
};

} // namespace zk::priv
