/*
 * Describes each extension's entry points once, as a macro list that takes another macro X and
 * applies it to every function. The list is expanded here to declare the pointers, and in the
 * loader's source to define, fetch and clear them, so these cannot drift apart. The defines near
 * the end then turn each ordinary GL name into its pointer. Code using an extension first has
 * ensureExtensionsInit run, then tests the flag, then calls. Adding an entry point means adding it
 * to its list and giving it a define; adding an extension also takes a flag and a table row.
 */
#pragma once

#include <zk/priv/InternalApi.hpp>

// The graphics module's OpenGL extension loader: one flag per known extension and one
// function pointer per entry point, filled once for the context current at the first call of
// zk::priv::ensureExtensionsInit (GLExtensions.hpp). Callers use the ordinary GL names, which
// are mapped onto the pointers below.
//
// A flag is 1 when the context lists the extension and every one of its entry points was
// found, and 0 otherwise. An extension that is listed but lacks some of its entry points is
// treated as absent: its flag stays 0 and all of its pointers stay null, so that testing a
// flag for non-zero is enough to make every one of its entry points safe to call.

#include <windows.h>

#include <GL/gl.h>

// One handle type for shader and program objects alike, which is why a single delete, info log and
// parameter function serves both. A handle of 0 stands for no object.
typedef unsigned int GLhandleARB;
// The character type of shader sources, info logs and variable names, so ordinary char strings can
// be passed without a cast.
typedef char GLcharARB;

