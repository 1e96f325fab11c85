/*
 * Defines the loader's flags, entry point pointers and version cache, and fills them from a
 * driver's answers. loadGlFunctions settles the version, since that decides how the extension
 * names are read, then matches each name against ExtensionMap, fetches the entry points of the
 * matches and publishes the flags last. The extern "C" functions at the end run the same steps on
 * the current context and the global cache. Nothing here takes a lock, so ensureExtensionsInit is
 * what keeps two first loads apart.
 */
#include "gl/GLLoader.hpp"

#include <zk/priv/GlDriver.hpp>

#include <zk/Err.hpp>

#include <ostream>
#include <string>

// Every pointer starts null, so an entry point has no address until its extension has been loaded.
#define ZK_GL_DEFINE_POINTER(type, name, parameters)                                               \
    type(APIENTRY* zk_ptrc_##name) parameters = nullptr;

extern "C"
{

    int g_major_version = 0;
    int g_minor_version = 0;

    // Zero until the first load, so every extension reads as absent before then.
    int zkogl_ext_SGIS_texture_edge_clamp = 0;
    int zkogl_ext_EXT_texture_edge_clamp = 0;
    int zkogl_ext_EXT_blend_minmax = 0;
    int zkogl_ext_EXT_blend_subtract = 0;
    int zkogl_ext_ARB_multitexture = 0;
    int zkogl_ext_EXT_blend_func_separate = 0;
    int zkogl_ext_ARB_shading_language_100 = 0;
    int zkogl_ext_ARB_shader_objects = 0;
    int zkogl_ext_ARB_vertex_shader = 0;
    int zkogl_ext_ARB_fragment_shader = 0;
    int zkogl_ext_ARB_texture_non_power_of_two = 0;
    int zkogl_ext_EXT_blend_equation_separate = 0;
    int zkogl_ext_EXT_framebuffer_object = 0;

    // Expands to one pointer definition per listed entry point, from the same lists that the
    // header declares them with.
    ZK_GL_EXTENSIONS_WITH_ENTRY_POINTS(ZK_GL_DEFINE_POINTER)

} // extern "C"

namespace
{

using zk::priv::GlDriver;

// Fetches one entry point into its variable; 1 when it was not found.
template <typename Pointer> int fetch(Pointer& pointer, const char* name, GlDriver& driver)
{
    // The driver hands back an untyped function address; the variable's own type supplies the
    // signature and calling convention for the cast.
    pointer = reinterpret_cast<Pointer>(driver.getFunction(name));
    return pointer ? 0 : 1;
}

// Needs `missing` and `driver` in the scope where it is expanded. The operands of # and ## are not
// macro-expanded, so #name stays "glActiveTextureARB" even though the header maps that name onto
// the pointer.
#define ZK_GL_FETCH(type, name, parameters) missing += fetch(zk_ptrc_##name, #name, driver);
// Clears the pointers that were found as well. If glActiveTextureARB is found and
// glClientActiveTextureARB is not, missing is 1 and both end up null.
#define ZK_GL_FORGET(type, name, parameters) zk_ptrc_##name = nullptr;

// Defines Load_<extension>: fetches the extension's entry points and returns how many were not
// found. An extension with any of them missing is not used, so none of its pointers is kept.
#define ZK_GL_LOAD_FUNCTION(extension)                                                             \
    int Load_##extension(GlDriver& driver)                                                         \
    {                                                                                              \
        int missing = 0;                                                                           \
        ZK_GL_##extension(ZK_GL_FETCH);                                                            \
        if (missing != 0)                                                                          \
        {                                                                                          \
            ZK_GL_##extension(ZK_GL_FORGET);                                                       \
        }                                                                                          \
        return missing;                                                                            \
    }

// One line for each extension that has an entry point list; the table below refers to the
// resulting functions.
ZK_GL_LOAD_FUNCTION(EXT_blend_minmax)
ZK_GL_LOAD_FUNCTION(ARB_multitexture)
ZK_GL_LOAD_FUNCTION(EXT_blend_func_separate)
ZK_GL_LOAD_FUNCTION(ARB_shader_objects)
ZK_GL_LOAD_FUNCTION(ARB_vertex_shader)
ZK_GL_LOAD_FUNCTION(EXT_blend_equation_separate)
ZK_GL_LOAD_FUNCTION(EXT_framebuffer_object)

struct ExtensionRecord
{
    // Compared whole with the names the driver lists, so it carries the GL_ prefix that the flag
    // variables leave out.
    const char* name;
    // The global that publishFlags writes; the load itself works on a separate array.
    int* flag;
    // Null for an extension that only adds constants or behaviour and has no function to fetch.
    int (*loader)(GlDriver& driver);
};

// A row's position is also its index in the flags arrays, which take their size from this table. A
// new extension with entry points needs its load function here, or its flag would be set without
// any pointer being fetched.
const ExtensionRecord ExtensionMap[] = {
    {"GL_SGIS_texture_edge_clamp", &zkogl_ext_SGIS_texture_edge_clamp, nullptr},
    {"GL_EXT_texture_edge_clamp", &zkogl_ext_EXT_texture_edge_clamp, nullptr},
    {"GL_EXT_blend_minmax", &zkogl_ext_EXT_blend_minmax, Load_EXT_blend_minmax},
    {"GL_EXT_blend_subtract", &zkogl_ext_EXT_blend_subtract, nullptr},
    {"GL_ARB_multitexture", &zkogl_ext_ARB_multitexture, Load_ARB_multitexture},
    {"GL_EXT_blend_func_separate", &zkogl_ext_EXT_blend_func_separate,
     Load_EXT_blend_func_separate},
    {"GL_ARB_shading_language_100", &zkogl_ext_ARB_shading_language_100, nullptr},
    {"GL_ARB_shader_objects", &zkogl_ext_ARB_shader_objects, Load_ARB_shader_objects},
    {"GL_ARB_vertex_shader", &zkogl_ext_ARB_vertex_shader, Load_ARB_vertex_shader},
    {"GL_ARB_fragment_shader", &zkogl_ext_ARB_fragment_shader, nullptr},
    {"GL_ARB_texture_non_power_of_two", &zkogl_ext_ARB_texture_non_power_of_two, nullptr},
    {"GL_EXT_blend_equation_separate", &zkogl_ext_EXT_blend_equation_separate,
     Load_EXT_blend_equation_separate},
    {"GL_EXT_framebuffer_object", &zkogl_ext_EXT_framebuffer_object, Load_EXT_framebuffer_object},
};

// A compile-time constant, because the flags parameters below are references to arrays of exactly
// this length.
constexpr std::size_t ExtensionCount = sizeof(ExtensionMap) / sizeof(ExtensionMap[0]);

// The flag of one listed extension: 1 when all of its entry points were fetched.
int loadExtension(const ExtensionRecord& record, GlDriver& driver)
{
    // Without a loader nothing can be missing, so being listed is enough for a flag of 1.
    const int missing = record.loader ? record.loader(driver) : 0;
    if (missing == 0)
        return 1;
    // Reached only for a listed extension; one the driver does not list is left at 0 without a
    // message.
    zk::err() << "OpenGL extension \"" << record.name << "\" is not used: " << missing
              << " of its entry points are missing" << std::endl;
    return 0;
}

// Sets in `flags` (one per table row) those of the extensions named in the list.
void markListedExtensions(const char* list, GlDriver& driver, int (&flags)[ExtensionCount])
{
    // Takes a whole list or a single name alike, which lets loadGlFunctions use it for both ways
    // of reading extensions.
    for (const std::string& name : zk::priv::splitExtensionList(list))
    {
        for (std::size_t row = 0; row < ExtensionCount; ++row)
        {
            // Compares complete names, so a longer name that merely begins with a known one does
            // not set its flag. Names without a row are ignored.
            if (name == ExtensionMap[row].name)
                flags[row] = loadExtension(ExtensionMap[row], driver);
        }
    }
}

// Stores the flags worked out for every table row.
void publishFlags(const int (&flags)[ExtensionCount])
{
    // Writes the zeros too, so an extension that an earlier load had found is switched off if it
    // is no longer listed.
    for (std::size_t row = 0; row < ExtensionCount; ++row)
        *ExtensionMap[row].flag = flags[row];
}

} // namespace

namespace zk::priv
{

void queryGlVersion(GlDriver& driver, int& majorVersion, int& minorVersion)
{
    // The major version doubles as the mark that the cache is filled: a cached 2.1 returns here
    // without asking the driver.
    if (majorVersion != 0)
        return;

    // A context older than 3.0 does not know these two queries and records GL_INVALID_ENUM, so
    // both must run before the error is read below.
    majorVersion = driver.getInteger(GL_MAJOR_VERSION);
    minorVersion = driver.getInteger(GL_MINOR_VERSION);

    // Before OpenGL 3.0 only the version string tells.
    if (driver.getError() == GL_INVALID_ENUM)
        parseVersionString(driver.getString(GL_VERSION), majorVersion, minorVersion);
}

bool isGlVersionAtLeast(GlDriver& driver, int& majorVersion, int& minorVersion, int major,
                        int minor)
{
    queryGlVersion(driver, majorVersion, minorVersion);
    // The minor numbers count only when the majors are equal: 3.0 satisfies a request for 2.1,
    // since 2 < 3. An undetermined version of 0.0 fails a request for 1.1, since 1 < 0 is false.
    if (major != majorVersion)
        return major < majorVersion;
    return minorVersion >= minor;
}

int loadGlFunctions(GlDriver& driver, int& majorVersion, int& minorVersion)
{
    // Worked out aside and stored only at the end, each flag going straight from its old value
    // to its new one: they never pass through zero or a half-read list.
    int flags[ExtensionCount] = {};

    // Must come before the branch below, which depends on the major version.
    queryGlVersion(driver, majorVersion, minorVersion);

    // An undetermined version, still 0, also takes this path. From 3.0 on the names are read one
    // at a time, because core contexts no longer give the single string.
    if (majorVersion < 3)
    {
        markListedExtensions(driver.getString(GL_EXTENSIONS), driver, flags);
    }
    else if (driver.getFunction("glGetStringi"))
    {
        // A count of zero runs no iteration, and all flags are then published as 0.
        const int count = driver.getInteger(GL_NUM_EXTENSIONS);
        for (int index = 0; index < count; ++index)
            markListedExtensions(driver.getStringi(GL_EXTENSIONS, static_cast<unsigned int>(index)),
                                 driver, flags);
    }
    publishFlags(flags);
    // The result does not tell how many extensions were found; the flags do.
    return 1;
}

} // namespace zk::priv

extern "C"
{

    int zkogl_LoadFunctions(void)
    {
        zk::priv::CurrentGlDriver driver;
        // Loads again at each call, unlike ensureExtensionsInit, though a version already in the
        // cache is kept.
        return zk::priv::loadGlFunctions(driver, g_major_version, g_minor_version);
    }

    int zkogl_GetMajorVersion(void)
    {
        zk::priv::CurrentGlDriver driver;
        // Fills both halves of the cache, so a later call for the minor version needs no further
        // query.
        zk::priv::queryGlVersion(driver, g_major_version, g_minor_version);
        return g_major_version;
    }

    int zkogl_GetMinorVersion(void)
    {
        zk::priv::CurrentGlDriver driver;
        zk::priv::queryGlVersion(driver, g_major_version, g_minor_version);
        return g_minor_version;
    }

    int zkogl_IsVersionGEQ(int major, int minor)
    {
        zk::priv::CurrentGlDriver driver;
        // The bool becomes 1 or 0 for C callers.
        return zk::priv::isGlVersionAtLeast(driver, g_major_version, g_minor_version, major, minor);
    }

} // extern "C"
