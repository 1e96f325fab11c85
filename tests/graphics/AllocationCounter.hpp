#pragma once

#include <cstddef>

// Counts the calls of the global operator new made by this test program, so that a test can
// show a piece of code does not allocate.
std::size_t allocationCount();
