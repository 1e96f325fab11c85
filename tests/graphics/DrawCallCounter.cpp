/*
 * Swaps the glDrawArrays import entry of up to two modules for a forwarder that bumps an atomic
 * count and then calls the saved function; destruction writes the saved pointers back. The count
 * and the forwarding pointer are shared by the whole file, so construction restarts the count.
 */
#include "graphics/DrawCallCounter.hpp"

#include "support/ImportTable.hpp"

#include <windows.h>

#include <GL/gl.h>

#include <atomic>
#include <vector>

namespace
{

std::atomic<int> calls{0};
void(APIENTRY* original)(GLenum, GLint, GLsizei) = nullptr;

void APIENTRY countingDrawArrays(GLenum mode, GLint first, GLsizei count)
{
    ++calls;
    original(mode, first, count);
}

} // namespace

DrawCallCounter::DrawCallCounter()
{
    calls = 0;
    const std::vector<void*> modules = countedModules(L"zelk-graphics.dll");
    for (std::size_t i = 0; i < modules.size() && i < 2; ++i)
    {
        void** entry = findImport(modules[i], "opengl32.dll", "glDrawArrays");
        if (!entry)
            continue;
        // Stored before the entry is patched, because a draw through the patched entry calls it.
        original = reinterpret_cast<void(APIENTRY*)(GLenum, GLint, GLsizei)>(*entry);
        m_entries[i] = entry;
        m_originals[i] = *entry;
        writeImport(entry, reinterpret_cast<void*>(&countingDrawArrays));
        // The last module decides: with two listed, patching only the first leaves this false.
        m_active = i + 1 == modules.size();
    }
}

DrawCallCounter::~DrawCallCounter()
{
    for (int i = 0; i < 2; ++i)
        if (m_entries[i])
            writeImport(m_entries[i], m_originals[i]);
}

int DrawCallCounter::count() const
{
    return calls;
}