// Constants of the extensions, and of the OpenGL versions that name them without suffix.
#ifndef GL_CLAMP_TO_EDGE
#define GL_CLAMP_TO_EDGE 0x812F
#endif
#ifndef GL_CLAMP_TO_EDGE_SGIS
// The same value as the EXT and unsuffixed names, so whichever of the two edge clamp flags is set,
// the same wrap mode can be passed.
#define GL_CLAMP_TO_EDGE_SGIS 0x812F
#endif
#ifndef GL_CLAMP_TO_EDGE_EXT
// Guarded apart from the SGIS name, because a system header may define one of them and not the
// other.
#define GL_CLAMP_TO_EDGE_EXT 0x812F
#endif
#ifndef GL_FUNC_ADD_EXT
// The guard tests only the first name of the group; a header that defines it is taken to define
// the other three as well.
#define GL_FUNC_ADD_EXT 0x8006
#define GL_MIN_EXT 0x8007
#define GL_MAX_EXT 0x8008
// The state to query for the current equation, not a mode to pass to glBlendEquationEXT.
#define GL_BLEND_EQUATION_EXT 0x8009
#endif
#ifndef GL_FUNC_ADD
// Equal to GL_FUNC_ADD_EXT, so either spelling can be given to the EXT functions.
#define GL_FUNC_ADD 0x8006
#endif
#ifndef GL_FUNC_SUBTRACT_EXT
// Source minus destination; the reverse constant below swaps the two operands. Both are modes for
// glBlendEquationEXT.
#define GL_FUNC_SUBTRACT_EXT 0x800A
#define GL_FUNC_REVERSE_SUBTRACT_EXT 0x800B
#endif
#ifndef GL_FUNC_SUBTRACT
// The unsuffixed pair keeps the values of the EXT pair, 0x800A and 0x800B, so code can use one
// spelling whichever way the feature is provided.
#define GL_FUNC_SUBTRACT 0x800A
#define GL_FUNC_REVERSE_SUBTRACT 0x800B
#endif
#ifndef GL_BLEND_DST_RGB_EXT
// With separate factors, colour and alpha each have their own source and destination state. Saving
// the blend function therefore takes all four queries.
#define GL_BLEND_DST_RGB_EXT 0x80C8
#define GL_BLEND_SRC_RGB_EXT 0x80C9
#define GL_BLEND_DST_ALPHA_EXT 0x80CA
#define GL_BLEND_SRC_ALPHA_EXT 0x80CB
#endif
#ifndef GL_BLEND_EQUATION_RGB_EXT
// Has the value of GL_BLEND_EQUATION_EXT, 0x8009, so a query through the older name gives the
// colour equation. Only the alpha equation has a new value.
#define GL_BLEND_EQUATION_RGB_EXT 0x8009
#define GL_BLEND_EQUATION_ALPHA_EXT 0x883D
#endif
#ifndef GL_TEXTURE0_ARB
// Texture units are numbered consecutively from here: unit 3 is GL_TEXTURE0_ARB + 3, or 0x84C3.
#define GL_TEXTURE0_ARB 0x84C0
// Queries answer with the unit's enum, not its index, so GL_TEXTURE0_ARB has to be subtracted to
// get a number from 0.
#define GL_ACTIVE_TEXTURE_ARB 0x84E0
#define GL_CLIENT_ACTIVE_TEXTURE_ARB 0x84E1
// Counts the fixed-function units; shaders can have more image units, which
// GL_MAX_TEXTURE_IMAGE_UNITS_ARB reports.
#define GL_MAX_TEXTURE_UNITS_ARB 0x84E2
#endif
#ifndef GL_PROGRAM_OBJECT_ARB
// Together with GL_SHADER_OBJECT_ARB, this is an answer to a GL_OBJECT_TYPE_ARB query, telling
// what kind of object a handle names.
#define GL_PROGRAM_OBJECT_ARB 0x8B40
#define GL_SHADER_OBJECT_ARB 0x8B48
#define GL_OBJECT_TYPE_ARB 0x8B4E
#define GL_OBJECT_SUBTYPE_ARB 0x8B4F
#define GL_OBJECT_DELETE_STATUS_ARB 0x8B80
// Compiling and linking return nothing, so this status and the link status are read with
// glGetObjectParameterivARB to learn whether they worked.
#define GL_OBJECT_COMPILE_STATUS_ARB 0x8B81
#define GL_OBJECT_LINK_STATUS_ARB 0x8B82
#define GL_OBJECT_VALIDATE_STATUS_ARB 0x8B83
// The length counts the terminating null, so a buffer of exactly this size holds the whole log; 0
// means there is no log.
#define GL_OBJECT_INFO_LOG_LENGTH_ARB 0x8B84
#define GL_OBJECT_ATTACHED_OBJECTS_ARB 0x8B85
#define GL_OBJECT_ACTIVE_UNIFORMS_ARB 0x8B86
// The longest active uniform name with its terminating null, which is the buffer size
// glGetActiveUniformARB needs for any uniform of the program.
#define GL_OBJECT_ACTIVE_UNIFORM_MAX_LENGTH_ARB 0x8B87
#define GL_OBJECT_SHADER_SOURCE_LENGTH_ARB 0x8B88
#endif
#ifndef GL_VERTEX_SHADER_ARB
// Passed to glCreateShaderObjectARB, which comes from ARB_shader_objects, so creating a vertex
// shader takes that extension's flag as well.
#define GL_VERTEX_SHADER_ARB 0x8B31
#define GL_MAX_VERTEX_ATTRIBS_ARB 0x8869
// Texture coordinate sets and image units are separate limits: a fragment shader may sample more
// textures than there are coordinate sets.
#define GL_MAX_TEXTURE_COORDS_ARB 0x8871
#define GL_MAX_TEXTURE_IMAGE_UNITS_ARB 0x8872
// Bounds the vertex and fragment stages added together; a texture sampled in both counts twice.
#define GL_MAX_COMBINED_TEXTURE_IMAGE_UNITS_ARB 0x8B4D
#endif
#ifndef GL_FRAGMENT_SHADER_ARB
// The fragment shader extension has no entry points of its own; this value is given to
// glCreateShaderObjectARB.
#define GL_FRAGMENT_SHADER_ARB 0x8B30
#endif
#ifndef GL_SHADING_LANGUAGE_VERSION_ARB
// A name for glGetString, whose answer is text and not a number.
#define GL_SHADING_LANGUAGE_VERSION_ARB 0x8B8C
#endif
#ifndef GL_FRAMEBUFFER_EXT
// The target for binding a framebuffer object; binding 0 to it returns to the framebuffer of the
// window system.
#define GL_FRAMEBUFFER_EXT 0x8D40
#define GL_RENDERBUFFER_EXT 0x8D41
// Reading the binding before changing it lets code restore the framebuffer its caller had bound.
#define GL_FRAMEBUFFER_BINDING_EXT 0x8CA6
#define GL_RENDERBUFFER_BINDING_EXT 0x8CA7
// The single answer of glCheckFramebufferStatusEXT that means the framebuffer can be drawn to; any
// other value names a reason it cannot.
#define GL_FRAMEBUFFER_COMPLETE_EXT 0x8CD5
// Further colour attachments follow consecutively, so attachment 1 is 0x8CE1.
#define GL_COLOR_ATTACHMENT0_EXT 0x8CE0
// Depth and stencil are separate attachment points in this extension, so a packed depth-stencil
// renderbuffer has to be attached to each.
#define GL_DEPTH_ATTACHMENT_EXT 0x8D00
#define GL_STENCIL_ATTACHMENT_EXT 0x8D20
#endif
#ifndef GL_MAJOR_VERSION
// Used by queryGlVersion, which falls back to the version string where OpenGL refuses these names.
#define GL_MAJOR_VERSION 0x821B
#define GL_MINOR_VERSION 0x821C
#endif
#ifndef GL_NUM_EXTENSIONS
// Read by loadGlFunctions only for version 3.0 and later; it is the upper bound of the index given
// to getStringi.
#define GL_NUM_EXTENSIONS 0x821D
#endif
#ifndef GL_MULTISAMPLE
// A capability for glEnable and glDisable. The Windows gl.h stops at 1.1 and does not name it.
#define GL_MULTISAMPLE 0x809D
#endif

