#pragma once

#include <zk/Config.hpp>
#include <zk/Time.hpp>

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace zk
{
class InputStream;
class Sound;

namespace priv
{

// std::allocator, except that the elements a resize adds are left unset, as `new T[n]` leaves
// them, rather than zeroed: a decoder writes every sample of the array it is given, and zeroing
// megabytes first would write them twice.
template <typename T> struct UnfilledAllocator : std::allocator<T>
{
    template <typename U> struct rebind
    {
        using other = UnfilledAllocator<U>;
    };

    UnfilledAllocator() = default;
    template <typename U> UnfilledAllocator(const UnfilledAllocator<U>&) noexcept {}

    template <typename U>
    void construct(U* place) noexcept(std::is_nothrow_default_constructible<U>::value)
    {
        ::new (static_cast<void*>(place)) U;
    }

    template <typename U, typename... Arguments> void construct(U* place, Arguments&&... arguments)
    {
        ::new (static_cast<void*>(place)) U(std::forward<Arguments>(arguments)...);
    }
};

// The interleaved 16-bit samples of a sound held whole.
using SampleArray = std::vector<std::int16_t, UnfilledAllocator<std::int16_t>>;

} // namespace priv

/// A sound held whole in memory as 16-bit signed samples, interleaved by channel (left, right,
/// left, right… for stereo; 5.1 and 7.1 in the order front left, front right, centre, low
/// frequency, back left, back right, side left, side right), played by Sound.
///
/// Many sounds can play one buffer at once. A buffer that is loaded anew or destroyed while
/// sounds use it stops them first: they never read freed samples.
class ZK_AUDIO_API SoundBuffer
{
public:
    /// An empty buffer.
    SoundBuffer();

    /// A copy of the other's samples, used by no sound.
    /// \param other The buffer copied.
    SoundBuffer(const SoundBuffer& other);

    /// Takes a copy of the other's samples; the sounds using this buffer stop.
    /// \param other The buffer copied.
    /// \return This buffer.
    SoundBuffer& operator=(const SoundBuffer& other);

    /// Stops the sounds that use the buffer and detaches them from it.
    ~SoundBuffer();

    /// Decodes a whole sound file: WAV (8, 16, 24 and 32-bit integer and 32-bit float PCM), FLAC,
    /// Ogg Vorbis, Opus and, in builds with MP3, MP3, known by their content, mono to 7.1.
    /// Samples of other depths are converted to 16 bits. On failure, said on zk::err() with the
    /// reason, the buffer is left empty.
    /// \param filename The file's path.
    /// \return True when the file was decoded.
    bool loadFromFile(const std::string& filename);

    /// Decodes a whole sound file held in memory, as loadFromFile() does.
    /// \param data The file's bytes.
    /// \param size How many bytes there are.
    /// \return True when the data was decoded.
    bool loadFromMemory(const void* data, std::size_t size);

    /// Decodes a whole sound file read from a stream, from its start, as loadFromFile() does.
    /// \param stream The stream.
    /// \return True when the stream was decoded.
    bool loadFromStream(InputStream& stream);

    /// Writes the samples to a file whose format the name's extension says, in any case: .wav
    /// (16-bit PCM), .flac, .ogg (Vorbis). False, said on zk::err() with the reason, for an
    /// empty buffer, another extension or a file that cannot be written.
    /// \param filename The file's path.
    /// \return True when the file was written.
    bool saveToFile(const std::string& filename) const;

    /// Takes a copy of a caller's samples. On failure, said on zk::err(), the buffer is left as
    /// it was.
    /// \param samples The interleaved samples.
    /// \param sampleCount How many samples (frames x channels) there are; a whole number of
    ///        frames, at least one.
    /// \param channelCount The channels, 1 to 8.
    /// \param sampleRate The frames per second, 1 Hz to 384 kHz.
    /// \return True when the samples were taken.
    bool loadFromSamples(const std::int16_t* samples, std::uint64_t sampleCount,
                         unsigned int channelCount, unsigned int sampleRate);

    /// The samples, interleaved; null when the buffer is empty.
    /// \return The first sample.
    const std::int16_t* getSamples() const;

    /// How many samples (frames x channels) the buffer holds.
    /// \return The sample count.
    std::uint64_t getSampleCount() const;

    /// The frames per second; 0 for an empty buffer.
    /// \return The sample rate.
    unsigned int getSampleRate() const;

    /// The number of channels; 0 for an empty buffer.
    /// \return The channel count.
    unsigned int getChannelCount() const;

    /// How long the sound lasts, to the microsecond.
    /// \return The duration.
    Time getDuration() const;

private:
    friend class Sound;

    void attach(Sound& sound) const;
    void detach(Sound& sound) const;
    void replaceSamples(priv::SampleArray& samples, unsigned int channelCount,
                        unsigned int sampleRate);

    priv::SampleArray m_samples;
    unsigned int m_channelCount = 0;
    unsigned int m_sampleRate = 0;
    mutable std::mutex m_soundsMutex;
    mutable std::set<Sound*> m_sounds;
};

} // namespace zk
