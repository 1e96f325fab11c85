#pragma once

namespace zk
{

// Base class for objects that own platform resources: copying and assigning are unavailable.
class NonCopyable
{
protected:
    NonCopyable() = default;
    ~NonCopyable() = default;

    NonCopyable(const NonCopyable&) = delete;
    NonCopyable& operator=(const NonCopyable&) = delete;
};

} // namespace zk
