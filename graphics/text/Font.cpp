/*
 * Opens a font with FreeType and turns its characters into pictures on atlas pages, one page for
 * each character size. Pages and glyphs are made when first asked for: a lookup finds the page,
 * then the glyph by its key, and a miss sets the face to the size and rasterises into the page's
 * atlas. All pages share one budget of texels, and making room drops the pages used longest ago,
 * along with their glyphs and textures. The face holds one size at a time, so it must be set
 * before anything is measured or drawn. Ids and a shared link let other objects notice a changed
 * page or a moved or destroyed font.
 */
#include <zk/Font.hpp>

#include "image/FileBytes.hpp"
#include "text/FontLink.hpp"
#include "text/GlyphPage.hpp"
#include "text/SfntChecks.hpp"

#include <zk/Err.hpp>
#include <zk/InputStream.hpp>
#include <zk/Texture.hpp>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_OUTLINE_H
#include FT_STROKER_H

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <ios>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <ostream>
#include <unordered_map>
#include <utility>
#include <vector>

namespace zk
{

// Glyphs beyond this size would take more memory than an atlas page can hold.
constexpr unsigned int MaximumCharacterSize = 4096;

namespace
{

// Identifies pages and loads across all fonts, so that a text sees when its page changed.
std::uint64_t nextId()
{
    // Atomic, so that fonts on different threads never draw the same number. The first id is 1.
    static std::atomic<std::uint64_t> counter(0);
    return ++counter;
}

// The thickest outline drawn around the glyphs of a size.
float maximumOutlineThickness(unsigned int characterSize)
{
    // Size 10 allows a thickness of 16, size 40 one of 40.
    return static_cast<float>(std::max(characterSize, 16u));
}

} // namespace

// The state behind a Font. It is also the budget that rasterise hands to the atlases, which is how
// a page that needs more texels gets them at the cost of other pages.
struct Font::Impl : priv::GlyphPage::Budget
{
    // The glyphs rasterised at one size, and the atlas that holds their pictures.
    struct Page
    {
        Page(unsigned int characterSize, bool smooth) : atlas(characterSize, smooth) {}
        priv::GlyphPage atlas;
        std::unordered_map<std::uint64_t, Glyph> glyphs;
        // A page dropped and made again at the same size gets another id, which shows that
        // positions in the old atlas no longer hold.
        std::uint64_t id = nextId();
        // The value of useClock when the page was last asked for; makeRoom drops the lowest first.
        std::uint64_t lastUse = 0;
    };

    Impl() = default;
    Impl(const Impl&) = delete;
    Impl& operator=(const Impl&) = delete;
    ~Impl() { close(); }

    // Returns to the state without a font; calling it twice does no harm, as the pointers are
    // nulled. The stroker and the face go before the library they were made from, and the bytes go
    // after the face that reads them. The smooth setting is kept for the next font.
    void close()
    {
        if (stroker)
            FT_Stroker_Done(stroker);
        if (face)
            FT_Done_Face(face);
        if (library)
            FT_Done_FreeType(library);
        stroker = nullptr;
        face = nullptr;
        library = nullptr;
        bytes.clear();
        info = Info();
        pages.clear();
        lastPage = nullptr;
        pageTexels = 0;
        // Sizes without a page report this id, so it has to change with the font too.
        loadId = nextId();
        currentSize = 0;
        refusedSize = 0;
        refusedOutline = {0, 0.f};
    }

    std::string open(std::vector<unsigned char>&& data);

    // Takes the font's bytes from the reader and opens them; on failure empties the font and
    // says why, naming the source.
    template <typename Reader> bool load(const std::string& source, Reader read)
    {
        // Both the reader and open return the reason for a failure; an empty string means success.
        std::string failure;
        try
        {
            std::vector<unsigned char> data;
            failure = read(data);
            if (failure.empty())
                failure = open(std::move(data));
        }
        catch (const std::bad_alloc&)
        {
            failure = "out of memory";
        }
        if (failure.empty())
            return true;
        // A failed read never gets as far as open, so the former font can still be loaded here.
        close();
        err() << "Failed to load font " << source << " (" << failure << ")" << std::endl;
        return false;
    }
    bool setSize(unsigned int characterSize);
    // The page of a size, made when first asked for; null for a size the font refuses, which
    // allocates nothing.
    Page* page(unsigned int characterSize);
    Glyph rasterise(Page& page, std::uint32_t codePoint, bool bold, float outlineThickness);
    // The kerning of a pair whose glyphs are given.
    float kerning(std::uint32_t first, const Glyph& firstGlyph, std::uint32_t second,
                  const Glyph& secondGlyph, unsigned int characterSize);
    // Drops the least recently used pages but the one kept until the texels fit the budget.
    bool reserve(const priv::GlyphPage& keep, std::uint64_t texels) override;
    // Counts the texels as used when it succeeds; keep may be null, and then every page can be
    // dropped.
    bool makeRoom(const priv::GlyphPage* keep, std::uint64_t texels);
    const Texture& emptyTexture();

