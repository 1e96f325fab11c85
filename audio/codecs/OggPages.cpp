// The page structure of an Ogg file, checked whole before a Vorbis, Opus or FLAC decoder reads
// it: the decoders skip a damaged page as the format allows a reader to, and may then take the
// sound for ending there, without a word.
#include "codecs/SoundDecoder.hpp"

#include <ogg/ogg.h>

#include <cstring>
#include <vector>

namespace zk::priv
{

std::string checkOggPages(ByteSource& source)
{
    unsigned char header[27 + 255];
    std::vector<unsigned char> body;
    std::uint64_t position = 0;
    while (position < source.size())
    {
        const std::string at = " at byte " + std::to_string(position);
        if (source.read(header, 27) != 27)
            return source.hasFailed() ? source.failure()
                                      : "Invalid Ogg file (cut short in the page" + at + ")";
        if (std::memcmp(header, "OggS", 4) != 0 || header[4] != 0)
            return "Invalid Ogg file (no page" + at + ")";
        const std::size_t segments = header[26];
        if (source.read(header + 27, segments) != segments)
            return source.hasFailed() ? source.failure()
                                      : "Invalid Ogg file (cut short in the page" + at + ")";
        std::size_t length = 0;
        for (std::size_t i = 0; i < segments; ++i)
            length += header[27 + i];
        body.resize(length);
        if (source.read(body.data(), length) != length)
            return source.hasFailed() ? source.failure()
                                      : "Invalid Ogg file (cut short in the page" + at + ")";
        // libogg writes the page's checksum over the one it holds: compare the two.
        unsigned char stored[4];
        std::memcpy(stored, header + 22, 4);
        ogg_page page = {header, static_cast<long>(27 + segments), body.data(),
                         static_cast<long>(length)};
        ogg_page_checksum_set(&page);
        if (std::memcmp(stored, header + 22, 4) != 0)
            return "Invalid Ogg file (damaged page" + at + ")";
        position += 27 + segments + length;
    }
    return {};
}

} // namespace zk::priv
