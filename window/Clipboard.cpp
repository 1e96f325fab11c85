/*
 * Passes text between String and the system clipboard as UTF-16; a failed read returns the same
 * empty string as a clipboard without text.
 */
#include <zk/Clipboard.hpp>

#include "window/ClipboardImpl.hpp"
#include "window/ClipboardText.hpp"

namespace zk
{

String Clipboard::getString()
{
    std::basic_string<unsigned short> units;
    if (!priv::readClipboardText(units))
        return String();
    return priv::textFromUtf16(units.data(), units.data() + units.size());
}

bool Clipboard::setString(const String& text)
{
    return priv::writeClipboardText(priv::utf16FromText(text));
}

} // namespace zk
