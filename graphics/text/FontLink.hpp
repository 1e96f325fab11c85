#pragma once

#include <zk/priv/InternalApi.hpp>

#include <cstddef>
#include <cstdint>
#include <memory>

namespace zk
{
class Font;
struct Glyph;

namespace priv
{

// What a text holds of its font: the font that holds the glyphs now, which a move of the font
// updates and its destruction clears, so that texts follow their font wherever it goes.
struct ZK_GRAPHICS_INTERNAL FontLink
{
    const Font* font = nullptr;

    static std::shared_ptr<FontLink> of(const Font& font);

    // What a text laid out at the size depends on: the size's page, another value once the
    // page was dropped or the font loaded again.
    static std::uint64_t pageId(const Font& font, unsigned int characterSize);

    // The texels of all the font's pages together.
    static std::uint64_t texels(const Font& font);

    // Font::getKerning of a pair whose glyphs the caller has already.
    static float kerning(const Font& font, std::uint32_t first, const Glyph& firstGlyph,
                         std::uint32_t second, const Glyph& secondGlyph,
                         unsigned int characterSize);
};

} // namespace priv
} // namespace zk
