#pragma once
// The argument array of the hash commands: 101 texts, indexes 0 to 100.
#include <QString>

#include <array>

namespace morva {

inline constexpr int HashArgSlots = 101;
using HashArgArray = std::array<QString, HashArgSlots>;

} // namespace morva
