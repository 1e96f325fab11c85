// Runs a fuzzed sequence of operations on two zk::Image objects (create, copy with fuzzed
// rectangles and positions, with and without alpha, copies into itself, createMaskFromColor,
// the flips, setPixel, copying and moving the objects) and the same operations on PixelModel,
// and checks after each one that the image holds exactly the model's pixels and wrote no
// message. Flipping twice restores the image, and the two flips commute.
#include "FuzzInput.hpp"
#include "FuzzSupport.hpp"
#include "PixelModel.hpp"

#include <zk/Image.hpp>

#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace
{

using zk::Color;
using zk::Image;
using zk::fuzz::FuzzInput;
using zk::fuzz::PixelModel;
using zk::fuzz::require;

zk::fuzz::MessageCounter* messages = nullptr;

// Sizes stay small: the properties are the same at any size and each pixel is compared.
constexpr unsigned int largestSide = 24;

Color takeColor(FuzzInput& input)
{
    const std::uint32_t value = input.take<std::uint32_t>();
    return Color(static_cast<std::uint8_t>(value >> 24), static_cast<std::uint8_t>(value >> 16),
                 static_cast<std::uint8_t>(value >> 8), static_cast<std::uint8_t>(value));
}

// A coordinate near the image's size most of the time, any 32-bit value sometimes.
unsigned int takePosition(FuzzInput& input)
{
    const std::uint8_t kind = input.take<std::uint8_t>();
    if (kind < 0xF0)
        return kind % (largestSide + 4);
    const unsigned int raw = input.take<std::uint32_t>();
    return kind & 1 ? raw : 0xFFFFFFFFu - raw % 8;
}

// A rectangle field: small and signed mostly, extreme sometimes.
int takeRectField(FuzzInput& input)
{
    const std::uint8_t kind = input.take<std::uint8_t>();
    if (kind < 0xE0)
        return static_cast<int>(kind % 40) - 8;
    const std::uint32_t raw = input.take<std::uint32_t>();
    std::int32_t value = 0;
    std::memcpy(&value, &raw, sizeof value);
    return value;
}

void requireSame(const Image& image, const PixelModel& model, const char* after)
{
    require(image.getSize() == zk::Vector2u(model.width, model.height), after);
    if (model.pixels.empty())
    {
        require(image.getPixelsPtr() == nullptr, after);
        require(messages->take() == 1, "an empty image's pixels give one message");
        return;
    }
    const unsigned char* bytes = image.getPixelsPtr();
    require(bytes != nullptr, after);
    for (std::size_t i = 0; i < model.pixels.size(); ++i)
    {
        const Color pixel = model.pixels[i];
        const unsigned char* got = bytes + i * 4;
        require(got[0] == pixel.r && got[1] == pixel.g && got[2] == pixel.b && got[3] == pixel.a,
                after);
    }
    require(messages->take() == 0, "image operations write no message");
}

// A width x height image whose pixels are the input's next bytes, repeated.
void createFromBytes(FuzzInput& input, Image& image, PixelModel& model)
{
    const unsigned int width = input.takeBelow(largestSide + 1);
    const unsigned int height = input.takeBelow(largestSide + 1);
    std::vector<unsigned char> bytes(std::size_t{width} * height * 4 + 4);
    const std::size_t distinct = 4 * (1 + input.takeBelow(8));
    for (std::size_t i = 0; i < distinct && i < bytes.size(); ++i)
        bytes[i] = input.take<std::uint8_t>();
    for (std::size_t i = distinct; i < bytes.size(); ++i)
        bytes[i] = static_cast<unsigned char>(bytes[i - distinct] + i / distinct);
    image.create(width, height, bytes.data());
    model = PixelModel(width, height, Color());
    for (std::size_t i = 0; i < model.pixels.size(); ++i)
        model.pixels[i] = Color(bytes[i * 4], bytes[i * 4 + 1], bytes[i * 4 + 2], bytes[i * 4 + 3]);
}

// Flipping twice gives the image back, and the order of the two flips does not matter.
void checkFlipsUndo(const Image& image, const PixelModel& model)
{
    Image horizontal = image;
    horizontal.flipHorizontally();
    horizontal.flipHorizontally();
    requireSame(horizontal, model, "flipping horizontally twice restores the image");
    Image vertical = image;
    vertical.flipVertically();
    vertical.flipVertically();
    requireSame(vertical, model, "flipping vertically twice restores the image");

    Image first = image;
    first.flipHorizontally();
    first.flipVertically();
    Image second = image;
    second.flipVertically();
    second.flipHorizontally();
    PixelModel both = model;
    both.flipHorizontally();
    both.flipVertically();
    requireSame(first, both, "the flips commute");
    requireSame(second, both, "the flips commute");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    messages = &zk::fuzz::MessageCounter::install();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    FuzzInput input(data, size);
    Image images[2];
    PixelModel models[2];
    for (int i = 0; i < 2; ++i)
    {
        createFromBytes(input, images[i], models[i]);
        requireSame(images[i], models[i], "create gives the pixels passed");
    }

    for (unsigned int step = 0; step < 64 && input.remaining() > 0; ++step)
    {
        const std::uint8_t operation = input.take<std::uint8_t>();
        const int target = operation & 1;
        Image& image = images[target];
        PixelModel& model = models[target];
        const char* after = "an operation changes the pixels as the model does";
        switch ((operation >> 1) % 10)
        {
        case 0: // setPixel, then getPixel at the same place
            if (!model.pixels.empty())
            {
                const unsigned int x = input.takeBelow(model.width);
                const unsigned int y = input.takeBelow(model.height);
                const Color color = takeColor(input);
                image.setPixel(x, y, color);
                model.at(x, y) = color;
                require(image.getPixel(x, y) == color, "getPixel gives what setPixel set");
                after = "setPixel changes one pixel";
            }
            break;
        case 1: // getPixel anywhere
            if (!model.pixels.empty())
            {
                const unsigned int x = input.takeBelow(model.width);
                const unsigned int y = input.takeBelow(model.height);
                require(image.getPixel(x, y) == model.at(x, y), "getPixel gives the pixel");
            }
            break;
        case 2: // copy from the other image
        case 3: // copy from the image itself
        {
            const bool itself = (operation >> 1) % 10 == 3;
            const unsigned int destX = takePosition(input);
            const unsigned int destY = takePosition(input);
            const int left = takeRectField(input);
            const int top = takeRectField(input);
            const int width = takeRectField(input);
            const int height = takeRectField(input);
            const zk::IntRect rect(left, top, width, height);
            const bool applyAlpha = input.takeBool();
            const PixelModel source = itself ? model : models[1 - target];
            image.copy(itself ? image : images[1 - target], destX, destY, rect, applyAlpha);
            model.copy(source, destX, destY, rect, applyAlpha);
            after = applyAlpha ? "copy blends the clipped rectangle"
                               : "copy puts the clipped rectangle";
            break;
        }
        case 4: // createMaskFromColor, with a colour the image holds or any colour
        {
            Color color = takeColor(input);
            if (!model.pixels.empty() && input.takeBool())
                color =
                    model.pixels[input.takeBelow(static_cast<unsigned int>(model.pixels.size()))];
            const std::uint8_t alpha = input.take<std::uint8_t>();
            image.createMaskFromColor(color, alpha);
            model.createMaskFromColor(color, alpha);
            after = "createMaskFromColor changes the alpha of exact matches only";
            break;
        }
        case 5:
            image.flipHorizontally();
            model.flipHorizontally();
            after = "flipHorizontally mirrors the columns";
            break;
        case 6:
            image.flipVertically();
            model.flipVertically();
            after = "flipVertically mirrors the rows";
            break;
        case 7:
            checkFlipsUndo(image, model);
            break;
        case 8: // a new image, of one colour, from bytes, or from no bytes at all
        {
            const std::uint8_t kind = input.take<std::uint8_t>() % 3;
            if (kind == 0)
            {
                const unsigned int width = input.takeBelow(largestSide + 1);
                const unsigned int height = input.takeBelow(largestSide + 1);
                const Color color = takeColor(input);
                image.create(width, height, color);
                model = PixelModel(width, height, color);
            }
            else if (kind == 1)
            {
                createFromBytes(input, image, model);
            }
            else
            {
                image.create(input.takeBelow(4), input.takeBelow(4), nullptr);
                model = PixelModel();
            }
            after = "create makes the image asked for";
            break;
        }
        case 9: // copies and moves of the object
        {
            const Image copied = image;
            requireSame(copied, model, "a copied image has the same pixels");
            Image moved = std::move(images[1 - target]);
            requireSame(images[1 - target], PixelModel(), "a moved-from image is empty");
            requireSame(moved, models[1 - target], "a moved image keeps its pixels");
            images[1 - target] = copied;
            models[1 - target] = model;
            break;
        }
        }
        requireSame(images[0], models[0], after);
        requireSame(images[1], models[1], after);
    }
    return 0;
}
