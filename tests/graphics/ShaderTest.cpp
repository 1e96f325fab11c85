/*
 * Runs zk::Shader on a real OpenGL context and checks its messages, uniform values, GL calls and
 * drawn pixels. One shared window gives the context; drawWith binds a texture and a shader, draws
 * a quad and reads the middle pixel. What a pixel cannot show is read back through GL queries or
 * taken from BindCallRecorder, which swaps three global entry points while it lives. Expected logs
 * come from building the same source directly, so they hold for whatever wording the driver has. A
 * source that fails to build empties the shader, while one that cannot be read leaves the old
 * program in place.
 */
#include <zk/Shader.hpp>

#include <zk/Context.hpp>
#include <zk/Texture.hpp>
#include <zk/Transform.hpp>

#include "graphics/gl/GLExtensions.hpp"

#include "CapturedStderr.hpp"
#include "GlCallCounter.hpp"
#include "ImageFiles.hpp"
#include "TextureTestSupport.hpp"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace
{
using zk::Color;
using zk::Image;
using zk::Shader;
using zk::Texture;

// Fills gl_TexCoord[0] from the vertex data, which SampleFragment needs to find its texel.
const char* const PlainVertex = "void main()\n"
                                "{\n"
                                "    gl_Position = gl_ModelViewProjectionMatrix * gl_Vertex;\n"
                                "    gl_TexCoord[0] = gl_MultiTexCoord0;\n"
                                "}\n";

const char* const ColorFragment = "uniform vec4 color;\n"
                                  "void main() { gl_FragColor = color; }\n";

const char* const GreenFragment = "void main() { gl_FragColor = vec4(0.0, 1.0, 0.0, 1.0); }\n";

// Every uniform form the shader can set, all of them used so that none is optimised away.
const char* const AllFormsFragment = "uniform float f;\n"
                                     "uniform vec2 v2;\n"
                                     "uniform vec3 v3;\n"
                                     "uniform vec4 v4;\n"
                                     "uniform vec4 c;\n"
                                     "uniform mat4 m;\n"
                                     "void main()\n"
                                     "{\n"
                                     "    gl_FragColor = vec4(f, v2.x + v2.y, v3.x + v3.y + v3.z,\n"
                                     "                        v4.w + c.w) + m[3];\n"
                                     "}\n";

// Two samplers at chosen locations: "at5" at 5, "at2" at 2.
const char* const TwoSamplersFragment =
    "#version 430 compatibility\n"
    "layout(location = 5) uniform sampler2D at5;\n"
    "layout(location = 2) uniform sampler2D at2;\n"
    "void main()\n"
    "{\n"
    "    gl_FragColor = texture2D(at2, vec2(0.5)) + texture2D(at5, vec2(0.5));\n"
    "}\n";

const char* const SampleFragment =
    "uniform sampler2D tex;\n"
    "void main() { gl_FragColor = texture2D(tex, gl_TexCoord[0].xy); "
    "}\n";

// The whole info log the driver gives for a shader object of `type` compiled from `code`.
std::string compileLog(GLenum type, const char* code)
{
    const GLhandleARB shader = glCreateShaderObjectARB(type);
    glShaderSourceARB(shader, 1, &code, nullptr);
    glCompileShaderARB(shader);
    GLint length = 0;
    glGetObjectParameterivARB(shader, GL_OBJECT_INFO_LOG_LENGTH_ARB, &length);
    // One byte more than the driver announces, so the text ends in a zero even if the length is 0
    // and nothing is written.
    std::vector<char> log(static_cast<std::size_t>(length) + 1, '\0');
    glGetInfoLogARB(shader, static_cast<GLsizei>(log.size()), nullptr, log.data());
    glDeleteObjectARB(shader);
    // Converted from a C string, so the copy stops at the first zero byte and carries no padding.
    return log.data();
}

// The info log the driver gives for linking a program of one fragment shader from `code`.
std::string linkLog(const char* code)
{
    const GLhandleARB program = glCreateProgramObjectARB();
    const GLhandleARB shader = glCreateShaderObjectARB(GL_FRAGMENT_SHADER_ARB);
    glShaderSourceARB(shader, 1, &code, nullptr);
    glCompileShaderARB(shader);
    glAttachObjectARB(program, shader);
    glLinkProgramARB(program);
    // Holds 1023 characters and the closing zero. A longer link log is cut here, unlike in
    // compileLog, which sizes its buffer to the log.
    char log[1024] = {};
    glGetInfoLogARB(program, sizeof(log), nullptr, log);
    // A shader that is still attached is just marked for deletion; it goes when the program is
    // deleted on the next line.
    glDeleteObjectARB(shader);
    glDeleteObjectARB(program);
    return log;
}

std::vector<float> uniformValues(const Shader& shader, const char* name, std::size_t count)
{
    // GL writes as many floats as the uniform has, whatever count says, so there is room for the
    // sixteen of a mat4 and the result is cut to count afterwards.
    std::vector<float> values(16, -1.f);
    const GLint location = glGetUniformLocationARB(shader.getNativeHandle(), name);
    glGetUniformfvARB(shader.getNativeHandle(), location, values.data());
    values.resize(count);
    return values;
}

// For a sampler the value is the number of the texture unit it reads. The initial -1 is no unit,
// so a query that writes nothing cannot pass for one.
GLint uniformInteger(const Shader& shader, GLint location)
{
    GLint value = -1;
    glGetUniformivARB(shader.getNativeHandle(), location, &value);
    return value;
}

// The 2D binding belongs to the active unit, so the unit must be selected before the query. Unit 0
// is active afterwards, whichever was active before.
GLint textureOnUnit(unsigned int unit)
{
    glActiveTextureARB(GL_TEXTURE0_ARB + unit);
    const GLint texture = integerState(GL_TEXTURE_BINDING_2D);
    glActiveTextureARB(GL_TEXTURE0_ARB);
    return texture;
}

// All texels are alike, so a sample inside the texture gives this colour wherever it falls and
// however it is filtered.
Texture oneColorTexture(const Color& color)
{
    Image image;
    image.create(2, 2, color);
    Texture texture;
    texture.loadFromImage(image);
    return texture;
}

// Records the shader-side calls that binding makes, by putting recorders in the loader's
// entry points for the lifetime of the object.
class BindCallRecorder
{
public:
    // The list is static and outlives each recorder, so it is cleared first. The real functions
    // are saved before the swap because the replacements call them. Two recorders must not live at
    // once: the second would save the first one's replacements as the real functions, and these
    // would then call themselves.
    BindCallRecorder()
    {
        calls().clear();
        use = zk_ptrc_glUseProgramObjectARB;
        uniform = zk_ptrc_glUniform1iARB;
        active = zk_ptrc_glActiveTextureARB;
        zk_ptrc_glUseProgramObjectARB = &recordUse;
        zk_ptrc_glUniform1iARB = &recordUniform;
        zk_ptrc_glActiveTextureARB = &recordActive;
    }

    // Runs also when a failed ASSERT returns early from a test, so the replacements do not leak
    // into the next one.
    ~BindCallRecorder()
    {
        zk_ptrc_glUseProgramObjectARB = use;
        zk_ptrc_glUniform1iARB = uniform;
        zk_ptrc_glActiveTextureARB = active;
    }

    // A copy's destructor would put the real functions back while the original is still meant to
    // record.
    BindCallRecorder(const BindCallRecorder&) = delete;
    BindCallRecorder& operator=(const BindCallRecorder&) = delete;

    // Static because GL calls the replacements without an object to write to. The entries stay
    // readable after the recorder is gone, until the next one clears them.
    static std::vector<std::string>& calls()
    {
        static std::vector<std::string> recorded;
        return recorded;
    }

private:
    // Like the other two replacements, notes the call and then makes it, so the GL state under a
    // recorder is the one the program would have without it.
    static void APIENTRY recordUse(GLhandleARB program)
    {
        calls().push_back("use " + std::to_string(program));
        use(program);
    }

    static void APIENTRY recordUniform(GLint location, GLint value)
    {
        calls().push_back("uniform " + std::to_string(location) + " " + std::to_string(value));
        uniform(location, value);
    }

    static void APIENTRY recordActive(GLenum unit)
    {
        // Stored as the distance from GL_TEXTURE0_ARB, so GL_TEXTURE0_ARB + 2 is noted as "active
        // 2".
        calls().push_back("active " + std::to_string(unit - GL_TEXTURE0_ARB));
        active(unit);
    }

    static inline decltype(zk_ptrc_glUseProgramObjectARB) use = nullptr;
    static inline decltype(zk_ptrc_glUniform1iARB) uniform = nullptr;
    static inline decltype(zk_ptrc_glActiveTextureARB) active = nullptr;
};

// A stream that announces more bytes than it delivers.
class ShortStream : public zk::InputStream
{
public:
    // Claims half of what was asked, so a request for the announced 40 bytes yields 20. The buffer
    // is left untouched, as a short read has to be refused before its bytes are used.
    std::int64_t read(void*, std::int64_t size) override { return size / 2; }
    // Seeking reports success, so that the read is the step that falls short.
    std::int64_t seek(std::int64_t position) override { return position; }
    std::int64_t tell() override { return 0; }
    std::int64_t getSize() override { return 40; }
};

MemoryStream streamOf(const std::string& text)
{
    return MemoryStream(std::vector<unsigned char>(text.begin(), text.end()));
}

// Every test draws in one window of 16 x 16 pixels, made once.
class ShaderTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Comes before the tests because shaders, textures and the direct GL calls need a context.
        window = std::make_unique<DrawingWindow>(16, 16);
        Shader::isAvailable();
    }

    // The pointer is static and would otherwise keep the window until the program ends.
    static void TearDownTestSuite() { window.reset(); }

    void SetUp() override
    {
        // A failed assertion in SetUp keeps the test body from running, so the bodies can call the
        // shader entry points directly.
        ASSERT_TRUE(Shader::isAvailable());
        window->activate();
    }

