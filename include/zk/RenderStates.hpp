#pragma once

#include <zk/Config.hpp>
#include <zk/BlendMode.hpp>
#include <zk/Transform.hpp>

namespace zk
{

class Shader;
class Texture;

/// The states of one draw call. The texture and shader pointers do not own their objects: the
/// caller keeps them alive until the draw returns. Null draws untextured, with the fixed
/// pipeline. A single state converts implicitly, so a draw call can be given just a blend mode,
/// a transform, a texture or a shader.
struct ZK_GRAPHICS_API RenderStates
{
    /// Alpha blending, identity transform, no texture, no shader.
    RenderStates();

    /// The given blend mode; the other states take their defaults.
    /// \param mode The blend mode.
    constexpr RenderStates(const BlendMode& mode) : blendMode(mode) {}

    /// The given transform; the other states take their defaults.
    /// \param statesTransform The transform.
    RenderStates(const Transform& statesTransform);

    /// The given texture; the other states take their defaults.
    /// \param statesTexture The texture, or null.
    RenderStates(const Texture* statesTexture);

    /// The given shader; the other states take their defaults.
    /// \param statesShader The shader, or null.
    RenderStates(const Shader* statesShader);

    /// All four states.
    /// \param mode The blend mode.
    /// \param statesTransform The transform.
    /// \param statesTexture The texture, or null.
    /// \param statesShader The shader, or null.
    constexpr RenderStates(const BlendMode& mode, const Transform& statesTransform,
                           const Texture* statesTexture, const Shader* statesShader)
        : blendMode(mode), transform(statesTransform), texture(statesTexture), shader(statesShader)
    {
    }

    /// Alpha blending, identity transform, no texture, no shader.
    static const RenderStates Default;

    BlendMode blendMode;              ///< How the drawn pixels are mixed with the target's.
    Transform transform;              ///< The transform applied to the vertices.
    const Texture* texture = nullptr; ///< The texture drawn with, or null.
    const Shader* shader = nullptr;   ///< The shader drawn with, or null.
};

} // namespace zk
