#include <zk/BlendMode.hpp>

namespace zk
{

// Constant-initialised (the constructor is constexpr), so they hold their values before any
// other static initialiser of the program can read them.
const BlendMode BlendAlpha(BlendMode::SrcAlpha, BlendMode::OneMinusSrcAlpha, BlendMode::Add,
                           BlendMode::One, BlendMode::OneMinusSrcAlpha, BlendMode::Add);
const BlendMode BlendAdd(BlendMode::SrcAlpha, BlendMode::One, BlendMode::Add, BlendMode::One,
                         BlendMode::One, BlendMode::Add);
const BlendMode BlendMultiply(BlendMode::DstColor, BlendMode::Zero, BlendMode::Add,
                              BlendMode::DstColor, BlendMode::Zero, BlendMode::Add);
const BlendMode BlendNone(BlendMode::One, BlendMode::Zero, BlendMode::Add, BlendMode::One,
                          BlendMode::Zero, BlendMode::Add);
const BlendMode BlendPremultipliedAlpha(BlendMode::One, BlendMode::OneMinusSrcAlpha, BlendMode::Add,
                                        BlendMode::One, BlendMode::OneMinusSrcAlpha,
                                        BlendMode::Add);

} // namespace zk