public:
    // Draws a quad over the whole window with the shader, and returns the centre pixel.
    static Color drawWith(const Shader* shader, const Texture* texture = nullptr)
    {
        window->activate();
        window->clear(Color::Black);
        // Goes to unit 0, the unit that a sampler set to CurrentTexture reads. Shader::bind puts
        // the textures recorded in the shader on the units from 1 up, so the two do not collide.
        Texture::bind(texture);
        Shader::bind(shader);
        drawQuad(0, 0, 16, 16, 0, 0, 1, 1);
        // Program and texture are unbound before the pixel is returned, so one drawing does not
        // colour the next.
        Shader::bind(nullptr);
        Texture::bind(nullptr);
        return window->pixel(8, 8);
    }

protected:
    static std::unique_ptr<DrawingWindow> window;
};

std::unique_ptr<DrawingWindow> ShaderTest::window;

TEST_F(ShaderTest, ANewShaderIsEmptyAndBindsNoProgram)
{
    const Shader shader;
    EXPECT_EQ(shader.getNativeHandle(), 0u);
    // White and not the black of the clear: the quad was drawn, by the fixed pipeline.
    EXPECT_EQ(drawWith(&shader, nullptr), Color::White);
}

TEST_F(ShaderTest, AProgramOfBothStagesDraws)
{
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(PlainVertex, GreenFragment));
    EXPECT_NE(shader.getNativeHandle(), 0u);
    EXPECT_EQ(drawWith(&shader), Color::Green);
}

