/*
 * Breaks a JNI method signature into parameter and result types and accepts it only if the whole
 * text is used. parse walks the text with one index that readType moves past each type:
 * "(ILjava/lang/String;)V" gives Int and String parameters and a Void result.
 */
#include "android/JavaSignature.h"

namespace android {

namespace {

// Reads one field type at sig[i]; false on a malformed signature.
bool readType(const std::string& sig, size_t& i, JavaType& type) {
    if (i >= sig.size()) return false;
    char c = sig[i++];
    switch (c) {
    case 'V': type = JavaType::Void; return true;
    case 'I': type = JavaType::Int; return true;
    case 'F': type = JavaType::Float; return true;
    case 'Z': case 'B': case 'C': case 'S': case 'J': case 'D': type = JavaType::Unsupported; return true;
    case 'L': {
        size_t end = sig.find(';', i);
        if (end == std::string::npos || end == i) return false;
        type = sig.compare(i, end - i, "java/lang/String") == 0 ? JavaType::String : JavaType::Object;
        i = end + 1;
        return true;
    }
    case '[': {
        JavaType element;
        // The recursion consumes the whole element type, so "[[I" counts as one unsupported
        // parameter.
        if (!readType(sig, i, element) || element == JavaType::Void) return false;
        type = JavaType::Unsupported;
        return true;
    }
    default: return false;
    }
}

} // namespace

JavaSignature JavaSignature::parse(const std::string& sig) {
    JavaSignature out;
    if (sig.empty() || sig[0] != '(') return out;
    size_t i = 1;
    while (i < sig.size() && sig[i] != ')') {
        JavaType t;
        // V is legal only as a result. The early return leaves valid false, so params read so far
        // must not be used.
        if (!readType(sig, i, t) || t == JavaType::Void) return out;
        out.params.push_back(t);
    }
    if (i >= sig.size()) return out;
    ++i;  // ')'
    // Leftover text after the result also fails.
    if (!readType(sig, i, out.result) || i != sig.size()) return JavaSignature();
    out.valid = true;
    return out;
}

const char* JavaSignature::typeName(JavaType type) {
    switch (type) {
    case JavaType::Void: return "void";
    case JavaType::Int: return "int";
    case JavaType::Float: return "float";
    case JavaType::String: return "String";
    case JavaType::Object: return "Object";
    case JavaType::Unsupported: break;
    }
    return "unsupported";
}

} // namespace android
