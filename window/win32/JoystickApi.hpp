#pragma once

#include <zk/priv/InternalApi.hpp>

#include <windows.h>

#include <mmsystem.h>

namespace zk::priv
{

// The two multimedia joystick calls the back-end reads devices through. The library uses
// winmm's own; tests put theirs in place to stand for devices.
struct ZK_WINDOW_INTERNAL JoystickApi
{
    MMRESULT(WINAPI* getPosEx)(UINT joystickId, LPJOYINFOEX info);
    MMRESULT(WINAPI* getDevCaps)(UINT_PTR joystickId, LPJOYCAPSW caps, UINT size);
};

} // namespace zk::priv
