#pragma once

namespace zk
{

/// Base class for objects that own platform resources: copying and assigning are unavailable.
class NonCopyable
{
protected:
    /// Constructs the base; only derived classes can.
    NonCopyable() = default;
    /// Destroys the base; not virtual, as the class is not used through its pointers.
    ~NonCopyable() = default;

    /// Copying is unavailable.
    NonCopyable(const NonCopyable&) = delete;
    /// Assigning is unavailable.
    /// \return Nothing: the operator does not exist.
    NonCopyable& operator=(const NonCopyable&) = delete;
};

} // namespace zk
