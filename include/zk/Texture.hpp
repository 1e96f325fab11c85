#pragma once

#include <zk/Config.hpp>
#include <zk/GlResource.hpp>
#include <zk/Image.hpp>
#include <zk/Rect.hpp>
#include <zk/Vector2.hpp>

#include <cstddef>
#include <cstdint>
#include <string>

namespace zk
{
class InputStream;
class Window;

namespace priv
{
class GlyphPage;
}

/// An image in video memory, one OpenGL 2D texture ready to be drawn. It is filled from an
/// image, an image file, raw RGBA pixels or a window's contents and can be read back into an
/// image. Where the driver needs power-of-two textures the storage is rounded up while the
/// texture keeps reporting the size asked for. Every change of content or storage gives the
/// texture a new process-wide identity (getCacheId), so that drawing code can tell whether a
/// texture it bound before has changed. Copying a texture copies its pixels into a new OpenGL
/// texture.
class ZK_GRAPHICS_API Texture : GlResource
{
public:
    /// The texture-coordinate conventions of bind.
    enum CoordinateType
    {
        NormalizedCoordinates, ///< coordinates 0..1 span the storage
        PixelCoordinates       ///< coordinates are texels of the size asked for
    };

    /// An empty texture: no storage, size 0x0, not smooth, not repeated.
    Texture();

    /// A texture with a copy of the other's pixels in storage of its own (never flipped), and
    /// its smoothing and repetition.
    /// \param copy The texture copied.
    Texture(const Texture& copy);

    /// Deletes the OpenGL texture.
    ~Texture();

    /// Replaces this texture by a copy of `right`; the storage held before is deleted.
    /// \param right The texture copied.
    /// \return This texture.
    Texture& operator=(const Texture& right);

    /// Allocates storage of width x height pixels with undefined content. Storage of the size
    /// the texture has already is kept; another size is made in a new OpenGL texture that
    /// replaces the old one (getNativeHandle changes). False, with a message, for a zero
    /// dimension, a size above the driver's maximum, or storage the driver cannot make (the
    /// message names OpenGL's error, such as GL_OUT_OF_MEMORY); the previous storage then
    /// remains.
    /// \param width The width in pixels.
    /// \param height The height in pixels.
    /// \return True on success, false on failure.
    bool create(unsigned int width, unsigned int height);

    /// Loads an image file, or the `area` part of it (all of it for an empty area); false, with
    /// the loader's message, when the file cannot be decoded.
    /// The path is UTF-8 (or, when it is not well-formed UTF-8, in the system's ANSI encoding).
    /// \param filename The file's path.
    /// \param area The part loaded.
    /// \return True on success, false on failure.
    bool loadFromFile(const std::string& filename, const IntRect& area = IntRect());

    /// Loads an image file held in memory, or the `area` part of it; false, with a message, when
    /// the data cannot be decoded.
    /// \param data The file's bytes.
    /// \param dataSize The number of bytes.
    /// \param area The part loaded.
    /// \return True on success, false on failure.
    bool loadFromMemory(const void* data, std::size_t dataSize, const IntRect& area = IntRect());

    /// Loads an image file from a stream, or the `area` part of it; false, with a message, when
    /// the stream cannot be decoded.
    /// \param stream The stream.
    /// \param area The part loaded.
    /// \return True on success, false on failure.
    bool loadFromStream(InputStream& stream, const IntRect& area = IntRect());

    /// Loads the image, or the `area` part of it clipped to the image (all of it when the area
    /// has a zero width or height); false, with a message, when the storage cannot be created
    /// or the driver refuses the pixels. The previous storage then remains; when it already had
    /// the size loaded, the pixels went into it directly and a driver that failed partway may
    /// have left some of them there.
    /// \param image The image.
    /// \param area The part loaded.
    /// \return True on success, false on failure.
    bool loadFromImage(const Image& image, const IntRect& area = IntRect());

    /// The size asked for, in pixels.
    /// \return The size.
    Vector2u getSize() const { return m_size; }

    /// The texture's pixels, top row first; an empty image for a texture without storage, and,
    /// with a message, when the driver cannot read them.
    /// \return The image.
    Image copyToImage() const;

