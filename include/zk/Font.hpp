#pragma once

#include <zk/Config.hpp>
#include <zk/Glyph.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

namespace zk
{

class InputStream;
class Texture;

namespace priv
{
struct FontLink;
}

/// A TrueType or OpenType font, read through FreeType (WOFF2 files are not read by this build).
/// Glyphs are rasterised on demand, for each character size into an atlas texture of that size
/// (a page) that starts small and grows as glyphs are added. A font keeps its own copy of the
/// font file's bytes. It is not shared between threads: every query may rasterise a glyph.
///
/// Glyph memory is bounded: the pages of a font hold at most 16 Mi texels together (64 MiB of
/// textures, and a quarter of that again for their coverage kept in memory). When a page needs
/// more, the pages of the sizes least recently used are dropped; their glyphs are rasterised
/// again when asked for, and texts that used them are laid out again when next drawn. A glyph
/// the budget cannot hold even then is refused with a message and drawn as nothing.
///
/// Texts follow their font when it moves (into another variable, or as a growing
/// std::vector<Font> moves its elements). A font must outlive the texts that use it: once it is
/// destroyed (or assigned another font) they draw nothing, and drawing one says so once on the
/// error stream.
class ZK_GRAPHICS_API Font
{
public:
    /// What the font file says of itself.
    struct Info
    {
        /// The family name, such as "DejaVu Sans"; empty when the file names none.
        std::string family;
    };

    /// An empty font: no glyphs, metrics of zero.
    Font();
    ~Font();
    /// Takes the other font's glyphs and pages, and the texts that use it; the other font is
    /// left empty.
    /// \param other The font moved from.
    Font(Font&& other) noexcept;
    /// Takes the other font's glyphs and pages, and the texts that use it; the other font is
    /// left empty. Texts that used this font draw nothing from then on.
    /// \param right The font moved from.
    /// \return This font.
    Font& operator=(Font&& right) noexcept;
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    /// Reads a font file. On failure the font is empty and the reason is written on the error
    /// stream as `Failed to load font "<file>" (<reason>)`.
    /// The path is UTF-8 (or, when it is not well-formed UTF-8, in the system's ANSI encoding).
    /// \param filename The file's path.
    /// \return True when the font was read.
    bool loadFromFile(const std::string& filename);

    /// Reads a font file held in memory; the bytes are copied. On failure as loadFromFile, with
    /// `Failed to load font from memory (<reason>)`.
    /// \param data The file's first byte.
    /// \param sizeInBytes The file's length.
    /// \return True when the font was read.
    bool loadFromMemory(const void* data, std::size_t sizeInBytes);

    /// Reads a font file from a stream, from its start to its end. On failure as loadFromFile,
    /// with `Failed to load font from stream (<reason>)`; a stream larger than FreeType can
    /// address (2 GiB less a byte on Windows) is refused before it is read.
    /// \param stream The stream, read during the call only.
    /// \return True when the font was read.
    bool loadFromStream(InputStream& stream);

    /// The font's names.
    /// \return What the file says; empty for an empty font.
    const Info& getInfo() const;

    /// The glyph of a character at a size, rasterised and placed in the size's page when first
    /// asked for. A character the font lacks gives the font's missing glyph.
    /// \param codePoint The Unicode character.
    /// \param characterSize The size in pixels (the em square's height), at most 4096: a larger
    ///        one gives empty glyphs and metrics of zero, and a message the first time, and
    ///        allocates nothing.
    /// \param bold Whether the outline is thickened.
    /// \param outlineThickness The width of the outline drawn around the glyph instead of its
    ///        fill, in pixels; 0 for the glyph itself.
    ///        At most the character size or 16, whichever is larger: a thicker one gives empty
    ///        glyphs, and a message the first time.
    /// \return The glyph, which stays valid until the font is loaded again or the size's page
    ///         is dropped (when other sizes need its memory).
    const Glyph& getGlyph(std::uint32_t codePoint, unsigned int characterSize, bool bold,
                          float outlineThickness = 0.f) const;

    /// Whether the font maps a character to a glyph of its own.
    /// \param codePoint The Unicode character.
    /// \return False for a character drawn as the missing glyph.
    bool hasGlyph(std::uint32_t codePoint) const;

    /// The horizontal offset between two characters: the font's grid-fitted kerning, a pixel
    /// less or more where the hinting moved the pair's facing sides apart or together.
    /// \param first The character on the left.
    /// \param second The character on the right.
    /// \param characterSize The size in pixels.
    /// \param bold Whether the characters are bold.
    /// \return The offset in pixels, usually negative or zero.
    float getKerning(std::uint32_t first, std::uint32_t second, unsigned int characterSize,
                     bool bold = false) const;

    /// The distance between two baselines.
    /// \param characterSize The size in pixels.
    /// \return The distance in pixels.
    float getLineSpacing(unsigned int characterSize) const;

    /// Where an underline lies.
    /// \param characterSize The size in pixels.
    /// \return The underline's offset below the baseline, in pixels.
    float getUnderlinePosition(unsigned int characterSize) const;

    /// How thick an underline is.
    /// \param characterSize The size in pixels.
    /// \return The thickness in pixels.
    float getUnderlineThickness(unsigned int characterSize) const;

    /// The atlas texture of a size: the pictures of the glyphs asked for at that size, white
    /// with their coverage in alpha, and a 2 x 2 white block at its top left corner.
    /// \param characterSize The size in pixels.
    /// \return The texture, with every glyph asked for so far; an empty texture for a size the
    ///         font refuses.
    const Texture& getTexture(unsigned int characterSize) const;

    /// Sets whether the atlas textures are smoothed (the default) or drawn with the nearest
    /// texel.
    /// \param smooth True to smooth.
    void setSmooth(bool smooth);

    /// Whether the atlas textures are smoothed.
    /// \return True when smoothed.
    bool isSmooth() const;

private:
    friend struct priv::FontLink;
    struct Impl;
    // The state, made again on first use after a move.
    Impl& impl() const;

    mutable std::unique_ptr<Impl> m_impl;
    // What texts hold: it follows the font when the font moves.
    mutable std::shared_ptr<priv::FontLink> m_link;
};

} // namespace zk
