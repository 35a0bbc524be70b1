#pragma once
// The one JVM of this test process, with the Java test classes on its class
// path and the GameJ2C natives registered; plus plain-JNI access to the
// controls of the Java test activity.
#include <jni.h>

#include <string>

namespace testjvm {

class TestJvm {
public:
    // Creates the VM on the first call (once per process) and hands it to
    // the bridge.
    static JavaVM* start();
    static JNIEnv* env();

    // Calls the activity recorded since the last take, one per line.
    static std::string takeCalls();
    // The value is in the JVM's modified UTF-8; null removes the answer.
    static void setAnswer(const std::string& method, const char* value);
    static void throwFrom(const std::string& method);
    static void setInstancePresent(bool present);
    static void resetAll();
    // GameJ2C.callExportsFromJavaThread(order)
    static void callExportsFromJavaThread(const std::string& order);
    // Whether a live Java thread has this name.
    static bool javaThreadAlive(const std::string& name);
    // The name of the calling thread as the VM sees it.
    static std::string javaThreadName();
};

} // namespace testjvm
