/*
 * Builds GLSL programs through the ARB shader-object extensions, sets their uniforms and puts them
 * in use for drawing. The load functions gather NUL-terminated source and end in compile, which
 * creates the program. Numeric parameters go to OpenGL at once, with the program made current for
 * the call; textures are only recorded and reach their units when bind runs. Uniform locations are
 * cached by name until the next compile. While m_program is 0, setting a parameter does nothing
 * and binding the shader selects no program.
 */
#include <zk/Shader.hpp>

#include <zk/Color.hpp>
#include <zk/Context.hpp>
#include <zk/Err.hpp>
#include <zk/InputStream.hpp>
#include <zk/Lock.hpp>
#include <zk/Mutex.hpp>
#include <zk/Texture.hpp>
#include <zk/Transform.hpp>
#include <zk/priv/Immortal.hpp>

#include "gl/GLErrors.hpp"
#include "image/FileBytes.hpp"
#include "gl/GLExtensions.hpp"
#include "ShaderRules.hpp"

#include <cstdint>
#include <new>
#include <ostream>
#include <string>
#include <vector>

namespace
{

// Guards the one-time availability and texture-unit queries. Made on first use, so that
// shaders built during static initialisation find it ready, and never destroyed, for those
// used at exit.
zk::Mutex& shaderMutex()
{
    static zk::priv::Immortal<zk::Mutex> mutex;
    return mutex.get();
}

// Whether the extensions shaders need are there, asked under a context of its own.
bool queryAvailability()
{
    // The loader needs a current context, and the flags read below are filled only once it has
    // run.
    zk::Context context;
    zk::priv::ensureExtensionsInit();
    return zk::priv::shadersSupported(
        zkogl_ext_ARB_multitexture, zkogl_ext_ARB_shading_language_100,
        zkogl_ext_ARB_shader_objects, zkogl_ext_ARB_vertex_shader, zkogl_ext_ARB_fragment_shader);
}

// The number of texture units shaders can sample from, asked once under the current context.
int getMaxTextureUnits()
{
    zk::Lock lock(shaderMutex());
    static const int maxUnits = []
    {
        // If the query leaves this at 0, hasFreeTextureUnit refuses every new texture.
        GLint units = 0;
        glGetIntegerv(GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB, &units);
        return static_cast<int>(units);
    }();
    return maxUnits;
}

// Makes room for `size` bytes; false when they do not fit in memory.
bool resizeBuffer(std::vector<char>& buffer, std::int64_t size)
{
    // Equality is refused too, which leaves room for the NUL added later. A negative size becomes
    // a huge unsigned one and fails here as well.
    if (static_cast<std::uint64_t>(size) >= buffer.max_size())
        return false;
    try
    {
        buffer.resize(static_cast<std::size_t>(size));
        return true;
    }
    catch (const std::bad_alloc&)
    {
        return false;
    }
}

// Reads a whole file as raw bytes into `buffer`, followed by a NUL; false when it cannot be
// opened or read.
bool getFileContents(const std::string& filename, std::vector<char>& buffer)
{
    std::vector<unsigned char> bytes;
    // An empty result means success; a failure text is dropped here, as the caller writes its own
    // message.
    if (!zk::priv::readFileBytes(filename, bytes).empty())
        return false;
    buffer.assign(bytes.begin(), bytes.end());
    buffer.push_back('\0');
    return true;
}

// Reads a whole stream into `buffer`, followed by a NUL; false when it does not deliver the
// size it announces.
bool getStreamContents(zk::InputStream& stream, std::vector<char>& buffer)
{
    bool success = true;
    const std::int64_t size = stream.getSize();
    if (size > 0)
    {
        success = resizeBuffer(buffer, size);
        if (success)
        {
            stream.seek(0);
            success = stream.read(buffer.data(), size) == size;
        }
    }
    // Added even for an empty stream, which then yields an empty source: compile gets a bare
    // pointer and no length.
    buffer.push_back('\0');
    return success;
}

// Prints the failure and the info log of a shader or program object.
void reportInfoLog(GLhandleARB object, const std::string& failure)
{
    char log[1024] = {};
    glGetInfoLogARB(object, sizeof(log), nullptr, log);
    zk::err() << failure << ":" << std::endl << log << std::endl;
}

// A shader's source from its file, or false with "Failed to open <kind>shader file" written.
bool readShaderFile(const std::string& filename, const char* kind, std::vector<char>& source)
{
    if (getFileContents(filename, source))
        return true;
    // `kind` brings its own trailing space: "vertex " gives "vertex shader file", an empty one
    // just "shader file".
    zk::err() << "Failed to open " << kind << "shader file \"" << filename << "\"" << std::endl;
    return false;
}

// A shader's source from a stream, or false with "Failed to read <kind>shader from stream"
// written.
bool readShaderStream(zk::InputStream& stream, const char* kind, std::vector<char>& source)
{
    if (getStreamContents(stream, source))
        return true;
    zk::err() << "Failed to read " << kind << "shader from stream" << std::endl;
    return false;
}

// Compiles one stage and attaches it to the program; false, with the driver's log or error,
// when it does not compile. `failure` says what failed, such as "Failed to compile vertex
// shader".
bool compileStage(GLhandleARB program, GLenum type, const char* code, const std::string& failure)
{
    zk::priv::clearGlErrors();
    const GLhandleARB shader = glCreateShaderObjectARB(type);
    if (shader == 0)
    {
        zk::priv::reportNoGlObject(glGetError(), failure, "shader object");
        return false;
    }
    // With null for the lengths, OpenGL reads the source up to its NUL.
    glShaderSourceARB(shader, 1, &code, nullptr);
    glCompileShaderARB(shader);
    if (!zk::priv::checkGlError(glGetError(), failure))
    {
        glDeleteObjectARB(shader);
        return false;
    }

    GLint success = 0;
    // Bad source raises no OpenGL error, only a false compile status, so both have to be checked.
    glGetObjectParameterivARB(shader, GL_OBJECT_COMPILE_STATUS_ARB, &success);
    if (success == 0)
    {
        reportInfoLog(shader, failure);
        glDeleteObjectARB(shader);
        return false;
    }

    glAttachObjectARB(program, shader);
    // An attached shader is only marked for deletion here; it goes when the program does, so the
    // caller has just the program to delete, also after a failure.
    glDeleteObjectARB(shader);
    return zk::priv::checkGlError(glGetError(), failure);
}

// Makes a program current for the lifetime of the object, then restores the one in use
// before.
class ProgramSwitch
{
public:
    explicit ProgramSwitch(GLhandleARB program) : m_saved(glGetHandleARB(GL_PROGRAM_OBJECT_ARB))
    {
        glUseProgramObjectARB(program);
    }

