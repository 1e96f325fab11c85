// Loads the fuzzed bytes as an image file from memory, from a file and from streams that hand
// them over in short reads, and checks what the loader promises: the same result every way, an
// empty image after a failure, width x height x 4 bytes after a success, one message per
// failure. Streams that fail (a read error partway, a size larger than the data, a seek that
// fails, no size) must fail the load; a stream whose tell fails, or whose reads claim more than
// was asked, loads as memory does; one that announces fewer bytes than it holds loads as its
// first bytes do from memory.
#include "FuzzSupport.hpp"

#include "graphics/image/ImageLoader.hpp"

#include <zk/Image.hpp>
#include <zk/InputStream.hpp>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include <unistd.h>

namespace
{

using zk::fuzz::require;

zk::fuzz::MessageCounter* messages = nullptr;

// The file the bytes are written to for loadFromFile, in a folder of the run's own.
std::string folder;
std::string filePath;

void removeFolder()
{
    std::remove(filePath.c_str());
    rmdir(folder.c_str());
}

// A stream over the bytes, which hands them over in short reads of varying length and starts
// at its end, so that the loader has to seek back to the start. A fault can be set.
class FuzzStream : public zk::InputStream
{
public:
    enum class Fault
    {
        None,
        ReadError,    // reads fail once `cut` bytes have been read
        SizeTooLarge, // announces `cut` bytes more than it holds
        SeekFails,
        NoSize,
        TellFails,
        OverReports,  // each read copies what was asked and answers `cut` bytes more
        SizeTooSmall, // announces `cut` bytes fewer than it holds
    };

    FuzzStream(const std::uint8_t* data, std::size_t size, Fault fault = Fault::None,
               std::size_t cut = 0)
        : m_data(data), m_size(size), m_position(size), m_fault(fault), m_cut(cut)
    {
    }

    std::int64_t read(void* data, std::int64_t size) override
    {
        if (m_fault == Fault::ReadError && m_position >= m_cut)
            return -1;
        static const std::int64_t lengths[] = {1, 7, 64, 3, 1000, 2, 4096};
        // Every read is short, except the over-reporting ones, whose count exceeds the request.
        std::int64_t count = m_fault == Fault::OverReports
                                 ? size
                                 : std::min<std::int64_t>(size, lengths[m_reads++ % 7]);
        count = std::min<std::int64_t>(count, static_cast<std::int64_t>(m_size - m_position));
        if (m_fault == Fault::ReadError)
            count = std::min<std::int64_t>(count, static_cast<std::int64_t>(m_cut - m_position));
        std::memcpy(data, m_data + m_position, static_cast<std::size_t>(count));
        m_position += static_cast<std::size_t>(count);
        if (m_fault == Fault::OverReports && count > 0)
            return count + static_cast<std::int64_t>(m_cut);
        return count;
    }

    std::int64_t seek(std::int64_t position) override
    {
        if (m_fault == Fault::SeekFails || position < 0 ||
            static_cast<std::uint64_t>(position) > m_size)
            return -1;
        m_position = static_cast<std::size_t>(position);
        return position;
    }

    std::int64_t tell() override
    {
        return m_fault == Fault::TellFails ? -1 : static_cast<std::int64_t>(m_position);
    }

