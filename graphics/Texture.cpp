#include <zk/Texture.hpp>

#include <zk/Err.hpp>
#include <zk/Lock.hpp>
#include <zk/Mutex.hpp>
#include <zk/Window.hpp>
#include <zk/priv/Immortal.hpp>

#include "gl/GLErrors.hpp"
#include "gl/GLExtensions.hpp"
#include "TextureRules.hpp"
#include "TextureSaver.hpp"

#include <new>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

namespace
{

// Guards the identity counter and the one-time maximum-size query. Made on first use, so that
// textures built during static initialisation find it ready, and never destroyed, for those
// made or copied at exit.
zk::Mutex& textureMutex()
{
    static zk::priv::Immortal<zk::Mutex> mutex;
    return mutex.get();
}

// The next texture identity: 1, 2, 3, ... in the order of the calls.
std::uint64_t getUniqueId()
{
    zk::Lock lock(textureMutex());
    static std::uint64_t id = 1;
    return id++;
}

// The driver's maximum texture dimension, read under the context current on the calling
// thread (its internal one when it has none). A context made for the query would leave the
// thread's internal context current at its end, in place of the caller's.
unsigned int queryMaximumSize()
{
    struct RegistryHold : zk::GlResource
    {
    } hold;
    GLint size = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &size);
    return size > 0 ? static_cast<unsigned int>(size) : 0u;
}

bool hasEdgeClamp()
{
    return zkogl_ext_SGIS_texture_edge_clamp != 0 || zkogl_ext_EXT_texture_edge_clamp != 0;
}

// Sets the wrap mode of both axes of the bound texture.
void applyWrapMode(bool repeated, bool edgeClamp)
{
    const GLint mode = zk::priv::textureWrapMode(repeated, edgeClamp);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, mode);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, mode);
}

// Sets the magnification and minification filters of the bound texture.
void applyFilter(bool smooth)
{
    const GLint filter = smooth ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
}

// "WxH at (x, y)", the place of an upload in a failure message.
std::string describeArea(unsigned int width, unsigned int height, unsigned int x, unsigned int y)
{
    return std::to_string(width) + "x" + std::to_string(height) + " at (" + std::to_string(x) +
           ", " + std::to_string(y) + ")";
}

// A new OpenGL texture with storage of width x height and the given sampling, bound; 0, with
// a message, when the driver cannot make it (nothing of it is then left).
GLuint makeStorage(std::uint64_t width, std::uint64_t height, bool smooth, bool repeated,
                   bool edgeClamp, const unsigned char* pixels = nullptr)
{
    zk::priv::clearGlErrors();
    GLuint texture = 0;
    glGenTextures(1, &texture);
    const GLenum nameError = glGetError();
    if (texture == 0 || nameError != GL_NO_ERROR)
    {
        zk::priv::reportNoGlObject(nameError, "Failed to create texture", "texture name");
        if (texture != 0)
            glDeleteTextures(1, &texture);
        return 0;
    }

    glBindTexture(GL_TEXTURE_2D, texture);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, static_cast<GLsizei>(width),
                 static_cast<GLsizei>(height), 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
    applyWrapMode(repeated, edgeClamp);
    applyFilter(smooth);
    if (!zk::priv::checkGlError(glGetError(), "Failed to create texture of " +
                                                  std::to_string(width) + "x" +
                                                  std::to_string(height) + " pixels"))
    {
        glDeleteTextures(1, &texture);
        return 0;
    }
    return texture;
}

