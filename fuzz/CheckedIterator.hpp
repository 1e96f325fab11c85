#pragma once

// A forward iterator over an array that knows where the array ends: reading or stepping past
// the end breaks a property instead of touching memory.

#include "FuzzSupport.hpp"

#include <cstddef>
#include <iterator>

namespace zk::fuzz
{

template <typename T> class CheckedIterator
{
public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = T;
    using difference_type = std::ptrdiff_t;
    using pointer = const T*;
    using reference = const T&;

    CheckedIterator() = default;
    CheckedIterator(const T* position, const T* end) : m_position(position), m_end(end) {}

    reference operator*() const
    {
        require(m_position != m_end, "decoding never reads past the input");
        return *m_position;
    }

    CheckedIterator& operator++()
    {
        require(m_position != m_end, "decoding never steps past the input");
        ++m_position;
        return *this;
    }

    CheckedIterator operator++(int)
    {
        CheckedIterator before = *this;
        ++*this;
        return before;
    }

    bool operator==(const CheckedIterator& other) const { return m_position == other.m_position; }
    bool operator!=(const CheckedIterator& other) const { return m_position != other.m_position; }

    const T* position() const { return m_position; }

private:
    const T* m_position = nullptr;
    const T* m_end = nullptr;
};

// The iterators at the start and at the end of the array.
template <typename T> CheckedIterator<T> checkedBegin(const T* data, std::size_t size)
{
    return CheckedIterator<T>(data, data + size);
}
template <typename T> CheckedIterator<T> checkedEnd(const T* data, std::size_t size)
{
    return CheckedIterator<T>(data + size, data + size);
}

} // namespace zk::fuzz
