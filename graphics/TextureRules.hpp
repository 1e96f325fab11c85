#pragma once

#include <zk/priv/InternalApi.hpp>

#include <zk/Rect.hpp>
#include <zk/Texture.hpp>
#include <zk/Vector2.hpp>

#include <array>
#include <cstdint>

// The decisions of Texture that depend on what the driver answers, as functions of those
// answers, and the arithmetic of its areas, matrices and read-backs.
namespace zk::priv
{

// OpenGL wrap modes, as glTexParameteri takes them.
constexpr int GlRepeat = 0x2901;
constexpr int GlClamp = 0x2900;
constexpr int GlClampToEdge = 0x812F;

// The storage size of one dimension: `size` itself with non-power-of-two support, otherwise
// the smallest power of two >= size (1 for 0 and 1). A size above 2^31 has no 32-bit power of
// two above it and gives 2^32, larger than any maximum.
ZK_GRAPHICS_INTERNAL std::uint64_t textureStorageSize(unsigned int size,
                                                      bool nonPowerOfTwoSupported);

// Whether storage of width x height fits the driver's maximum dimension; writes the too-high
// message to err() when it does not.
ZK_GRAPHICS_INTERNAL bool checkTextureStorage(std::uint64_t width, std::uint64_t height,
                                              unsigned int maximum);

// The wrap mode for both texture axes.
ZK_GRAPHICS_INTERNAL int textureWrapMode(bool repeated, bool edgeClampSupported);

// Writes the three-line warning about clamped edges, once per `warned` flag, when the
// texture clamps and the driver has no edge clamping.
ZK_GRAPHICS_INTERNAL void warnIfNoEdgeClamp(bool repeated, bool edgeClampSupported, bool& warned);

// Whether a load area stands for the whole width x height image: an empty area, or one that
// covers the image.
ZK_GRAPHICS_INTERNAL bool coversWholeImage(const IntRect& area, int width, int height);

// The area clipped to a width x height image: a negative left or top becomes 0 and the size is
// cut at the right and bottom edges. An area beyond the image gets a width or height of 0.
ZK_GRAPHICS_INTERNAL IntRect clipLoadArea(const IntRect& area, int width, int height);

// The texture matrix (column-major, as glLoadMatrixf takes it) that maps the coordinates of
// `type` onto the used part of the storage, with the rows turned upside down when `flipped`.
ZK_GRAPHICS_INTERNAL std::array<float, 16>
textureMatrix(Texture::CoordinateType type, Vector2u size, Vector2u actualSize, bool flipped);

// Copies the size.x x size.y pixels of RGBA storage whose rows are actualSize.x pixels long
// into `image`, top row first: from storage row 0 down, or from row size.y - 1 up when the
// storage holds its rows bottom-up.
ZK_GRAPHICS_INTERNAL void copyStorageRows(const unsigned char* storage, Vector2u actualSize,
                                          Vector2u size, bool flipped, unsigned char* image);

} // namespace zk::priv
