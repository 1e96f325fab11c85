#include "graphics/LibraryMallocs.hpp"

// The native build links the library statically: its operator new is the test program's own.
bool countLibraryMallocs(void (*)())
{
    return false;
}
