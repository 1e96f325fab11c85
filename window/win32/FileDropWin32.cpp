/*
 * Turns files dropped on the window into a list of paths and a position, passed on through
 * pushDrop.
 */
#include "win32/WindowImplWin32.hpp"

#include "ClipboardText.hpp"

#include <shellapi.h>

#include <string>
#include <vector>

namespace zk::priv
{

void WindowImplWin32::setFileDropEnabled(bool enabled)
{
    // processDrop tests this flag too, so a drop already queued when dropping is switched off is
    // discarded rather than reported.
    m_fileDropEnabled = enabled;
    DragAcceptFiles(m_handle, enabled);
}

void WindowImplWin32::processDrop(WPARAM wParam)
{
    const HDROP drop = reinterpret_cast<HDROP>(wParam);
    if (m_fileDropEnabled)
    {
        const UINT count = DragQueryFileW(drop, 0xFFFFFFFF, NULL, 0);
        std::vector<String> paths;
        paths.reserve(count);
        for (UINT index = 0; index < count; ++index)
        {
            // The length leaves out the terminating null but the copy's size counts it: a
            // 10-character path takes a buffer of 11 and is converted from 10 units.
            const UINT length = DragQueryFileW(drop, index, NULL, 0);
            std::wstring path(length + 1, L'\0');
            DragQueryFileW(drop, index, &path[0], length + 1);
            const auto* units = reinterpret_cast<const unsigned short*>(path.data());
            paths.push_back(textFromUtf16(units, units + length));
        }
        POINT position = {};
        DragQueryPoint(drop, &position);
        pushDrop(std::move(paths), Vector2<int>(position.x, position.y));
    }
    // The drop's memory is the receiver's to free, taken or not.
    DragFinish(drop);
}

} // namespace zk::priv
