#pragma once
// A JNI method signature such as "(Ljava/lang/String;I)V", reduced to the
// value kinds the bridge can pass and return.
#include <string>
#include <vector>

namespace android {

enum class JavaType { Void, Int, Float, String, Object, Unsupported };

struct JavaSignature {
    bool valid = false;
    std::vector<JavaType> params;
    JavaType result = JavaType::Unsupported;

    static JavaSignature parse(const std::string& sig);
    static const char* typeName(JavaType type);
};

} // namespace android
