/*
 * Maps the variant's alternative to its JavaType; the cases follow the declaration order.
 */
#include "android/JavaArg.h"

namespace android {

JavaType JavaArg::type() const {
    switch (value_.index()) {
    case 0: return JavaType::Int;
    case 1: return JavaType::Float;
    default: return JavaType::String;
    }
}

} // namespace android
