#pragma once

#include <zk/priv/GlDriver.hpp>

#include <windows.h>

#include <GL/gl.h>

#include <map>
#include <set>
#include <string>
#include <vector>

// An OpenGL driver that answers from tables, for the decisions taken on a driver's answers:
// integers, the error after the version query, strings, the indexed extension names and the
// entry points it has. It records what it was asked.
class FakeGlDriver : public zk::priv::GlDriver
{
public:
    std::map<unsigned int, int> integers;
    unsigned int error = GL_NO_ERROR;
    std::map<unsigned int, const char*> strings;
    bool hasStringi = true;
    std::vector<std::string> indexedExtensions;
    std::set<std::string> missingFunctions;

    std::vector<unsigned int> askedIntegers;
    std::vector<std::string> askedFunctions;

    int getInteger(unsigned int name) override
    {
        askedIntegers.push_back(name);
        const auto found = integers.find(name);
        return found != integers.end() ? found->second : 0;
    }

    unsigned int getError() override { return error; }

    const char* getString(unsigned int name) override
    {
        const auto found = strings.find(name);
        return found != strings.end() ? found->second : nullptr;
    }

    const char* getStringi(unsigned int name, unsigned int index) override
    {
        if (!hasStringi || name != GL_EXTENSIONS || index >= indexedExtensions.size())
            return nullptr;
        return indexedExtensions[index].c_str();
    }

    Function getFunction(const char* name) override
    {
        const std::string function = name;
        askedFunctions.push_back(function);
        if (function == "glGetStringi" ? !hasStringi : missingFunctions.count(function) != 0)
            return nullptr;
        return entryPoint;
    }

    // What every function found points to.
    static void entryPoint() {}
};