// Uploads the `rectangle` part of the image to (0, 0) of the bound texture; false, with a
// message, when the driver refuses it.
bool uploadArea(const zk::Image& image, const zk::IntRect& rectangle)
{
    zk::priv::clearGlErrors();
    const std::size_t stride = static_cast<std::size_t>(image.getSize().x) * 4;
    const unsigned char* row = image.getPixelsPtr() +
                               stride * static_cast<std::size_t>(rectangle.top) +
                               static_cast<std::size_t>(rectangle.left) * 4;
    if (static_cast<unsigned int>(rectangle.width) == image.getSize().x)
    {
        glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, rectangle.width, rectangle.height, GL_RGBA,
                        GL_UNSIGNED_BYTE, row);
    }
    else
    {
        for (int i = 0; i < rectangle.height; ++i, row += stride)
            glTexSubImage2D(GL_TEXTURE_2D, 0, 0, i, rectangle.width, 1, GL_RGBA, GL_UNSIGNED_BYTE,
                            row);
    }
    return zk::priv::checkGlError(glGetError(), "Failed to load texture from image of " +
                                                    std::to_string(rectangle.width) + "x" +
                                                    std::to_string(rectangle.height) + " pixels");
}

// A zero-filled array of `bytes` bytes; false, with a message, when the memory cannot be had.
bool allocatePixels(std::vector<unsigned char>& pixels, std::size_t bytes)
{
    try
    {
        pixels.assign(bytes, 0);
        return true;
    }
    catch (const std::bad_alloc&)
    {
        zk::err() << "Failed to copy texture to image, its " << bytes
                  << " bytes do not fit in memory" << std::endl;
        return false;
    }
}

} // namespace