// The entry points of each extension with a load function, in the order they are fetched:
// X(return type, name, parameter list).

#define ZK_GL_EXT_blend_minmax(X) X(void, glBlendEquationEXT, (GLenum mode))

// Both functions select a unit, but for different state: the first for texture binding and
// environment, the second for the texture coordinate arrays. Code that switches units for vertex
// arrays needs the second one too.
#define ZK_GL_ARB_multitexture(X)                                                                  \
    X(void, glActiveTextureARB, (GLenum texture))                                                  \
    X(void, glClientActiveTextureARB, (GLenum texture))

// The parameter list stands in its own parentheses, so its commas do not split it and X still
// receives exactly three arguments.
#define ZK_GL_EXT_blend_func_separate(X)                                                           \
    X(void, glBlendFuncSeparateEXT,                                                                \
      (GLenum sfactorRGB, GLenum dfactorRGB, GLenum sfactorAlpha, GLenum dfactorAlpha))

// All 39 functions stand or fall together: one missing address clears the other 38 and leaves the
// flag at 0, even if the caller would never have used the missing function.
#define ZK_GL_ARB_shader_objects(X)                                                                \
    X(void, glAttachObjectARB, (GLhandleARB containerObj, GLhandleARB obj))                        \
    X(void, glCompileShaderARB, (GLhandleARB shaderObj))                                           \
    X(GLhandleARB, glCreateProgramObjectARB, (void))                                               \
    X(GLhandleARB, glCreateShaderObjectARB, (GLenum shaderType))                                   \
    X(void, glDeleteObjectARB, (GLhandleARB obj))                                                  \
    X(void, glDetachObjectARB, (GLhandleARB containerObj, GLhandleARB attachedObj))                \
    X(void, glGetActiveUniformARB,                                                                 \
      (GLhandleARB programObj, GLuint index, GLsizei maxLength, GLsizei * length, GLint * size,    \
       GLenum * type, GLcharARB * name))                                                           \
    X(void, glGetAttachedObjectsARB,                                                               \
      (GLhandleARB containerObj, GLsizei maxCount, GLsizei * count, GLhandleARB * obj))            \
    X(GLhandleARB, glGetHandleARB, (GLenum pname))                                                 \
    X(void, glGetInfoLogARB,                                                                       \
      (GLhandleARB obj, GLsizei maxLength, GLsizei * length, GLcharARB * infoLog))                 \
    X(void, glGetObjectParameterfvARB, (GLhandleARB obj, GLenum pname, GLfloat * params))          \
    X(void, glGetObjectParameterivARB, (GLhandleARB obj, GLenum pname, GLint * params))            \
    X(void, glGetShaderSourceARB,                                                                  \
      (GLhandleARB obj, GLsizei maxLength, GLsizei * length, GLcharARB * source))                  \
    X(GLint, glGetUniformLocationARB, (GLhandleARB programObj, const GLcharARB* name))             \
    X(void, glGetUniformfvARB, (GLhandleARB programObj, GLint location, GLfloat * params))         \
    X(void, glGetUniformivARB, (GLhandleARB programObj, GLint location, GLint * params))           \
    X(void, glLinkProgramARB, (GLhandleARB programObj))                                            \
    X(void, glShaderSourceARB,                                                                     \
      (GLhandleARB shaderObj, GLsizei count, const GLcharARB** string, const GLint* length))       \
    X(void, glUniform1fARB, (GLint location, GLfloat v0))                                          \
    X(void, glUniform1fvARB, (GLint location, GLsizei count, const GLfloat* value))                \
    X(void, glUniform1iARB, (GLint location, GLint v0))                                            \
    X(void, glUniform1ivARB, (GLint location, GLsizei count, const GLint* value))                  \
    X(void, glUniform2fARB, (GLint location, GLfloat v0, GLfloat v1))                              \
    X(void, glUniform2fvARB, (GLint location, GLsizei count, const GLfloat* value))                \
    X(void, glUniform2iARB, (GLint location, GLint v0, GLint v1))                                  \
    X(void, glUniform2ivARB, (GLint location, GLsizei count, const GLint* value))                  \
    X(void, glUniform3fARB, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2))                  \
    X(void, glUniform3fvARB, (GLint location, GLsizei count, const GLfloat* value))                \
    X(void, glUniform3iARB, (GLint location, GLint v0, GLint v1, GLint v2))                        \
    X(void, glUniform3ivARB, (GLint location, GLsizei count, const GLint* value))                  \
    X(void, glUniform4fARB, (GLint location, GLfloat v0, GLfloat v1, GLfloat v2, GLfloat v3))      \
    X(void, glUniform4fvARB, (GLint location, GLsizei count, const GLfloat* value))                \
    X(void, glUniform4iARB, (GLint location, GLint v0, GLint v1, GLint v2, GLint v3))              \
    X(void, glUniform4ivARB, (GLint location, GLsizei count, const GLint* value))                  \
    X(void, glUniformMatrix2fvARB,                                                                 \
      (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))                  \
    X(void, glUniformMatrix3fvARB,                                                                 \
      (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))                  \
    X(void, glUniformMatrix4fvARB,                                                                 \
      (GLint location, GLsizei count, GLboolean transpose, const GLfloat* value))                  \
    X(void, glUseProgramObjectARB, (GLhandleARB programObj))                                       \
    X(void, glValidateProgramARB, (GLhandleARB programObj))

