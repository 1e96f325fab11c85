#pragma once

/// \file
/// Every public header of the system module: time, clocks and sleeping, mutexes and thread-local
/// slots, the error stream, strings and UTF conversions, vectors and input streams.

#include <zk/Config.hpp>
#include <zk/Clock.hpp>
#include <zk/Err.hpp>
#include <zk/InputStream.hpp>
#include <zk/Lock.hpp>
#include <zk/Mutex.hpp>
#include <zk/NonCopyable.hpp>
#include <zk/Sleep.hpp>
#include <zk/String.hpp>
#include <zk/ThreadLocal.hpp>
#include <zk/Time.hpp>
#include <zk/Utf.hpp>
#include <zk/Vector2.hpp>
#include <zk/Vector3.hpp>
