/*
 * Clears the VM pointer in the holder, then drives static and instance Java calls and expects each
 * to report "not called" instead of crashing or giving a value. The fixture swaps the process-wide
 * pointer out and back around each test, so whatever VM was set before is there again afterwards.
 * One test repeats the check from a second thread, and the last passes a made-up pointer through
 * the load hook and reads it back from the holder.
 */
#include "android/GameJ2C.h"
#include "android/JavaCall.h"
#include "android/JavaVMHolder.h"
#include "log/PlatformLog.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using android::JavaCall;

const char* const kAct = JavaCall::kActivityClass;

// Void calls return their own success flag and calls with a value return has_value(), so both
// kinds fit one bool and one loop.
struct NoVmCase {
    const char* label;
    std::function<bool()> called;
};

// No VM handed to the bridge: the Linux host's situation.
class JavaCallWithoutVm : public ::testing::Test {
protected:
    void SetUp() override {
        // Must run before the pointer is cleared, or TearDown would restore null.
        saved_ = android::JavaVMHolder::vm();
        android::JavaVMHolder::setVM(nullptr);
    }
    void TearDown() override { android::JavaVMHolder::setVM(saved_); }

private:
    JavaVM* saved_ = nullptr;
};

TEST_F(JavaCallWithoutVm, EveryCallIsNotCalled) {
    const NoVmCase cases[] = {
        {"static void", [] { return JavaCall::callStaticVoid(kAct, "launchAppDetail", "()V"); }},
        {"static void with args",
         [] {
             return JavaCall::callStaticVoid(kAct, "gameToPay",
                                             "(Ljava/lang/String;Ljava/lang/String;IIILjava/lang/String;)V", "m",
                                             "o", 5, 6, 7, "n");
         }},
        {"static string",
         [] { return JavaCall::callStaticString(kAct, "getUUID", "()Ljava/lang/String;").has_value(); }},
        {"static string with int",
         [] {
             return JavaCall::callStaticString(kAct, "getItemPriceStringbyIdx", "(I)Ljava/lang/String;", 3)
                 .has_value();
         }},
        {"static int", [] { return JavaCall::callStaticInt(kAct, "getUnityAdsAavailable", "()I").has_value(); }},
        {"static float", [] { return JavaCall::callStaticFloat(kAct, "getVolume", "()F").has_value(); }},
        {"instance void",
         [] { return JavaCall::callInstanceVoid(kAct, "zfbPay", "(Ljava/lang/String;Ljava/lang/String;I)V", "m", "o", 3); }},
        {"instance string",
         [] { return JavaCall::callInstanceString(kAct, "getChannelId", "()Ljava/lang/String;").has_value(); }},
        {"instance int", [] { return JavaCall::callInstanceInt(kAct, "anything", "()I").has_value(); }},
        {"instance float", [] { return JavaCall::callInstanceFloat(kAct, "anything", "()F").has_value(); }},
        {"bad signature", [] { return JavaCall::callStaticVoid(kAct, "x", "(I"); }},
        {"empty names", [] { return JavaCall::callStaticVoid("", "", ""); }},
    };
    for (const NoVmCase& c : cases) EXPECT_FALSE(c.called()) << c.label;
}

TEST_F(JavaCallWithoutVm, OtherThreadsAreNotCalledEither) {
    // Starts true, so only a false written by the thread can satisfy the check below.
    bool called = true;
    std::thread t([&] { called = JavaCall::callStaticString(kAct, "getUUID", "()Ljava/lang/String;").has_value(); });
    // The lambda writes through a reference; joining first makes that write visible here and keeps
    // the thread's destructor from terminating the process.
    t.join();
    EXPECT_FALSE(called);
    EXPECT_EQ(android::JavaVMHolder::env(), nullptr);
}

TEST_F(JavaCallWithoutVm, LoadHookHandsOverTheVm) {
    // Any non-null pointer stands for the VM: nothing is called through it.
    auto* fake = reinterpret_cast<JavaVM*>(0x10);
    // A failing load hook returns the negative JNI_ERR, which this bound also catches.
    EXPECT_GE(JNI_OnLoad(fake, nullptr), JNI_VERSION_1_6);
    EXPECT_EQ(android::JavaVMHolder::vm(), fake);
    android::JavaVMHolder::setVM(nullptr);
    EXPECT_EQ(android::JavaVMHolder::vm(), nullptr);
}

} // namespace