TEST_F(ShaderTest, AFragmentOnlyProgramHasOneShaderObject)
{
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(GreenFragment, Shader::FragmentShader));

    GLint count = 0;
    glGetObjectParameterivARB(shader.getNativeHandle(), GL_OBJECT_ATTACHED_OBJECTS_ARB, &count);
    // The missing vertex stage is left to the fixed pipeline; it must not be filled with an empty
    // shader object, which would make the count 2.
    ASSERT_EQ(count, 1);
    GLhandleARB attached = 0;
    glGetAttachedObjectsARB(shader.getNativeHandle(), 1, nullptr, &attached);
    GLint type = 0;
    glGetObjectParameterivARB(attached, GL_OBJECT_SUBTYPE_ARB, &type);
    EXPECT_EQ(type, GL_FRAGMENT_SHADER_ARB);

    EXPECT_EQ(drawWith(&shader), Color::Green);
}

TEST_F(ShaderTest, AVertexOnlyProgramDraws)
{
    const char* const colouringVertex = "void main()\n"
                                        "{\n"
                                        "    gl_Position = ftransform();\n"
                                        "    gl_FrontColor = vec4(0.0, 0.0, 1.0, 1.0);\n"
                                        "}\n";
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(colouringVertex, Shader::VertexShader));
    // Without a fragment shader the fixed pipeline colours the pixels, so texturing is turned off
    // to let gl_FrontColor alone decide.
    glDisable(GL_TEXTURE_2D);
    EXPECT_EQ(drawWith(&shader), Color::Blue);
}

TEST_F(ShaderTest, StagesThatDoNotCompileReportTheDriversLogAndLeaveTheShaderEmpty)
{
    const char* const broken = "void main() { this is not glsl }\n";
    struct Case
    {
        // Takes the shader as an argument because the loop makes a new one for each case. The
        // table covers each stage twice, loaded alone and as part of a pair.
        std::function<bool(Shader&)> load;
        const char* heading;
        GLenum type;
    };
    const Case cases[] = {
        {[&](Shader& s)
         {
             return s.loadFromMemory(broken, GreenFragment);
         },
         "Failed to compile vertex shader:\n", GL_VERTEX_SHADER_ARB},
        {[&](Shader& s)
         {
             return s.loadFromMemory(broken, Shader::VertexShader);
         },
         "Failed to compile vertex shader:\n", GL_VERTEX_SHADER_ARB},
        {[&](Shader& s)
         {
             return s.loadFromMemory(PlainVertex, broken);
         },
         "Failed to compile fragment shader:\n", GL_FRAGMENT_SHADER_ARB},
        {[&](Shader& s)
         {
             return s.loadFromMemory(broken, Shader::FragmentShader);
         },
         "Failed to compile fragment shader:\n", GL_FRAGMENT_SHADER_ARB},
    };
    for (const Case& c : cases)
    {
        Shader shader;
        // Gives the shader a working program, so the handle of 0 at the end shows that the failed
        // load threw it away.
        ASSERT_TRUE(shader.loadFromMemory(GreenFragment, Shader::FragmentShader));
        const std::string log = compileLog(c.type, broken);
        // With an empty log the comparison below would prove nothing about the log being passed
        // on.
        ASSERT_FALSE(log.empty());
        bool loaded = true;
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          loaded = c.load(shader);
                      }),
                  c.heading + log + "\n");
        EXPECT_FALSE(loaded);
        EXPECT_EQ(shader.getNativeHandle(), 0u);
    }
}

