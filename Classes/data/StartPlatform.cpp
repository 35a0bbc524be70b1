#include "StartPlatform.h"

#include "GameSettings.h"
#include "PlatformLog.h"
#include "Tool.h"

#if __has_include("UI_MsgBox.h")
#include "UI_MsgBox.h"
#define START_HAS_MSGBOX 1
#endif

namespace {

const char* kTag = "StartPlatform";

void notAvailable(const char* name) {
    PLOG_D(kTag, "%s not available on this build", name);
}

// Calls T::name() when the owner provides it, else logs that it is missing.
#define START_FORWARD(name)                                                   \
    template <typename T>                                                     \
    auto forward_##name(int) -> decltype(T::name(), void()) {                 \
        T::name();                                                            \
    }                                                                         \
    template <typename T>                                                     \
    void forward_##name(long) {                                               \
        notAvailable(#name);                                                  \
    }

START_FORWARD(initSDK)
START_FORWARD(pushClnData)
START_FORWARD(uploadUserDB)
START_FORWARD(setTalkingDataAccount)
START_FORWARD(gamePauseInEnterBackground)
START_FORWARD(checkTCAutoPJCallBackMsgBox)

template <typename T>
auto forwardAdjust(const std::string& token, int) -> decltype(T::recordAdjustEvent(token), void()) {
    T::recordAdjustEvent(token);
}
template <typename T>
void forwardAdjust(const std::string&, long) {
    notAvailable("recordAdjustEvent");
}

StartPlatform::Calls replacements;

} // namespace

StartPlatform::Calls& StartPlatform::calls() { return replacements; }

void StartPlatform::resetCalls() { replacements = Calls(); }

void StartPlatform::initSDK() {
    if (replacements.initSDK) return replacements.initSDK();
    forward_initSDK<Tool>(0);
}

void StartPlatform::pushClnData() {
    if (replacements.pushClnData) return replacements.pushClnData();
    forward_pushClnData<Tool>(0);
}

void StartPlatform::uploadUserDB() {
    if (replacements.uploadUserDB) return replacements.uploadUserDB();
    forward_uploadUserDB<Tool>(0);
}

void StartPlatform::setTalkingDataAccount() {
    if (replacements.setTalkingDataAccount) return replacements.setTalkingDataAccount();
    forward_setTalkingDataAccount<Tool>(0);
}

void StartPlatform::gamePauseInEnterBackground() {
    if (replacements.gamePauseInEnterBackground) return replacements.gamePauseInEnterBackground();
    forward_gamePauseInEnterBackground<Tool>(0);
}

void StartPlatform::checkTCAutoPJCallBackMsgBox() {
    if (replacements.checkTCAutoPJCallBackMsgBox) return replacements.checkTCAutoPJCallBackMsgBox();
#ifdef START_HAS_MSGBOX
    forward_checkTCAutoPJCallBackMsgBox<UI_MsgBox>(0);
#else
    notAvailable("checkTCAutoPJCallBackMsgBox");
#endif
}

void StartPlatform::recordAdjustEvent(const std::string& token) {
    if (replacements.recordAdjustEvent) return replacements.recordAdjustEvent(token);
    forwardAdjust<Tool>(token, 0);
}

std::string StartPlatform::returningPlayerToken(int packageVersion) {
    // Settings "adjustReturnToken0" / "adjustReturnToken1"; the editions'
    // published tokens while the settings file has none.
    if (packageVersion != 0 && packageVersion != 1) return std::string();
    const std::string key = packageVersion == 0 ? "adjustReturnToken0" : "adjustReturnToken1";
    std::string token = GameSettings::getInstance()->getString(key);
    if (token.empty()) token = packageVersion == 0 ? "kw7tpa" : "r4hvzu";
    return token;
}
