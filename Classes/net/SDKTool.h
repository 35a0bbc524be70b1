#pragma once
// The platform's purchase and sign-in entry points.
#include <string>

class SDKTool {
public:
    SDKTool() = delete;

    // Pay type 5: the store purchase (static gameToPay); 3: the payment
    // channel with a server order (the activity's zfbPay); other types
    // call nothing. The result comes back through the Java exports.
    static void pay(const std::string& msg, const std::string& order, int payType, int price,
                    const std::string& name, int payId);
    // Nothing to do on this platform.
    static void login();
    static void loginCallBack();
};