TEST_F(ShaderTest, ALongLogIsCutAtItsFirst1023Characters)
{
    std::string broken = "void main()\n{\n";
    // Each line uses an undeclared name, so a driver that reports every error writes a log well
    // beyond the cut.
    for (int i = 0; i < 60; ++i)
        broken +=
            "    float value" + std::to_string(i) + " = undeclared" + std::to_string(i) + ";\n";
    broken += "}\n";
    const std::string log = compileLog(GL_FRAGMENT_SHADER_ARB, broken.c_str());
    // A log that fits would be passed on whole, and the comparison below would not test the cut.
    ASSERT_GT(log.size(), 1023u);

    Shader shader;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      shader.loadFromMemory(broken, Shader::FragmentShader);
                  }),
              "Failed to compile fragment shader:\n" + log.substr(0, 1023) + "\n");
}

TEST_F(ShaderTest, AProgramThatDoesNotLinkReportsTheDriversLog)
{
    // Compiles without error, since main could be supplied by another shader object. Linked alone
    // it has no entry point, so the failure falls in the link step.
    const char* const withoutMain = "void notMain() { gl_FragColor = vec4(1.0); }\n";
    const std::string log = linkLog(withoutMain);
    ASSERT_FALSE(log.empty());

    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(GreenFragment, Shader::FragmentShader));
    bool loaded = true;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      loaded = shader.loadFromMemory(withoutMain, Shader::FragmentShader);
                  }),
              "Failed to link shader:\n" + log + "\n");
    EXPECT_FALSE(loaded);
    EXPECT_EQ(shader.getNativeHandle(), 0u);
}

TEST_F(ShaderTest, EveryValueFormSetsItsUniform)
{
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(AllFormsFragment, Shader::FragmentShader));

    shader.setParameter("f", 0.25f);
    shader.setParameter("v2", 1.f, 2.f);
    shader.setParameter("v3", 3.f, 4.f, 5.f);
    shader.setParameter("v4", 6.f, 7.f, 8.f, 9.f);
    // A colour is sent as four floats, each channel divided by 255, so the alpha of 128 arrives as
    // about 0.502.
    shader.setParameter("c", Color(255, 0, 0, 128));
    const zk::Transform transform(1.f, 2.f, 3.f, 4.f, 5.f, 6.f, 7.f, 8.f, 9.f);
    shader.setParameter("m", transform);

    EXPECT_EQ(uniformValues(shader, "f", 1), std::vector<float>({0.25f}));
    EXPECT_EQ(uniformValues(shader, "v2", 2), std::vector<float>({1.f, 2.f}));
    EXPECT_EQ(uniformValues(shader, "v3", 3), std::vector<float>({3.f, 4.f, 5.f}));
    EXPECT_EQ(uniformValues(shader, "v4", 4), std::vector<float>({6.f, 7.f, 8.f, 9.f}));
    EXPECT_EQ(uniformValues(shader, "c", 4), std::vector<float>({1.f, 0.f, 0.f, 128.f / 255.f}));
    // Built from nine values but sent as the sixteen of getMatrix. The values differ across the
    // diagonal, so an upload that transposed the matrix would fail the comparison.
    const float* matrix = transform.getMatrix();
    EXPECT_EQ(uniformValues(shader, "m", 16), std::vector<float>(matrix, matrix + 16));

    // The vector forms write the same uniforms as the separate floats. New values are used so that
    // those set earlier cannot satisfy the checks.
    shader.setParameter("v2", zk::Vector2f(-1.f, 0.5f));
    shader.setParameter("v3", zk::Vector3f(0.f, -2.f, 1.5f));
    // Green is 51 / 255 = 0.2, which the check below expects.
    shader.setParameter("c", Color(0, 51, 255, 255));
    EXPECT_EQ(uniformValues(shader, "v2", 2), std::vector<float>({-1.f, 0.5f}));
    EXPECT_EQ(uniformValues(shader, "v3", 3), std::vector<float>({0.f, -2.f, 1.5f}));
    EXPECT_EQ(uniformValues(shader, "c", 4), std::vector<float>({0.f, 0.2f, 1.f, 1.f}));
}

