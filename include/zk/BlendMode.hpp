#pragma once

#include <zk/Config.hpp>

namespace zk
{

// How drawn pixels are mixed with the target's: per channel, source x source factor is
// combined with destination x destination factor by the equation, with separate factors and
// equation for the colour channels and for alpha.
struct ZK_GRAPHICS_API BlendMode
{
    // The enumerator order is not the order of the OpenGL constants they stand for.
    enum Factor
    {
        Zero = 0,             // (0, 0, 0, 0)
        One = 1,              // (1, 1, 1, 1)
        SrcColor = 2,         // (src.r, src.g, src.b, src.a)
        OneMinusSrcColor = 3, // (1, 1, 1, 1) - (src.r, src.g, src.b, src.a)
        DstColor = 4,         // (dst.r, dst.g, dst.b, dst.a)
        OneMinusDstColor = 5, // (1, 1, 1, 1) - (dst.r, dst.g, dst.b, dst.a)
        SrcAlpha = 6,         // (src.a, src.a, src.a, src.a)
        OneMinusSrcAlpha = 7, // (1, 1, 1, 1) - (src.a, src.a, src.a, src.a)
        DstAlpha = 8,         // (dst.a, dst.a, dst.a, dst.a)
        OneMinusDstAlpha = 9  // (1, 1, 1, 1) - (dst.a, dst.a, dst.a, dst.a)
    };

    enum Equation
    {
        Add = 0,     // source term + destination term
        Subtract = 1 // source term - destination term
    };

    // Alpha blending, equal to BlendAlpha.
    constexpr BlendMode() = default;

    // The same factors and equation for the colour channels and for alpha.
    constexpr BlendMode(Factor sourceFactor, Factor destinationFactor, Equation blendEquation = Add)
        : colorSrcFactor(sourceFactor), colorDstFactor(destinationFactor),
          colorEquation(blendEquation), alphaSrcFactor(sourceFactor),
          alphaDstFactor(destinationFactor), alphaEquation(blendEquation)
    {
    }

    constexpr BlendMode(Factor colorSourceFactor, Factor colorDestinationFactor,
                        Equation colorBlendEquation, Factor alphaSourceFactor,
                        Factor alphaDestinationFactor, Equation alphaBlendEquation)
        : colorSrcFactor(colorSourceFactor), colorDstFactor(colorDestinationFactor),
          colorEquation(colorBlendEquation), alphaSrcFactor(alphaSourceFactor),
          alphaDstFactor(alphaDestinationFactor), alphaEquation(alphaBlendEquation)
    {
    }

    Factor colorSrcFactor = SrcAlpha;
    Factor colorDstFactor = OneMinusSrcAlpha;
    Equation colorEquation = Add;
    Factor alphaSrcFactor = One;
    Factor alphaDstFactor = OneMinusSrcAlpha;
    Equation alphaEquation = Add;
};

// Whether all six fields are equal.
constexpr bool operator==(const BlendMode& left, const BlendMode& right)
{
    return left.colorSrcFactor == right.colorSrcFactor &&
           left.colorDstFactor == right.colorDstFactor &&
           left.colorEquation == right.colorEquation &&
           left.alphaSrcFactor == right.alphaSrcFactor &&
           left.alphaDstFactor == right.alphaDstFactor && left.alphaEquation == right.alphaEquation;
}

constexpr bool operator!=(const BlendMode& left, const BlendMode& right)
{
    return !(left == right);
}

// Blends by the source's alpha: (SrcAlpha, OneMinusSrcAlpha, Add, One, OneMinusSrcAlpha, Add).
extern ZK_GRAPHICS_API const BlendMode BlendAlpha;
// Adds the source, weighted by its alpha: (SrcAlpha, One, Add, One, One, Add).
extern ZK_GRAPHICS_API const BlendMode BlendAdd;
// Multiplies source and destination: (DstColor, Zero, Add, DstColor, Zero, Add).
extern ZK_GRAPHICS_API const BlendMode BlendMultiply;
// Overwrites the destination: (One, Zero, Add, One, Zero, Add).
extern ZK_GRAPHICS_API const BlendMode BlendNone;

} // namespace zk
