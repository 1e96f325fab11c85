#pragma once

#include "system/InternalApi.hpp"

#include <zk/Sensor.hpp>
#include <zk/Vector3.hpp>

namespace zk::priv
{

// The sensor back-end (defined in win32/). Windows offers none: no type is available and
// every value is (0, 0, 0).
class ZK_WINDOW_INTERNAL SensorImpl
{
public:
    static void initialize();
    static void cleanup();

    // Whether the system has the sensor: always false here.
    static bool isAvailable(Sensor::Type sensor);

    // Opens the sensor; returns false as there is none.
    bool open(Sensor::Type sensor);
    void close();

    // The sensor's current value: (0, 0, 0).
    Vector3f update();

    void setEnabled(bool enabled);
};

} // namespace zk::priv
