// Ogg Vorbis files through libvorbisenc and libogg: variable bitrate at quality 0.5 (about
// 160 kbit/s for stereo at 44.1 kHz), the channels put in the Vorbis order.
#include "codecs/ChannelOrder.hpp"
#include "codecs/SoundEncoders.hpp"

#include <vorbis/vorbisenc.h>

#include <algorithm>

namespace zk::priv
{
namespace
{

// libvorbis and libogg's state for one file, released whatever happens.
struct VorbisState
{
    vorbis_info info;
    vorbis_comment comment;
    vorbis_dsp_state dsp = {};
    vorbis_block block = {};
    ogg_stream_state stream = {};
    bool dspReady = false;
    bool blockReady = false;
    bool streamReady = false;

    VorbisState()
    {
        vorbis_info_init(&info);
        vorbis_comment_init(&comment);
    }

    ~VorbisState()
    {
        if (streamReady)
            ogg_stream_clear(&stream);
        if (blockReady)
            vorbis_block_clear(&block);
        if (dspReady)
            vorbis_dsp_clear(&dsp);
        vorbis_comment_clear(&comment);
        vorbis_info_clear(&info);
    }

    VorbisState(const VorbisState&) = delete;
    VorbisState& operator=(const VorbisState&) = delete;
};

bool writePage(std::FILE* file, const ogg_page& page)
{
    return std::fwrite(page.header, 1, static_cast<std::size_t>(page.header_len), file) ==
               static_cast<std::size_t>(page.header_len) &&
           std::fwrite(page.body, 1, static_cast<std::size_t>(page.body_len), file) ==
               static_cast<std::size_t>(page.body_len);
}

// Hands the blocks the analysis has ready to the stream and writes its full pages; false when
// the file cannot be written.
bool writeReady(VorbisState& state, std::FILE* file)
{
    while (vorbis_analysis_blockout(&state.dsp, &state.block) == 1)
    {
        vorbis_analysis(&state.block, nullptr);
        vorbis_bitrate_addblock(&state.block);
        ogg_packet packet;
        while (vorbis_bitrate_flushpacket(&state.dsp, &packet) == 1)
        {
            ogg_stream_packetin(&state.stream, &packet);
            ogg_page page;
            while (ogg_stream_pageout(&state.stream, &page) != 0)
                if (!writePage(file, page))
                    return false;
        }
    }
    return true;
}

} // namespace

std::string writeVorbis(std::FILE* file, const EncodeSource& sound)
{
    VorbisState state;
    if (vorbis_encode_init_vbr(&state.info, static_cast<long>(sound.channelCount),
                               static_cast<long>(sound.sampleRate), 0.5f) != 0)
        return "The Vorbis encoder does not take " + std::to_string(sound.channelCount) +
               " channels at " + std::to_string(sound.sampleRate) + " Hz";
    if (vorbis_analysis_init(&state.dsp, &state.info) != 0)
        return "The Vorbis encoder cannot be started";
    state.dspReady = true;
    vorbis_block_init(&state.dsp, &state.block);
    state.blockReady = true;
    ogg_stream_init(&state.stream, 1);
    state.streamReady = true;

    ogg_packet identification;
    ogg_packet comments;
    ogg_packet codebooks;
    vorbis_analysis_headerout(&state.dsp, &state.comment, &identification, &comments, &codebooks);
    ogg_stream_packetin(&state.stream, &identification);
    ogg_stream_packetin(&state.stream, &comments);
    ogg_stream_packetin(&state.stream, &codebooks);
    // The headers end on a page of their own, as the format wants.
    ogg_page page;
    while (ogg_stream_flush(&state.stream, &page) != 0)
        if (!writePage(file, page))
            return "Failed to write the Ogg Vorbis headers";

    const unsigned int channels = sound.channelCount;
    const unsigned char* wavOf = vorbisChannelOfWav(channels);
    const std::uint64_t step = 1024;
    for (std::uint64_t start = 0; start < sound.frameCount; start += step)
    {
        const int frames = static_cast<int>(std::min(step, sound.frameCount - start));
        float** buffer = vorbis_analysis_buffer(&state.dsp, frames);
        const std::int16_t* in = sound.samples + start * channels;
        for (unsigned int c = 0; c < channels; ++c)
        {
            // Vorbis channel wavOf[c] holds WAV channel c.
            float* out = buffer[wavOf[c]];
            for (int i = 0; i < frames; ++i)
                out[i] =
                    static_cast<float>(in[static_cast<std::size_t>(i) * channels + c]) / 32768.0f;
        }
        vorbis_analysis_wrote(&state.dsp, frames);
        if (!writeReady(state, file))
            return "Failed to write the Ogg Vorbis samples";
    }
    // The end of the data, then the last pages.
    vorbis_analysis_wrote(&state.dsp, 0);
    if (!writeReady(state, file))
        return "Failed to write the Ogg Vorbis samples";
    while (ogg_stream_flush(&state.stream, &page) != 0)
        if (!writePage(file, page))
            return "Failed to write the Ogg Vorbis samples";
    return {};
}

} // namespace zk::priv
