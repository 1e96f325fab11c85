/*
 * Sorts the expected signatures with their positions once, then finds each received one by binary
 * search and sorts it into matched, duplicated or unexpected.
 */
#include "soak/EventTally.hpp"

#include <algorithm>

EventTally::EventTally(const std::vector<std::uint64_t>& expected)
    : m_entries(expected.size()), m_taken(expected.size(), 0)
{
    for (std::size_t index = 0; index < expected.size(); ++index)
        m_entries[index] = {expected[index], static_cast<std::uint32_t>(index)};
    std::sort(m_entries.begin(), m_entries.end());
}

void EventTally::receive(std::uint64_t signature)
{
    ++m_received;
    const auto bySignature =
        [](const std::pair<std::uint64_t, std::uint32_t>& entry, std::uint64_t value)
    {
        return entry.first < value;
    };
    const auto first = std::lower_bound(m_entries.begin(), m_entries.end(), signature, bySignature);
    if (first == m_entries.end() || first->first != signature)
    {
        ++m_unexpected;
        return;
    }

    const std::size_t start = static_cast<std::size_t>(first - m_entries.begin());
    // Equal signatures lie together by rising index, so the count taken leads to the earliest one
    // left: with 7 expected at 0 and 2, a third 7 steps past the run.
    const std::size_t next = start + m_taken[start];
    if (next == m_entries.size() || m_entries[next].first != signature)
    {
        ++m_duplicated;
        return;
    }

    ++m_taken[start];
    ++m_matched;
    const std::uint32_t index = m_entries[next].second;
    // m_latest stays put here, so 0, 2, 1, 3 counts only the 1.
    if (m_anyTaken && index < m_latest)
    {
        ++m_outOfOrder;
        return;
    }
    m_anyTaken = true;
    m_latest = index;
}
