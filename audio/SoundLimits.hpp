#pragma once

namespace zk::priv
{

// The highest sample rate a sound buffer, stream, recorder or sound file may have.
constexpr unsigned int MaxSampleRate = 384000;

} // namespace zk::priv
