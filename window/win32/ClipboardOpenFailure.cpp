/*
 * Turns the error of a failed clipboard opening into words for a message.
 */
#include "window/win32/ClipboardOpenFailure.hpp"

#include <windows.h>

namespace zk::priv
{

std::string clipboardOpenFailure(unsigned long error)
{
    if (error == ERROR_ACCESS_DENIED)
        return "another window holds it open";
    return "system error " + std::to_string(error);
}

} // namespace zk::priv
