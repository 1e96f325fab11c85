/*
 * Passes key queries straight to the back-end and keeps no state between calls.
 */
#include <zk/Keyboard.hpp>

#include "window/InputImpl.hpp"

namespace zk
{

bool Keyboard::isKeyPressed(KeyCode key)
{
    return priv::isKeyDown(key);
}

bool Keyboard::isScanCodePressed(unsigned int scanCode)
{
    return priv::isScanCodeDown(scanCode);
}

} // namespace zk
