#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Records the calls the test program makes to the OpenGL 1.1 functions that textures and window
// captures use, and to glDrawArrays and glDrawElements, for the lifetime of the object: the
// import-table entries for those functions of opengl32.dll are pointed at recording forwarders, and
// put back at destruction. The entries patched are the program's own and, when the library is a
// DLL, the graphics DLL's, so the library's calls are recorded either way. One counter at a time;
// calls from every thread are recorded.
//
// glGetError is redirected too, so that a test can make the driver report an error it would
// not raise here (GL_OUT_OF_MEMORY for an upload, for one): the driver's own answer is then
// read and replaced.
class GlCallCounter
{
public:
    GlCallCounter();
    ~GlCallCounter();

    GlCallCounter(const GlCallCounter&) = delete;
    GlCallCounter& operator=(const GlCallCounter&) = delete;

    // Whether every function was found in the import table and redirected; glDrawArrays and
    // glDrawElements are redirected where they are imported, and left out of this answer.
    bool isActive() const;

    // The names of the functions called since construction or the last clear, in call order.
    std::vector<std::string> calls() const;

    // How many times `name` was called.
    std::size_t count(const std::string& name) const;

    // How many draw calls were made, of either kind.
    std::size_t draws() const;

    void clear();

    // The first glGetError after the next call of `function` (one of those recorded) answers
    // `error`.
    void failAfter(const std::string& function, unsigned int error);

    // The next glGetError answers `error`; for functions the counter does not redirect, such as
    // the extensions' entry points.
    void failNextErrorQuery(unsigned int error);

private:
    struct Redirection
    {
        void** entry;
        void* original;
    };

    std::vector<Redirection> m_redirections;
    bool m_active = false;
};