TEST_F(ShaderTest, ParametersAreSeenWhenDrawing)
{
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(PlainVertex, ColorFragment));
    shader.setParameter("color", Color(255, 0, 255, 255));
    EXPECT_EQ(drawWith(&shader), Color::Magenta);
    // The same program draws again with a new value, so a uniform can change between draws without
    // another load.
    shader.setParameter("color", 0.f, 1.f, 1.f, 1.f);
    EXPECT_EQ(drawWith(&shader), Color::Cyan);
}

TEST_F(ShaderTest, SettingAValueLeavesTheProgramInUse)
{
    Shader shader, other;
    ASSERT_TRUE(shader.loadFromMemory(ColorFragment, Shader::FragmentShader));
    ASSERT_TRUE(other.loadFromMemory(GreenFragment, Shader::FragmentShader));

    // Tries with no program in use and with another shader's in use; either one must still be in
    // use after the calls.
    for (GLhandleARB inUse : {GLhandleARB(0), other.getNativeHandle()})
    {
        glUseProgramObjectARB(inUse);
        shader.setParameter("color", 0.5f, 0.5f, 0.5f, 1.f);
        // The missing name is tried as well because leaving early on that path must not change the
        // program in use. The capture keeps the message out of the test's output.
        captureStderr(
            [&]
            {
                shader.setParameter("missing", 1.f);
            });
        EXPECT_EQ(glGetHandleARB(GL_PROGRAM_OBJECT_ARB), inUse);
    }
    // The loop ends with the other shader's program in use, which would otherwise carry over into
    // later drawing.
    glUseProgramObjectARB(0);
    EXPECT_EQ(uniformValues(shader, "color", 4), std::vector<float>({0.5f, 0.5f, 0.5f, 1.f}));
}

TEST_F(ShaderTest, AMissingParameterIsReportedOncePerNameAndProgram)
{
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(ColorFragment, Shader::FragmentShader));

    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      shader.setParameter("missing", 1.f);
                  }),
              "Parameter \"missing\" not found in shader\n");
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      shader.setParameter("missing", 1.f);
                  }),
              "");
    // The same name through the colour form stays silent too: what is remembered is the name, not
    // the kind of value.
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      shader.setParameter("missing", Color::Red);
                  }),
              "");
    // A new name gets its own line, and the two texture forms report it in the same words as the
    // number forms.
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      shader.setParameter("other", Shader::CurrentTexture);
                  }),
              "Parameter \"other\" not found in shader\n");
    const Texture texture;
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      shader.setParameter("third", texture);
                  }),
              "Parameter \"third\" not found in shader\n");
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      shader.setParameter("color", 1.f, 1.f, 1.f, 1.f);
                  }),
              "");

    // A new program asks again.
    ASSERT_TRUE(shader.loadFromMemory(ColorFragment, Shader::FragmentShader));
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      shader.setParameter("missing", 1.f);
                  }),
              "Parameter \"missing\" not found in shader\n");
}

TEST_F(ShaderTest, AnEmptyShaderIgnoresParameters)
{
    Shader shader;
    const Texture texture;
    // Starts once the shader and the texture exist, so the empty list expected below speaks for
    // the four setParameter calls alone.
    GlCallCounter counter;
    ASSERT_TRUE(counter.isActive());
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      shader.setParameter("color", 1.f);
                      shader.setParameter("color", Color::Red);
                      shader.setParameter("tex", texture);
                      shader.setParameter("tex", Shader::CurrentTexture);
                  }),
              "");
    EXPECT_EQ(counter.calls(), std::vector<std::string>());
}

TEST_F(ShaderTest, TexturesGetUnitsInTheOrderOfTheirLocations)
{
    const Texture red = oneColorTexture(Color::Red);
    const Texture green = oneColorTexture(Color::Green);
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(TwoSamplersFragment, Shader::FragmentShader));
    ASSERT_EQ(glGetUniformLocationARB(shader.getNativeHandle(), "at5"), 5);
    ASSERT_EQ(glGetUniformLocationARB(shader.getNativeHandle(), "at2"), 2);

    // Set in the opposite order of their locations, so that units given in the order of setting
    // would come out swapped.
    shader.setParameter("at5", red);
    shader.setParameter("at2", green);
    {
        BindCallRecorder recorder;
        Shader::bind(&shader);
        // The unit is 1 plus the place in location order: location 2 gets unit 1 and location 5
        // gets unit 2. For each, the sampler is set and then the unit activated for its texture.
        // Unit 0 must be active at the end, or the next Texture::bind would replace a texture of
        // the shader.
        EXPECT_EQ(BindCallRecorder::calls(),
                  std::vector<std::string>({"use " + std::to_string(shader.getNativeHandle()),
                                            "uniform 2 1", "active 1", "uniform 5 2", "active 2",
                                            "active 0"}));
    }
    // Checked after the recorder is gone, since textureOnUnit switches units itself and would add
    // entries to the list.
    EXPECT_EQ(uniformInteger(shader, 2), 1);
    EXPECT_EQ(uniformInteger(shader, 5), 2);
    EXPECT_EQ(static_cast<GLuint>(textureOnUnit(1)), green.getNativeHandle());
    EXPECT_EQ(static_cast<GLuint>(textureOnUnit(2)), red.getNativeHandle());
    EXPECT_EQ(integerState(GL_ACTIVE_TEXTURE_ARB), GL_TEXTURE0_ARB);
    Shader::bind(nullptr);

    // The fragment shader adds both samples, so green and red give yellow.
    EXPECT_EQ(drawWith(&shader), Color::Yellow);

    // Another texture for a sampler keeps its unit.
    const Texture blue = oneColorTexture(Color::Blue);
    shader.setParameter("at5", blue);
    // Green from at2, which was not set again, plus the new blue from at5 gives cyan.
    EXPECT_EQ(drawWith(&shader), Color::Cyan);
}

