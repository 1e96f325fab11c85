#pragma once

namespace zk
{

/// The style bits of a window created by the library, to be combined with `|`.
namespace Style
{
/// The style bits.
enum : unsigned int
{
    None = 0,                           ///< a borderless popup
    Titlebar = 1,                       ///< a title bar
    Resize = 2,                         ///< a resizable border and a maximise button
    Close = 4,                          ///< a close button
    Fullscreen = 8,                     ///< the display switched to the window's mode
    Default = Titlebar | Resize | Close ///< a title bar, a resizable border and a close button
};
} // namespace Style

} // namespace zk
