/*
 * Builds a complete Ogg Opus file in memory from one call. The encoder is set up first because the
 * header stores values it supplies, then two header packets go out on pages of their own, and then
 * the samples are encoded block by block. Two lambdas share the Ogg stream and the output: one
 * queues a packet, the other appends whatever pages libogg has ready. Packets must therefore be
 * queued in file order.
 */
#pragma once

// Ogg Opus files made in the tests with libopus's encoders and libogg: 20 ms packets, the
// pre-skip the encoder asks for, the last page's granule position cutting the padding off. Up
// to two channels in one stream (mapping family 0), more through the surround encoder (family
// 1), which takes its channels in the Vorbis order.

#include "audio/codecs/SoundFixtures.hpp"

#include <ogg/ogg.h>
#include <opus.h>
#include <opus_multistream.h>

#include <cstdint>
#include <vector>

namespace soundtest
{

// `samples` interleaved, in the Vorbis channel order, at 48 kHz.
inline Bytes encodeOpus(const std::vector<std::int16_t>& samples, unsigned int channels,
                        opus_int32 bitrate)
{
    // In frames, not samples: 48000 * 0.020 = 960 per channel.
    const int frameSize = 960;
    int error = 0;
    int streams = 1;
    int coupled = channels == 2 ? 1 : 0;
    // The identity mapping serves one or two channels; the surround encoder overwrites it, along
    // with the stream and coupled counts.
    unsigned char mapping[8] = {0, 1};
    OpusMSEncoder* encoder = nullptr;
    if (channels <= 2)
        encoder = opus_multistream_encoder_create(48000, static_cast<int>(channels), 1, coupled,
                                                  mapping, OPUS_APPLICATION_AUDIO, &error);
    else
        encoder = opus_multistream_surround_encoder_create(48000, static_cast<int>(channels), 1,
                                                           &streams, &coupled, mapping,
                                                           OPUS_APPLICATION_AUDIO, &error);
    // An encoder that cannot be created gives an empty result.
    if (!encoder)
        return {};
    opus_multistream_encoder_ctl(encoder, OPUS_SET_BITRATE(bitrate));
    opus_int32 preSkip = 0;
    opus_multistream_encoder_ctl(encoder, OPUS_GET_LOOKAHEAD(&preSkip));

    ByteWriter head;
    head.text("OpusHead").value(1, 1).value(channels, 1).u16(static_cast<std::uint32_t>(preSkip));
    head.u32(48000).u16(0).value(channels <= 2 ? 0 : 1, 1);
    // Family 0 implies its layout; for family 1 the decoder needs the stream counts and channel
    // table the encoder chose.
    if (channels > 2)
    {
        head.value(static_cast<std::uint64_t>(streams), 1)
            .value(static_cast<std::uint64_t>(coupled), 1);
        for (unsigned int c = 0; c < channels; ++c)
            head.value(mapping[c], 1);
    }
    ByteWriter tags;
    tags.text("OpusTags").u32(2).text("zk").u32(0);

    ogg_stream_state stream;
    ogg_stream_init(&stream, 7);
    Bytes file;
    // Flushing forces out a partly filled page, while pageout waits until libogg has gathered
    // enough data for one.
    const auto writePages = [&](bool flush)
    {
        ogg_page page;
        while (flush ? ogg_stream_flush(&stream, &page) : ogg_stream_pageout(&stream, &page))
        {
            file.insert(file.end(), page.header, page.header + page.header_len);
            file.insert(file.end(), page.body, page.body + page.body_len);
        }
    };
    // libogg copies the packet's bytes, so a temporary may be passed, and it doesn't write through
    // the pointer despite the const_cast.
    const auto packetIn =
        [&](const Bytes& bytes, ogg_int64_t granule, long number, bool first, bool last)
    {
        ogg_packet packet = {};
        packet.packet = const_cast<unsigned char*>(bytes.data());
        packet.bytes = static_cast<long>(bytes.size());
        packet.b_o_s = first ? 1 : 0;
        packet.e_o_s = last ? 1 : 0;
        packet.granulepos = granule;
        packet.packetno = number;
        ogg_stream_packetin(&stream, &packet);
    };
    packetIn(head.get(), 0, 0, true, false);
    // Ogg Opus wants the identification header alone on the first page, and audio starting on a
    // fresh page after the tags.
    writePages(true);
    packetIn(tags.get(), 0, 1, false, false);
    writePages(true);

    const std::size_t frames = samples.size() / channels;
    std::vector<std::int16_t> block(frameSize * channels);
    Bytes packet(4000);
    long number = 2;
    for (std::size_t start = 0; start < frames; start += frameSize)
    {
        // The block is reused, so without clearing it a short last block would end in samples of
        // the previous one.
        std::fill(block.begin(), block.end(), 0);
        const std::size_t count = std::min<std::size_t>(frameSize, frames - start);
        std::copy(samples.begin() + static_cast<std::ptrdiff_t>(start * channels),
                  samples.begin() + static_cast<std::ptrdiff_t>((start + count) * channels),
                  block.begin());
        const int bytes = opus_multistream_encode(encoder, block.data(), frameSize, packet.data(),
                                                  static_cast<opus_int32>(packet.size()));
        if (bytes < 0)
            break;
        // With 2000 frames the blocks start at 0, 960 and 1920; the third holds 80 frames, is
        // marked last, and its granule position is preSkip + 2000 rather than preSkip + 2880.
        const bool last = start + frameSize >= frames;
        const ogg_int64_t granule =
            preSkip + static_cast<ogg_int64_t>(last ? frames : start + frameSize);
        packetIn(Bytes(packet.begin(), packet.begin() + bytes), granule, number++, false, last);
        writePages(false);
    }
    // Writes the packets pageout was still holding back.
    writePages(true);
    ogg_stream_clear(&stream);
    opus_multistream_encoder_destroy(encoder);
    return file;
}

} // namespace soundtest
