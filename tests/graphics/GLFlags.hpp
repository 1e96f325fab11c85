/*
 * Works on the loader's int flags through one array of their addresses, whose order fixes each
 * flag's row number. The snapshot, the restoring guard and the list of set rows all go through
 * that array, so they agree on which index means which flag. The guard copies the values when it
 * is created and writes them back when it is destroyed.
 */
#pragma once

#include "graphics/gl/GLLoader.hpp"

#include <array>
#include <cstddef>
#include <vector>

// The graphics loader's thirteen flags, in table order.
inline std::array<int*, 13> glExtensionFlagSlots()
{
    return {&zkogl_ext_SGIS_texture_edge_clamp,
            &zkogl_ext_EXT_texture_edge_clamp,
            &zkogl_ext_EXT_blend_minmax,
            &zkogl_ext_EXT_blend_subtract,
            &zkogl_ext_ARB_multitexture,
            &zkogl_ext_EXT_blend_func_separate,
            &zkogl_ext_ARB_shading_language_100,
            &zkogl_ext_ARB_shader_objects,
            &zkogl_ext_ARB_vertex_shader,
            &zkogl_ext_ARB_fragment_shader,
            &zkogl_ext_ARB_texture_non_power_of_two,
            &zkogl_ext_EXT_blend_equation_separate,
            &zkogl_ext_EXT_framebuffer_object};
}

inline std::vector<int> glExtensionFlags()
{
    std::vector<int> values;
    for (const int* slot : glExtensionFlagSlots())
        values.push_back(*slot);
    return values;
}

// Gives the flags back their values after a test that set them as another driver would answer.
class GlExtensionFlagsGuard
{
public:
    // Must run before the test changes a flag: whatever the flags hold now is what comes back.
    GlExtensionFlagsGuard() : m_values(glExtensionFlags()) {}
    ~GlExtensionFlagsGuard()
    {
        const std::array<int*, 13> slots = glExtensionFlagSlots();
        // Slot i and value i match because both come from glExtensionFlagSlots in the same order.
        for (std::size_t i = 0; i < slots.size(); ++i)
            *slots[i] = m_values[i];
    }

    GlExtensionFlagsGuard(const GlExtensionFlagsGuard&) = delete;
    GlExtensionFlagsGuard& operator=(const GlExtensionFlagsGuard&) = delete;

private:
    std::vector<int> m_values;
};

// The table rows whose flag is set.
inline std::vector<int> glExtensionRowsSet()
{
    std::vector<int> rows;
    const std::vector<int> values = glExtensionFlags();
    for (std::size_t row = 0; row < values.size(); ++row)
    {
        // Any nonzero value counts as set: 1, 0, 1 followed by zeros gives rows 0 and 2.
        if (values[row] != 0)
            rows.push_back(static_cast<int>(row));
    }
    return rows;
}
