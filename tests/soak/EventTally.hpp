#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Matches the events received against the signatures expected, in order. Each event takes the
// earliest expected event of its signature not yet taken: one whose signature was never
// expected is unexpected, one whose signature has every expected event taken is a duplicate,
// and one that takes an event expected before the latest one taken so far is out of order.
// Everything is allocated up front, so receiving allocates nothing.
class EventTally
{
public:
    explicit EventTally(const std::vector<std::uint64_t>& expected);

    void receive(std::uint64_t signature);

    std::size_t expected() const { return m_entries.size(); }
    std::size_t received() const { return m_received; }
    std::size_t matched() const { return m_matched; }
    std::size_t lost() const { return m_entries.size() - m_matched; }
    std::size_t duplicated() const { return m_duplicated; }
    std::size_t unexpected() const { return m_unexpected; }
    std::size_t outOfOrder() const { return m_outOfOrder; }

private:
    std::vector<std::pair<std::uint64_t, std::uint32_t>> m_entries; // sorted (signature, index)
    std::vector<std::uint32_t> m_taken; // at the first entry of each signature: how many taken
    std::size_t m_received = 0;
    std::size_t m_matched = 0;
    std::size_t m_duplicated = 0;
    std::size_t m_unexpected = 0;
    std::size_t m_outOfOrder = 0;
    bool m_anyTaken = false;
    std::uint32_t m_latest = 0;
};
