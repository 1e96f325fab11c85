#pragma once

#include <cstddef>

// Counts the calls of the global operator new made by this test program (and, when the library
// is built as DLLs, the graphics DLL's calls of malloc, which its own operator new makes), so
// that a test can show a piece of code does not allocate.
std::size_t allocationCount();
