#pragma once

#include <zk/Event.hpp>

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <vector>

// The input messages a soak run posts, and the events each must become, in order.

struct PostedMessage
{
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct MessagePlan
{
    std::vector<PostedMessage> messages;
    std::vector<std::uint64_t> expected; // the signatures of the events, in order
};

// What identifies an event of a kind the plan posts: the kind and its payload, packed.
// `posted` is set false (and 0 returned) for kinds that no posted message makes.
std::uint64_t signatureOf(const zk::Event& event, bool& posted);

// Nine messages a group: a mouse move, a key pressed, a character, the key released, a button
// pressed and released, a character beyond the BMP as a UTF-16 pair, a wheel turn; the
// positions and characters are drawn from the group's number, so that they differ from group
// to group. `clientOrigin` is the window's client origin on the screen, for the wheel.
MessagePlan planMessages(std::size_t groups, POINT clientOrigin);
