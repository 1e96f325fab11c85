#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <future>
#include <string>
#include <vector>

namespace zk::priv
{

// Where a capture hands its samples: interleaved 16-bit samples and their count; false stops
// the capture.
using CaptureSink = std::function<bool(const std::int16_t*, std::size_t)>;

// The platform's capture, run on the recorder's own thread: opens the named capture device
// (the default for an empty name) at that rate and channel count, says through `opened` why it
// cannot (an empty text when it can), then hands every captured packet to the sink until
// `recording` goes false or the sink says stop.
void runCapture(const std::string& deviceName, unsigned int sampleRate, unsigned int channels,
                const std::atomic<bool>& recording, std::promise<std::string>& opened,
                const CaptureSink& sink);

// The names of the capture devices, and the default's ("" when there is none).
std::vector<std::string> listCaptureDevices();
std::string getDefaultCaptureDevice();

} // namespace zk::priv
