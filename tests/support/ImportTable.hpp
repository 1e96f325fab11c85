#pragma once

#include <vector>

// Import-table patching for counting calls: the entry through which a module calls a function
// of a DLL can be pointed at a forwarder of the test's, and put back afterwards.

// The entry through which `module` (a module handle) calls `dll`!`name`; null when the module
// does not import it by name.
void** findImport(void* module, const char* dll, const char* name);

// Overwrites an import-table entry, which the loader leaves read-only.
void writeImport(void** entry, void* value);

// The modules whose imports a counter patches: the test program and, when the library is built
// as DLLs, the library's DLL of that name (e.g. L"zelk-graphics.dll"). The last one makes the
// library's own calls.
std::vector<void*> countedModules(const wchar_t* libraryDll);
