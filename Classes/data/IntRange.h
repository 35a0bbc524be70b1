#pragma once
// Numbers narrowed to the int range without overflow: a 64-bit sum or
// product, or a single-precision value truncated toward zero, clamped to
// INT_MIN .. INT_MAX (a value that is not a number gives 0).
#include <climits>

namespace IntRange {

inline int clamped(long long value) {
    if (value > INT_MAX) return INT_MAX;
    if (value < INT_MIN) return INT_MIN;
    return static_cast<int>(value);
}

inline int truncated(float value) {
    if (value != value) return 0;
    if (value >= 2147483648.0f) return INT_MAX;
    if (value < -2147483648.0f) return INT_MIN;
    return static_cast<int>(value);
}

} // namespace IntRange
