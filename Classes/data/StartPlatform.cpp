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

// Calls the message box's rating follow-up when it provides one, else logs
// that it is missing.
template <typename T>
auto forwardAutoRating(int) -> decltype(T::checkTCAutoPJCallBackMsgBox(), void()) {
    T::checkTCAutoPJCallBackMsgBox();
}
template <typename T>
void forwardAutoRating(long) {
    notAvailable("checkTCAutoPJCallBackMsgBox");
}

StartPlatform::Calls replacements;

} // namespace

StartPlatform::Calls& StartPlatform::calls() { return replacements; }

void StartPlatform::resetCalls() { replacements = Calls(); }

void StartPlatform::initSDK() {
    if (replacements.initSDK) return replacements.initSDK();
    Tool::initSDK();
}

void StartPlatform::pushClnData() {
    if (replacements.pushClnData) return replacements.pushClnData();
    Tool::pushClnData();
}

void StartPlatform::uploadUserDB() {
    if (replacements.uploadUserDB) return replacements.uploadUserDB();
    Tool::uploadUserDB();
}

void StartPlatform::setTalkingDataAccount() {
    if (replacements.setTalkingDataAccount) return replacements.setTalkingDataAccount();
    Tool::setTalkingDataAccount();
}

void StartPlatform::gamePauseInEnterBackground() {
    if (replacements.gamePauseInEnterBackground) return replacements.gamePauseInEnterBackground();
    Tool::gamePauseInEnterBackground();
}

void StartPlatform::checkTCAutoPJCallBackMsgBox() {
    if (replacements.checkTCAutoPJCallBackMsgBox) return replacements.checkTCAutoPJCallBackMsgBox();
#ifdef START_HAS_MSGBOX
    forwardAutoRating<UI_MsgBox>(0);
#else
    notAvailable("checkTCAutoPJCallBackMsgBox");
#endif
}

void StartPlatform::recordAdjustEvent(const std::string& token) {
    if (replacements.recordAdjustEvent) return replacements.recordAdjustEvent(token);
    Tool::recordAdjustEvent(token);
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