    FT_Library library = nullptr;
    FT_Face face = nullptr;
    FT_Stroker stroker = nullptr;
    // FreeType reads the face from this memory without copying it, so it must stay unchanged while
    // the face is open.
    std::vector<unsigned char> bytes;
    Info info;
    bool smooth = true;
    // A map, because its entries keep their addresses when others are added or erased: lastPage
    // and the page being drawn into depend on that.
    std::map<unsigned int, Page> pages;
    Page* lastPage = nullptr; // the page asked for last, found again without a search
    // Means something only while lastPage is not null.
    unsigned int lastPageSize = 0;
    std::uint64_t pageTexels = 0; // of all pages together
    std::uint64_t useClock = 0;
    std::uint64_t loadId = nextId();
    // Returned by reference where no page or outline can be had, so it has to live as long as the
    // font's state.
    const Glyph noGlyph{};
    std::unique_ptr<Texture> noTexture;
    // The size the face is set to; 0 if none.
    unsigned int currentSize = 0;
    unsigned int refusedSize = 0;                          // the size last refused, said once
    std::pair<unsigned int, float> refusedOutline{0, 0.f}; // likewise for outlines
};

namespace
{

// Why FreeType refused the data: bytes that do not begin as a TrueType or OpenType font, a
// collection or a WOFF file are no font at all, whichever of FreeType's readers refused last.
std::string describe(FT_Error error, const std::vector<unsigned char>& bytes)
{
    if (error == FT_Err_Out_Of_Memory)
        return "out of memory";
    if (bytes.size() >= 4 && std::memcmp(bytes.data(), "wOF2", 4) == 0)
        return "WOFF2 font, which this build cannot read";
    // The first tag holds zero bytes, at which a string comparison would stop, hence memcmp over
    // four bytes.
    static const char* const tags[] = {
        "\x00\x01\x00\x00", "OTTO", "true", "typ1", "ttcf", "wOFF", "wOF2"};
    bool tagged = false;
    for (const char* tag : tags)
        tagged = tagged || (bytes.size() >= 4 && std::memcmp(bytes.data(), tag, 4) == 0);
    // Without a known tag the error number is left out, since the data was not a font to begin
    // with.
    if (error == FT_Err_Unknown_File_Format || !tagged)
        return "not a font file";
    return "damaged font file, FreeType error " + std::to_string(error);
}

// A glyph's key in its page: the character, whether bold, and the outline's thickness.
std::uint64_t glyphKey(std::uint32_t codePoint, bool bold, float outlineThickness)
{
    // Values beyond Unicode all stand for the missing glyph.
    if (codePoint > 0x10FFFF)
        codePoint = 0x110000;
    // The float's exact bits go in the upper half, the bold flag in bit 31 and the character below
    // it; 0x110000 needs only 21 bits, so the parts cannot overlap. A bold U+0041 with thickness 1
    // gives 0x3F80000080000041.
    std::uint32_t thicknessBits = 0;
    std::memcpy(&thicknessBits, &outlineThickness, sizeof(thicknessBits));
    return (std::uint64_t(thicknessBits) << 32) | (bold ? 0x80000000u : 0u) | codePoint;
}

// The coverage bytes, one a pixel, of a bitmap of another mode than grey levels (which the atlas
// takes as it is): set or clear for a one-bit bitmap, none for the others.
std::vector<unsigned char> coverageOf(const FT_Bitmap& bitmap)
{
    const unsigned int width = bitmap.width;
    const unsigned int height = bitmap.rows;
    // Starts out all zero, which is the result for modes the loop below does not read.
    std::vector<unsigned char> coverage(std::size_t(width) * height);
    for (unsigned int y = 0; y < height; ++y)
    {
        // The pitch is the signed distance between rows and may be negative, so the product is
        // formed in a signed type.
        const unsigned char* row = bitmap.buffer + std::ptrdiff_t(y) * bitmap.pitch;
        // The leftmost pixel is the highest bit: pixel 10 is in byte 1 under the mask 0x20.
        for (unsigned int x = 0; x < width && bitmap.pixel_mode == FT_PIXEL_MODE_MONO; ++x)
            coverage[std::size_t(y) * width + x] = (row[x / 8] & (0x80 >> (x % 8))) ? 255 : 0;
    }
    return coverage;
}

} // namespace

// Replaces the font by the one in data and returns an empty string, or the reason it could not.
// After a failure some members may already be set; load then calls close.
std::string Font::Impl::open(std::vector<unsigned char>&& data)
{
    close();
    if (data.empty())
        return "no data";
    // The tables are checked before FreeType gets to read them.
    std::string failure = priv::checkSfntTables(data.data(), data.size());
    if (!failure.empty())
        return failure;
    if (data.size() > static_cast<std::size_t>(std::numeric_limits<FT_Long>::max()))
        return "file of " + std::to_string(data.size()) + " bytes too large for FreeType";
    // Stored before the face is made, because the face will point into this vector and not into
    // the argument.
    bytes = std::move(data);

    FT_Error error = FT_Init_FreeType(&library);
    if (error)
    {
        // Nulled so that close does not release a library that never started; the face and the
        // stroker are treated alike below.
        library = nullptr;
        return "FreeType could not start, error " + std::to_string(error);
    }
    error = FT_New_Memory_Face(library, bytes.data(), static_cast<FT_Long>(bytes.size()), 0, &face);
    if (error)
    {
        face = nullptr;
        return describe(error, bytes);
    }
    // Characters are looked up by code point throughout, which needs this map.
    if (FT_Select_Charmap(face, FT_ENCODING_UNICODE) != 0)
        return "no Unicode character map";
    if (FT_Stroker_New(library, &stroker) != 0)
    {
        stroker = nullptr;
        return "FreeType could not make a stroker";
    }
    if (face->family_name)
        info.family = face->family_name;
    return {};
}

// Brings the face to a size and tells whether it is there. No font and size 0 fail without a
// message; a true result also means that face is not null, which the metric functions rely on.
bool Font::Impl::setSize(unsigned int characterSize)
{
    if (!face || characterSize == 0)
        return false;
    if (characterSize == currentSize)
        return true;
    // A refused size is said once, not at every glyph, kerning or metric asked of it.
    if (characterSize == refusedSize)
        return false;
    if (characterSize > MaximumCharacterSize)
    {
        err() << "Failed to set the font's character size to " << characterSize
              << " (the largest is " << MaximumCharacterSize << ")" << std::endl;
        refusedSize = characterSize;
        return false;
    }
    // A width of 0 means the same as the height.
    const FT_Error error = FT_Set_Pixel_Sizes(face, 0, characterSize);
    if (error)
    {
        err() << "Failed to set the font's character size to " << characterSize
              << " (FreeType error " << error << ")" << std::endl;
        // No size counts as set now. After 20, then a refused 21, asking for 20 sets the face
        // again instead of returning early.
        currentSize = 0;
        refusedSize = characterSize;
        return false;
    }
    currentSize = characterSize;
    return true;
}

// Does not promise that the face is at this size: a page found again leaves the face as it is, so
// callers that draw must call setSize themselves.
Font::Impl::Page* Font::Impl::page(unsigned int characterSize)
{
    if (lastPage && lastPageSize == characterSize)
    {
        // Stamped on the short path too, or the page in constant use would look like the oldest to
        // makeRoom.
        lastPage->lastUse = ++useClock;
        return lastPage;
    }
    auto found = pages.find(characterSize);
    if (found == pages.end())
    {
        // The size is tried first, so that a refused one drops no page. The first texels of the
        // new atlas are counted before it exists.
        if (!setSize(characterSize) ||
            !makeRoom(nullptr, priv::GlyphPage::initialTexels(characterSize)))
            return nullptr;
        // The page is built in place inside the map.
        found = pages
                    .emplace(std::piecewise_construct, std::forward_as_tuple(characterSize),
                             std::forward_as_tuple(characterSize, smooth))
                    .first;
        // Room for the glyphs of a few lines of text, so that they are added without rehashing.
        found->second.glyphs.reserve(128);
    }
    found->second.lastUse = ++useClock;
    lastPage = &found->second;
    lastPageSize = characterSize;
    return lastPage;
}

// Lets an atlas ask for more texels; keep is the atlas that must survive the search for room.
bool Font::Impl::reserve(const priv::GlyphPage& keep, std::uint64_t texels)
{
    return makeRoom(&keep, texels);
}

// Texels are those to be added to the present total. With a limit of 100, an older page of 60 and
// a newer one of 30, a request for 40 drops the first and leaves a total of 70.
bool Font::Impl::makeRoom(const priv::GlyphPage* keep, std::uint64_t texels)
{
    while (pageTexels + texels > MaximumTexels)
    {
        auto oldest = pages.end();
        for (auto entry = pages.begin(); entry != pages.end(); ++entry)
            if (&entry->second.atlas != keep &&
                (oldest == pages.end() || entry->second.lastUse < oldest->second.lastUse))
                oldest = entry;
        // Nothing is left to drop. The pages already dropped stay gone, and the request is not
        // counted.
        if (oldest == pages.end())
            return false;
        // Taken off while the atlas is still there to tell its size.
        pageTexels -= oldest->second.atlas.getTexels();
        oldest->second.atlas.recycle();
        // Otherwise the next call of page could return the erased entry.
        if (lastPage == &oldest->second)
            lastPage = nullptr;
        pages.erase(oldest);
    }
    pageTexels += texels;
    return true;
}

// Made on first need and left alone by close, so the reference outlives a reload of the font.
const Texture& Font::Impl::emptyTexture()
{
    if (!noTexture)
        noTexture.reset(new Texture);
    return *noTexture;
}

// Draws one character into the target's atlas and returns its measures and its place there. The
// face must already be at the target's size, since the metrics and messages use the current one.
Glyph Font::Impl::rasterise(Page& target, std::uint32_t codePoint, bool bold,
                            float outlineThickness)
{
    Glyph glyph;
    // The glyph stays empty; it is kept under its key, so each failure is said once.
    const auto fail = [&](const char* step, FT_Error error)
    {
        // The stream remembers its number format, so decimal and lower case are put back for what
        // follows.
        err() << "Failed to rasterise character U+" << std::hex << std::uppercase << codePoint
              << std::dec << std::nouppercase << " at size " << currentSize << " (" << step
              << ", FreeType error " << error << ")" << std::endl;
        // Once the glyph has loaded, its advance is already filled in, so a later failure costs
        // the picture but not the spacing.
        return glyph;
    };
    const bool outlined = outlineThickness > 0.f;
    // An outline is made from curves, so embedded bitmaps are passed over when one is wanted.
    if (const FT_Error error = FT_Load_Char(
            face, codePoint, FT_LOAD_TARGET_NORMAL | (outlined ? FT_LOAD_NO_BITMAP : 0)))
        return fail("loading", error);
    // The slot belongs to the face, and the next load overwrites it.
    const FT_GlyphSlot slot = face->glyph;
    const bool scalable = slot->format == FT_GLYPH_FORMAT_OUTLINE;
    // A 24th of the em in 64ths of a pixel: at size 48 the em is 3072 units, so the weight is 128,
    // or 2 pixels.
    const FT_Pos weight = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
    if (bold && scalable)
        FT_Outline_Embolden(&slot->outline, weight);
    // Emboldening the outline does not widen the slot's advance, so the weight is added here.
    glyph.advance = static_cast<float>(slot->advance.x + (bold && scalable ? weight : 0)) / 64.f;
    // How far hinting moved each side of the glyph, in 64ths of a pixel; kerning reads these.
    glyph.lsbDelta = static_cast<int>(slot->lsb_delta);
    glyph.rsbDelta = static_cast<int>(slot->rsb_delta);

    // A picture larger than the glyph memory is refused before FreeType renders it.
    if (scalable)
    {
        // The box around the curves' control points: it may be larger than the shape but never
        // smaller, and needs no rendering.
        FT_BBox box;
        FT_Outline_Get_CBox(&slot->outline, &box);
        // Both sides of the outline, a pixel a side for rounding and the atlas margin: a thickness
        // of 1.5 adds 4 + 2 and twice the margin.
        const double border =
            2.0 * std::ceil(double(outlineThickness)) + 2.0 + 2 * priv::GlyphPage::Margin;
        // Computed as doubles, so that huge glyphs cannot overflow the product.
        const double width = double(box.xMax - box.xMin) / 64.0 + border;
        const double height = double(box.yMax - box.yMin) / 64.0 + border;
        if (width * height > double(MaximumTexels))
        {
            err() << "Failed to rasterise character U+" << std::hex << std::uppercase << codePoint
                  << std::dec << std::nouppercase << " at size " << currentSize
                  << " (its picture of " << static_cast<unsigned long long>(width) << "x"
                  << static_cast<unsigned long long>(height)
                  << " pixels would exceed the font's glyph memory)" << std::endl;
            // The advance stays, so the text keeps its spacing around the gap.
            return glyph;
        }
    }

    // The picture's place on the line and in the atlas.
    const auto place = [&](const FT_Bitmap& bitmap, int left, int top)
    {
        // A space has no pixels: its rectangles stay empty and only the advance counts.
        if (bitmap.width == 0 || bitmap.rows == 0)
            return;
        // FreeType measures top upwards from the baseline, while y grows downwards here: a top of
        // 12 becomes -12.
        glyph.bounds = FloatRect(static_cast<float>(left), static_cast<float>(-top),
                                 static_cast<float>(bitmap.width), static_cast<float>(bitmap.rows));
        if (bitmap.pixel_mode == FT_PIXEL_MODE_GRAY)
        {
            // The atlas may ask for room through this budget, which can drop other pages and end
            // references to their glyphs.
            glyph.textureRect =
                target.atlas.add(bitmap.buffer, bitmap.width, bitmap.rows, bitmap.pitch, *this);
        }
        else
        {
            // Packed without gaps between rows, hence the width as the pitch.
            const std::vector<unsigned char> coverage = coverageOf(bitmap);
            glyph.textureRect =
                target.atlas.add(coverage.data(), bitmap.width, bitmap.rows, bitmap.width, *this);
        }
    };

    // A glyph that is a bitmap has no curves to stroke, so it is drawn plain even if an outline
    // was asked for.
    if (!outlined || !scalable)
    {
        // Rendered in place, the quickest way.
        if (const FT_Error error = FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL))
            return fail("rendering", error);
        place(slot->bitmap, slot->bitmap_left, slot->bitmap_top);
        return glyph;
    }
    // An outline: the glyph's stroke, through a copy of the glyph.
    FT_Glyph picture = nullptr;
    if (const FT_Error error = FT_Get_Glyph(slot, &picture))
        return fail("copying", error);
    // The radius is in 64ths of a pixel: 1.5 becomes 96. The stroke reaches that far to both sides
    // of the contour.
    FT_Stroker_Set(stroker, static_cast<FT_Fixed>(outlineThickness * 64.f),
                   FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    // The last argument frees the glyph that the new one replaces, so a single glyph remains to be
    // released below.
    FT_Error error = FT_Glyph_Stroke(&picture, stroker, 1);
    if (!error)
        error = FT_Glyph_To_Bitmap(&picture, FT_RENDER_MODE_NORMAL, nullptr, 1);
    if (!error)
    {
        // The cast holds only once the conversion to a bitmap has succeeded.
        const FT_BitmapGlyph bitmapGlyph = reinterpret_cast<FT_BitmapGlyph>(picture);
        place(bitmapGlyph->bitmap, bitmapGlyph->left, bitmapGlyph->top);
    }
    // Released on success and failure alike, and only after place has read the bitmap.
    FT_Done_Glyph(picture);
    return error ? fail("outlining", error) : glyph;
}

Font::Font() : m_impl(new Impl)
{
}

// Holders of the link can outlive the font; the null pointer tells them that it is gone.
Font::~Font()
{
    if (m_link)
        m_link->font = nullptr;
}

// The link moves along and is pointed at the new address, so its holders follow the font. The
// other font is left without state, which impl makes anew if it is used again.
Font::Font(Font&& other) noexcept : m_impl(std::move(other.m_impl)), m_link(std::move(other.m_link))
{
    if (m_link)
        m_link->font = this;
}

Font& Font::operator=(Font&& right) noexcept
{
    // Without this test a self-assignment would cut the font off from its own link.
    if (this == &right)
        return *this;
    // Holders of the old link referred to the font being replaced, so they lose it; those of the
    // right-hand font are carried over below.
    if (m_link)
        m_link->font = nullptr;
    m_impl = std::move(right.m_impl);
    m_link = std::move(right.m_link);
    if (m_link)
        m_link->font = this;
    return *this;
}

// Creates the state if a move took it away, so the other methods need no test for null.
Font::Impl& Font::impl() const
{
    if (!m_impl)
        m_impl.reset(new Impl);
    return *m_impl;
}

bool Font::loadFromFile(const std::string& filename)
{
    return impl().load("\"" + filename + "\"",
                       [&](std::vector<unsigned char>& data)
                       {
                           return priv::readFileBytes(filename, data);
                       });
}

bool Font::loadFromMemory(const void* data, std::size_t sizeInBytes)
{
    return impl().load("from memory",
                       [&](std::vector<unsigned char>& copy)
                       {
                           const unsigned char* begin = static_cast<const unsigned char*>(data);
                           // Null data leaves the copy empty, which open reports as no data.
                           if (begin)
                               copy.assign(begin, begin + sizeInBytes);
                           return std::string();
                       });
}

bool Font::loadFromStream(InputStream& stream)
{
    return impl().load("from stream",
                       [&](std::vector<unsigned char>& data)
                       {
                           // FreeType's sizes are longs, of 32 bits on Windows: a larger
                           // stream is refused before it is read.
                           const std::int64_t size = stream.getSize();
                           if (size > std::numeric_limits<FT_Long>::max())
                               return "stream of " + std::to_string(size) +
                                      " bytes too large for FreeType";
                           return priv::readStreamBytes(stream, data);
                       });
}

const Font::Info& Font::getInfo() const
{
    return impl().info;
}

// The reference holds until the page is dropped or the font is loaded again or destroyed; adding
// glyphs to the page does not move it. Asking for another size can drop the page.
const Glyph& Font::getGlyph(std::uint32_t codePoint, unsigned int characterSize, bool bold,
                            float outlineThickness) const
{
    Impl& font = impl();
    Impl::Page* page = font.page(characterSize);
    if (!page)
        return font.noGlyph;
    const std::uint64_t key = glyphKey(codePoint, bold, outlineThickness);
    const auto found = page->glyphs.find(key);
    if (found != page->glyphs.end())
        return found->second;
    // Tested after the lookup, which spares cached glyphs the check; refused ones are never stored
    // and so always arrive here.
    if (outlineThickness > maximumOutlineThickness(characterSize))
    {
        // Said once for a size and thickness, not at every glyph.
        const std::pair<unsigned int, float> refused(characterSize, outlineThickness);
        if (font.refusedOutline != refused)
            err() << "Failed to outline the font's glyphs at size " << characterSize
                  << " with a thickness of " << outlineThickness << " (the thickest is "
                  << maximumOutlineThickness(characterSize) << ")" << std::endl;
        font.refusedOutline = refused;
        return font.noGlyph;
    }
    Glyph glyph;
    // The page may have been made earlier, with the face set to another size since.
    if (font.setSize(characterSize))
        glyph = font.rasterise(*page, codePoint, bold, outlineThickness);
    // Empty results are stored too, so a character that failed is not tried again while the page
    // lives.
    return page->glyphs.emplace(key, glyph).first->second;
}

bool Font::hasGlyph(std::uint32_t codePoint) const
{
    const Impl& font = impl();
    // Index 0 is the font's missing glyph.
    return font.face && FT_Get_Char_Index(font.face, codePoint) != 0;
}

float Font::getKerning(std::uint32_t first, std::uint32_t second, unsigned int characterSize,
                       bool bold) const
{
    Impl& font = impl();
    if (first == 0 || second == 0 || !font.face)
        return 0.f;
    // Both glyphs are on the page of one size, and the map does not move its entries, so this
    // reference survives the second lookup.
    const Glyph& firstGlyph = getGlyph(first, characterSize, bold);
    return font.kerning(first, firstGlyph, second, getGlyph(second, characterSize, bold),
                        characterSize);
}

float Font::Impl::kerning(std::uint32_t first, const Glyph& firstGlyph, std::uint32_t second,
                          const Glyph& secondGlyph, unsigned int characterSize)
{
    if (first == 0 || second == 0 || !setSize(characterSize))
        return 0.f;
    FT_Vector kerning = {0, 0};
    if (FT_HAS_KERNING(face))
        FT_Get_Kerning(face, FT_Get_Char_Index(face, first), FT_Get_Char_Index(face, second),
                       FT_KERNING_DEFAULT, &kerning);
    // Fonts of fixed sizes give the kerning in whole pixels, not in 64ths.
    if (!FT_IS_SCALABLE(face))
        return static_cast<float>(kerning.x);
    // The grid-fitted kerning, then a pixel less or more where the hinting moved the facing
    // sides of the pair more than half a pixel apart or together.
    FT_Pos offset = kerning.x;
    // With deltas of 40 and 0 the shift is 40, so a kerning of -64 becomes -128, or -2 pixels;
    // deltas of -20 and 20 would add a pixel instead.
    const int shift = firstGlyph.rsbDelta - secondGlyph.lsbDelta;
    if (shift > 32)
        offset -= 64;
    else if (shift < -31)
        offset += 64;
    return static_cast<float>(offset) / 64.f;
}

float Font::getLineSpacing(unsigned int characterSize) const
{
    Impl& font = impl();
    if (!font.setSize(characterSize))
        return 0.f;
    return static_cast<float>(font.face->size->metrics.height) / 64.f;
}

float Font::getUnderlinePosition(unsigned int characterSize) const
{
    Impl& font = impl();
    if (!font.setSize(characterSize))
        return 0.f;
    // Fonts of fixed sizes are given a share of the size instead: 2 pixels below the baseline at
    // size 20.
    if (!FT_IS_SCALABLE(font.face))
        return static_cast<float>(characterSize) / 10.f;
    // Font units count upwards, so the sign is turned: -200 units of an em of 2048 at size 32 give
    // 3.125 pixels below the baseline.
    return -static_cast<float>(
               FT_MulFix(font.face->underline_position, font.face->size->metrics.y_scale)) /
           64.f;
}

float Font::getUnderlineThickness(unsigned int characterSize) const
{
    Impl& font = impl();
    if (!font.setSize(characterSize))
        return 0.f;
    // At size 14 this is one pixel.
    if (!FT_IS_SCALABLE(font.face))
        return static_cast<float>(characterSize) / 14.f;
    return static_cast<float>(
               FT_MulFix(font.face->underline_thickness, font.face->size->metrics.y_scale)) /
           64.f;
}

// Makes the page if there is none yet, which can drop others. The texture lives as long as its
// page.
const Texture& Font::getTexture(unsigned int characterSize) const
{
    Impl& font = impl();
    Impl::Page* page = font.page(characterSize);
    return page ? page->atlas.getTexture() : font.emptyTexture();
}

void Font::setSmooth(bool smooth)
{
    Impl& font = impl();
    // Kept for pages made later; the loop changes those that exist.
    font.smooth = smooth;
    for (auto& entry : font.pages)
        entry.second.atlas.setSmooth(smooth);
}

bool Font::isSmooth() const
{
    return impl().smooth;
}

} // namespace zk

namespace zk
{
namespace priv
{

// Made at the first request and shared from then on, so all holders see the same pointer change
// when the font moves or dies.
std::shared_ptr<FontLink> FontLink::of(const Font& font)
{
    if (!font.m_link)
    {
        font.m_link = std::make_shared<FontLink>();
        font.m_link->font = &font;
    }
    return font.m_link;
}

std::uint64_t FontLink::pageId(const Font& font, unsigned int characterSize)
{
    const Font::Impl& state = font.impl();
    // Searches the map directly instead of calling page, so that asking for the id neither makes a
    // page nor renews its last use.
    const auto found = state.pages.find(characterSize);
    return found != state.pages.end() ? found->second.id : state.loadId;
}

std::uint64_t FontLink::texels(const Font& font)
{
    return font.impl().pageTexels;
}

// Uses glyphs the caller already holds, which saves the two lookups that getKerning makes.
float FontLink::kerning(const Font& font, std::uint32_t first, const Glyph& firstGlyph,
                        std::uint32_t second, const Glyph& secondGlyph, unsigned int characterSize)
{
    return font.impl().kerning(first, firstGlyph, second, secondGlyph, characterSize);
}

} // namespace priv
} // namespace zk
