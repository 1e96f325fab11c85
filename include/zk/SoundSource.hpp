#pragma once

#include <zk/Config.hpp>
#include <zk/Vector3.hpp>

namespace zk
{
namespace priv
{
struct Voice;
}

/// What every playing thing shares (sounds, music, streams): its status, volume and pitch and
/// its place in the scene.
///
/// A mono source is placed in space: its gain falls with its distance to the listener (inverse
/// distance, clamped below the minimum distance), it is panned across the output's speakers
/// from where it lies as the listener faces, and a cone can make it directional. A source of
/// two or more channels is played unpanned, its channels going to the matching outputs, at its
/// own volume: position, distance and cone do not apply to it.
///
/// Every setter takes effect in the next few milliseconds of output, also while playing;
/// changes of volume, pitch and position glide over one mixing block, so they do not click.
class ZK_AUDIO_API SoundSource
{
public:
    /// Where a source is in its playing.
    enum class Status
    {
        Stopped, ///< Not playing; play() starts from the playing offset (the start after stop()).
        Paused,  ///< Held where it was; play() goes on from there.
        Playing  ///< Playing.
    };

    /// The directivity of a mono source, around its direction: full gain inside half the inner
    /// angle from the direction, the outer gain outside half the outer angle, blending between.
    /// The default (360 degrees both) is heard alike from everywhere.
    struct Cone
    {
        float innerAngle = 360.f; ///< The inner cone's full angle, in degrees.
        float outerAngle = 360.f; ///< The outer cone's full angle, in degrees.
        float outerGain = 0.f;    ///< The gain outside the outer cone, 0 to 1.
    };

    /// Stops the source.
    virtual ~SoundSource();

    /// Starts or resumes playing.
    virtual void play() = 0;

    /// Holds the source where it is; play() goes on from there.
    virtual void pause() = 0;

    /// Stops the source and moves it back to its start.
    virtual void stop() = 0;

    /// Whether the source plays, is paused or stopped.
    /// \return The status.
    virtual Status getStatus() const = 0;

    /// Sets the speed of playing: 1 (the default) as recorded, 2 twice as fast and an octave
    /// higher, 0.5 half as fast and an octave lower. The samples are resampled to the output's
    /// rate with linear interpolation. 0 or less holds the source still.
    /// \param pitch The pitch factor.
    void setPitch(float pitch);

    /// The speed of playing.
    /// \return The pitch factor.
    float getPitch() const;

    /// Sets the source's volume in percent: 100 (the default) as recorded, 0 silent; values
    /// below 0 count as 0. It is multiplied by the listener's global volume.
    /// \param volume The volume.
    void setVolume(float volume);

    /// The source's volume in percent.
    /// \return The volume.
    float getVolume() const;

    /// Places the source in the scene; (0, 0, 0) by default.
    /// \param position The position.
    void setPosition(const Vector3f& position);

    /// The source's position.
    /// \return The position.
    Vector3f getPosition() const;

    /// Makes the position relative to the listener: (0, 0, -2) is then always two units in
    /// front of the listener, wherever it is and wherever it faces (x to its right, y up).
    /// Off by default: the position is in the scene.
    /// \param relative Whether the position is relative to the listener.
    void setRelativeToListener(bool relative);

    /// Whether the position is relative to the listener.
    /// \return True when it is.
    bool isRelativeToListener() const;

    /// Sets the distance up to which the source is heard at full gain; 1 by default. Beyond it
    /// the gain is minDistance / (minDistance + attenuation x (distance - minDistance)).
    /// \param distance The minimum distance; 0 or less keeps the gain at 1 at any distance.
    void setMinDistance(float distance);

    /// The distance up to which the source is heard at full gain.
    /// \return The minimum distance.
    float getMinDistance() const;

    /// Sets how fast the gain falls beyond the minimum distance; 1 by default, 0 does not
    /// attenuate.
    /// \param attenuation The attenuation factor.
    void setAttenuation(float attenuation);

    /// How fast the gain falls beyond the minimum distance.
    /// \return The attenuation factor.
    float getAttenuation() const;

    /// Sets where a directional source points, for its cone; (0, 0, 0), undirected, by default.
    /// \param direction The direction.
    void setDirection(const Vector3f& direction);

    /// Where the source points.
    /// \return The direction.
    Vector3f getDirection() const;

    /// Sets the source's cone (see Cone).
    /// \param cone The cone.
    void setCone(const Cone& cone);

    /// The source's cone.
    /// \return The cone.
    Cone getCone() const;

protected:
    /// A source at its defaults, holding the audio output open.
    SoundSource();

    /// A source with the other's settings, not playing.
    /// \param other The source copied.
    SoundSource(const SoundSource& other);

    /// Takes the other's settings; what plays is not changed.
    /// \param other The source copied.
    /// \return This source.
    SoundSource& operator=(const SoundSource& other);

    /// The mixer's voice of this source; null when every voice is in use.
    /// \return The voice.
    priv::Voice* getVoice() const { return m_voice; }

private:
    void publish() const;

    priv::Voice* m_voice;
    float m_pitch = 1.f;
    float m_volume = 100.f;
    Vector3f m_position;
    bool m_relative = false;
    float m_minDistance = 1.f;
    float m_attenuation = 1.f;
    Vector3f m_direction;
    Cone m_cone;
};

} // namespace zk
