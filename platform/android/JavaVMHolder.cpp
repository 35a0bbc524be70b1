/*
 * Keeps the process's VM pointer in an atomic, filled when the library loads, and derives each
 * thread's JNIEnv from it on demand. A thread that has to be attached here leaves the VM in a
 * thread-local object, whose destructor detaches it.
 */
#include "android/JavaVMHolder.h"

#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

#include <atomic>

namespace android {

namespace {

std::atomic<JavaVM*> g_vm{nullptr};
ZAMO_RESET_WITH(g_vm, [] { g_vm.store(nullptr); });

// Detaches a thread that env() attached, when the thread ends.
struct AttachedThread {
    JavaVM* vm = nullptr;
    ~AttachedThread() {
        if (vm) vm->DetachCurrentThread();
    }
};

thread_local AttachedThread t_attached;
ZAMO_RESET_KEEP(t_attached, "a thread's attachment, undone when the thread ends");

} // namespace

void JavaVMHolder::setVM(JavaVM* vm) { g_vm.store(vm); }

JavaVM* JavaVMHolder::vm() { return g_vm.load(); }

JNIEnv* JavaVMHolder::env() {
    JavaVM* vm = g_vm.load();
    if (!vm) return nullptr;
    JNIEnv* env = nullptr;
    jint rc = vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6);
    // A thread that was already attached returns here with t_attached untouched, so its attachment
    // is left to whoever made it.
    if (rc == JNI_OK) return env;
    if (rc != JNI_EDETACHED) {
        PLOG_E("JavaVM", "GetEnv failed: %d", static_cast<int>(rc));
        return nullptr;
    }
    if (vm->AttachCurrentThread(reinterpret_cast<void**>(&env), nullptr) != JNI_OK) {
        PLOG_E("JavaVM", "cannot attach the thread");
        return nullptr;
    }
    // Set only after a successful attach, since the destructor detaches whenever vm is not null.
    t_attached.vm = vm;
    return env;
}

} // namespace android

extern "C" JNIEXPORT jint JNICALL JNI_OnLoad(JavaVM* vm, void* /*reserved*/) {
    android::JavaVMHolder::setVM(vm);
    return JNI_VERSION_1_6;
}
