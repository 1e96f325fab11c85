#pragma once

/// \file
/// Every public header of the audio module, with the system module's: sounds and their sample
/// buffers, streamed music, the listener and recorders.

#include <zk/Config.hpp>
#include <zk/System.hpp>
#include <zk/Listener.hpp>
