// A library of the application's own (a DLL in the DLL build) whose static holds a texture:
// the static goes when the library is unloaded, at the end of the process, after the
// application's own statics.
#include "exit/StaticsInALibrary.hpp"

#include <zk/Image.hpp>
#include <zk/Texture.hpp>

#include <vector>

namespace
{

std::vector<zk::Texture> held;

} // namespace

bool holdTextureInLibrary()
{
    zk::Image image;
    image.create(4, 4, zk::Color::Green);
    held.emplace_back();
    return held.back().loadFromImage(image);
}
