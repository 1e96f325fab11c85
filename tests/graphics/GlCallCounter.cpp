/*
 * Points opengl32 import entries at forwarders that log the function's name and then call the
 * saved function. Each redirected function gets its own Forwarder instantiation, while glGetError
 * has a separate one that can swap the driver's answer for an injected error. The log and the
 * injection state are shared by the whole file under one mutex; a counter object holds only the
 * entries to restore and whether patching succeeded. An injected error goes from waiting to due in
 * record, and is used up by the next glGetError.
 */
#include "GlCallCounter.hpp"

#include "support/ImportTable.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <algorithm>
#include <cstdint>
#include <mutex>

namespace
{

// Guards the log and the three injection variables below. It is not recursive, so code holding it
// must not call record.
std::mutex recordMutex;
std::vector<std::string> recorded;

// The error to report, the call it waits for (none when it is due at the next glGetError), and
// whether it is due.
GLenum injectedError = GL_NO_ERROR;
std::string injectedAfter;
bool injectionDue = false;

void record(const char* name)
{
    std::lock_guard<std::mutex> lock(recordMutex);
    recorded.emplace_back(name);
    // The named call only marks the error as due; reportingGetError delivers it. While an error is
    // already due, further calls of that function change nothing.
    if (injectedError != GL_NO_ERROR && !injectionDue && injectedAfter == name)
        injectionDue = true;
}

GLenum(APIENTRY* originalGetError)() = nullptr;

GLenum APIENTRY reportingGetError()
{
    // Recorded before the lock below is taken, since record locks the same mutex.
    record("glGetError");
    // The driver is asked even when its answer will be replaced, so an error it has pending is
    // taken off and does not turn up in a later query.
    const GLenum driverError = originalGetError();
    std::lock_guard<std::mutex> lock(recordMutex);
    if (!injectionDue)
        return driverError;
    const GLenum error = injectedError;
    // Resetting both makes the injection one-shot: the following query returns the driver's answer
    // again.
    injectedError = GL_NO_ERROR;
    injectionDue = false;
    return error;
}

// A forwarder of one function: records its name, then calls the original.
template <int Id, typename Result, typename... Arguments> struct Forwarder
{
    // Static, because an import entry holds a plain function address and call has no object to
    // read from. Each instantiation has its own pair.
    static inline Result(APIENTRY* original)(Arguments...) = nullptr;
    static inline const char* name = nullptr;

    static Result APIENTRY call(Arguments... arguments)
    {
        record(name);
        return original(arguments...);
    }
};

// Points the import entries of `name` at `replacement`, keeping the driver's function in
// `original`; whether the library's own calls are redirected.
bool redirectImport(std::vector<void**>& entries, std::vector<void*>& originals, const char* name,
                    void* replacement, void*& original)
{
    // The library's own calls go through the last module: without its entry nothing is counted.
    const std::vector<void*> modules = countedModules(L"zelk-graphics.dll");
    // Stays false if the last module has no entry, even when an earlier module was patched.
    bool libraryRedirected = false;
    for (void* module : modules)
    {
        void** entry = findImport(module, "opengl32.dll", name);
        if (!entry)
            continue;
        original = *entry;
        // Both vectors grow together, so index i in one belongs to index i in the other; the
        // constructor pairs them that way.
        entries.push_back(entry);
        originals.push_back(*entry);
        writeImport(entry, replacement);
        libraryRedirected = module == modules.back();
    }
    return libraryRedirected;
}

template <int Id, typename Result, typename... Arguments>
bool redirect(std::vector<void**>& entries, std::vector<void*>& originals, const char* name,
              Result(APIENTRY*)(Arguments...))
{
    using Forward = Forwarder<Id, Result, Arguments...>;
    Forward::name = name;
    // Stays null when no entry is found; no import entry then leads to this forwarder, so the null
    // pointer is not called.
    void* original = nullptr;
    const bool redirected =
        redirectImport(entries, originals, name, reinterpret_cast<void*>(&Forward::call), original);
    Forward::original = reinterpret_cast<Result(APIENTRY*)(Arguments...)>(original);
    return redirected;
}

bool redirectErrors(std::vector<void**>& entries, std::vector<void*>& originals)
{
    void* original = nullptr;
    const bool redirected = redirectImport(entries, originals, "glGetError",
                                           reinterpret_cast<void*>(&reportingGetError), original);
    originalGetError = reinterpret_cast<GLenum(APIENTRY*)()>(original);
    return redirected;
}

} // namespace

// The line number keeps apart functions of the same signature, such as glFlush and glLoadIdentity.
// Two functions that share a signature must not share a line, or they would share one Forwarder
// and its name and original.
#define ZK_REDIRECT(function) redirect<__LINE__>(entries, originals, #function, &function)

GlCallCounter::GlCallCounter()
{
    clear();
    std::vector<void**> entries;
    std::vector<void*> originals;
    const bool redirected[] = {
        ZK_REDIRECT(glBindTexture),         ZK_REDIRECT(glCopyTexSubImage2D),
        ZK_REDIRECT(glDeleteTextures),      ZK_REDIRECT(glFlush),
        ZK_REDIRECT(glGenTextures),         ZK_REDIRECT(glGetIntegerv),
        ZK_REDIRECT(glGetTexImage),         ZK_REDIRECT(glLoadIdentity),
        ZK_REDIRECT(glLoadMatrixf),         ZK_REDIRECT(glMatrixMode),
        ZK_REDIRECT(glReadPixels),          ZK_REDIRECT(glTexImage2D),
        ZK_REDIRECT(glTexParameteri),       ZK_REDIRECT(glTexSubImage2D),
        redirectErrors(entries, originals),
    };
    // Draws are counted in programs that draw: a static build links the library's drawing
    // code only into those.
    ZK_REDIRECT(glDrawArrays);
    ZK_REDIRECT(glDrawElements);
    // One missing function, glGetError included, makes the counter inactive, though the entries
    // that were found stay patched until destruction.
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
        writeImport(redirection.entry, redirection.original);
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
    // Works on a copy, so the mutex is not held while counting.
    const std::vector<std::string> all = calls();
    return static_cast<std::size_t>(std::count(all.begin(), all.end(), name));
}

std::size_t GlCallCounter::draws() const
{
    return count("glDrawArrays") + count("glDrawElements");
}

void GlCallCounter::clear()
{
    std::lock_guard<std::mutex> lock(recordMutex);
    recorded.clear();
    // injectedAfter can keep its old text, because record ignores it while the error is
    // GL_NO_ERROR.
    injectedError = GL_NO_ERROR;
    injectionDue = false;
}

// Replaces an injection still pending. With "glTexImage2D" and GL_OUT_OF_MEMORY, the next
// glTexImage2D makes the error due, the glGetError after it returns GL_OUT_OF_MEMORY, and the one
// after that returns the driver's answer.
void GlCallCounter::failAfter(const std::string& function, unsigned int error)
{
    std::lock_guard<std::mutex> lock(recordMutex);
    injectedError = error;
    injectedAfter = function;
    injectionDue = false;
}

void GlCallCounter::failNextErrorQuery(unsigned int error)
{
    std::lock_guard<std::mutex> lock(recordMutex);
    injectedError = error;
    injectedAfter.clear();
    // Due at once, so no recorded call is needed to trigger it.
    injectionDue = true;
}