    ~ProgramSwitch() { glUseProgramObjectARB(m_saved); }

    ProgramSwitch(const ProgramSwitch&) = delete;
    ProgramSwitch& operator=(const ProgramSwitch&) = delete;

private:
    GLhandleARB m_saved;
};

} // namespace

namespace zk
{

// A tag: passing it picks the setParameter overload that names the sampler for the texture being
// drawn.
Shader::CurrentTextureType Shader::CurrentTexture;

Shader::Shader() = default;

Shader::~Shader()
{
    ensureGlContext();
    if (m_program)
        glDeleteObjectARB(m_program);
}

bool Shader::loadFromFile(const std::string& filename, Type type)
{
    std::vector<char> shader;
    if (!readShaderFile(filename, "", shader))
        return false;
    return type == VertexShader ? compile(shader.data(), nullptr) : compile(nullptr, shader.data());
}

bool Shader::loadFromFile(const std::string& vertexFilename, const std::string& fragmentFilename)
{
    std::vector<char> vertexShader;
    std::vector<char> fragmentShader;
    // The first failure stops here, before compile, so a program loaded earlier stays usable.
    if (!readShaderFile(vertexFilename, "vertex ", vertexShader) ||
        !readShaderFile(fragmentFilename, "fragment ", fragmentShader))
        return false;
    return compile(vertexShader.data(), fragmentShader.data());
}

bool Shader::loadFromMemory(const std::string& shader, Type type)
{
    return type == VertexShader ? compile(shader.c_str(), nullptr)
                                : compile(nullptr, shader.c_str());
}

bool Shader::loadFromMemory(const std::string& vertexShader, const std::string& fragmentShader)
{
    return compile(vertexShader.c_str(), fragmentShader.c_str());
}

bool Shader::loadFromStream(InputStream& stream, Type type)
{
    std::vector<char> shader;
    if (!readShaderStream(stream, "", shader))
        return false;
    return type == VertexShader ? compile(shader.data(), nullptr) : compile(nullptr, shader.data());
}

bool Shader::loadFromStream(InputStream& vertexStream, InputStream& fragmentStream)
{
    std::vector<char> vertexShader;
    std::vector<char> fragmentShader;
    if (!readShaderStream(vertexStream, "vertex ", vertexShader) ||
        !readShaderStream(fragmentStream, "fragment ", fragmentShader))
        return false;
    return compile(vertexShader.data(), fragmentShader.data());
}

template <typename Uniform> void Shader::setUniform(const std::string& name, Uniform uniform)
{
    if (!m_program)
        return;

    ensureGlContext();
    // glUniform calls write to the program in use, so this one is made current until the function
    // returns.
    ProgramSwitch use(m_program);
    const GLint location = getParamLocation(name);
    // A name that is not an active uniform has location -1, and its value is dropped.
    if (location != -1)
        uniform(location);
}

void Shader::setParameter(const std::string& name, float x)
{
    setUniform(name,
               [&](GLint location)
               {
                   glUniform1fARB(location, x);
               });
}

void Shader::setParameter(const std::string& name, float x, float y)
{
    setUniform(name,
               [&](GLint location)
               {
                   glUniform2fARB(location, x, y);
               });
}

void Shader::setParameter(const std::string& name, float x, float y, float z)
{
    setUniform(name,
               [&](GLint location)
               {
                   glUniform3fARB(location, x, y, z);
               });
}

void Shader::setParameter(const std::string& name, float x, float y, float z, float w)
{
    setUniform(name,
               [&](GLint location)
               {
                   glUniform4fARB(location, x, y, z, w);
               });
}

void Shader::setParameter(const std::string& name, const Vector2<float>& vector)
{
    setParameter(name, vector.x, vector.y);
}

void Shader::setParameter(const std::string& name, const Vector3<float>& vector)
{
    setParameter(name, vector.x, vector.y, vector.z);
}

void Shader::setParameter(const std::string& name, const Color& color)
{
    // Bytes map to the range 0 to 1: 255 gives 1 and 51 gives 0.2.
    setParameter(name, color.r / 255.f, color.g / 255.f, color.b / 255.f, color.a / 255.f);
}

void Shader::setParameter(const std::string& name, const Transform& transform)
{
    // GL_FALSE means no transposition: getMatrix has to deliver its 16 floats column by column.
    setUniform(name,
               [&](GLint location)
               {
                   glUniformMatrix4fvARB(location, 1, GL_FALSE, transform.getMatrix());
               });
}

void Shader::setParameter(const std::string& name, const Texture& texture)
{
    if (!m_program)
        return;

    ensureGlContext();
    const int location = getParamLocation(name);
    if (location == -1)
        return;

    // Only the address is kept, so the texture must outlive its use by this shader. No uniform is
    // written here, which is why the program need not be current.
    priv::recordShaderTexture(m_textures, location, texture, name, getMaxTextureUnits());
}

void Shader::setParameter(const std::string& name, CurrentTextureType)
{
    if (!m_program)
        return;

    ensureGlContext();
    // Only one sampler can hold this role: a later call replaces it, and an unknown name leaves
    // -1, which bind skips.
    m_currentTexture = getParamLocation(name);
}

void Shader::bind(const Shader* shader)
{
    ensureGlContext();

    if (!priv::checkShaderSupport(isAvailable(), "Failed to bind or unbind shader"))
        return;

    if (!shader || !shader->m_program)
    {
        glUseProgramObjectARB(0);
        return;
    }

    // The program must be in use before the sampler uniforms are written, since those calls act on
    // the current program. It stays in use after the return.
    glUseProgramObjectARB(shader->m_program);
    shader->bindTextures();
    if (shader->m_currentTexture != -1)
        glUniform1iARB(shader->m_currentTexture, 0);
}

bool Shader::isAvailable()
{
    // The first caller runs the query under the lock; later calls return the stored answer, so it
    // does not change while the process runs.
    Lock lock(shaderMutex());
    static const bool available = queryAvailability();
    return available;
}

bool Shader::compile(const char* vertexCode, const char* fragmentCode)
{
    ensureGlContext();

    if (!priv::checkShaderSupport(isAvailable(), "Failed to create a shader"))
        return false;

    // The old program goes before the new one is built, so a failure further down leaves the
    // shader empty, and setting its parameters then does nothing.
    if (m_program)
    {
        glDeleteObjectARB(m_program);
        m_program = 0;
    }
    // Locations belong to one linked program; kept over, they could address other uniforms in the
    // next.
    m_currentTexture = -1;
    m_textures.clear();
    m_params.clear();

    priv::clearGlErrors();
    const GLhandleARB program = glCreateProgramObjectARB();
    const GLenum programError = glGetError();
    if (program == 0 || programError != GL_NO_ERROR)
    {
        priv::reportNoGlObject(programError, "Failed to create a shader", "program object");
        if (program != 0)
            glDeleteObjectARB(program);
        return false;
    }
    // A null source skips its stage, which leaves that stage to the fixed pipeline.
    if ((vertexCode && !compileStage(program, GL_VERTEX_SHADER_ARB, vertexCode,
                                     "Failed to compile vertex shader")) ||
        (fragmentCode && !compileStage(program, GL_FRAGMENT_SHADER_ARB, fragmentCode,
                                       "Failed to compile fragment shader")))
    {
        glDeleteObjectARB(program);
        return false;
    }

    glLinkProgramARB(program);
    if (!priv::checkGlError(glGetError(), "Failed to link shader"))
    {
        glDeleteObjectARB(program);
        return false;
    }
    GLint success = 0;
    glGetObjectParameterivARB(program, GL_OBJECT_LINK_STATUS_ARB, &success);
    if (success == 0)
    {
        reportInfoLog(program, "Failed to link shader");
        glDeleteObjectARB(program);
        return false;
    }

    // Stored only once linked, so m_program is either 0 or a complete program.
    m_program = program;
    // Hands the commands to the driver so that contexts sharing this program can see it finished.
    glFlush();
    return true;
}

void Shader::bindTextures() const
{
    // Unit 0 stays free for the texture being drawn. Samplers at locations 3 and 7 get units 1 and
    // 2, worked out anew at each bind in the order of the locations.
    GLint unit = 1;
    for (const auto& [location, texture] : m_textures)
    {
        glUniform1iARB(location, unit);
        glActiveTextureARB(GL_TEXTURE0_ARB + static_cast<GLenum>(unit));
        Texture::bind(texture, Texture::NormalizedCoordinates);
        ++unit;
    }
    // Later texture binds would otherwise land on the last unit used here.
    glActiveTextureARB(GL_TEXTURE0_ARB);
}

int Shader::getParamLocation(const std::string& name)
{
    const auto cached = m_params.find(name);
    if (cached != m_params.end())
        return cached->second;

    const GLint location = glGetUniformLocationARB(m_program, name.c_str());
    // A failed lookup is cached as well, so the message for a name appears once per compiled
    // program.
    m_params.emplace(name, location);
    if (location == -1)
        err() << "Parameter \"" << name << "\" not found in shader" << std::endl;
    return location;
}

} // namespace zk
