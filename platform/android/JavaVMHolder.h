#pragma once
// The process-wide Java VM and the calling thread's JNI environment.
#include <jni.h>

namespace android {

class JavaVMHolder {
public:
    // Set by JNI_OnLoad or by a test that created a VM; null forgets it.
    static void setVM(JavaVM* vm);
    static JavaVM* vm();
    // The calling thread's environment; a thread that is not attached yet is
    // attached and then detached when it ends. Null without a VM or when the
    // thread cannot be attached.
    static JNIEnv* env();
};

} // namespace android
