#pragma once

#include <zk/Config.hpp>
#include <zk/BlendMode.hpp>
#include <zk/Transform.hpp>

namespace zk
{

class Shader;
class Texture;

// The states of one draw call. The texture and shader pointers do not own their objects: the
// caller keeps them alive until the draw returns. Null draws untextured, with the fixed
// pipeline. A single state converts implicitly, so a draw call can be given just a blend mode,
// a transform, a texture or a shader.
struct ZK_GRAPHICS_API RenderStates
{
    // Alpha blending, identity transform, no texture, no shader.
    RenderStates();

    // The given blend mode; the other states take their defaults.
    constexpr RenderStates(const BlendMode& mode) : blendMode(mode) {}

    // The given transform; the other states take their defaults.
    RenderStates(const Transform& statesTransform);

    // The given texture; the other states take their defaults.
    RenderStates(const Texture* statesTexture);

    // The given shader; the other states take their defaults.
    RenderStates(const Shader* statesShader);

    constexpr RenderStates(const BlendMode& mode, const Transform& statesTransform,
                           const Texture* statesTexture, const Shader* statesShader)
        : blendMode(mode), transform(statesTransform), texture(statesTexture), shader(statesShader)
    {
    }

    // Alpha blending, identity transform, no texture, no shader.
    static const RenderStates Default;

    BlendMode blendMode;
    Transform transform;
    const Texture* texture = nullptr;
    const Shader* shader = nullptr;
};

} // namespace zk