    std::int64_t getSize() override
    {
        if (m_fault == Fault::NoSize)
            return -1;
        if (m_fault == Fault::SizeTooSmall)
            return static_cast<std::int64_t>(m_size - m_cut);
        const std::size_t extra = m_fault == Fault::SizeTooLarge ? m_cut : 0;
        return static_cast<std::int64_t>(m_size + extra);
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position;
    Fault m_fault;
    std::size_t m_cut;
    unsigned int m_reads = 0;
};

std::size_t byteCount(const zk::Image& image)
{
    return static_cast<std::size_t>(image.getSize().x) * image.getSize().y * 4;
}

// An empty image: 0x0, without pixels.
void requireEmpty(const zk::Image& image)
{
    require(image.getSize().x == 0 && image.getSize().y == 0, "a failed load leaves a 0x0 image");
    require(image.getPixelsPtr() == nullptr, "a failed load leaves no pixels");
    messages->take(); // getPixelsPtr's message about the empty image
}

// An image holding pixels, so that a failed load has something to clear.
zk::Image filledImage()
{
    zk::Image image;
    image.create(3, 2, zk::Color(10, 20, 30, 40));
    return image;
}

// Streams that fail somewhere: the load fails, whatever the bytes.
void loadFromFailingStreams(const std::uint8_t* data, std::size_t size)
{
    // Where the read error comes, and how much the size overstates, from the data's last byte.
    const std::size_t cut = size == 0 ? 0 : data[size - 1] % size;
    const struct
    {
        FuzzStream::Fault fault;
        std::size_t cut;
    } cases[] = {
        {FuzzStream::Fault::ReadError, cut},
        {FuzzStream::Fault::SizeTooLarge, 1 + cut},
        {FuzzStream::Fault::SizeTooLarge, 1 << 22},
        {FuzzStream::Fault::SeekFails, 0},
        {FuzzStream::Fault::NoSize, 0},
    };
    for (const auto& entry : cases)
    {
        // A read error is no error when the data is over before it.
        if (entry.fault == FuzzStream::Fault::ReadError && size == 0)
            continue;
        FuzzStream stream(data, size, entry.fault, entry.cut);
        zk::Image image = filledImage();
        require(!image.loadFromStream(stream), "a failing stream fails the load");
        require(messages->take() == 1, "a failed load writes one message");
        requireEmpty(image);
    }
}

// What one load gave: whether it succeeded and, if so, the size and pixels.
struct Loaded
{
    bool succeeded = false;
    zk::Vector2<unsigned int> size;
    std::vector<unsigned char> pixels;
};

// Checks the image after a load against the promises for success and failure, and keeps it.
Loaded loaded(const zk::Image& image, bool succeeded)
{
    Loaded result;
    result.succeeded = succeeded;
    const unsigned int written = messages->take();
    if (!succeeded)
    {
        require(written == 1, "a failed load writes one message");
        requireEmpty(image);
        return result;
    }
    require(written == 0, "a successful load writes nothing");
    require(image.getSize().x > 0 && image.getSize().y > 0, "a loaded image has pixels");
    const unsigned char* pixels = image.getPixelsPtr();
    require(pixels != nullptr, "a loaded image has a pixel array");
    result.size = image.getSize();
    result.pixels.assign(pixels, pixels + byteCount(image));
    return result;
}

void requireSameLoad(const Loaded& expected, const Loaded& got, const char* property)
{
    require(expected.succeeded == got.succeeded && expected.size == got.size &&
                expected.pixels == got.pixels,
            property);
}

Loaded loadFromMemory(const std::uint8_t* data, std::size_t size)
{
    zk::Image image;
    const bool succeeded = image.loadFromMemory(data, size);
    return loaded(image, succeeded);
}

Loaded loadFromStream(const std::uint8_t* data, std::size_t size, FuzzStream::Fault fault,
                      std::size_t cut)
{
    FuzzStream stream(data, size, fault, cut);
    zk::Image image = filledImage();
    const bool succeeded = image.loadFromStream(stream);
    return loaded(image, succeeded);
}

Loaded loadFromFile(const std::uint8_t* data, std::size_t size)
{
    std::FILE* file = std::fopen(filePath.c_str(), "wb");
    require(file != nullptr, "the fuzzer's file can be written");
    require(std::fwrite(data, 1, size, file) == size && std::fclose(file) == 0,
            "the fuzzer's file can be written");
    zk::Image image = filledImage();
    const bool succeeded = image.loadFromFile(filePath);
    return loaded(image, succeeded);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    messages = &zk::fuzz::MessageCounter::install();
    // Pictures of up to 4 megapixels: larger ones are legitimate for small compressed files and
    // would only slow the run; the limit's own checks run at any value.
    zk::Image::setMaximumPixelCount(std::uint64_t(1) << 22);

    const char* temporary = std::getenv("TMPDIR");
    std::string name =
        std::string(temporary && *temporary ? temporary : "/tmp") + "/zk-image-load-XXXXXX";
    require(mkdtemp(name.data()) != nullptr, "a temporary folder can be made");
    folder = name;
    filePath = folder + "/loaded";
    std::atexit(&removeFolder);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    messages->take();
    const Loaded fromMemory = loadFromMemory(data, size);
    const Loaded fromFile = loadFromFile(data, size);
    // An empty file is no image either, but only memory leaves the image unchanged then.
    requireSameLoad(fromMemory, fromFile, "memory and file give the same result");

    using Fault = FuzzStream::Fault;
    // How much a lying stream overstates its reads or understates its size, from the last byte.
    const std::size_t cut = size == 0 ? 0 : 1 + data[size - 1] % size;
    requireSameLoad(fromMemory, loadFromStream(data, size, Fault::None, 0),
                    "memory and a stream of short reads give the same result");
    requireSameLoad(fromMemory, loadFromStream(data, size, Fault::TellFails, 0),
                    "a stream whose tell fails loads as memory does");
    requireSameLoad(fromMemory, loadFromStream(data, size, Fault::OverReports, cut),
                    "a read that claims more than was asked counts as the bytes asked for");
    if (size > 0)
    {
        // The announced size is where the data ends: the first bytes alone, in an array of their
        // own length so that reading beyond it is caught.
        const std::vector<std::uint8_t> start(data, data + (size - cut));
        requireSameLoad(loadFromMemory(start.data(), start.size()),
                        loadFromStream(data, size, Fault::SizeTooSmall, cut),
                        "a stream loads the bytes it announces, as memory does");
    }

    if (fromMemory.succeeded)
    {
        // The loader's own array, whose length the image does not show.
        zk::priv::PixelBytes pixels;
        zk::Vector2<unsigned int> pictureSize;
        require(zk::priv::ImageLoader::getInstance().loadImageFromMemory(data, size, pixels,
                                                                         pictureSize),
                "a second load succeeds");
        require(pictureSize == fromMemory.size && pixels,
                "a loaded image has width x height pixels");
        require(std::memcmp(pixels.get(), fromMemory.pixels.data(), fromMemory.pixels.size()) == 0,
                "a second load gives the same pixels");

        // An image of the picture's size keeps its array for the load: whatever it held before
        // must be written over, every byte.
        for (const zk::Color fill : {zk::Color(0, 0, 0, 0), zk::Color(255, 254, 253, 252)})
        {
            zk::Image reused;
            reused.create(fromMemory.size.x, fromMemory.size.y, fill);
            const bool succeeded = reused.loadFromMemory(data, size);
            requireSameLoad(fromMemory, loaded(reused, succeeded),
                            "a load into an image of the same size writes every pixel");
        }
    }

    loadFromFailingStreams(data, size);
    return 0;
}
