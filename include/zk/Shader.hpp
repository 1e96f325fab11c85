#pragma once

#include <zk/Config.hpp>
#include <zk/GlResource.hpp>
#include <zk/NonCopyable.hpp>
#include <zk/Vector2.hpp>
#include <zk/Vector3.hpp>

#include <map>
#include <string>

namespace zk
{
class Color;
class InputStream;
class Texture;
class Transform;

/// A GLSL program made of an optional vertex shader and an optional fragment shader, loaded
/// from files, strings or streams. Its uniform variables ("parameters") are set by name; the
/// textures it samples are recorded and bound to texture units of their own whenever the shader
/// is bound. Usable only where isAvailable() says so. Not copyable.
class ZK_GRAPHICS_API Shader : GlResource, NonCopyable
{
public:
    /// The stage of a single source text.
    enum Type
    {
        VertexShader,  ///< the text is a vertex shader
        FragmentShader ///< the text is a fragment shader
    };

    /// The type of CurrentTexture.
    struct CurrentTextureType
    {
    };

    /// Passed to setParameter to name the sampler that reads the texture being drawn.
    static CurrentTextureType CurrentTexture;

    /// An empty shader: no program.
    Shader();

    /// Deletes the program.
    ~Shader();

    /// Loads one stage from a file; false, with a message, when the file cannot be opened (the
    /// shader then stays as it was) or the program does not build (the shader is then empty).
    /// The path is UTF-8 (or, when it is not well-formed UTF-8, in the system's ANSI encoding).
    /// \param filename The file's path.
    /// \param type The stage the file holds.
    /// \return True on success, false on failure.
    bool loadFromFile(const std::string& filename, Type type);

    /// Loads both stages from two files; false, with a message, when a file cannot be opened
    /// (the shader then stays as it was) or the program does not build (the shader is then
    /// empty).
    /// The path is UTF-8 (or, when it is not well-formed UTF-8, in the system's ANSI encoding).
    /// \param vertexFilename The vertex shader file's path.
    /// \param fragmentFilename The fragment shader file's path.
    /// \return True on success, false on failure.
    bool loadFromFile(const std::string& vertexFilename, const std::string& fragmentFilename);

    /// Builds one stage from a source text; false, with the driver's log (or OpenGL's error,
    /// such as GL_OUT_OF_MEMORY), when the program does not build (the shader is then empty).
    /// \param shader The source text.
    /// \param type The stage the text is.
    /// \return True on success, false on failure.
    bool loadFromMemory(const std::string& shader, Type type);

    /// Builds both stages from two source texts; false, with the driver's log (or OpenGL's
    /// error, such as GL_OUT_OF_MEMORY), when the program does not build (the shader is then
    /// empty).
    /// \param vertexShader The vertex shader's source text.
    /// \param fragmentShader The fragment shader's source text.
    /// \return True on success, false on failure.
    bool loadFromMemory(const std::string& vertexShader, const std::string& fragmentShader);

    /// Loads one stage from a stream; false, with a message, when the stream cannot be read (the
    /// shader then stays as it was) or the program does not build (the shader is then empty).
    /// \param stream The stream.
    /// \param type The stage the stream holds.
    /// \return True on success, false on failure.
    bool loadFromStream(InputStream& stream, Type type);

    /// Loads both stages from two streams; false, with a message, when a stream cannot be read
    /// (the shader then stays as it was) or the program does not build (the shader is then
    /// empty).
    /// \param vertexStream The vertex shader's stream.
    /// \param fragmentStream The fragment shader's stream.
    /// \return True on success, false on failure.
    bool loadFromStream(InputStream& vertexStream, InputStream& fragmentStream);

    /// Set the float, vec2, vec3 or vec4 uniform `name`, leaving the program in use as it was;
    /// a name the program does not have is reported once and nothing is set. This one sets a
    /// float.
    /// \param name The uniform's name.
    /// \param x The value.
    void setParameter(const std::string& name, float x);
    /// Sets the vec2 uniform `name`, as the float setter does.
    /// \param name The uniform's name.
    /// \param x The first component.
    /// \param y The second component.
    void setParameter(const std::string& name, float x, float y);
    /// Sets the vec3 uniform `name`, as the float setter does.
    /// \param name The uniform's name.
    /// \param x The first component.
    /// \param y The second component.
    /// \param z The third component.
    void setParameter(const std::string& name, float x, float y, float z);
    /// Sets the vec4 uniform `name`, as the float setter does.
    /// \param name The uniform's name.
    /// \param x The first component.
    /// \param y The second component.
    /// \param z The third component.
    /// \param w The fourth component.
    void setParameter(const std::string& name, float x, float y, float z, float w);
    /// Sets the vec2 uniform `name` to the vector, as the float setter does.
    /// \param name The uniform's name.
    /// \param vector The value.
    void setParameter(const std::string& name, const Vector2<float>& vector);
    /// Sets the vec3 uniform `name` to the vector, as the float setter does.
    /// \param name The uniform's name.
    /// \param vector The value.
    void setParameter(const std::string& name, const Vector3<float>& vector);

    /// Sets the vec4 uniform `name` to the colour's components divided by 255.
    /// \param name The uniform's name.
    /// \param color The colour.
    void setParameter(const std::string& name, const Color& color);

    /// Sets the mat4 uniform `name` to the transform's matrix.
    /// \param name The uniform's name.
    /// \param transform The transform.
    void setParameter(const std::string& name, const Transform& transform);

    /// Records the texture for the sampler uniform `name`, bound with the shader from then on;
    /// the caller keeps the texture alive while it is set. When every texture unit is taken a
    /// new sampler is refused with a message; replacing the texture of a sampler always works.
    /// \param name The sampler's name.
    /// \param texture The texture.
    void setParameter(const std::string& name, const Texture& texture);
    /// Refused: a temporary texture would be destroyed while the shader still uses it.
    void setParameter(const std::string& name, Texture&& texture) = delete;

    /// Makes the sampler uniform `name` read the texture being drawn (texture unit 0).
    /// \param name The sampler's name.
    void setParameter(const std::string& name, CurrentTextureType);

    /// The OpenGL handle of the program; 0 for an empty shader.
    /// \return The program's handle, or 0.
    unsigned int getNativeHandle() const { return m_program; }

    /// Makes the shader the one used for drawing, with its textures bound to their units, or
    /// none for null or an empty shader; a message when the system has no shaders.
    /// \param shader The shader, or null.
    static void bind(const Shader* shader);

    /// Whether the system supports shaders; asked once per process.
    /// \return True when shaders can be used.
    static bool isAvailable();

private:
    // Builds the program from NUL-terminated texts, either of which may be null; false, with a
    // message, when a stage does not compile or the program does not link.
    bool compile(const char* vertexCode, const char* fragmentCode);

    // Runs `uniform` with the location of uniform `name` while the program is in use, then
    // restores the program in use before; nothing for an empty shader or a missing name.
    template <typename Uniform> void setUniform(const std::string& name, Uniform uniform);

    // Binds the recorded textures to units 1, 2, ... in ascending order of their location.
    void bindTextures() const;

    // The location of uniform `name`, asked of the driver once per name; -1, reported the first
    // time, when the program has no such uniform.
    int getParamLocation(const std::string& name);

    unsigned int m_program = 0;
    int m_currentTexture = -1;
    std::map<int, const Texture*> m_textures;
    std::map<std::string, int> m_params;
};

} // namespace zk
