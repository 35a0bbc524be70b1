/*
 * Hands a purchase to the Java side by the method its pay type selects, and logs a warning when
 * the call fails.
 */
#include "net/SDKTool.h"

#include "data/GameGlobal.h"
#include "android/JavaCall.h"
#include "log/PlatformLog.h"

namespace {

const char* const kTag = "SDKTool";
const int kStorePay = 5;
const int kChannelPay = 3;

} // namespace

void SDKTool::pay(const std::string& msg, const std::string& order, int payType, int price,
                  const std::string& name, int payId) {
    bool called = false;
    if (payType == kStorePay) {
        // The arguments follow the JNI signature, two strings, three ints and a string, so payId
        // goes before name here, unlike in pay()'s own parameters.
        called = android::JavaCall::callStaticVoid(
            gamePackName, "gameToPay", "(Ljava/lang/String;Ljava/lang/String;IIILjava/lang/String;)V", msg, order,
            kStorePay, price, payId, name);
    } else if (payType == kChannelPay) {
        called = android::JavaCall::callInstanceVoid(gamePackName, "zfbPay", "(Ljava/lang/String;Ljava/lang/String;I)V",
                                                     msg, order, kChannelPay);
    } else {
        return;
    }
    // Tells only whether Java was reached, not whether the purchase succeeded.
    if (!called) PLOG_W(kTag, "purchase of pay id %d not handed to the store", payId);
}

void SDKTool::login() {}

void SDKTool::loginCallBack() {}