TEST_F(ShaderTest, TheCurrentTextureIsReadFromUnitZero)
{
    Image image;
    image.create(2, 2, Color::Red);
    // One texel differs, so the drawing shows that the texture coordinates reach the sampler and
    // not just that some texel is read.
    image.setPixel(1, 1, Color::Blue);
    Texture texture;
    ASSERT_TRUE(texture.loadFromImage(image));

    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(PlainVertex, SampleFragment));
    shader.setParameter("tex", Shader::CurrentTexture);
    {
        BindCallRecorder recorder;
        Shader::bind(&shader);
        const GLint location = glGetUniformLocationARB(shader.getNativeHandle(), "tex");
        // No texture is recorded, so the return to unit 0 follows the program at once, and the
        // sampler is then pointed at unit 0.
        EXPECT_EQ(
            BindCallRecorder::calls(),
            std::vector<std::string>({"use " + std::to_string(shader.getNativeHandle()), "active 0",
                                      "uniform " + std::to_string(location) + " 0"}));
        Shader::bind(nullptr);
    }

    // Drawn here and not through drawWith, whose middle pixel lies where the four texels meet.
    window->activate();
    window->clear(Color::Black);
    Texture::bind(&texture);
    Shader::bind(&shader);
    drawQuad(0, 0, 16, 16, 0, 0, 1, 1);
    Shader::bind(nullptr);
    Texture::bind(nullptr);
    // Each texel covers 8 x 8 pixels: pixel 2 falls in the first column and row, pixel 12 in the
    // second.
    EXPECT_EQ(window->pixel(2, 2), Color::Red);
    EXPECT_EQ(window->pixel(12, 12), Color::Blue);
}

TEST_F(ShaderTest, BindingNothingOrAnEmptyShaderOnlyStopsUsingPrograms)
{
    Shader full;
    ASSERT_TRUE(full.loadFromMemory(GreenFragment, Shader::FragmentShader));
    const Shader empty;
    // The cast gives both entries one type, without which the list would not compile.
    for (const Shader* shader : {static_cast<const Shader*>(nullptr), &empty})
    {
        // Put in use before the recorder starts, so the "use 0" in the list can only come from
        // Shader::bind.
        glUseProgramObjectARB(full.getNativeHandle());
        BindCallRecorder recorder;
        GlCallCounter counter;
        ASSERT_TRUE(counter.isActive());
        Shader::bind(shader);
        EXPECT_EQ(BindCallRecorder::calls(), std::vector<std::string>({"use 0"}));
        EXPECT_EQ(counter.calls(), std::vector<std::string>());
        EXPECT_EQ(glGetHandleARB(GL_PROGRAM_OBJECT_ARB), 0u);
    }
}

TEST_F(ShaderTest, AStreamOfNoBytesCompilesAnEmptyText)
{
    Shader fromMemory;
    // Whether an empty text builds is up to the driver, so the load from memory supplies the
    // expected outcome.
    const std::string expected = captureStderr(
        [&]
        {
            fromMemory.loadFromMemory("", Shader::FragmentShader);
        });

    Shader fromStream;
    MemoryStream empty(std::vector<unsigned char>{});
    bool streamLoaded = false;
    const std::string message = captureStderr(
        [&]
        {
            streamLoaded = fromStream.loadFromStream(empty, Shader::FragmentShader);
        });
    EXPECT_EQ(message, expected);
    // Reading 0 of 0 bytes is a complete read and must not be reported as a failed one.
    EXPECT_EQ(message.find("from stream"), std::string::npos);
    EXPECT_EQ(streamLoaded, fromMemory.getNativeHandle() != 0);
}

