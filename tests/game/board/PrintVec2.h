#pragma once
// Readable cells in failure messages.
#include <ostream>

#include "engine/Types.h"

namespace engine {
inline void PrintTo(const Vec2& v, std::ostream* os) { *os << "(" << v.x << ", " << v.y << ")"; }
}  // namespace engine