    /// Uploads getSize().x x getSize().y RGBA pixels at (0, 0); nothing for a null pointer or a
    /// texture without storage. An upload the driver refuses is reported with OpenGL's error and
    /// leaves the texture's identity as it was (as with every update below).
    /// \param pixels The pixels, or null.
    void update(const unsigned char* pixels);

    /// Uploads width x height RGBA pixels with their top-left corner at (x, y), which the caller
    /// keeps inside the texture; nothing for a null pointer or a texture without storage.
    /// \param pixels The pixels, or null.
    /// \param width The width of the pixels.
    /// \param height The height of the pixels.
    /// \param x The left column they go to.
    /// \param y The top row they go to.
    void update(const unsigned char* pixels, unsigned int width, unsigned int height,
                unsigned int x, unsigned int y);

    /// Uploads the whole image at (0, 0); nothing, with the image's message, for an empty one.
    /// \param image The image.
    void update(const Image& image);

    /// Uploads the whole image with its top-left corner at (x, y); nothing, with the image's
    /// message, for an empty one.
    /// \param image The image.
    /// \param x The left column it goes to.
    /// \param y The top row it goes to.
    void update(const Image& image, unsigned int x, unsigned int y);

    /// Copies the window's contents to (0, 0); nothing for a texture without storage or a
    /// window whose context cannot be activated. The window's context stays active.
    /// \param window The window.
    void update(const Window& window);

    /// Copies the window's contents with their top-left corner at (x, y), which the caller keeps
    /// inside the texture; nothing for a texture without storage or a window whose context
    /// cannot be activated. The window's context stays active.
    /// \param window The window.
    /// \param x The left column the contents go to.
    /// \param y The top row the contents go to.
    void update(const Window& window, unsigned int x, unsigned int y);

    /// Switches linear filtering on or off (nearest texel when off). It is off by default:
    /// a new or loaded texture shows sharp texels when scaled or turned.
    /// \param smooth True for linear filtering.
    void setSmooth(bool smooth);

    /// Whether linear filtering is on; false until setSmooth(true).
    /// \return True when it is on.
    bool isSmooth() const { return m_isSmooth; }

    /// Switches between repeating the texture and clamping its coordinates to the edges.
    /// \param repeated True to repeat, false to clamp.
    void setRepeated(bool repeated);

    /// Whether the texture repeats.
    /// \return True when it repeats, false when it is clamped.
    bool isRepeated() const { return m_isRepeated; }

    /// The OpenGL texture name; 0 without storage.
    /// \return The name, or 0.
    unsigned int getNativeHandle() const { return m_texture; }

    /// The texture's current identity, unique in the process and never 0; it changes whenever
    /// the content or the storage changes.
    /// \return The identity.
    std::uint64_t getCacheId() const { return m_cacheId; }

    /// Binds the texture (or no texture for null or a texture without storage) for drawing in
    /// the current context, loading the texture matrix its coordinate type needs; the matrix
    /// mode is left at GL_MODELVIEW.
    /// \param texture The texture, or null.
    /// \param coordinateType How the texture coordinates are read.
    static void bind(const Texture* texture, CoordinateType coordinateType = NormalizedCoordinates);

    /// The driver's largest texture dimension, queried once per process.
    /// \return The largest width or height, in pixels.
    static unsigned int getMaximumSize();

private:
    friend class RenderTexture;
    friend class priv::GlyphPage;

    // As create, the storage filled with width x height RGBA pixels (none when null), in the
    // same call where it is made.
    bool createFilled(unsigned int width, unsigned int height, const unsigned char* pixels);

    // Records that the storage was drawn into through a framebuffer object, rows bottom first,
    // and gives the texture a new identity.
    void markDrawnByFramebuffer();

    // The storage size of one dimension: the size itself, or the power of two above it where
    // the driver needs one.
    static std::uint64_t getValidSize(unsigned int size);

    // Exchanges the storage (OpenGL texture, sizes, row order) with `other`, which then holds
    // and later deletes this texture's old one; this texture gets a new identity.
    void takeStorage(Texture& other);

    Vector2u m_size;
    Vector2u m_actualSize;
    unsigned int m_texture = 0;
    bool m_isSmooth = false;
    bool m_isRepeated = false;
    bool m_pixelsFlipped = false;
    std::uint64_t m_cacheId;
};

} // namespace zk
