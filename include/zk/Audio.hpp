#pragma once

/// \file
/// Every public header of the audio module, with the system module's: sounds and their sample
/// buffers, streams and streamed music, the listener, recorders, the output devices and what every
/// playing source shares.

#include <zk/Config.hpp>
#include <zk/System.hpp>
#include <zk/Listener.hpp>
#include <zk/Music.hpp>
#include <zk/PlaybackDevice.hpp>
#include <zk/Sound.hpp>
#include <zk/SoundBuffer.hpp>
#include <zk/SoundBufferRecorder.hpp>
#include <zk/SoundRecorder.hpp>
#include <zk/SoundSource.hpp>
#include <zk/SoundStream.hpp>
