/*
 * Checks the preset blend modes, the constructors and the equality operators of zk::BlendMode. The
 * presets and the longer constructor calls go through hasFields, which reads the six public fields
 * itself rather than using operator==, so a broken operator can't hide a misplaced value. The last
 * test then covers the operators, changing one field of BlendAlpha at a time. A copy of BlendAdd
 * made by a namespace-scope initialiser goes through the same table as the presets.
 */
#include <zk/BlendMode.hpp>

#include <gtest/gtest.h>

using zk::BlendMode;

namespace
{

// Read during the program's dynamic initialisation, before main.
const BlendMode addSeenBeforeMain = zk::BlendAdd;

// Expected values, filled by position from brace lists: the colour triple first, then the alpha
// one. Both factors of a pair have the same type, so swapping them in a row still compiles.
struct Fields
{
    BlendMode::Factor colorSrc, colorDst;
    BlendMode::Equation colorEq;
    BlendMode::Factor alphaSrc, alphaDst;
    BlendMode::Equation alphaEq;
};

::testing::AssertionResult hasFields(const BlendMode& mode, const Fields& f)
{
    if (mode.colorSrcFactor == f.colorSrc && mode.colorDstFactor == f.colorDst &&
        mode.colorEquation == f.colorEq && mode.alphaSrcFactor == f.alphaSrc &&
        mode.alphaDstFactor == f.alphaDst && mode.alphaEquation == f.alphaEq)
        return ::testing::AssertionSuccess();
    // Gives only the values found; the expected ones stand in the caller's list, and in Presets
    // the streamed case name tells which row failed.
    return ::testing::AssertionFailure()
           << "got (" << mode.colorSrcFactor << ", " << mode.colorDstFactor << ", "
           << mode.colorEquation << ", " << mode.alphaSrcFactor << ", " << mode.alphaDstFactor
           << ", " << mode.alphaEquation << ")";
}

} // namespace

TEST(BlendMode, Presets)
{
    struct Case
    {
        const char* name;
        // A reference, so the row reads the preset in place and not a copy made with the table.
        const BlendMode& mode;
        Fields fields;
    };
    // BlendAlpha scales source colour by SrcAlpha but source alpha by One. With source alpha 0.25
    // over an opaque target the result is 0.25 + 1 x 0.75 = 1, where SrcAlpha would give 0.0625 +
    // 0.75 = 0.8125. The last row expects the same fields as BlendAdd, so a copy taken before the
    // preset had its values would fail there.
    const Case cases[] = {
        {"BlendAlpha",
         zk::BlendAlpha,
         {BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha, BlendMode::Add, BlendMode::One,
          BlendMode::OneMinusSrcAlpha, BlendMode::Add}},
        {"BlendAdd",
         zk::BlendAdd,
         {BlendMode::SrcAlpha, BlendMode::One, BlendMode::Add, BlendMode::One, BlendMode::One,
          BlendMode::Add}},
        {"BlendMultiply",
         zk::BlendMultiply,
         {BlendMode::DstColor, BlendMode::Zero, BlendMode::Add, BlendMode::DstColor,
          BlendMode::Zero, BlendMode::Add}},
        {"BlendNone",
         zk::BlendNone,
         {BlendMode::One, BlendMode::Zero, BlendMode::Add, BlendMode::One, BlendMode::Zero,
          BlendMode::Add}},
        {"BlendPremultipliedAlpha",
         zk::BlendPremultipliedAlpha,
         {BlendMode::One, BlendMode::OneMinusSrcAlpha, BlendMode::Add, BlendMode::One,
          BlendMode::OneMinusSrcAlpha, BlendMode::Add}},
        {"BlendAdd read before main",
         addSeenBeforeMain,
         {BlendMode::SrcAlpha, BlendMode::One, BlendMode::Add, BlendMode::One, BlendMode::One,
          BlendMode::Add}},
    };
    for (const Case& c : cases)
        EXPECT_TRUE(hasFields(c.mode, c.fields)) << c.name;
}

