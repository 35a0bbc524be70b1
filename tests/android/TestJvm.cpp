/*
 * Runs a real JVM inside the test process and steers the Java test classes through plain JNI,
 * without going through the bridge's own call code. start() must come first: it creates the VM,
 * registers the natives and hands the VM to the bridge, while the other methods throw if no VM
 * exists. Most controls pass through callActivity(), which turns a missing class, a missing method
 * or a Java exception into a C++ exception. Text answers then go through takeText(), which copies
 * the characters and frees the Java reference.
 */
#include "TestJvm.h"

#include "android/GameJ2C.h"
#include "android/JavaVMHolder.h"

#include <gtest/gtest.h>

#include <mutex>
#include <stdexcept>

namespace testjvm {

namespace {

const char* const kActivity = "com/game/pobu/pek/AppActivity";
const char* const kGameJ2C = "com/game/pobu/pek/GameJ2C";

// Null until start() has succeeded; env() relies on that to detect use too early.
JavaVM* g_vm = nullptr;

// A pending Java exception counts as a failure even when ok is true, so callers pass true just to
// test for one. It is cleared before the throw because most JNI functions must not be called while
// an exception is pending.
void check(JNIEnv* env, bool ok, const std::string& what) {
    if (env->ExceptionCheck()) {
        env->ExceptionDescribe();
        env->ExceptionClear();
        ok = false;
    }
    if (!ok) throw std::runtime_error("JNI test helper failed: " + what);
}

// Binds the natives by address, so the VM does not have to look up their exported names in a
// loaded library.
void registerExports(JNIEnv* env) {
    jclass cls = env->FindClass(kGameJ2C);
    check(env, cls != nullptr, "find GameJ2C");
    JNINativeMethod methods[] = {
        {const_cast<char*>("closePayUI"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&Java_com_game_pobu_pek_GameJ2C_closePayUI)},
        {const_cast<char*>("inserPLog"), const_cast<char*>("(Ljava/lang/String;I)V"),
         reinterpret_cast<void*>(&Java_com_game_pobu_pek_GameJ2C_inserPLog)},
        {const_cast<char*>("updateGameSound"), const_cast<char*>("(I)V"),
         reinterpret_cast<void*>(&Java_com_game_pobu_pek_GameJ2C_updateGameSound)},
        {const_cast<char*>("uploadData"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_game_pobu_pek_GameJ2C_uploadData)},
        {const_cast<char*>("videoAdReward"), const_cast<char*>("()V"),
         reinterpret_cast<void*>(&Java_com_game_pobu_pek_GameJ2C_videoAdReward)},
    };
    // The count must match the table above: a smaller one leaves natives unbound, a larger one
    // reads past its end.
    check(env, env->RegisterNatives(cls, methods, 5) == 0, "register the exports");
    env->DeleteLocalRef(cls);
}

JavaVM* createVm() {
    // The options below point into this string, so it has to outlive JNI_CreateJavaVM.
    std::string classPath = std::string("-Djava.class.path=") + ZAMO_JAVA_CLASSPATH;
    JavaVMOption options[] = {
        {const_cast<char*>(classPath.c_str()), nullptr},
        {const_cast<char*>("-Xcheck:jni"), nullptr},
        {const_cast<char*>("-Xint"), nullptr},
    };
    JavaVMInitArgs args{};
    args.version = JNI_VERSION_1_8;
    args.nOptions = 3;
    args.options = options;
    // An option the VM does not know makes creation fail rather than being dropped silently.
    args.ignoreUnrecognized = JNI_FALSE;
    JavaVM* vm = nullptr;
    JNIEnv* env = nullptr;
    if (JNI_CreateJavaVM(&vm, reinterpret_cast<void**>(&env), &args) != JNI_OK)
        throw std::runtime_error("cannot create the JVM");
    registerExports(env);
    return vm;
}

// Calls a static method of the test activity through plain JNI.
jobject callActivity(const char* method, const char* sig, const jvalue* args, bool returnsObject) {
    JNIEnv* env = TestJvm::env();
    jclass cls = env->FindClass(kActivity);
    check(env, cls != nullptr, "find AppActivity");
    jmethodID id = env->GetStaticMethodID(cls, method, sig);
    check(env, id != nullptr, method);
    jobject out = nullptr;
    if (returnsObject)
        out = env->CallStaticObjectMethodA(cls, id, args);
    else
        env->CallStaticVoidMethodA(cls, id, args);
    // The call itself has no error result; an exception thrown by the Java method shows up only
    // here.
    check(env, true, method);
    env->DeleteLocalRef(cls);
    // A returned object is a local reference that the caller must release, as takeText() does.
    return out;
}

// Java null reads as "<null>", which keeps it apart from an empty string. An embedded zero arrives
// as C0 80 in modified UTF-8, so it does not cut the copy short.
std::string takeText(jobject s) {
    JNIEnv* env = TestJvm::env();
    if (!s) return "<null>";
    const char* chars = env->GetStringUTFChars(static_cast<jstring>(s), nullptr);
    std::string out(chars);
    env->ReleaseStringUTFChars(static_cast<jstring>(s), chars);
    // A native thread that never returns to Java does not get its local references freed on its
    // own, so they would pile up.
    env->DeleteLocalRef(s);
    return out;
}

} // namespace

JavaVM* TestJvm::start() {
    static std::once_flag once;
    std::call_once(once, [] { g_vm = createVm(); });
    // Done on every call, not just the first, so the bridge gets the VM back after a test has
    // cleared the holder.
    android::JavaVMHolder::setVM(g_vm);
    return g_vm;
}

JNIEnv* TestJvm::env() {
    JNIEnv* env = nullptr;
    // A thread not attached to the VM ends up here too: it gets an exception and is not attached
    // on the quiet.
    if (!g_vm || g_vm->GetEnv(reinterpret_cast<void**>(&env), JNI_VERSION_1_6) != JNI_OK)
        throw std::runtime_error("the calling thread has no JNI environment");
    return env;
}

std::string TestJvm::takeCalls() { return takeText(callActivity("takeCalls", "()Ljava/lang/String;", nullptr, true)); }

void TestJvm::setAnswer(const std::string& method, const char* value) {
    JNIEnv* e = env();
    jvalue args[2];
    args[0].l = e->NewStringUTF(method.c_str());
    args[1].l = value ? e->NewStringUTF(value) : nullptr;
    callActivity("setAnswer", "(Ljava/lang/String;Ljava/lang/String;)V", args, false);
    e->DeleteLocalRef(args[0].l);
    if (args[1].l) e->DeleteLocalRef(args[1].l);
}

void TestJvm::throwFrom(const std::string& method) {
    JNIEnv* e = env();
    jvalue arg;
    arg.l = e->NewStringUTF(method.c_str());
    callActivity("throwFrom", "(Ljava/lang/String;)V", &arg, false);
    e->DeleteLocalRef(arg.l);
}

void TestJvm::setInstancePresent(bool present) {
    jvalue arg;
    arg.i = present ? 1 : 0;
    callActivity("setInstance", "(I)V", &arg, false);
}

void TestJvm::resetAll() { callActivity("resetAll", "()V", nullptr, false); }

// Does the lookup itself because callActivity() is tied to the activity class and this method
// belongs to GameJ2C.
void TestJvm::callExportsFromJavaThread(const std::string& order) {
    JNIEnv* e = env();
    jclass cls = e->FindClass(kGameJ2C);
    check(e, cls != nullptr, "find GameJ2C");
    jmethodID id = e->GetStaticMethodID(cls, "callExportsFromJavaThread", "(Ljava/lang/String;)V");
    check(e, id != nullptr, "callExportsFromJavaThread");
    jstring s = e->NewStringUTF(order.c_str());
    e->CallStaticVoidMethod(cls, id, s);
    check(e, true, "callExportsFromJavaThread");
    e->DeleteLocalRef(s);
    e->DeleteLocalRef(cls);
}

bool TestJvm::javaThreadAlive(const std::string& name) {
    JNIEnv* e = env();
    jvalue arg;
    arg.l = e->NewStringUTF(name.c_str());
    std::string state = takeText(callActivity("liveThread", "(Ljava/lang/String;)Ljava/lang/String;", &arg, true));
    e->DeleteLocalRef(arg.l);
    // Any other answer, "<null>" included, counts as not alive.
    return state == "alive";
}

std::string TestJvm::javaThreadName() {
    return takeText(callActivity("currentThreadName", "()Ljava/lang/String;", nullptr, true));
}

} // namespace testjvm
