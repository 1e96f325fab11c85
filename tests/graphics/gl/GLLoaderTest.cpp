/*
 * Runs the extension loader against a fake driver, so that versions, extension lists and missing
 * functions can be chosen for each case. A test fills in the fake, runs the loader, then looks at
 * the global flags and entry point pointers and at the fake's record of what it was asked. The
 * flags are shared by the tests, and every load is expected to replace what the one before it
 * left. The version is passed in and out by the caller, with zeros meaning that it is not known
 * yet.
 */
#include "graphics/gl/GLExtensions.hpp"
#include "graphics/gl/GLExtensionsLoad.hpp"

#include "graphics/GLFlags.hpp"

#include "support/FakeGlDriver.hpp"
#include "support/StderrCapture.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{

// The position of a name is the row number that the expectations use: GL_EXT_blend_minmax is row 2
// and GL_ARB_multitexture is row 4.
const std::vector<std::string> tableNames = {"GL_SGIS_texture_edge_clamp",
                                             "GL_EXT_texture_edge_clamp",
                                             "GL_EXT_blend_minmax",
                                             "GL_EXT_blend_subtract",
                                             "GL_ARB_multitexture",
                                             "GL_EXT_blend_func_separate",
                                             "GL_ARB_shading_language_100",
                                             "GL_ARB_shader_objects",
                                             "GL_ARB_vertex_shader",
                                             "GL_ARB_fragment_shader",
                                             "GL_ARB_texture_non_power_of_two",
                                             "GL_EXT_blend_equation_separate",
                                             "GL_EXT_framebuffer_object"};

std::string allNames()
{
    std::string list;
    for (const std::string& name : tableNames)
        list += name + " ";
    return list;
}

// A driver of an OpenGL 2.1 context listing the given extensions in one string.
FakeGlDriver legacyDriver(const char* extensions)
{
    FakeGlDriver driver;
    // An old driver rejects the query for GL_MAJOR_VERSION with this error. The loader then takes
    // the version from the string, here 2.1, and reads the extensions from one string instead of
    // by index.
    driver.error = GL_INVALID_ENUM;
    driver.strings[GL_VERSION] = "2.1.2 vendor";
    driver.strings[GL_EXTENSIONS] = extensions;
    return driver;
}

// Runs the loader over a fresh version cache.
void load(FakeGlDriver& driver)
{
    // Zeros make the loader ask the driver for its version; values from an earlier load would be
    // taken as known.
    int major = 0;
    int minor = 0;
    zk::priv::loadGlFunctions(driver, major, minor);
}

