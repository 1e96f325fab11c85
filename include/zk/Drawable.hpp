#pragma once

#include <zk/RenderStates.hpp>

namespace zk
{

class RenderTarget;

/// Something that can draw itself into a render target, through the target's vertex draw.
class Drawable
{
public:
    /// Destroys the drawable.
    virtual ~Drawable() = default;

protected:
    friend class RenderTarget;

    /// Draws the object into the target with the given states (a copy the object may adjust).
    /// \param target The target drawn into.
    /// \param states The states of the draw.
    virtual void draw(RenderTarget& target, RenderStates states) const = 0;

private:
    // What RenderTarget::draw calls: draw() with a copy of the states. Sprites and shapes, drawn
    // the most, draw from the caller's states without the copy.
    virtual void drawTo(RenderTarget& target, const RenderStates& states) const
    {
        draw(target, states);
    }
};

} // namespace zk
