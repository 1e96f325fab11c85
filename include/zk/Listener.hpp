#pragma once

#include <zk/Config.hpp>
#include <zk/Vector3.hpp>

namespace zk
{

/// The one listener of the scene: where the player's ears are, where they face, and the volume
/// of everything that plays. Sounds are heard relative to it.
///
/// Only mono sources are placed in space: their gain falls with their distance to the listener
/// and they are panned across the output's channels from their direction as the listener sees
/// it. A source of two or more channels is played unpanned at its own volume, its channels going
/// to the matching outputs.
class ZK_AUDIO_API Listener
{
public:
    /// Sets the volume every sound is multiplied by, in percent: 0 silences, 100 (the default)
    /// leaves each sound as it is. Values below 0 count as 0.
    /// \param volume The global volume.
    static void setGlobalVolume(float volume);

    /// The volume every sound is multiplied by, in percent.
    /// \return The global volume.
    static float getGlobalVolume();

    /// Places the listener in the scene; (0, 0, 0) by default.
    /// \param position The listener's position.
    static void setPosition(const Vector3f& position);

    /// The listener's position in the scene.
    /// \return The position.
    static Vector3f getPosition();

    /// Sets where the listener faces; (0, 0, -1) by default. The vector need not be of unit
    /// length; a zero vector is ignored.
    /// \param direction The forward direction.
    static void setDirection(const Vector3f& direction);

    /// Where the listener faces.
    /// \return The forward direction, as it was set.
    static Vector3f getDirection();

    /// Sets which way is up for the listener; (0, 1, 0) by default. With the direction it says
    /// which side is the listener's right. The vector need not be of unit length; a zero vector
    /// is ignored.
    /// \param up The up vector.
    static void setUpVector(const Vector3f& up);

    /// Which way is up for the listener.
    /// \return The up vector, as it was set.
    static Vector3f getUpVector();
};

} // namespace zk
