#include "StartPlatform.h"

#include "GameSettings.h"
#include "PlatformLog.h"
#include "Tool.h"

#include "UI_MsgBox.h"

#include "GlobalReset.h"

namespace {

StartPlatform::Calls replacements;

} // namespace

ZAMO_RESET_TO_START(replacements);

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
    UI_MsgBox::checkTCAutoPJCallBackMsgBox();
}

void StartPlatform::recordAdjustEvent(const std::string& token) {
    if (replacements.recordAdjustEvent) return replacements.recordAdjustEvent(token);
    Tool::recordAdjustEvent(token);
}

std::string StartPlatform::returningPlayerToken(int packageVersion) {
    // Settings "adjustReturnToken0" / "adjustReturnToken1".
    if (packageVersion != 0 && packageVersion != 1) return std::string();
    const std::string key = packageVersion == 0 ? "adjustReturnToken0" : "adjustReturnToken1";
    return GameSettings::getInstance()->getString(key);
}
