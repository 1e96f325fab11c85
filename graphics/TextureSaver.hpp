#pragma once

#include <zk/NonCopyable.hpp>

namespace zk::priv
{

// Saves the 2D texture bound in the current context and binds it again at the end of the
// scope, so that a texture operation leaves the caller's binding as it found it.
class TextureSaver : NonCopyable
{
public:
    TextureSaver();
    ~TextureSaver();

private:
    int m_textureBinding;
};

} // namespace zk::priv
