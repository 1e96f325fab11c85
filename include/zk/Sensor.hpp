#pragma once

#include <zk/Config.hpp>
#include <zk/Vector3.hpp>

#include <cstdint>

namespace zk
{

/// Motion and orientation sensors. Each type may be available, may be switched on by the
/// application and then reports a three-component value. No sensor is available on Windows:
/// every query answers false or (0, 0, 0).
class ZK_WINDOW_API Sensor
{
public:
    /// The kinds of sensor.
    enum Type : std::int32_t
    {
        Accelerometer = 0,    ///< acceleration
        Gyroscope = 1,        ///< rotation speed
        Magnetometer = 2,     ///< the magnetic field
        Gravity = 3,          ///< gravity's direction and strength
        UserAcceleration = 4, ///< acceleration without gravity
        Orientation = 5,      ///< the device's orientation

        Count = 6 ///< the number of sensor types
    };

    /// Whether the sensor exists; false for a value outside the types.
    /// \param sensor The sensor.
    /// \return True when it is available.
    static bool isAvailable(Type sensor);

    /// Switches the sensor on or off; for a sensor that is not available it writes a warning
    /// and changes nothing.
    /// \param sensor The sensor.
    /// \param enabled True to switch it on, false to switch it off.
    static void setEnabled(Type sensor, bool enabled);

    /// The sensor's last value, read at the last window event poll; (0, 0, 0) for a sensor never
    /// read and for a type out of range.
    /// \param sensor The sensor.
    /// \return The value.
    static Vector3f getValue(Type sensor);
};

} // namespace zk
