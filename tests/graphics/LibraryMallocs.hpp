#pragma once

// Built as DLLs, the library allocates through its own copy of operator new, which calls the C
// runtime's malloc: makes each of those calls call `counter` first. False when there is no such
// copy to count (a static build, or a platform without DLLs).
bool countLibraryMallocs(void (*counter)());
