#include <zk/Color.hpp>

namespace zk
{

// Constant-initialised (the constructor is constexpr), so they hold their values before any
// other static initialiser of the program can read them.
const Color Color::Black(0, 0, 0, 255);
const Color Color::White(255, 255, 255, 255);
const Color Color::Red(255, 0, 0, 255);
const Color Color::Green(0, 255, 0, 255);
const Color Color::Blue(0, 0, 255, 255);
const Color Color::Yellow(255, 255, 0, 255);
const Color Color::Magenta(255, 0, 255, 255);
const Color Color::Cyan(0, 255, 255, 255);
const Color Color::Transparent(0, 0, 0, 0);

} // namespace zk