namespace zk
{

Texture::Texture() : m_cacheId(getUniqueId())
{
}

Texture::Texture(const Texture& copy)
    : GlResource(copy), m_isSmooth(copy.m_isSmooth), m_isRepeated(copy.m_isRepeated),
      m_cacheId(getUniqueId())
{
    if (copy.m_texture)
        loadFromImage(copy.copyToImage());
}

Texture::~Texture()
{
    if (m_texture)
    {
        ensureGlContext();
        const GLuint texture = m_texture;
        glDeleteTextures(1, &texture);
    }
}

Texture& Texture::operator=(const Texture& right)
{
    Texture temporary(right);
    std::swap(m_isSmooth, temporary.m_isSmooth);
    std::swap(m_isRepeated, temporary.m_isRepeated);
    takeStorage(temporary);
    return *this;
}

bool Texture::create(unsigned int width, unsigned int height)
{
    return createFilled(width, height, nullptr);
}

bool Texture::createFilled(unsigned int width, unsigned int height, const unsigned char* pixels)
{
    if (width == 0 || height == 0)
    {
        err() << "Failed to create texture, invalid size (" << width << "x" << height << ")"
              << std::endl;
        return false;
    }

    const std::uint64_t actualWidth = getValidSize(width);
    const std::uint64_t actualHeight = getValidSize(height);
    if (!priv::checkTextureStorage(actualWidth, actualHeight, getMaximumSize()))
        return false;

    ensureGlContext();
    priv::ensureExtensionsInit();

    static const bool textureEdgeClamp = hasEdgeClamp();
    static bool warned = false;
    priv::warnIfNoEdgeClamp(m_isRepeated, textureEdgeClamp, warned);

    // Storage of this size is there already, and its content is undefined either way.
    if (m_texture && actualWidth == m_actualSize.x && actualHeight == m_actualSize.y)
    {
        m_size = Vector2u(width, height);
        m_pixelsFlipped = false;
        m_cacheId = getUniqueId();
        update(pixels);
        return true;
    }
    // The pixels go into the new storage as it is made when they fill it exactly.
    const bool filled = actualWidth == width && actualHeight == height;

    // The new storage is a texture of its own until it is complete, so that a failure leaves
    // the old one as it was. The old one goes once the caller's binding is back, which it
    // then ends if it was the old one.
    GLuint texture = 0;
    {
        priv::TextureSaver save;
        texture = makeStorage(actualWidth, actualHeight, m_isSmooth, m_isRepeated, textureEdgeClamp,
                              filled ? pixels : nullptr);
    }
    if (texture == 0)
        return false;

    if (m_texture)
    {
        const GLuint old = m_texture;
        glDeleteTextures(1, &old);
    }
    m_texture = texture;
    m_size = Vector2u(width, height);
    m_actualSize =
        Vector2u(static_cast<unsigned int>(actualWidth), static_cast<unsigned int>(actualHeight));
    m_pixelsFlipped = false;
    m_cacheId = getUniqueId();
    if (!filled)
        update(pixels);
    return true;
}

bool Texture::loadFromFile(const std::string& filename, const IntRect& area)
{
    Image image;
    return image.loadFromFile(filename) && loadFromImage(image, area);
}

bool Texture::loadFromMemory(const void* data, std::size_t dataSize, const IntRect& area)
{
    Image image;
    return image.loadFromMemory(data, dataSize) && loadFromImage(image, area);
}

bool Texture::loadFromStream(InputStream& stream, const IntRect& area)
{
    Image image;
    return image.loadFromStream(stream) && loadFromImage(image, area);
}

bool Texture::loadFromImage(const Image& image, const IntRect& area)
{
    const int width = static_cast<int>(image.getSize().x);
    const int height = static_cast<int>(image.getSize().y);
    const IntRect rectangle = priv::coversWholeImage(area, width, height)
                                  ? IntRect(0, 0, width, height)
                                  : priv::clipLoadArea(area, width, height);

    const Vector2u size(static_cast<unsigned int>(rectangle.width),
                        static_cast<unsigned int>(rectangle.height));
    if (m_texture && size.x > 0 && size.y > 0 && getValidSize(size.x) == m_actualSize.x &&
        getValidSize(size.y) == m_actualSize.y)
    {
        // Storage of this size is there already: the pixels go straight into it.
        priv::TextureSaver save;
        glBindTexture(GL_TEXTURE_2D, m_texture);
        if (!uploadArea(image, rectangle))
            return false;
        glFlush();
        m_size = size;
        m_pixelsFlipped = false;
        m_cacheId = getUniqueId();
        return true;
    }

    // Otherwise loaded into a texture of its own first, so that a failure leaves this one as it
    // was.
    Texture loaded;
    loaded.m_isSmooth = m_isSmooth;
    loaded.m_isRepeated = m_isRepeated;
    if (!loaded.create(size.x, size.y))
        return false;
    {
        priv::TextureSaver save;
        glBindTexture(GL_TEXTURE_2D, loaded.m_texture);
        if (!uploadArea(image, rectangle))
            return false;
    }
    glFlush();
    takeStorage(loaded);
    return true;
}

Image Texture::copyToImage() const
{
    Image image;
    if (!m_texture)
        return image;

    ensureGlContext();
    priv::TextureSaver save;

    std::vector<unsigned char> pixels;
    if (!allocatePixels(pixels, static_cast<std::size_t>(m_size.x) * m_size.y * 4))
        return image;

    glBindTexture(GL_TEXTURE_2D, m_texture);
    priv::clearGlErrors();
    if (m_size == m_actualSize && !m_pixelsFlipped)
    {
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        if (!priv::checkGlError(glGetError(), "Failed to copy texture to image"))
            return image;
    }
    else
    {
        std::vector<unsigned char> storage;
        if (!allocatePixels(storage, static_cast<std::size_t>(m_actualSize.x) * m_actualSize.y * 4))
            return image;
        glGetTexImage(GL_TEXTURE_2D, 0, GL_RGBA, GL_UNSIGNED_BYTE, storage.data());
        if (!priv::checkGlError(glGetError(), "Failed to copy texture to image"))
            return image;
        priv::copyStorageRows(storage.data(), m_actualSize, m_size, m_pixelsFlipped, pixels.data());
    }

    image.create(m_size.x, m_size.y, pixels.data());
    return image;
}

void Texture::update(const unsigned char* pixels)
{
    update(pixels, m_size.x, m_size.y, 0, 0);
}

void Texture::update(const unsigned char* pixels, unsigned int width, unsigned int height,
                     unsigned int x, unsigned int y)
{
    if (!pixels || !m_texture)
        return;

    ensureGlContext();
    priv::TextureSaver save;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    priv::clearGlErrors();
    glTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y),
                    static_cast<GLsizei>(width), static_cast<GLsizei>(height), GL_RGBA,
                    GL_UNSIGNED_BYTE, pixels);
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        priv::checkGlError(error, "Failed to update texture with pixels of " +
                                      describeArea(width, height, x, y));
        return;
    }
    m_pixelsFlipped = false;
    m_cacheId = getUniqueId();
}

