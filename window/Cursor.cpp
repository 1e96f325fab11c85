/*
 * Holds one native cursor handle together with whether this object has to destroy it. Both loading
 * methods let go of the old cursor before they try the new one, so a failed load leaves no cursor
 * at all.
 */
#include <zk/Cursor.hpp>

#include "window/CursorImpl.hpp"

#include <zk/Err.hpp>

#include <ostream>
#include <string>

namespace zk
{

namespace priv
{

// The first problem found is the one reported. Positions count from 0, so in a 16 x 16 cursor a
// hot spot at x = 15 is accepted and one at x = 16 is refused.
std::string pixelCursorProblem(const std::uint8_t* pixels, Vector2<unsigned int> size,
                               Vector2<unsigned int> hotspot)
{
    const std::string sizeText = std::to_string(size.x) + " x " + std::to_string(size.y);
    if (!pixels)
        return "no pixels";
    if (size.x == 0 || size.y == 0)
        return "its size, " + sizeText + ", is empty";
    if (size.x > maxPixelCursorSize || size.y > maxPixelCursorSize)
        return "its size, " + sizeText + ", is larger than " + std::to_string(maxPixelCursorSize) +
               " x " + std::to_string(maxPixelCursorSize);
    if (hotspot.x >= size.x || hotspot.y >= size.y)
        return "its hot spot (" + std::to_string(hotspot.x) + ", " + std::to_string(hotspot.y) +
               ") is outside its " + sizeText + " pixels";
    return std::string();
}

} // namespace priv

Cursor::Cursor() = default;

Cursor::~Cursor()
{
    release();
}

bool Cursor::loadFromSystem(Type type)
{
    release();
    // release has cleared m_ownsHandle, and it stays false because a system cursor is shared.
    m_handle = priv::loadSystemCursor(type);
    return m_handle != nullptr;
}

bool Cursor::loadFromPixels(const std::uint8_t* pixels, Vector2<unsigned int> size,
                            Vector2<unsigned int> hotspot)
{
    release();
    const std::string problem = priv::pixelCursorProblem(pixels, size, hotspot);
    if (!problem.empty())
    {
        err() << "Failed to create a cursor from pixels (" << problem << ")" << std::endl;
        return false;
    }
    m_handle = priv::createPixelCursor(pixels, size, hotspot);
    m_ownsHandle = m_handle != nullptr;
    return m_handle != nullptr;
}

CursorHandle Cursor::getSystemHandle() const
{
    return m_handle;
}

// Clears the handle and the flag together, so a second call, such as the destructor's, destroys
// nothing twice.
void Cursor::release()
{
    if (m_ownsHandle)
        priv::destroyPixelCursor(m_handle);
    m_handle = nullptr;
    m_ownsHandle = false;
}

} // namespace zk
