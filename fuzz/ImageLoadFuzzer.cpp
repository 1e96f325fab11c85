// Loads the fuzzed bytes as an image file from memory, from a file and from streams that hand
// them over in short reads, and checks what the loader promises: the same result every way, an
// empty image after a failure, width x height x 4 bytes after a success, one message per
// failure. Streams that fail (a read error partway, a size larger than the data, a seek that
// fails, no size) must fail the load; a stream whose tell fails, or whose reads claim more than
// was asked, loads as memory does; one that announces fewer bytes than it holds loads as its
// first bytes do from memory.
#include "FuzzStream.hpp"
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


namespace
{

using zk::fuzz::require;

zk::fuzz::MessageCounter* messages = nullptr;

using zk::fuzz::FuzzStream;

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
    const std::string& path = zk::fuzz::writeFuzzFile("image-load", data, size);
    zk::Image image = filledImage();
    const bool succeeded = image.loadFromFile(path);
    return loaded(image, succeeded);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    messages = &zk::fuzz::MessageCounter::install();
    // Pictures of up to 4 megapixels: larger ones are legitimate for small compressed files and
    // would only slow the run; the limit's own checks run at any value.
    zk::Image::setMaximumPixelCount(std::uint64_t(1) << 22);

    zk::fuzz::fuzzFile("image-load");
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
