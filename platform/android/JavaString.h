#pragma once
// Text between native UTF-8 and Java strings (UTF-16), exact for every code
// point, embedded zero bytes included. Bytes that are not valid UTF-8 and
// unpaired surrogates become U+FFFD.
#include <jni.h>

#include <string>

namespace android {

class JavaString {
public:
    // A new local reference, or null when the VM cannot allocate it.
    static jstring toJava(JNIEnv* env, const std::string& utf8);
    // The text of a Java string; empty for null.
    static std::string toNative(JNIEnv* env, jstring str);

    static std::u16string utf8ToUtf16(const std::string& utf8);
    static std::string utf16ToUtf8(const std::u16string& utf16);
};

} // namespace android