TEST_F(ShaderTest, StreamsAreReadWhole)
{
    Shader shader;
    MemoryStream fragment = streamOf(GreenFragment);
    ASSERT_TRUE(shader.loadFromStream(fragment, Shader::FragmentShader));
    EXPECT_EQ(drawWith(&shader), Color::Green);

    // The stream is read from its start, wherever it stood.
    MemoryStream vertex = streamOf(PlainVertex);
    MemoryStream colour = streamOf(ColorFragment);
    char skipped[4];
    // Moves the stream past its first four bytes. Read on from there, the text would begin with
    // "orm vec4 color" and not compile.
    colour.read(skipped, sizeof(skipped));
    ASSERT_TRUE(shader.loadFromStream(vertex, colour));
    shader.setParameter("color", Color::Blue);
    EXPECT_EQ(drawWith(&shader), Color::Blue);
}

// A load that must fail with its message.
struct RefusedLoad
{
    std::function<bool(Shader&)> load;
    // An owned string, as some of the messages contain a path made up at run time.
    std::string message;
};

// Runs each load on a shader holding a green program: each must fail with its message and
// leave the program in place, which still draws.
void expectRefusedLoads(Shader& shader, const std::vector<RefusedLoad>& loads)
{
    const unsigned int program = shader.getNativeHandle();
    for (const RefusedLoad& refused : loads)
    {
        // Starts true, so the check for false cannot pass unless the load returned it.
        bool loaded = true;
        EXPECT_EQ(captureStderr(
                      [&]
                      {
                          loaded = refused.load(shader);
                      }),
                  refused.message);
        EXPECT_FALSE(loaded);
        EXPECT_EQ(shader.getNativeHandle(), program);
    }
    // An unchanged handle does not show that the program still works, so a drawing confirms it
    // after the last refusal. drawWith is public in the fixture for the sake of this free
    // function.
    EXPECT_EQ(ShaderTest::drawWith(&shader), Color::Green);
}

TEST_F(ShaderTest, StreamsThatFallShortAreReportedAndKeepTheProgram)
{
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(GreenFragment, Shader::FragmentShader));

    // With a single source the message does not name the stage; with two it names the one that
    // fell short.
    const std::vector<RefusedLoad> cases = {
        {[](Shader& s)
         {
             ShortStream stream;
             return s.loadFromStream(stream, Shader::FragmentShader);
         },
         "Failed to read shader from stream\n"},
        {[](Shader& s)
         {
             ShortStream vertex;
             MemoryStream fragment = streamOf(GreenFragment);
             return s.loadFromStream(vertex, fragment);
         },
         "Failed to read vertex shader from stream\n"},
        {[](Shader& s)
         {
             MemoryStream vertex = streamOf(PlainVertex);
             ShortStream fragment;
             return s.loadFromStream(vertex, fragment);
         },
         "Failed to read fragment shader from stream\n"},
    };
    expectRefusedLoads(shader, cases);
}

TEST_F(ShaderTest, FilesAreReadAsRawBytes)
{
    TemporaryFolder folder("zk-shader-test");
    const auto write = [&](const std::string& name, const std::string& text)
    {
        // The file stream is a temporary, closed at the end of this statement, so the text is on
        // disk before the name is handed out. Binary mode keeps "\r\n" and "\n" as written.
        std::ofstream(folder.file(name), std::ios::binary) << text;
        return folder.file(name);
    };
    // Windows line ends are kept as they are; GLSL accepts them.
    const std::string vertexFile = write("plain.vert", PlainVertex);
    const std::string fragmentFile =
        write("colour.frag", "uniform vec4 color;\r\nvoid main() { gl_FragColor = color; }\r\n");

    Shader shader;
    ASSERT_TRUE(shader.loadFromFile(vertexFile, fragmentFile));
    shader.setParameter("color", Color::Red);
    EXPECT_EQ(drawWith(&shader), Color::Red);

    ASSERT_TRUE(shader.loadFromFile(write("green.frag", GreenFragment), Shader::FragmentShader));
    EXPECT_EQ(drawWith(&shader), Color::Green);

    // An empty file is an empty text.
    const std::string emptyFile = write("empty.frag", "");
    Shader fromMemory, fromFile;
    // As for streams, the load from memory decides what is expected, here for a file of 0 bytes.
    const std::string expected = captureStderr(
        [&]
        {
            fromMemory.loadFromMemory("", Shader::FragmentShader);
        });
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      fromFile.loadFromFile(emptyFile, Shader::FragmentShader);
                  }),
              expected);
}

TEST_F(ShaderTest, FilesNamedInUtf8AreRead)
{
    TemporaryFolder folder("zk-shader-test");
    // u8path converts the UTF-8 bytes to the system's own form of file names, so the file is
    // created under the intended name.
    const std::filesystem::path unicode = std::filesystem::path(folder.file("")) /
                                          std::filesystem::u8path("gr\xC3\xBCn-\xE7\xB7\x91.frag");
    std::ofstream(unicode, std::ios::binary) << GreenFragment;
    Shader shader;
    // The name is passed as UTF-8. On Windows, opening it as plain narrow text would read the
    // bytes in the active code page and could miss the file.
    EXPECT_TRUE(shader.loadFromFile(unicode.u8string(), Shader::FragmentShader));
}

