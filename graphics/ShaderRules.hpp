#pragma once

#include <zk/priv/InternalApi.hpp>

#include <cstddef>
#include <map>
#include <string>

// The decisions of Shader that depend on what the driver answers, as functions of those
// answers.
namespace zk
{
class Texture;
}

namespace zk::priv
{

// Whether shaders can be used, from the loader's flags of the five extensions they need.
ZK_GRAPHICS_INTERNAL bool shadersSupported(int multitexture, int shadingLanguage100,
                                           int shaderObjects, int vertexShader, int fragmentShader);

// Returns `available`; when it is false, writes the message that `failure` (what could not be
// done, such as "Failed to create a shader") is due to the missing shader support.
ZK_GRAPHICS_INTERNAL bool checkShaderSupport(bool available, const char* failure);

// Whether one more texture can be recorded beside `recorded` others when the driver has
// `unitLimit` units: unit 0 is kept for the texture being drawn.
ZK_GRAPHICS_INTERNAL bool hasFreeTextureUnit(std::size_t recorded, int unitLimit);

// Records `texture` for the sampler `name` at `location`: a sampler already recorded gets the
// new texture; a new one is added while a unit is free, and refused with a message otherwise.
// Returns whether the texture is recorded.
ZK_GRAPHICS_INTERNAL bool recordShaderTexture(std::map<int, const Texture*>& textures, int location,
                                              const Texture& texture, const std::string& name,
                                              int unitLimit);

} // namespace zk::priv
