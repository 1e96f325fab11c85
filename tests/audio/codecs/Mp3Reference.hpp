#pragma once

// libmpg123 set up as the library sets it up (quiet, gapless, 16-bit samples at every rate) and
// fed a whole file: the reference MP3 decoding of the tests and the benchmark.

#include "audio/codecs/SoundFixtures.hpp"

#include <mpg123.h>

namespace soundtest
{

// A handle to read the file's samples from with mpg123_read; mpg123_delete it.
inline mpg123_handle* openFedMpg123(const Bytes& file)
{
    mpg123_handle* handle = mpg123_new(nullptr, nullptr);
    mpg123_param(handle, MPG123_ADD_FLAGS, MPG123_QUIET | MPG123_GAPLESS, 0.0);
    mpg123_format_none(handle);
    const long* rates = nullptr;
    std::size_t rateCount = 0;
    mpg123_rates(&rates, &rateCount);
    for (std::size_t i = 0; i < rateCount; ++i)
        mpg123_format(handle, rates[i], MPG123_MONO | MPG123_STEREO, MPG123_ENC_SIGNED_16);
    mpg123_open_feed(handle);
    mpg123_feed(handle, file.data(), file.size());
    return handle;
}

} // namespace soundtest
