#pragma once

#include <new>
#include <utility>

namespace zk::priv
{

// An object made in place and never destroyed. As a function-local static it is made on first
// use and registers no destructor, so objects destroyed at exit, in whatever order, still find
// it whole: the library keeps the locks, slots and sets its resources use at their end in it.
template <typename T> class Immortal
{
public:
    template <typename... Arguments> explicit Immortal(Arguments&&... arguments)
    {
        new (m_storage) T(std::forward<Arguments>(arguments)...);
    }

    Immortal(const Immortal&) = delete;
    Immortal& operator=(const Immortal&) = delete;

    T& get() { return *std::launder(reinterpret_cast<T*>(m_storage)); }

private:
    alignas(T) unsigned char m_storage[sizeof(T)];
};

} // namespace zk::priv
