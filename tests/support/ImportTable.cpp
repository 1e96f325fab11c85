/*
 * Finds and overwrites the slots through which a loaded module calls imported functions, by
 * walking the PE headers in memory. A caller takes modules from countedModules(), looks up a slot
 * in each with findImport() and redirects it with writeImport(), keeping the old value to put back
 * later.
 */
#include "support/ImportTable.hpp"

#include <windows.h>

#include <cstring>

void** findImport(void* module, const char* dll, const char* name)
{
    // A module handle is the address the image is loaded at, and the offsets in its headers count
    // from there.
    auto* base = static_cast<BYTE*>(module);
    const auto* dos = reinterpret_cast<const IMAGE_DOS_HEADER*>(base);
    const auto* headers = reinterpret_cast<const IMAGE_NT_HEADERS*>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY& directory =
        headers->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (directory.VirtualAddress == 0)
        return nullptr;

    for (auto* imported =
             reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR*>(base + directory.VirtualAddress);
         imported->Name != 0; ++imported)
    {
        // DLL names compare without regard to case. The loader overwrites the FirstThunk array
        // with addresses, so the function names can only be read through OriginalFirstThunk.
        if (_stricmp(reinterpret_cast<const char*>(base + imported->Name), dll) != 0 ||
            imported->OriginalFirstThunk == 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported->OriginalFirstThunk);
        auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported->FirstThunk);
        // The two arrays run in parallel: the name at index 3 belongs to the address at index 3.
        for (; names->u1.AddressOfData != 0; ++names, ++entries)
        {
            // An import by ordinal holds a number here, not the offset of a name.
            if (IMAGE_SNAP_BY_ORDINAL(names->u1.Ordinal))
                continue;
            const auto* byName =
                reinterpret_cast<const IMAGE_IMPORT_BY_NAME*>(base + names->u1.AddressOfData);
            if (std::strcmp(reinterpret_cast<const char*>(byName->Name), name) == 0)
                return reinterpret_cast<void**>(&entries->u1.Function);
        }
    }
    return nullptr;
}

void writeImport(void** entry, void* value)
{
    DWORD protection = 0;
    VirtualProtect(entry, sizeof(void*), PAGE_READWRITE, &protection);
    *entry = value;
    // VirtualProtect fails without a place for the old protection, so the variable serves again.
    VirtualProtect(entry, sizeof(void*), protection, &protection);
}

std::vector<void*> countedModules(const wchar_t* libraryDll)
{
    std::vector<void*> modules{GetModuleHandleW(nullptr)};
    // Null when no such DLL is loaded, which leaves the test program alone in the list.
    if (HMODULE library = GetModuleHandleW(libraryDll))
        modules.push_back(library);
    return modules;
}
