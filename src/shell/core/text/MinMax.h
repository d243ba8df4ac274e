#pragma once
// Max and Min with the tie rule the windows rely on: the second value when both are equal.

namespace morva {

// a when a > b, else b (b when equal).
template <typename T> T Max(const T& a, const T& b) { return a > b ? a : b; }
// a when a < b, else b (b when equal).
template <typename T> T Min(const T& a, const T& b) { return a < b ? a : b; }

} // namespace morva