TEST_F(ShaderTest, FilesThatCannotBeOpenedAreReportedAndKeepTheProgram)
{
    TemporaryFolder folder("zk-shader-test");
    const std::string missing = folder.file("missing.frag");
    const std::string present = folder.file("present.frag");
    std::ofstream(present, std::ios::binary) << GreenFragment;

    Shader shader;
    // Shows that the existing file loads, and gives the shader the green program that the refused
    // loads must leave in place.
    ASSERT_TRUE(shader.loadFromFile(present, Shader::FragmentShader));

    const std::vector<RefusedLoad> cases = {
        {[&](Shader& s)
         {
             return s.loadFromFile(missing, Shader::FragmentShader);
         },
         "Failed to open shader file \"" + missing + "\"\n"},
        {[&](Shader& s)
         {
             return s.loadFromFile(missing, Shader::VertexShader);
         },
         "Failed to open shader file \"" + missing + "\"\n"},
        {[&](Shader& s)
         {
             return s.loadFromFile(missing, present);
         },
         "Failed to open vertex shader file \"" + missing + "\"\n"},
        {[&](Shader& s)
         {
             // Both files are missing and just the vertex file is reported, so the load stops at
             // the first one it cannot open.
             return s.loadFromFile(missing, missing + "2");
         },
         "Failed to open vertex shader file \"" + missing + "\"\n"},
        {[&](Shader& s)
         {
             // The vertex name leads to a fragment text. The missing file must be noticed before
             // anything is compiled, or a compile message would appear and the program would be
             // lost.
             return s.loadFromFile(present, missing);
         },
         "Failed to open fragment shader file \"" + missing + "\"\n"},
    };
    expectRefusedLoads(shader, cases);
}

TEST_F(ShaderTest, RecompilingForgetsTexturesAndTheCurrentTexture)
{
    const Texture red = oneColorTexture(Color::Red);
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(TwoSamplersFragment, Shader::FragmentShader));
    shader.setParameter("at2", red);
    shader.setParameter("at5", Shader::CurrentTexture);

    // The same source gives the same locations, so a texture remembered from the old program would
    // still find its sampler.
    ASSERT_TRUE(shader.loadFromMemory(TwoSamplersFragment, Shader::FragmentShader));
    BindCallRecorder recorder;
    Shader::bind(&shader);
    // A kept texture would add "uniform 2 1" and "active 1", and a kept current texture "uniform 5
    // 0".
    EXPECT_EQ(
        BindCallRecorder::calls(),
        std::vector<std::string>({"use " + std::to_string(shader.getNativeHandle()), "active 0"}));
    Shader::bind(nullptr);
}

TEST_F(ShaderTest, DestructionDeletesTheProgram)
{
    using IsProgram = GLboolean(APIENTRY*)(GLuint);
    // Fetched by name from the context. The cast must carry APIENTRY, because the calling
    // convention has to match the driver's function.
    const auto isProgram = reinterpret_cast<IsProgram>(zk::Context::getFunction("glIsProgram"));
    ASSERT_NE(isProgram, nullptr);

    // Declared outside the block, since the number is needed after the shader is destroyed.
    unsigned int program = 0;
    {
        Shader shader;
        ASSERT_TRUE(shader.loadFromMemory(GreenFragment, Shader::FragmentShader));
        program = shader.getNativeHandle();
        EXPECT_TRUE(isProgram(program));
    }
    // The program is not in use at this point, so GL deletes it at once and does not wait for it
    // to be unbound.
    EXPECT_FALSE(isProgram(program));
}

TEST_F(ShaderTest, TheUnitLimitIsTheDriversCombinedOne)
{
    // Every sampler of a program fits under the driver's limit.
    GLint limit = 0;
    glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB, &limit);
    // Unit 0 is kept for the texture being drawn, so two samplers need at least three units.
    ASSERT_GT(limit, 2);
    const Texture red = oneColorTexture(Color::Red);
    Shader shader;
    ASSERT_TRUE(shader.loadFromMemory(TwoSamplersFragment, Shader::FragmentShader));
    EXPECT_EQ(captureStderr(
                  [&]
                  {
                      shader.setParameter("at2", red);
                      // The same texture for a second sampler still takes an entry and a unit of
                      // its own, as textures are recorded by location.
                      shader.setParameter("at5", red);
                  }),
              "");
    // Red plus red goes beyond 1 and is clamped back to red.
    EXPECT_EQ(drawWith(&shader), Color::Red);
}

} // namespace