// These functions take program handles made by ARB_shader_objects but are loaded under their own
// flag, so code using vertex attributes has to test both flags.
#define ZK_GL_ARB_vertex_shader(X)                                                                 \
    X(void, glBindAttribLocationARB,                                                               \
      (GLhandleARB programObj, GLuint index, const GLcharARB* name))                               \
    X(void, glGetActiveAttribARB,                                                                  \
      (GLhandleARB programObj, GLuint index, GLsizei maxLength, GLsizei * length, GLint * size,    \
       GLenum * type, GLcharARB * name))                                                           \
    X(GLint, glGetAttribLocationARB, (GLhandleARB programObj, const GLcharARB* name))

// Sets the colour and alpha equations independently. It has its own flag, so finding
// glBlendEquationEXT says nothing about this function.
#define ZK_GL_EXT_blend_equation_separate(X)                                                       \
    X(void, glBlendEquationSeparateEXT, (GLenum modeRGB, GLenum modeAlpha))

// Includes glGenerateMipmapEXT, so generating mipmaps through it depends on this flag even when no
// framebuffer is used. As with the other lists, one of the 17 functions missing leaves all of them
// null.
#define ZK_GL_EXT_framebuffer_object(X)                                                            \
    X(void, glBindFramebufferEXT, (GLenum target, GLuint framebuffer))                             \
    X(void, glBindRenderbufferEXT, (GLenum target, GLuint renderbuffer))                           \
    X(GLenum, glCheckFramebufferStatusEXT, (GLenum target))                                        \
    X(void, glDeleteFramebuffersEXT, (GLsizei n, const GLuint* framebuffers))                      \
    X(void, glDeleteRenderbuffersEXT, (GLsizei n, const GLuint* renderbuffers))                    \
    X(void, glFramebufferRenderbufferEXT,                                                          \
      (GLenum target, GLenum attachment, GLenum renderbuffertarget, GLuint renderbuffer))          \
    X(void, glFramebufferTexture1DEXT,                                                             \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level))           \
    X(void, glFramebufferTexture2DEXT,                                                             \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level))           \
    X(void, glFramebufferTexture3DEXT,                                                             \
      (GLenum target, GLenum attachment, GLenum textarget, GLuint texture, GLint level,            \
       GLint zoffset))                                                                             \
    X(void, glGenFramebuffersEXT, (GLsizei n, GLuint * framebuffers))                              \
    X(void, glGenRenderbuffersEXT, (GLsizei n, GLuint * renderbuffers))                            \
    X(void, glGenerateMipmapEXT, (GLenum target))                                                  \
    X(void, glGetFramebufferAttachmentParameterivEXT,                                              \
      (GLenum target, GLenum attachment, GLenum pname, GLint * params))                            \
    X(void, glGetRenderbufferParameterivEXT, (GLenum target, GLenum pname, GLint * params))        \
    X(GLboolean, glIsFramebufferEXT, (GLuint framebuffer))                                         \
    X(GLboolean, glIsRenderbufferEXT, (GLuint renderbuffer))                                       \
    X(void, glRenderbufferStorageEXT,                                                              \
      (GLenum target, GLenum internalformat, GLsizei width, GLsizei height))

