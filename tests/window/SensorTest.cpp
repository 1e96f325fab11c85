/*
 * Checks that the sensor classes behave as on a platform without sensors: nothing is available or
 * enabled, values are zero vectors, and switching gives a warning. The same list of types runs
 * through the manager, the public Sensor class that forwards to it, and the implementation below,
 * including values outside the enumeration.
 */
#include <zk/Sensor.hpp>

#include "window/SensorManager.hpp"

#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

using zk::Sensor;
using zk::priv::SensorManager;

namespace
{

const char* const warning = "Warning: trying to enable a sensor that is not available (call "
                            "Sensor::isAvailable to check it)\n";

// The six types, then values outside them.
const int types[] = {0, 1, 2, 3, 4, 5, -1, 6, 100};

} // namespace

TEST(SensorManager, HasNoSensorOnThisPlatform)
{
    SensorManager& sensors = SensorManager::getInstance();
    // An update without any open sensor must be harmless and leave the values read below at zero.
    sensors.update();
    for (int type : types)
    {
        const Sensor::Type sensor = static_cast<Sensor::Type>(type);
        EXPECT_FALSE(sensors.isAvailable(sensor)) << type;
        EXPECT_FALSE(sensors.isEnabled(sensor)) << type;
        EXPECT_EQ(sensors.getValue(sensor), zk::Vector3f()) << type;
    }
}

TEST(SensorManager, WarnsOnEveryAttemptToSwitchASensor)
{
    SensorManager& sensors = SensorManager::getInstance();
    for (int type : types)
        for (bool enabled : {true, false})
        {
            const Sensor::Type sensor = static_cast<Sensor::Type>(type);
            // A fresh capture for each attempt shows that the warning is repeated every time, and
            // for switching off as well as on.
            StderrCapture capture;
            sensors.setEnabled(sensor, enabled);
            EXPECT_EQ(capture.take(), warning) << type << (enabled ? " on" : " off");
            // The attempt to switch on must leave no trace in the enabled state.
            EXPECT_FALSE(sensors.isEnabled(sensor));
        }
}

TEST(Sensor, ForwardsToTheManager)
{
    for (int type : types)
    {
        const Sensor::Type sensor = static_cast<Sensor::Type>(type);
        StderrCapture capture;
        Sensor::setEnabled(sensor, true);
        EXPECT_EQ(capture.take(), warning);
        EXPECT_FALSE(Sensor::isAvailable(sensor));
        EXPECT_EQ(Sensor::getValue(sensor), zk::Vector3f());
    }
}

TEST(SensorImpl, ReportsNothing)
{
    zk::priv::SensorImpl sensor;
    for (int type : types)
    {
        EXPECT_FALSE(zk::priv::SensorImpl::isAvailable(static_cast<Sensor::Type>(type)));
        // Opening fails for each type, yet update() below still has to return a zero vector.
        EXPECT_FALSE(sensor.open(static_cast<Sensor::Type>(type)));
    }
    EXPECT_EQ(sensor.update(), zk::Vector3f());
}
