#include "GlCallCounter.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <mutex>

namespace
{

std::mutex recordMutex;
std::vector<std::string> recorded;

void record(const char* name)
{
    std::lock_guard<std::mutex> lock(recordMutex);
    recorded.emplace_back(name);
}

// The modules whose calls are counted: the program itself and, when the library is a DLL, the
// graphics module's DLL, which makes the library's OpenGL calls there.
std::vector<HMODULE> countedModules()
{
    std::vector<HMODULE> modules{GetModuleHandleW(nullptr)};
    if (HMODULE graphics = GetModuleHandleW(L"zelk-graphics.dll"))
        modules.push_back(graphics);
    return modules;
}

// The import-table entry through which `module` calls `dll`!`name`; null when it does not
// import it by name.
void** findImport(HMODULE module, const char* dll, const char* name)
{
    auto* base = reinterpret_cast<BYTE*>(module);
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
        if (_stricmp(reinterpret_cast<const char*>(base + imported->Name), dll) != 0 ||
            imported->OriginalFirstThunk == 0)
            continue;
        auto* names = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported->OriginalFirstThunk);
        auto* entries = reinterpret_cast<IMAGE_THUNK_DATA*>(base + imported->FirstThunk);
        for (; names->u1.AddressOfData != 0; ++names, ++entries)
        {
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

void writeEntry(void** entry, void* value)
{
    DWORD protection = 0;
    VirtualProtect(entry, sizeof(void*), PAGE_READWRITE, &protection);
    *entry = value;
    VirtualProtect(entry, sizeof(void*), protection, &protection);
}

// A forwarder of one function: records its name, then calls the original.
template <int Id, typename Result, typename... Arguments> struct Forwarder
{
    static inline Result(APIENTRY* original)(Arguments...) = nullptr;
    static inline const char* name = nullptr;

    static Result APIENTRY call(Arguments... arguments)
    {
        record(name);
        return original(arguments...);
    }
};

template <int Id, typename Result, typename... Arguments>
bool redirect(std::vector<void**>& entries, std::vector<void*>& originals, const char* name,
              Result(APIENTRY*)(Arguments...))
{
    using Forward = Forwarder<Id, Result, Arguments...>;
    // The library's own calls go through the last module: without its entry nothing is counted.
    const std::vector<HMODULE> modules = countedModules();
    bool libraryRedirected = false;
    for (HMODULE module : modules)
    {
        void** entry = findImport(module, "opengl32.dll", name);
        if (!entry)
            continue;
        Forward::name = name;
        Forward::original = reinterpret_cast<Result(APIENTRY*)(Arguments...)>(*entry);
        entries.push_back(entry);
        originals.push_back(*entry);
        writeEntry(entry, reinterpret_cast<void*>(&Forward::call));
        libraryRedirected = module == modules.back();
    }
    return libraryRedirected;
}

} // namespace

#define ZK_REDIRECT(function) redirect<__LINE__>(entries, originals, #function, &function)

GlCallCounter::GlCallCounter()
{
    clear();
    std::vector<void**> entries;
    std::vector<void*> originals;
    const bool redirected[] = {
        ZK_REDIRECT(glBindTexture),    ZK_REDIRECT(glCopyTexSubImage2D),
        ZK_REDIRECT(glDeleteTextures), ZK_REDIRECT(glFlush),
        ZK_REDIRECT(glGenTextures),    ZK_REDIRECT(glGetIntegerv),
        ZK_REDIRECT(glGetTexImage),    ZK_REDIRECT(glLoadIdentity),
        ZK_REDIRECT(glLoadMatrixf),    ZK_REDIRECT(glMatrixMode),
        ZK_REDIRECT(glTexImage2D),     ZK_REDIRECT(glTexParameteri),
        ZK_REDIRECT(glTexSubImage2D),
    };
    m_active = std::all_of(std::begin(redirected), std::end(redirected),
                           [](bool found)
                           {
                               return found;
                           });
    for (std::size_t i = 0; i < entries.size(); ++i)
        m_redirections.push_back({entries[i], originals[i]});
}

#undef ZK_REDIRECT

GlCallCounter::~GlCallCounter()
{
    for (const Redirection& redirection : m_redirections)
        writeEntry(redirection.entry, redirection.original);
}

bool GlCallCounter::isActive() const
{
    return m_active;
}

std::vector<std::string> GlCallCounter::calls() const
{
    std::lock_guard<std::mutex> lock(recordMutex);
    return recorded;
}

std::size_t GlCallCounter::count(const std::string& name) const
{
    const std::vector<std::string> all = calls();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), name));
}

void GlCallCounter::clear()
{
    std::lock_guard<std::mutex> lock(recordMutex);
    recorded.clear();
}
