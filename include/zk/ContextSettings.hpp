#pragma once

#include <cstdint>

namespace zk
{

/// What a caller asks of an OpenGL context, and what a context actually got: buffer depths,
/// multisampling, the OpenGL version and the profile and debug attributes.
struct ContextSettings
{
    /// Attribute bits of `flags`.
    enum Attribute : std::uint32_t
    {
        Default = 0, ///< compatibility profile, no debug context
        Core = 1,    ///< core profile
        Debug = 4    ///< debug context
    };

    /// Settings from the six values in field order; the defaults ask for nothing in particular
    /// (OpenGL 1.1, no buffers beyond colour, no multisampling, no attributes).
    /// \param depth Bits of the depth buffer.
    /// \param stencil Bits of the stencil buffer.
    /// \param antialiasing Multisampling level, 0 for none.
    /// \param major OpenGL major version.
    /// \param minor OpenGL minor version.
    /// \param attributes Attribute bits.
    constexpr explicit ContextSettings(unsigned int depth = 0, unsigned int stencil = 0,
                                       unsigned int antialiasing = 0, unsigned int major = 1,
                                       unsigned int minor = 1, unsigned int attributes = Default)
        : depthBits(depth), stencilBits(stencil), aaLevel(antialiasing), versionMajor(major),
          versionMinor(minor), flags(attributes)
    {
    }

    std::uint32_t depthBits;    ///< bits of the depth buffer
    std::uint32_t stencilBits;  ///< bits of the stencil buffer
    std::uint32_t aaLevel;      ///< multisampling level (samples per pixel), 0 for none
    std::uint32_t versionMajor; ///< OpenGL major version
    std::uint32_t versionMinor; ///< OpenGL minor version
    std::uint32_t flags;        ///< Attribute bits
};

} // namespace zk
