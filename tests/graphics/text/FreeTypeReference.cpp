/*
 * Opens one font face with FreeType and copies out its glyph pictures, advances, kerning and line
 * height. The face holds the current pixel size, so glyph(), kerning() and lineHeight() answer for
 * the size last set. lineHeight() and familyName() read straight through the face, so isOpen()
 * must be true before they are called.
 */
#include "graphics/text/FreeTypeReference.hpp"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace
{

FT_Face faceOf(void* face)
{
    return static_cast<FT_Face>(face);
}

} // namespace

FreeTypeReference::FreeTypeReference(const std::string& path, unsigned int pixelSize)
{
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return;
    // Stored before the face is opened, so the destructor still releases the library when the font
    // file can't be read.
    m_library = library;
    FT_Face face = nullptr;
    if (FT_New_Face(library, path.c_str(), 0, &face) != 0)
        return;
    m_face = face;
    FT_Select_Charmap(face, FT_ENCODING_UNICODE);
    setPixelSize(pixelSize);
}

void FreeTypeReference::setPixelSize(unsigned int pixelSize)
{
    FT_Set_Pixel_Sizes(faceOf(m_face), 0, pixelSize);
}

FreeTypeReference::~FreeTypeReference()
{
    // The face goes first: FT_Done_FreeType also destroys the library's remaining faces, and
    // m_face would then dangle.
    if (m_face)
        FT_Done_Face(faceOf(m_face));
    if (m_library)
        FT_Done_FreeType(static_cast<FT_Library>(m_library));
}

FreeTypeReference::Glyph FreeTypeReference::glyph(std::uint32_t codePoint) const
{
    Glyph result;
    const FT_Face face = faceOf(m_face);
    result.index = FT_Get_Char_Index(face, codePoint);
    if (FT_Load_Glyph(face, result.index, FT_LOAD_TARGET_NORMAL) != 0 ||
        FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0)
        return result;
    const FT_GlyphSlot slot = face->glyph;
    result.advance = slot->advance.x;
    result.lsbDelta = slot->lsb_delta;
    result.rsbDelta = slot->rsb_delta;
    result.left = slot->bitmap_left;
    result.top = slot->bitmap_top;
    result.width = static_cast<int>(slot->bitmap.width);
    result.rows = static_cast<int>(slot->bitmap.rows);
    // Rows in FreeType's buffer are pitch bytes apart, which may exceed the width; the copy drops
    // that padding, so pixel (x, y) lands at y * width + x.
    for (int y = 0; y < result.rows; ++y)
        for (int x = 0; x < result.width; ++x)
            result.coverage.push_back(slot->bitmap.buffer[y * slot->bitmap.pitch + x]);
    return result;
}

long FreeTypeReference::kerning(std::uint32_t first, std::uint32_t second) const
{
    const FT_Face face = faceOf(m_face);
    FT_Vector delta = {0, 0};
    FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second),
                   FT_KERNING_DEFAULT, &delta);
    return delta.x;
}

long FreeTypeReference::lineHeight() const
{
    return faceOf(m_face)->size->metrics.height;
}

std::string FreeTypeReference::familyName() const
{
    const char* name = faceOf(m_face)->family_name;
    return name ? name : "";
}