// Every extension with entry points, in table order.
#define ZK_GL_EXTENSIONS_WITH_ENTRY_POINTS(X)                                                      \
    ZK_GL_EXT_blend_minmax(X) ZK_GL_ARB_multitexture(X) ZK_GL_EXT_blend_func_separate(X)           \
        ZK_GL_ARB_shader_objects(X) ZK_GL_ARB_vertex_shader(X)                                     \
            ZK_GL_EXT_blend_equation_separate(X) ZK_GL_EXT_framebuffer_object(X)

// APIENTRY is part of the pointer type because 32-bit Windows drivers use the stdcall convention;
// without it, caller and driver would disagree on who cleans up the stack. The macro is undefined
// again once the declarations are made.
#define ZK_GL_DECLARE_POINTER(type, name, parameters)                                              \
    extern ZK_GRAPHICS_INTERNAL type(APIENTRY* zk_ptrc_##name) parameters;

extern "C"
{

    // The current context's version, 0.0 until it is read; a major version of 0 makes the next
    // query read it again.
    extern ZK_GRAPHICS_INTERNAL int g_major_version;
    // Has a meaning only while g_major_version is not 0, since queryGlVersion fills the two
    // together.
    extern ZK_GRAPHICS_INTERNAL int g_minor_version;

    // Has no entry points, so it is 1 as soon as the context lists the extension. The same holds
    // for the next flag.
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_SGIS_texture_edge_clamp;
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_EXT_texture_edge_clamp;
    // Covers glBlendEquationEXT as well as the minimum and maximum modes.
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_EXT_blend_minmax;
    // Its two modes are passed to glBlendEquationEXT, which is fetched under EXT_blend_minmax, so
    // this flag alone does not show that the function can be called.
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_EXT_blend_subtract;
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_ARB_multitexture;
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_EXT_blend_func_separate;
    // Tells that the shading language is there; the functions that compile and use shaders belong
    // to the next two flags.
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_ARB_shading_language_100;
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_ARB_shader_objects;
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_ARB_vertex_shader;
    // Set by being listed alone, so shader code should also test zkogl_ext_ARB_shader_objects
    // before making a fragment shader.
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_ARB_fragment_shader;
    // Where neither this extension nor OpenGL 2.0 is present, texture sides must be powers of two:
    // 200 pixels would have to go into a side of 256.
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_ARB_texture_non_power_of_two;
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_EXT_blend_equation_separate;
    extern ZK_GRAPHICS_INTERNAL int zkogl_ext_EXT_framebuffer_object;

    // Declares one pointer for each entry in the lists above; an entry point added to a list is
    // declared without any change here.
    ZK_GL_EXTENSIONS_WITH_ENTRY_POINTS(ZK_GL_DECLARE_POINTER)

    // Reads the version if it is not known yet, fetches the entry points of the extensions the
    // current context lists, then stores every flag at once: 1 for those extensions, 0 for the
    // others. Returns 1.
    ZK_GRAPHICS_INTERNAL int zkogl_LoadFunctions(void);

    // The current context's major / minor version, read at the first call; 0 when it cannot be
    // determined.
    ZK_GRAPHICS_INTERNAL int zkogl_GetMajorVersion(void);
    // Does not depend on zkogl_GetMajorVersion having run, because each of the two functions fills
    // the whole cache when it is empty.
    ZK_GRAPHICS_INTERNAL int zkogl_GetMinorVersion(void);

    // Whether the current context's version is at least major.minor.
    ZK_GRAPHICS_INTERNAL int zkogl_IsVersionGEQ(int major, int minor);

} // extern "C"

#undef ZK_GL_DECLARE_POINTER

// From here on the GL name is the pointer variable itself, so a call goes through it and comparing
// the name with nullptr tests whether it was fetched. Calling it before the load, or with the flag
// at 0, would call a null pointer.
#define glBlendEquationEXT zk_ptrc_glBlendEquationEXT
// These defines are written by hand, not generated from the lists. An entry point without its line
// here would be fetched but not reachable under its GL name.
#define glActiveTextureARB zk_ptrc_glActiveTextureARB
#define glClientActiveTextureARB zk_ptrc_glClientActiveTextureARB
#define glBlendFuncSeparateEXT zk_ptrc_glBlendFuncSeparateEXT
// The shader object functions, to be used only while zkogl_ext_ARB_shader_objects is non-zero.
#define glAttachObjectARB zk_ptrc_glAttachObjectARB
#define glCompileShaderARB zk_ptrc_glCompileShaderARB
#define glCreateProgramObjectARB zk_ptrc_glCreateProgramObjectARB
#define glCreateShaderObjectARB zk_ptrc_glCreateShaderObjectARB
#define glDeleteObjectARB zk_ptrc_glDeleteObjectARB
#define glDetachObjectARB zk_ptrc_glDetachObjectARB
#define glGetActiveUniformARB zk_ptrc_glGetActiveUniformARB
#define glGetAttachedObjectsARB zk_ptrc_glGetAttachedObjectsARB
#define glGetHandleARB zk_ptrc_glGetHandleARB
#define glGetInfoLogARB zk_ptrc_glGetInfoLogARB
#define glGetObjectParameterfvARB zk_ptrc_glGetObjectParameterfvARB
#define glGetObjectParameterivARB zk_ptrc_glGetObjectParameterivARB
#define glGetShaderSourceARB zk_ptrc_glGetShaderSourceARB
#define glGetUniformLocationARB zk_ptrc_glGetUniformLocationARB
#define glGetUniformfvARB zk_ptrc_glGetUniformfvARB
#define glGetUniformivARB zk_ptrc_glGetUniformivARB
#define glLinkProgramARB zk_ptrc_glLinkProgramARB
#define glShaderSourceARB zk_ptrc_glShaderSourceARB
#define glUniform1fARB zk_ptrc_glUniform1fARB
#define glUniform1fvARB zk_ptrc_glUniform1fvARB
#define glUniform1iARB zk_ptrc_glUniform1iARB
#define glUniform1ivARB zk_ptrc_glUniform1ivARB
#define glUniform2fARB zk_ptrc_glUniform2fARB
#define glUniform2fvARB zk_ptrc_glUniform2fvARB
#define glUniform2iARB zk_ptrc_glUniform2iARB
#define glUniform2ivARB zk_ptrc_glUniform2ivARB
#define glUniform3fARB zk_ptrc_glUniform3fARB
#define glUniform3fvARB zk_ptrc_glUniform3fvARB
#define glUniform3iARB zk_ptrc_glUniform3iARB
#define glUniform3ivARB zk_ptrc_glUniform3ivARB
#define glUniform4fARB zk_ptrc_glUniform4fARB
#define glUniform4fvARB zk_ptrc_glUniform4fvARB
#define glUniform4iARB zk_ptrc_glUniform4iARB
#define glUniform4ivARB zk_ptrc_glUniform4ivARB
#define glUniformMatrix2fvARB zk_ptrc_glUniformMatrix2fvARB
#define glUniformMatrix3fvARB zk_ptrc_glUniformMatrix3fvARB
#define glUniformMatrix4fvARB zk_ptrc_glUniformMatrix4fvARB
#define glUseProgramObjectARB zk_ptrc_glUseProgramObjectARB
#define glValidateProgramARB zk_ptrc_glValidateProgramARB
// From here three names belong to ARB_vertex_shader and depend on its flag, not on the one for
// shader objects.
#define glBindAttribLocationARB zk_ptrc_glBindAttribLocationARB
#define glGetActiveAttribARB zk_ptrc_glGetActiveAttribARB
#define glGetAttribLocationARB zk_ptrc_glGetAttribLocationARB
#define glBlendEquationSeparateEXT zk_ptrc_glBlendEquationSeparateEXT
// The framebuffer object names, through to the end of the block, depend on
// zkogl_ext_EXT_framebuffer_object.
#define glBindFramebufferEXT zk_ptrc_glBindFramebufferEXT
#define glBindRenderbufferEXT zk_ptrc_glBindRenderbufferEXT
#define glCheckFramebufferStatusEXT zk_ptrc_glCheckFramebufferStatusEXT
#define glDeleteFramebuffersEXT zk_ptrc_glDeleteFramebuffersEXT
#define glDeleteRenderbuffersEXT zk_ptrc_glDeleteRenderbuffersEXT
#define glFramebufferRenderbufferEXT zk_ptrc_glFramebufferRenderbufferEXT
#define glFramebufferTexture1DEXT zk_ptrc_glFramebufferTexture1DEXT
#define glFramebufferTexture2DEXT zk_ptrc_glFramebufferTexture2DEXT
#define glFramebufferTexture3DEXT zk_ptrc_glFramebufferTexture3DEXT
#define glGenFramebuffersEXT zk_ptrc_glGenFramebuffersEXT
#define glGenRenderbuffersEXT zk_ptrc_glGenRenderbuffersEXT
#define glGenerateMipmapEXT zk_ptrc_glGenerateMipmapEXT
#define glGetFramebufferAttachmentParameterivEXT zk_ptrc_glGetFramebufferAttachmentParameterivEXT
#define glGetRenderbufferParameterivEXT zk_ptrc_glGetRenderbufferParameterivEXT
#define glIsFramebufferEXT zk_ptrc_glIsFramebufferEXT
#define glIsRenderbufferEXT zk_ptrc_glIsRenderbufferEXT
#define glRenderbufferStorageEXT zk_ptrc_glRenderbufferStorageEXT

namespace zk::priv
{

// Declared only, as the functions below take it by reference; code that calls them with a driver
// needs its full definition.
class GlDriver;

// The loader's work with the driver's answers given, for tests; the functions above run them
// with the driver of the current context and the loader's own version cache.

// Reads the version into the cache while its major version is 0.
ZK_GRAPHICS_INTERNAL void queryGlVersion(GlDriver& driver, int& majorVersion, int& minorVersion);

// zkogl_IsVersionGEQ over `driver` and the cache.
ZK_GRAPHICS_INTERNAL bool isGlVersionAtLeast(GlDriver& driver, int& majorVersion, int& minorVersion,
                                             int major, int minor);

// zkogl_LoadFunctions over `driver` and the cache.
ZK_GRAPHICS_INTERNAL int loadGlFunctions(GlDriver& driver, int& majorVersion, int& minorVersion);

} // namespace zk::priv
