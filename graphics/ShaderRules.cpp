/*
 * Decides, without calling OpenGL itself, whether shaders are usable and which textures a shader
 * may hold, from values its callers have queried. The checks that write to err() also report the
 * refusal in their result.
 */
#include "ShaderRules.hpp"

#include <zk/Err.hpp>

#include <cstdint>
#include <ostream>

namespace zk::priv
{

bool shadersSupported(int multitexture, int shadingLanguage100, int shaderObjects, int vertexShader,
                      int fragmentShader)
{
    return multitexture != 0 && shadingLanguage100 != 0 && shaderObjects != 0 &&
           vertexShader != 0 && fragmentShader != 0;
}

bool checkShaderSupport(bool available, const char* failure)
{
    if (!available)
        err() << failure << ": your system doesn't support shaders "
              << "(you should test Shader::isAvailable() before trying to use the Shader class)"
              << std::endl;
    return available;
}

bool hasFreeTextureUnit(std::size_t recorded, int unitLimit)
{
    // With 4 units, a third texture fits (2 + 1 < 4) and a fourth does not (3 + 1 = 4); a limit of
    // 0 or less refuses all.
    return unitLimit > 0 &&
           static_cast<std::uint64_t>(recorded) + 1 < static_cast<std::uint64_t>(unitLimit);
}

bool recordShaderTexture(std::map<int, const Texture*>& textures, int location,
                         const Texture& texture, const std::string& name, int unitLimit)
{
    const auto recorded = textures.find(location);
    if (recorded != textures.end())
    {
        // Replacing needs no free unit, so it works even when all are taken.
        recorded->second = &texture;
        return true;
    }

    if (!hasFreeTextureUnit(textures.size(), unitLimit))
    {
        err() << "Impossible to use texture \"" << name
              << "\" for shader: all available texture units are used" << std::endl;
        return false;
    }

    textures.emplace(location, &texture);
    return true;
}

} // namespace zk::priv
