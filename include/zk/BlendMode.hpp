#pragma once

#include <zk/Config.hpp>

namespace zk
{

/// How drawn pixels are mixed with the target's: per channel, source x source factor is
/// combined with destination x destination factor by the equation, with separate factors and
/// equation for the colour channels and for alpha.
///
/// Compositing a render texture: drawn into with BlendAlpha after a clear to
/// Color::Transparent, a RenderTexture holds premultiplied colours (each already multiplied by
/// its alpha). Draw its texture with BlendPremultipliedAlpha, which does not multiply them
/// again; with BlendAlpha the half-transparent parts come out too dark (a red of alpha 128
/// drawn over white gives 191, 127, 127 instead of the 255, 127, 127 that drawing the same red
/// directly gives):
/// \code
/// layer.clear(zk::Color::Transparent);
/// layer.draw(shapes);
/// layer.display();
/// window.draw(zk::Sprite(layer.getTexture()), zk::RenderStates(zk::BlendPremultipliedAlpha));
/// \endcode
/// To fade such a sprite, tint it with the same value in all four channels
/// (Color(a, a, a, a)), which keeps its colours premultiplied.
struct ZK_GRAPHICS_API BlendMode
{
    /// The factor a colour is multiplied with. The enumerator order is not the order of the
    /// OpenGL constants they stand for.
    enum Factor
    {
        Zero = 0,             ///< (0, 0, 0, 0)
        One = 1,              ///< (1, 1, 1, 1)
        SrcColor = 2,         ///< (src.r, src.g, src.b, src.a)
        OneMinusSrcColor = 3, ///< (1, 1, 1, 1) - (src.r, src.g, src.b, src.a)
        DstColor = 4,         ///< (dst.r, dst.g, dst.b, dst.a)
        OneMinusDstColor = 5, ///< (1, 1, 1, 1) - (dst.r, dst.g, dst.b, dst.a)
        SrcAlpha = 6,         ///< (src.a, src.a, src.a, src.a)
        OneMinusSrcAlpha = 7, ///< (1, 1, 1, 1) - (src.a, src.a, src.a, src.a)
        DstAlpha = 8,         ///< (dst.a, dst.a, dst.a, dst.a)
        OneMinusDstAlpha = 9  ///< (1, 1, 1, 1) - (dst.a, dst.a, dst.a, dst.a)
    };

    /// How the weighted source and destination are combined.
    enum Equation
    {
        Add = 0,     ///< source term + destination term
        Subtract = 1 ///< source term - destination term
    };

    /// Alpha blending, equal to BlendAlpha.
    constexpr BlendMode() = default;

    /// The same factors and equation for the colour channels and for alpha.
    /// \param sourceFactor The factor of the source.
    /// \param destinationFactor The factor of the destination.
    /// \param blendEquation How the two terms are combined.
    constexpr BlendMode(Factor sourceFactor, Factor destinationFactor, Equation blendEquation = Add)
        : colorSrcFactor(sourceFactor), colorDstFactor(destinationFactor),
          colorEquation(blendEquation), alphaSrcFactor(sourceFactor),
          alphaDstFactor(destinationFactor), alphaEquation(blendEquation)
    {
    }

    /// Separate factors and equations for the colour channels and for alpha.
    /// \param colorSourceFactor The factor of the source's colour channels.
    /// \param colorDestinationFactor The factor of the destination's colour channels.
    /// \param colorBlendEquation How the colour terms are combined.
    /// \param alphaSourceFactor The factor of the source's alpha.
    /// \param alphaDestinationFactor The factor of the destination's alpha.
    /// \param alphaBlendEquation How the alpha terms are combined.
    constexpr BlendMode(Factor colorSourceFactor, Factor colorDestinationFactor,
                        Equation colorBlendEquation, Factor alphaSourceFactor,
                        Factor alphaDestinationFactor, Equation alphaBlendEquation)
        : colorSrcFactor(colorSourceFactor), colorDstFactor(colorDestinationFactor),
          colorEquation(colorBlendEquation), alphaSrcFactor(alphaSourceFactor),
          alphaDstFactor(alphaDestinationFactor), alphaEquation(alphaBlendEquation)
    {
    }

    Factor colorSrcFactor = SrcAlpha;         ///< The factor of the source's colour channels.
    Factor colorDstFactor = OneMinusSrcAlpha; ///< The factor of the destination's colour channels.
    Equation colorEquation = Add;             ///< How the colour terms are combined.
    Factor alphaSrcFactor = One;              ///< The factor of the source's alpha.
    Factor alphaDstFactor = OneMinusSrcAlpha; ///< The factor of the destination's alpha.
    Equation alphaEquation = Add;             ///< How the alpha terms are combined.
};

/// Whether all six fields are equal.
/// \param left The first mode.
/// \param right The second mode.
/// \return True when the modes are equal.
constexpr bool operator==(const BlendMode& left, const BlendMode& right)
{
    return left.colorSrcFactor == right.colorSrcFactor &&
           left.colorDstFactor == right.colorDstFactor &&
           left.colorEquation == right.colorEquation &&
           left.alphaSrcFactor == right.alphaSrcFactor &&
           left.alphaDstFactor == right.alphaDstFactor && left.alphaEquation == right.alphaEquation;
}

/// Whether any of the six fields differs.
/// \param left The first mode.
/// \param right The second mode.
/// \return True when the modes differ.
constexpr bool operator!=(const BlendMode& left, const BlendMode& right)
{
    return !(left == right);
}

/// Blends by the source's alpha: (SrcAlpha, OneMinusSrcAlpha, Add, One, OneMinusSrcAlpha, Add).
extern ZK_GRAPHICS_API const BlendMode BlendAlpha;
/// Adds the source, weighted by its alpha: (SrcAlpha, One, Add, One, One, Add).
extern ZK_GRAPHICS_API const BlendMode BlendAdd;
/// Multiplies source and destination: (DstColor, Zero, Add, DstColor, Zero, Add).
extern ZK_GRAPHICS_API const BlendMode BlendMultiply;
/// Overwrites the destination: (One, Zero, Add, One, Zero, Add).
extern ZK_GRAPHICS_API const BlendMode BlendNone;
/// Blends a source whose colours are already multiplied by its alpha, such as a render
/// texture's (see BlendMode): (One, OneMinusSrcAlpha, Add, One, OneMinusSrcAlpha, Add).
extern ZK_GRAPHICS_API const BlendMode BlendPremultipliedAlpha;

} // namespace zk
