#pragma once

#include <zk/Config.hpp>
#include <zk/String.hpp>

namespace zk
{

/// The system's clipboard, as Unicode text (characters above U+FFFF included). Every function
/// may be called from any thread; while another program holds the clipboard open, a call waits
/// a moment for it and then fails with a message.
class ZK_WINDOW_API Clipboard
{
public:
    /// The clipboard's text: empty when it holds no text, and also, with a message, when it
    /// cannot be read.
    /// \return The text, up to its first null character.
    static String getString();

    /// Replaces the clipboard's content with the text; with a message, and the clipboard
    /// unchanged, when it cannot be written. A character the clipboard's UTF-16 cannot hold (a
    /// surrogate code point, U+D800 to U+DFFF, or one above U+10FFFF) is stored as U+FFFD, as
    /// getString reads a surrogate without its other half.
    /// \param text The text; it ends at its first null character.
    /// \return True when the clipboard holds the text.
    static bool setString(const String& text);
};

} // namespace zk