TEST(BlendMode, Construction)
{
    EXPECT_TRUE(BlendMode() == zk::BlendAlpha);
    EXPECT_TRUE(BlendMode(BlendMode::One, BlendMode::Zero, BlendMode::Add) == zk::BlendNone);
    // Three arguments must fill both triples. None of these values is the one BlendAlpha holds in
    // that place, so an alpha field left at its default would show.
    EXPECT_TRUE(
        hasFields(BlendMode(BlendMode::DstAlpha, BlendMode::OneMinusDstColor, BlendMode::Subtract),
                  {BlendMode::DstAlpha, BlendMode::OneMinusDstColor, BlendMode::Subtract,
                   BlendMode::DstAlpha, BlendMode::OneMinusDstColor, BlendMode::Subtract}));
    // With the equation left out, both equations must come out as Add.
    EXPECT_TRUE(hasFields(BlendMode(BlendMode::SrcColor, BlendMode::OneMinusSrcColor),
                          {BlendMode::SrcColor, BlendMode::OneMinusSrcColor, BlendMode::Add,
                           BlendMode::SrcColor, BlendMode::OneMinusSrcColor, BlendMode::Add}));
    // Each colour argument differs from its alpha counterpart, so a constructor that copied one
    // triple over the other would fail.
    EXPECT_TRUE(
        hasFields(BlendMode(BlendMode::Zero, BlendMode::One, BlendMode::Subtract,
                            BlendMode::DstAlpha, BlendMode::OneMinusDstAlpha, BlendMode::Add),
                  {BlendMode::Zero, BlendMode::One, BlendMode::Subtract, BlendMode::DstAlpha,
                   BlendMode::OneMinusDstAlpha, BlendMode::Add}));
}

TEST(BlendMode, EveryFieldTakesPartInEquality)
{
    const BlendMode base = zk::BlendAlpha;
    struct Case
    {
        const char* what;
        BlendMode other;
    };
    // Each row spells out BlendAlpha's six values with one replaced. If that preset changes, these
    // rows must change with it, or they differ from the base in more than one field and no longer
    // test a single comparison.
    const Case cases[] = {
        {"colour source factor",
         BlendMode(BlendMode::One, BlendMode::OneMinusSrcAlpha, BlendMode::Add, BlendMode::One,
                   BlendMode::OneMinusSrcAlpha, BlendMode::Add)},
        {"colour destination factor",
         BlendMode(BlendMode::SrcAlpha, BlendMode::One, BlendMode::Add, BlendMode::One,
                   BlendMode::OneMinusSrcAlpha, BlendMode::Add)},
        {"colour equation",
         BlendMode(BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha, BlendMode::Subtract,
                   BlendMode::One, BlendMode::OneMinusSrcAlpha, BlendMode::Add)},
        {"alpha source factor",
         BlendMode(BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha, BlendMode::Add,
                   BlendMode::Zero, BlendMode::OneMinusSrcAlpha, BlendMode::Add)},
        {"alpha destination factor",
         BlendMode(BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha, BlendMode::Add, BlendMode::One,
                   BlendMode::One, BlendMode::Add)},
        {"alpha equation",
         BlendMode(BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha, BlendMode::Add, BlendMode::One,
                   BlendMode::OneMinusSrcAlpha, BlendMode::Subtract)},
    };
    for (const Case& c : cases)
    {
        EXPECT_TRUE(base != c.other) << c.what;
        EXPECT_FALSE(base == c.other) << c.what;
    }
    EXPECT_FALSE(zk::BlendAdd == zk::BlendMultiply);
    // The loop above has only unequal pairs, so an operator== that always returned false would
    // pass it; equal operands rule that out.
    EXPECT_TRUE(zk::BlendNone == zk::BlendNone);
    EXPECT_FALSE(zk::BlendNone != zk::BlendNone);
}
