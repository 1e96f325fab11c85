// Loads the fuzzed bytes as an image file from memory and from a stream that hands them over in
// short reads, and checks what the loader promises: the same result both ways, an empty image
// after a failure, width x height x 4 bytes after a success, one message per failure. Streams
// that fail (a read error partway, a size larger than the data, a seek that fails, no size) must
// fail the load.
#include "FuzzSupport.hpp"

#include "graphics/ImageLoader.hpp"

#include <zk/Image.hpp>
#include <zk/InputStream.hpp>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{

using zk::fuzz::require;

zk::fuzz::MessageCounter* messages = nullptr;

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
        std::int64_t count = std::min<std::int64_t>(size, lengths[m_reads++ % 7]);
        count = std::min<std::int64_t>(count, static_cast<std::int64_t>(m_size - m_position));
        if (m_fault == Fault::ReadError)
            count = std::min<std::int64_t>(count, static_cast<std::int64_t>(m_cut - m_position));
        std::memcpy(data, m_data + m_position, static_cast<std::size_t>(count));
        m_position += static_cast<std::size_t>(count);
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

    std::int64_t tell() override { return static_cast<std::int64_t>(m_position); }

    std::int64_t getSize() override
    {
        if (m_fault == Fault::NoSize)
            return -1;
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

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    messages = &zk::fuzz::MessageCounter::install();
    // Pictures of up to 4 megapixels: larger ones are legitimate for small compressed files and
    // would only slow the run; the limit's own checks run at any value.
    zk::Image::setMaximumPixelCount(std::uint64_t(1) << 22);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    messages->take();
    zk::Image fromMemory;
    const bool memoryLoaded = fromMemory.loadFromMemory(data, size);
    const unsigned int memoryMessages = messages->take();

    FuzzStream stream(data, size);
    zk::Image fromStream = filledImage();
    const bool streamLoaded = fromStream.loadFromStream(stream);
    const unsigned int streamMessages = messages->take();

    require(memoryLoaded == streamLoaded, "memory and stream give the same success");
    if (!memoryLoaded)
    {
        // Without data the memory load leaves the image as it was: empty here too.
        require(memoryMessages == 1 && streamMessages == 1, "a failed load writes one message");
        requireEmpty(fromMemory);
        requireEmpty(fromStream);
        loadFromFailingStreams(data, size);
        return 0;
    }

    require(memoryMessages == 0 && streamMessages == 0, "a successful load writes nothing");
    require(fromMemory.getSize() == fromStream.getSize(), "memory and stream give the same size");
    require(fromMemory.getSize().x > 0 && fromMemory.getSize().y > 0, "a loaded image has pixels");
    const unsigned char* memoryPixels = fromMemory.getPixelsPtr();
    const unsigned char* streamPixels = fromStream.getPixelsPtr();
    require(memoryPixels && streamPixels, "a loaded image has a pixel array");
    require(std::memcmp(memoryPixels, streamPixels, byteCount(fromMemory)) == 0,
            "memory and stream give the same pixels");

    // The loader's own array, whose length the image does not show.
    zk::priv::PixelBytes pixels;
    zk::Vector2<unsigned int> pictureSize;
    require(
        zk::priv::ImageLoader::getInstance().loadImageFromMemory(data, size, pixels, pictureSize),
        "a second load succeeds");
    require(pictureSize == fromMemory.getSize() && pixels,
            "a loaded image has width x height pixels");
    require(std::memcmp(pixels.get(), memoryPixels, byteCount(fromMemory)) == 0,
            "a second load gives the same pixels");

    loadFromFailingStreams(data, size);
    return 0;
}
