#include <zk/Time.hpp>

namespace zk
{

const Time Time::Zero;

} // namespace zk
