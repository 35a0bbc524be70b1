/*
 * Forwards each call to a function held in one of two tables: the replacements are asked first,
 * then the owners' table. The choice is made for each member at each call, so a test can replace
 * one function and leave the others to their owners.
 */
#include "data/StartPlatform.h"

#include "data/GameSettings.h"
#include "log/PlatformLog.h"

#include "globals/GlobalReset.h"

namespace {

StartPlatform::Calls replacements;

// The replacement when a test set one, else the owner's function.
template <typename F>
const F& pick(const F& replacement, const F& owner) {
    return replacement ? replacement : owner;
}

} // namespace

ZAMO_RESET_TO_START(replacements);

StartPlatform::Calls& StartPlatform::calls() { return replacements; }

// Empties the replacements only; the owners' functions stay installed, so later calls fall back to
// them.
void StartPlatform::resetCalls() { replacements = Calls(); }

StartPlatform::Calls& StartPlatform::owners() {
    // Built on first use, so an owner that installs its functions during static initialisation
    // finds the table ready, whatever order the files are initialised in.
    static Calls installed;
    return installed;
}

ZAMO_RESET_KEEP(installed, "the owners install it when the game library loads");

void StartPlatform::initSDK() {
    // pick may still return an empty function when neither table has one, and calling an empty
    // std::function throws, hence the test here and in the calls below.
    if (const auto& f = pick(replacements.initSDK, owners().initSDK)) f();
}

void StartPlatform::pushClnData() {
    if (const auto& f = pick(replacements.pushClnData, owners().pushClnData)) f();
}

void StartPlatform::uploadUserDB() {
    if (const auto& f = pick(replacements.uploadUserDB, owners().uploadUserDB)) f();
}

void StartPlatform::setTalkingDataAccount() {
    if (const auto& f = pick(replacements.setTalkingDataAccount, owners().setTalkingDataAccount)) f();
}

void StartPlatform::gamePauseInEnterBackground() {
    if (const auto& f = pick(replacements.gamePauseInEnterBackground, owners().gamePauseInEnterBackground)) f();
}

void StartPlatform::checkTCAutoPJCallBackMsgBox() {
    if (const auto& f = pick(replacements.checkTCAutoPJCallBackMsgBox, owners().checkTCAutoPJCallBackMsgBox)) f();
}

void StartPlatform::recordAdjustEvent(const std::string& token) {
    if (const auto& f = pick(replacements.recordAdjustEvent, owners().recordAdjustEvent)) f(token);
}

engine::Scene* StartPlatform::startScene() {
    const auto& f = pick(replacements.startScene, owners().startScene);
    return f ? f() : nullptr;
}

std::string StartPlatform::returningPlayerToken(int packageVersion) {
    // Settings "adjustReturnToken0" / "adjustReturnToken1".
    if (packageVersion != 0 && packageVersion != 1) return std::string();
    // Versions other than 0 and 1 have already returned, so the second key stands for version 1
    // alone.
    const std::string key = packageVersion == 0 ? "adjustReturnToken0" : "adjustReturnToken1";
    return GameSettings::getInstance()->getString(key);
}
