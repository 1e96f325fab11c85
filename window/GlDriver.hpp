#pragma once

#include <zk/Config.hpp>

#include <string>
#include <vector>

namespace zk::priv
{

// The OpenGL values the context code asks about, so that it needs no OpenGL header (whose
// declarations depend on the platform's headers); those of 3.0 and later are not in the OpenGL
// 1.1 header at all.
constexpr unsigned int GlInvalidEnum = 0x0500;
constexpr unsigned int GlVendor = 0x1F00;
constexpr unsigned int GlRenderer = 0x1F01;
constexpr unsigned int GlVersion = 0x1F02;
constexpr unsigned int GlExtensions = 0x1F03;
constexpr unsigned int GlMultisample = 0x809D;
constexpr unsigned int GlMajorVersion = 0x821B;
constexpr unsigned int GlMinorVersion = 0x821C;
constexpr unsigned int GlNumExtensions = 0x821D;
constexpr unsigned int GlContextFlags = 0x821E;
constexpr unsigned int GlContextProfileMask = 0x9126;
constexpr int GlContextFlagDebugBit = 0x2;
constexpr int GlContextCoreProfileBit = 0x1;

// The OpenGL queries the library asks a driver about the current context: version, attributes,
// extensions and entry points. CurrentGlDriver asks the real one; tests answer with their own.
class GlDriver
{
public:
    using Function = void (*)();

    virtual ~GlDriver() = default;

    // glGetIntegerv of one value, 0 when the driver writes nothing.
    virtual int getInteger(unsigned int name) = 0;
    virtual unsigned int getError() = 0;

    // glGetString; null when the driver has no answer.
    virtual const char* getString(unsigned int name) = 0;

    // glGetStringi; null when the driver has no answer or no such function.
    virtual const char* getStringi(unsigned int name, unsigned int index) = 0;

    // The address of an OpenGL function, or null.
    virtual Function getFunction(const char* name) = 0;
};

// The driver of the context current on the calling thread (defined by the back-end, with the
// platform's OpenGL header).
class ZK_WINDOW_API CurrentGlDriver : public GlDriver
{
public:
    // glEnable.
    void enable(unsigned int capability);

    int getInteger(unsigned int name) override;
    unsigned int getError() override;
    const char* getString(unsigned int name) override;
    const char* getStringi(unsigned int name, unsigned int index) override;
    Function getFunction(const char* name) override;

private:
    Function m_getStringi = nullptr;
    bool m_lookedUp = false;
};

// The longest extension name the loaders examine; a longer one ends the walk of its list.
constexpr std::size_t MaxExtensionNameLength = 255;

// The names of a space-separated extension list, in order. Empty names (from doubled or
// trailing spaces) are left out, and the list ends at the first name longer than
// MaxExtensionNameLength: that name and everything after it are not returned. A null list is
// empty.
ZK_WINDOW_API std::vector<std::string> splitExtensionList(const char* list);

// Reads "major.minor" from an OpenGL version string such as "2.1.2 vendor": the digits right
// before the first '.' and those right after it. False (and both 0) when the text is null or
// has no '.'; a side without digits reads as 0.
ZK_WINDOW_API bool parseVersionString(const char* text, int& major, int& minor);

} // namespace zk::priv
