#pragma once
// The calls that launch, lifecycle and start-up make into the platform bridge
// and the UI kit. Each goes to its owner's function (the rating follow-up once
// the message box provides it); tests may replace any of them through calls().
#include <functional>
#include <string>

class StartPlatform {
public:
    struct Calls {
        std::function<void()> initSDK;
        std::function<void()> pushClnData;
        std::function<void()> uploadUserDB;
        std::function<void()> setTalkingDataAccount;
        std::function<void()> gamePauseInEnterBackground;
        std::function<void()> checkTCAutoPJCallBackMsgBox;
        std::function<void(const std::string&)> recordAdjustEvent;
    };

    // Replacements; an empty member means the owner's function.
    static Calls& calls();
    static void resetCalls();

    static void initSDK();
    static void pushClnData();
    static void uploadUserDB();
    static void setTalkingDataAccount();
    static void gamePauseInEnterBackground();
    static void checkTCAutoPJCallBackMsgBox();
    static void recordAdjustEvent(const std::string& token);

    // The edition's Adjust token of the returning-player event; empty for an
    // edition without one.
    static std::string returningPlayerToken(int packageVersion);
};
