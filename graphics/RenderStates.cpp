#include <zk/RenderStates.hpp>

namespace zk
{

// Built from its own blend mode rather than a copy of BlendAlpha, and constant-initialised, so
// its value does not depend on the order in which static initialisers run.
const RenderStates RenderStates::Default(BlendMode(BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha,
                                                   BlendMode::Add, BlendMode::One,
                                                   BlendMode::OneMinusSrcAlpha, BlendMode::Add));

RenderStates::RenderStates() : blendMode(BlendAlpha)
{
}

RenderStates::RenderStates(const Transform& statesTransform)
    : blendMode(BlendAlpha), transform(statesTransform)
{
}

RenderStates::RenderStates(const Texture* statesTexture)
    : blendMode(BlendAlpha), texture(statesTexture)
{
}

RenderStates::RenderStates(const Shader* statesShader) : blendMode(BlendAlpha), shader(statesShader)
{
}

} // namespace zk