void Texture::update(const Image& image)
{
    update(image.getPixelsPtr(), image.getSize().x, image.getSize().y, 0, 0);
}

void Texture::update(const Image& image, unsigned int x, unsigned int y)
{
    update(image.getPixelsPtr(), image.getSize().x, image.getSize().y, x, y);
}

void Texture::update(const Window& window)
{
    update(window, 0, 0);
}

void Texture::update(const Window& window, unsigned int x, unsigned int y)
{
    if (!m_texture || !window.setActive(true))
        return;

    priv::TextureSaver save;
    glBindTexture(GL_TEXTURE_2D, m_texture);
    const Vector2u size = window.getSize();
    priv::clearGlErrors();
    glCopyTexSubImage2D(GL_TEXTURE_2D, 0, static_cast<GLint>(x), static_cast<GLint>(y), 0, 0,
                        static_cast<GLsizei>(size.x), static_cast<GLsizei>(size.y));
    const GLenum error = glGetError();
    if (error != GL_NO_ERROR)
    {
        priv::checkGlError(error, "Failed to update texture from window of " +
                                      describeArea(size.x, size.y, x, y));
        return;
    }
    m_pixelsFlipped = true;
    m_cacheId = getUniqueId();
}

void Texture::setSmooth(bool smooth)
{
    if (smooth == m_isSmooth)
        return;
    m_isSmooth = smooth;

    if (m_texture)
    {
        ensureGlContext();
        priv::TextureSaver save;
        glBindTexture(GL_TEXTURE_2D, m_texture);
        applyFilter(m_isSmooth);
    }
}

void Texture::setRepeated(bool repeated)
{
    if (repeated == m_isRepeated)
        return;
    m_isRepeated = repeated;

    if (m_texture)
    {
        ensureGlContext();
        priv::TextureSaver save;

        static const bool textureEdgeClamp = hasEdgeClamp();
        static bool warned = false;
        priv::warnIfNoEdgeClamp(m_isRepeated, textureEdgeClamp, warned);

        glBindTexture(GL_TEXTURE_2D, m_texture);
        applyWrapMode(m_isRepeated, textureEdgeClamp);
    }
}

void Texture::bind(const Texture* texture, CoordinateType coordinateType)
{
    ensureGlContext();

    if (!texture || !texture->m_texture)
    {
        glBindTexture(GL_TEXTURE_2D, 0);
        glMatrixMode(GL_TEXTURE);
        glLoadIdentity();
        glMatrixMode(GL_MODELVIEW);
        return;
    }

    glBindTexture(GL_TEXTURE_2D, texture->m_texture);
    if (coordinateType == NormalizedCoordinates && !texture->m_pixelsFlipped)
        return;

    const std::array<float, 16> matrix = priv::textureMatrix(
        coordinateType, texture->m_size, texture->m_actualSize, texture->m_pixelsFlipped);
    glMatrixMode(GL_TEXTURE);
    glLoadMatrixf(matrix.data());
    glMatrixMode(GL_MODELVIEW);
}

unsigned int Texture::getMaximumSize()
{
    Lock lock(textureMutex());
    static const unsigned int size = queryMaximumSize();
    return size;
}

void Texture::markDrawnByFramebuffer()
{
    m_pixelsFlipped = true;
    m_cacheId = getUniqueId();
}

void Texture::takeStorage(Texture& other)
{
    std::swap(m_size, other.m_size);
    std::swap(m_actualSize, other.m_actualSize);
    std::swap(m_texture, other.m_texture);
    std::swap(m_pixelsFlipped, other.m_pixelsFlipped);
    m_cacheId = getUniqueId();
}

std::uint64_t Texture::getValidSize(unsigned int size)
{
    ensureGlContext();
    priv::ensureExtensionsInit();
    return priv::textureStorageSize(size, zkogl_ext_ARB_texture_non_power_of_two != 0);
}

} // namespace zk
