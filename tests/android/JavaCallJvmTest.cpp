/*
 * Runs JavaCall against the JVM that TestJvm starts, where the activity class records the calls it
 * receives and gives the answers a test has set. Tables of cases cover void calls, text results
 * and calls that must not be made; single tests cover numbers, exceptions, the activity object and
 * thread attachment. Tests compare the result and usually takeCalls() as well, since a right
 * result alone would not show what reached Java. A call that fails shows as false or as an empty
 * optional.
 */
#include "android/JavaCall.h"
#include "android/JavaVMHolder.h"
#include "log/PlatformLog.h"
#include "TestJvm.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

namespace {

using android::JavaCall;
using testjvm::TestJvm;

const char* const kAct = JavaCall::kActivityClass;
const char* const kStr = "()Ljava/lang/String;";

class JavaCallJvm : public ::testing::Test {
protected:
    void SetUp() override {
        TestJvm::start();
        // TestJvm is used through static calls, so answers and settings made by one test would
        // otherwise carry over to the next.
        TestJvm::resetAll();
    }
    void TearDown() override { TestJvm::resetAll(); }
};

struct VoidCase {
    const char* label;
    // True when Java was called; a call that cannot be made gives false.
    std::function<bool()> call;
    const char* javaCalls;  // what the activity recorded
};

// Every void method the game calls, with its exact signature and arguments.
TEST_F(JavaCallJvm, VoidMethodsReceiveTheirArguments) {
    const VoidCase cases[] = {
        {"store purchase",
         [] {
             // Six arguments for a signature of two texts, three ints and a text; the record joins
             // them with bars, so their order is checked too.
             return JavaCall::callStaticVoid(kAct, "gameToPay",
                                             "(Ljava/lang/String;Ljava/lang/String;IIILjava/lang/String;)V",
                                             "buy jade", "ord-77", 5, 499, 12, "Jade \xE2\x9C\xA6 pack");
         },
         "gameToPay(buy jade|ord-77|5|499|12|Jade \xE2\x9C\xA6 pack)"},
        {"channel purchase on the activity",
         [] {
             // An instance call first fetches the activity through rtnActivity(), which is why two
             // lines are expected.
             return JavaCall::callInstanceVoid(kAct, "zfbPay", "(Ljava/lang/String;Ljava/lang/String;I)V", "msg",
                                               "srv-order", 3);
         },
         "rtnActivity()\nzfbPay(msg|srv-order|3)"},
        {"rating page", [] { return JavaCall::callStaticVoid(kAct, "launchAppDetail", "()V"); }, "launchAppDetail()"},
        {"clipboard",
         [] { return JavaCall::callStaticVoid(kAct, "copyStrToPhone", "(Ljava/lang/String;)V", "INV-\xE9\x82\x80"); },
         "copyStrToPhone(INV-\xE9\x82\x80)"},
        {"adjust event",
         [] { return JavaCall::callStaticVoid(kAct, "recordAdjustEvent", "(Ljava/lang/String;)V", "kw7tpa"); },
         "recordAdjustEvent(kw7tpa)"},
        {"adjust revenue",
         [] {
             return JavaCall::callStaticVoid(kAct, "callAdjustRevenue", "(Ljava/lang/String;FLjava/lang/String;)V",
                                             "USD", 4.99f, "1231700000000000");
         },
         "callAdjustRevenue(USD|4.99|1231700000000000)"},
        {"vungle cache", [] { return JavaCall::callStaticVoid(kAct, "cacheVungleVideoAd", "()V"); },
         "cacheVungleVideoAd()"},
        {"vungle show", [] { return JavaCall::callStaticVoid(kAct, "showVungleAD", "()V"); }, "showVungleAD()"},
        {"chartboost cache", [] { return JavaCall::callStaticVoid(kAct, "cacheChartboostVideoAd", "()V"); },
         "cacheChartboostVideoAd()"},
        {"chartboost show", [] { return JavaCall::callStaticVoid(kAct, "showChartboostAD", "()V"); },
         "showChartboostAD()"},
        {"unity show", [] { return JavaCall::callStaticVoid(kAct, "showUnityAD", "()V"); }, "showUnityAD()"},
    };
    for (const VoidCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_TRUE(c.call());
        // The expected text holds just this case's calls, so takeCalls() has to empty the record
        // as well as return it.
        EXPECT_EQ(TestJvm::takeCalls(), c.javaCalls);
    }
}

struct TextCase {
    const char* label;
    const char* answerOf;  // the Java method whose answer is set
    const char* answer;    // null: Java returns null
    std::function<std::optional<std::string>()> call;
    // An empty optional stands for a null Java string, while an empty Java string is still an
    // answer; the last two cases keep these apart.
    std::optional<std::string> expected;
    const char* javaCalls;
};

TEST_F(JavaCallJvm, TextResultsComeBackExactly) {
    // Modified UTF-8 writes a character above U+FFFF as two three-byte surrogates, so in the
    // display price the six bytes ED A0 BC ED BE 89 must come back as the four bytes F0 9F 8E 89.
    const TextCase cases[] = {
        {"device id", "getUUID", "a1b2-c3", [] { return JavaCall::callStaticString(kAct, "getUUID", kStr); },
         "a1b2-c3", "getUUID()"},
        {"channel id on the activity", "getChannelId", "google_play",
         [] { return JavaCall::callInstanceString(kAct, "getChannelId", kStr); }, "google_play",
         "rtnActivity()\ngetChannelId()"},
        {"price", "getItemPriceStringbyIdx", "4.99",
         [] { return JavaCall::callStaticString(kAct, "getItemPriceStringbyIdx", "(I)Ljava/lang/String;", 103); },
         "4.99", "getItemPriceStringbyIdx(103)"},
        {"currency", "getItemCurrencybyIdx", "EUR",
         [] { return JavaCall::callStaticString(kAct, "getItemCurrencybyIdx", "(I)Ljava/lang/String;", 7); }, "EUR",
         "getItemCurrencybyIdx(7)"},
        // The answer is set in the JVM's modified UTF-8: U+1F389 as a surrogate pair.
        {"display price beyond ascii", "getItemShowPricebyIdx", "\xE2\x82\xAC" "4,99 \xED\xA0\xBC\xED\xBE\x89",
         [] { return JavaCall::callStaticString(kAct, "getItemShowPricebyIdx", "(I)Ljava/lang/String;", 7); },
         "\xE2\x82\xAC" "4,99 \xF0\x9F\x8E\x89", "getItemShowPricebyIdx(7)"},
        {"empty text", "getItemCurrencybyIdx", "",
         [] { return JavaCall::callStaticString(kAct, "getItemCurrencybyIdx", "(I)Ljava/lang/String;", 1); }, "",
         "getItemCurrencybyIdx(1)"},
        {"null text is no answer", "getUUID", nullptr,
         [] { return JavaCall::callStaticString(kAct, "getUUID", kStr); }, std::nullopt, "getUUID()"},
    };
    for (const TextCase& c : cases) {
        SCOPED_TRACE(c.label);
        TestJvm::setAnswer(c.answerOf, c.answer);
        EXPECT_EQ(c.call(), c.expected);
        EXPECT_EQ(TestJvm::takeCalls(), c.javaCalls);
    }
}

TEST_F(JavaCallJvm, TextSurvivesTheRoundTripWithZeroBytes) {
    // The explicit length keeps the zero byte that would end a C string early. The written
    // characters take 4 + 4 + 1 + 3 = 12 bytes, so the 13th is the literal's own terminator and a
    // zero byte is tested at the end too.
    const std::string text("a\0b \xF0\x9F\x8E\x89 \xE9\x82\x80", 13);
    EXPECT_EQ(JavaCall::callStaticString(kAct, "echo", "(Ljava/lang/String;)Ljava/lang/String;", text), text);
    // The byte FF cannot occur in UTF-8, so it comes back as the replacement character U+FFFD,
    // bytes EF BF BD, and the text before it is kept.
    EXPECT_EQ(JavaCall::callStaticString(kAct, "echo", "(Ljava/lang/String;)Ljava/lang/String;", "bad \xFF"),
              "bad \xEF\xBF\xBD");
}

TEST_F(JavaCallJvm, NumberResults) {
    // No answer is set yet and the method gives 0; the later check of the same method shows that a
    // set answer changes it.
    EXPECT_EQ(JavaCall::callStaticInt(kAct, "getVungleVideoAavailable", "()I"), 0);
    TestJvm::setAnswer("getVungleVideoAavailable", "1");
    TestJvm::setAnswer("getChartboostVideoAavailable", "1");
    TestJvm::setAnswer("getUnityAdsAavailable", "2");
    EXPECT_EQ(JavaCall::callStaticInt(kAct, "getVungleVideoAavailable", "()I"), 1);
    EXPECT_EQ(JavaCall::callStaticInt(kAct, "getChartboostVideoAavailable", "()I"), 1);
    // The 2 shows that the int comes through as a number, not reduced to yes or no.
    EXPECT_EQ(JavaCall::callStaticInt(kAct, "getUnityAdsAavailable", "()I"), 2);
    EXPECT_EQ(JavaCall::callStaticFloat(kAct, "getVolume", "()F"), 0.75f);
    // getVungleVideoAavailable appears twice because the call made before its answer was set is
    // recorded too.
    EXPECT_EQ(TestJvm::takeCalls(), "getVungleVideoAavailable()\ngetVungleVideoAavailable()\n"
                                    "getChartboostVideoAavailable()\ngetUnityAdsAavailable()\ngetVolume()");
}

struct MissCase {
    const char* label;
    // Optional results are reduced to has_value(), so void calls and calls with a result fit one
    // table.
    std::function<bool()> called;
    const char* javaCalls;
};

// A call that cannot be made leaves Java untouched and gives "not called".
TEST_F(JavaCallJvm, UnmatchedCallsAreNotMade) {
    // The cases cover lookups that find nothing as well as signatures and arguments that do not
    // fit. One case expects a recorded call: the activity object is fetched before the lookup of
    // getUUID as an instance method fails, so rtnActivity() has already run.
    const MissCase cases[] = {
        {"missing class",
         [] { return JavaCall::callStaticString("com/game/pobu/pek/Missing", "getUUID", kStr).has_value(); }, ""},
        {"missing method", [] { return JavaCall::callStaticVoid(kAct, "noSuchMethod", "()V"); }, ""},
        {"other signature", [] { return JavaCall::callStaticInt(kAct, "getUUID", "()I").has_value(); }, ""},
        {"result kind differs from signature",
         [] { return JavaCall::callStaticString(kAct, "launchAppDetail", "()V").has_value(); }, ""},
        {"too few arguments", [] { return JavaCall::callStaticVoid(kAct, "copyStrToPhone", "(Ljava/lang/String;)V"); },
         ""},
        {"text where an int is due",
         [] {
             return JavaCall::callStaticString(kAct, "getItemPriceStringbyIdx", "(I)Ljava/lang/String;", "3")
                 .has_value();
         },
         ""},
        {"float where an int is due",
         [] {
             // A float is refused even when its value is whole, rather than being converted to 3.
             return JavaCall::callStaticString(kAct, "getItemPriceStringbyIdx", "(I)Ljava/lang/String;", 3.0f)
                 .has_value();
         },
         ""},
        {"unsupported parameter kind", [] { return JavaCall::callStaticVoid(kAct, "launchAppDetail", "(J)V", 1); }, ""},
        {"malformed signature", [] { return JavaCall::callStaticVoid(kAct, "launchAppDetail", "(V"); }, ""},
        {"instance method called as static",
         [] { return JavaCall::callStaticString(kAct, "getChannelId", kStr).has_value(); }, ""},
        {"static method called on the activity",
         [] { return JavaCall::callInstanceString(kAct, "getUUID", kStr).has_value(); }, "rtnActivity()"},
        {"class without an instance getter",
         [] { return JavaCall::callInstanceVoid("java/lang/Object", "hashCode", "()V"); }, ""},
    };
    for (const MissCase& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_FALSE(c.called());
        EXPECT_EQ(TestJvm::takeCalls(), c.javaCalls);
        // A failed JNI class or method lookup leaves a Java exception pending, which has to be
        // cleared or it would disturb the thread's next JNI call.
        EXPECT_FALSE(TestJvm::env()->ExceptionCheck());
    }
}

TEST_F(JavaCallJvm, InstanceCallsNeedTheActivityObject) {
    TestJvm::setInstancePresent(false);
    // Without an object there is nothing to call on: rtnActivity() is recorded, getChannelId() is
    // not.
    EXPECT_FALSE(JavaCall::callInstanceString(kAct, "getChannelId", kStr).has_value());
    EXPECT_EQ(TestJvm::takeCalls(), "rtnActivity()");
    TestJvm::setInstancePresent(true);
    TestJvm::setAnswer("rtnActivity", "stranger");  // an object of another class
    // Using a method id on an object of an unrelated class is undefined in JNI, so the object's
    // class has to be checked before zfbPay is called.
    EXPECT_FALSE(JavaCall::callInstanceVoid(kAct, "zfbPay", "(Ljava/lang/String;Ljava/lang/String;I)V", "m", "o", 3));
    EXPECT_EQ(TestJvm::takeCalls(), "rtnActivity()");
}

TEST_F(JavaCallJvm, ThrowingMethodIsNotCalledAndTheExceptionIsCleared) {
    platform::LogCapture cap;
    TestJvm::setAnswer("getUUID", "id-1");
    TestJvm::throwFrom("getUUID");
    // A throw gives the same empty result as a call that was not made, although getUUID did run,
    // as the record at the end shows.
    EXPECT_FALSE(JavaCall::callStaticString(kAct, "getUUID", kStr).has_value());
    EXPECT_FALSE(TestJvm::env()->ExceptionCheck());
    EXPECT_TRUE(cap.contains("threw"));
    TestJvm::throwFrom("rtnActivity");
    // Here the throw comes one step earlier, while the activity is fetched, so getChannelId() is
    // missing from the record.
    EXPECT_FALSE(JavaCall::callInstanceString(kAct, "getChannelId", kStr).has_value());
    EXPECT_FALSE(TestJvm::env()->ExceptionCheck());
    TestJvm::throwFrom("");
    // The answer set at the start survives both throws, and the method works again.
    EXPECT_EQ(JavaCall::callStaticString(kAct, "getUUID", kStr), "id-1");
    EXPECT_EQ(TestJvm::takeCalls(), "getUUID()\nrtnActivity()\ngetUUID()");
}

TEST_F(JavaCallJvm, ExceptionLeftPendingByTheCallerDoesNotBlockTheCall) {
    JNIEnv* env = TestJvm::env();
    jclass ex = env->FindClass("java/lang/RuntimeException");
    // JNI allows few calls while an exception is pending, so JavaCall has to clear it before it
    // can look up the method. The caller's exception is gone afterwards, as the check below shows.
    env->ThrowNew(ex, "left over");
    env->DeleteLocalRef(ex);
    EXPECT_TRUE(JavaCall::callStaticVoid(kAct, "launchAppDetail", "()V"));
    EXPECT_FALSE(env->ExceptionCheck());
    EXPECT_EQ(TestJvm::takeCalls(), "launchAppDetail()");
}

TEST_F(JavaCallJvm, NativeThreadsAreAttachedAndDetachedWhenTheyEnd) {
    TestJvm::setAnswer("getUUID", "from-thread");
    std::string name;
    std::optional<std::string> got;
    std::thread t([&] {
        // A new std::thread is unknown to the JVM, so the call itself has to attach it. The Java
        // name is read afterwards, while the thread is still attached.
        got = JavaCall::callStaticString(kAct, "getUUID", kStr);
        name = TestJvm::javaThreadName();
    });
    t.join();
    EXPECT_EQ(got, "from-thread");
    // Stops the test here, because with an empty name the next check would say nothing about this
    // thread.
    ASSERT_FALSE(name.empty());
    EXPECT_FALSE(TestJvm::javaThreadAlive(name));
    // The test's own thread must still be alive, which shows that javaThreadAlive does not simply
    // answer false.
    EXPECT_TRUE(TestJvm::javaThreadAlive(TestJvm::javaThreadName()));
}

} // namespace