TEST(GLLoader, SetsTheFlagsOfTheListedExtensions)
{
    // These two lengths lie on either side of the longest name the loader accepts. A name of 255
    // characters is passed over and reading goes on, so the name after it still sets row 2. A name
    // of 256 characters ends the reading: names before it count, names after it do not.
    const std::string name255(255, 'G');
    const std::string name256(256, 'G');
    const std::string longFirst = name256 + " GL_EXT_blend_minmax GL_ARB_multitexture";
    const std::string exactlyLongest = name255 + " GL_EXT_blend_minmax";
    const std::string longLater = "GL_ARB_multitexture " + name256 + " GL_EXT_blend_minmax";
    const std::string every = allNames();
    struct Case
    {
        // Points into the strings declared above for some of the cases, so those strings must
        // outlive the loop.
        const char* list;
        std::vector<int> rows;
    };
    // Repeated and trailing spaces are skipped. A name must match in full and in case: one letter
    // more, one letter less or lower case sets nothing. An empty list and a null one both leave
    // every flag clear.
    const Case cases[] = {
        {"GL_EXT_blend_minmax  GL_ARB_multitexture ", {2, 4}},
        {longFirst.c_str(), {}},
        {exactlyLongest.c_str(), {2}},
        {longLater.c_str(), {4}},
        {every.c_str(), {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"GL_ARB_fragment_shader", {9}},
        {"GL_EXT_blend_minmaxx GL_EXT_blend_minma gl_ext_blend_minmax", {}},
        {"", {}},
        {nullptr, {}},
    };
    for (const Case& c : cases)
    {
        FakeGlDriver driver = legacyDriver(c.list);
        load(driver);
        EXPECT_EQ(glExtensionRowsSet(), c.rows)
            << (c.list ? std::string(c.list).substr(0, 50) : "null");
    }
}

TEST(GLLoader, FetchesTheEntryPointsOfEachExtensionInOrder)
{
    struct Case
    {
        const char* extension;
        // Compared as a sequence with what the fake was asked, so a changed order, a repeated
        // request or an extra one fails as well.
        std::vector<std::string> entryPoints;
    };
    const Case cases[] = {
        {"GL_EXT_blend_minmax", {"glBlendEquationEXT"}},
        {"GL_ARB_multitexture", {"glActiveTextureARB", "glClientActiveTextureARB"}},
        {"GL_EXT_blend_func_separate", {"glBlendFuncSeparateEXT"}},
        {"GL_ARB_shader_objects",
         {"glAttachObjectARB",
          "glCompileShaderARB",
          "glCreateProgramObjectARB",
          "glCreateShaderObjectARB",
          "glDeleteObjectARB",
          "glDetachObjectARB",
          "glGetActiveUniformARB",
          "glGetAttachedObjectsARB",
          "glGetHandleARB",
          "glGetInfoLogARB",
          "glGetObjectParameterfvARB",
          "glGetObjectParameterivARB",
          "glGetShaderSourceARB",
          "glGetUniformLocationARB",
          "glGetUniformfvARB",
          "glGetUniformivARB",
          "glLinkProgramARB",
          "glShaderSourceARB",
          "glUniform1fARB",
          "glUniform1fvARB",
          "glUniform1iARB",
          "glUniform1ivARB",
          "glUniform2fARB",
          "glUniform2fvARB",
          "glUniform2iARB",
          "glUniform2ivARB",
          "glUniform3fARB",
          "glUniform3fvARB",
          "glUniform3iARB",
          "glUniform3ivARB",
          "glUniform4fARB",
          "glUniform4fvARB",
          "glUniform4iARB",
          "glUniform4ivARB",
          "glUniformMatrix2fvARB",
          "glUniformMatrix3fvARB",
          "glUniformMatrix4fvARB",
          "glUseProgramObjectARB",
          "glValidateProgramARB"}},
        {"GL_ARB_vertex_shader",
         {"glBindAttribLocationARB", "glGetActiveAttribARB", "glGetAttribLocationARB"}},
        {"GL_EXT_blend_equation_separate", {"glBlendEquationSeparateEXT"}},
        {"GL_EXT_framebuffer_object",
         {"glBindFramebufferEXT", "glBindRenderbufferEXT", "glCheckFramebufferStatusEXT",
          "glDeleteFramebuffersEXT", "glDeleteRenderbuffersEXT", "glFramebufferRenderbufferEXT",
          "glFramebufferTexture1DEXT", "glFramebufferTexture2DEXT", "glFramebufferTexture3DEXT",
          "glGenFramebuffersEXT", "glGenRenderbuffersEXT", "glGenerateMipmapEXT",
          "glGetFramebufferAttachmentParameterivEXT", "glGetRenderbufferParameterivEXT",
          "glIsFramebufferEXT", "glIsRenderbufferEXT", "glRenderbufferStorageEXT"}},
        // Extensions without entry points fetch nothing.
        {"GL_SGIS_texture_edge_clamp GL_EXT_texture_edge_clamp GL_EXT_blend_subtract "
         "GL_ARB_shading_language_100 GL_ARB_fragment_shader GL_ARB_texture_non_power_of_two",
         {}},
    };
    for (const Case& c : cases)
    {
        FakeGlDriver driver = legacyDriver(c.extension);
        load(driver);
        EXPECT_EQ(driver.askedFunctions, c.entryPoints) << c.extension;
    }

    FakeGlDriver driver = legacyDriver("GL_ARB_multitexture");
    load(driver);
    // The fake gives the same address for both functions. The pointers have different types, so
    // they are cast to a common one to be compared with it.
    EXPECT_EQ(reinterpret_cast<void (*)()>(zk_ptrc_glActiveTextureARB), FakeGlDriver::entryPoint);
    EXPECT_EQ(reinterpret_cast<void (*)()>(glClientActiveTextureARB), FakeGlDriver::entryPoint);
}

TEST(GLLoader, AnExtensionWithMissingEntryPointsIsNotUsed)
{
    StderrCapture capture;
    FakeGlDriver driver = legacyDriver(
        "GL_ARB_shader_objects GL_ARB_multitexture GL_EXT_framebuffer_object GL_EXT_blend_minmax");
    // Two functions of GL_ARB_shader_objects are missing, along with the single one of
    // GL_EXT_blend_minmax. The other two extensions are complete and must keep their rows, 4 and
    // 12.
    driver.missingFunctions = {"glUniform1fARB", "glValidateProgramARB", "glBlendEquationEXT"};
    load(driver);

    EXPECT_EQ(glExtensionRowsSet(), (std::vector<int>{4, 12}));
    // The messages follow the order of the driver's list, not the row order: shader objects, row
    // 7, come before blend minmax, row 2. One message covers an extension, with the number of
    // functions it lacks.
    EXPECT_EQ(capture.take(),
              "OpenGL extension \"GL_ARB_shader_objects\" is not used: 2 of its entry points are "
              "missing\n"
              "OpenGL extension \"GL_EXT_blend_minmax\" is not used: 1 of its entry points are "
              "missing\n");

    // None of its entry points can be reached, not even those that were found.
    EXPECT_EQ(zk_ptrc_glAttachObjectARB, nullptr);
    EXPECT_EQ(zk_ptrc_glCreateProgramObjectARB, nullptr);
    EXPECT_EQ(zk_ptrc_glUniform1fARB, nullptr);
    EXPECT_EQ(zk_ptrc_glUseProgramObjectARB, nullptr);
    EXPECT_EQ(zk_ptrc_glBlendEquationEXT, nullptr);
    EXPECT_NE(zk_ptrc_glActiveTextureARB, nullptr);
    EXPECT_NE(zk_ptrc_glGenFramebuffersEXT, nullptr);
}

TEST(GLLoader, ReadsEachNameOfAModernContextOnItsOwn)
{
    FakeGlDriver driver;
    driver.integers = {{GL_MAJOR_VERSION, 4}, {GL_MINOR_VERSION, 5}, {GL_NUM_EXTENSIONS, 4}};
    // The single string names an extension that the indexed list lacks. Row 2 is absent from the
    // result, which shows that a modern context is not read through this string.
    driver.strings[GL_EXTENSIONS] = "GL_EXT_blend_minmax";
    // The third entry holds two names and sets both row 12 and row 8, so an entry is itself split
    // at spaces. GL_X matches no row and is ignored.
    driver.indexedExtensions = {"GL_ARB_multitexture", "GL_ARB_fragment_shader",
                                "GL_EXT_framebuffer_object GL_ARB_vertex_shader", "GL_X"};
    load(driver);
    EXPECT_EQ(glExtensionRowsSet(), (std::vector<int>{4, 8, 9, 12}));

    // Only the first count names are read.
    driver.integers[GL_NUM_EXTENSIONS] = 1;
    load(driver);
    EXPECT_EQ(glExtensionRowsSet(), (std::vector<int>{4}));

    // Without glGetStringi nothing is recorded.
    driver.hasStringi = false;
    load(driver);
    // The flags of the previous load must be gone too, not merely left as they were.
    EXPECT_EQ(glExtensionRowsSet(), (std::vector<int>{}));
}

TEST(GLLoader, ReadsTheVersionOnce)
{
    struct Case
    {
        unsigned int error;
        const char* version;
        int major;
        int minor;
    };
    // The integer queries answer 4 and 6 in every case. After GL_INVALID_ENUM the version string
    // is used instead, while GL_INVALID_OPERATION leaves the integers in force. Numbers may have
    // several digits, as 12.34 shows, and a string without a version, or none at all, gives 0.0.
    const Case cases[] = {
        {GL_NO_ERROR, "9.9", 4, 6},
        {GL_INVALID_OPERATION, "9.9", 4, 6},
        {GL_INVALID_ENUM, "2.1.2 vendor", 2, 1},
        {GL_INVALID_ENUM, "1.0", 1, 0},
        {GL_INVALID_ENUM, "12.34 text", 12, 34},
        {GL_INVALID_ENUM, "no version", 0, 0},
        {GL_INVALID_ENUM, nullptr, 0, 0},
    };
    for (const Case& c : cases)
    {
        FakeGlDriver driver;
        driver.integers = {{GL_MAJOR_VERSION, 4}, {GL_MINOR_VERSION, 6}};
        driver.error = c.error;
        driver.strings[GL_VERSION] = c.version;
        int major = 0;
        int minor = 0;
        zk::priv::queryGlVersion(driver, major, minor);
        EXPECT_EQ(major, c.major) << (c.version ? c.version : "null");
        EXPECT_EQ(minor, c.minor) << (c.version ? c.version : "null");
    }

    // A known version is not asked again; loading twice recomputes only the flags.
    FakeGlDriver driver = legacyDriver("GL_EXT_blend_minmax");
    // Both loads below share these two, so the second one finds 2 and 1 already filled in.
    int major = 0;
    int minor = 0;
    zk::priv::loadGlFunctions(driver, major, minor);
    driver.strings[GL_EXTENSIONS] = "GL_ARB_multitexture";
    zk::priv::loadGlFunctions(driver, major, minor);
    EXPECT_EQ(glExtensionRowsSet(), (std::vector<int>{4}));
    // One pair of queries for two loads. The pair appears although this driver rejects it, because
    // the integers are tried before the string.
    EXPECT_EQ(driver.askedIntegers,
              (std::vector<unsigned int>{GL_MAJOR_VERSION, GL_MINOR_VERSION}));
    EXPECT_EQ(major, 2);
    EXPECT_EQ(minor, 1);
}

TEST(GLLoader, ComparesVersions)
{
    struct Case
    {
        int major;
        int minor;
        bool atLeast;
    };
    // The version held is 2.1. The major number decides first: 1.9 is reached although 9 is more
    // than 1, and 3.0 is not although 0 is less than 1. The minor number counts when the majors
    // are equal, as in 2.0 and 2.2.
    const Case cases[] = {{2, 1, true},  {2, 0, true}, {1, 9, true}, {2, 2, false},
                          {3, 0, false}, {1, 1, true}, {0, 0, true}};
    for (const Case& c : cases)
    {
        FakeGlDriver driver;
        int major = 2;
        int minor = 1;
        EXPECT_EQ(zk::priv::isGlVersionAtLeast(driver, major, minor, c.major, c.minor), c.atLeast)
            << c.major << "." << c.minor;
        // A version that is already filled in must be compared without asking the driver.
        EXPECT_TRUE(driver.askedIntegers.empty());
    }
}

TEST(GLExtensions, WarnsOnceAboutAnOpenGLOlderThan11)
{
    const std::string warning = "zelk-graphics requires support for OpenGL 1.1 or greater\n"
                                "Ensure that hardware acceleration is enabled if available\n";
    struct Case
    {
        const char* version;
        std::string text;
    };
    // 1.1 is the lowest version without a warning. A string with no number in it is read as 0.0
    // and so gets the warning too.
    const Case cases[] = {
        {"1.0", warning}, {"no version", warning}, {"1.1", ""}, {"2.1.2 vendor", ""}};
    for (const Case& c : cases)
    {
        StderrCapture capture;
        FakeGlDriver driver = legacyDriver("GL_EXT_blend_minmax");
        driver.strings[GL_VERSION] = c.version;
        int major = 0;
        int minor = 0;
        // Holds the mark that the load is done. It is made anew for each case, as a finished one
        // would turn the first call below into a no-op.
        zk::priv::GlExtensionsLoad load;
        zk::priv::initializeGlExtensions(driver, major, minor, load);
        EXPECT_TRUE(load.done);
        EXPECT_EQ(capture.take(), c.text) << c.version;

        // Loading went on; a second call does nothing at all.
        EXPECT_EQ(glExtensionRowsSet(), (std::vector<int>{2}));
        // If the second call loaded again, this list would replace row 2 with row 4.
        driver.strings[GL_EXTENSIONS] = "GL_ARB_multitexture";
        zk::priv::initializeGlExtensions(driver, major, minor, load);
        // The earlier take has already removed the first warning, so any text found here would
        // come from the second call.
        EXPECT_EQ(capture.take(), "") << c.version;
        EXPECT_EQ(glExtensionRowsSet(), (std::vector<int>{2}));
    }
}

} // namespace
