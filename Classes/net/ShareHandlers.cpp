/*
 * Carries the share SDK's sign-in and share answers over to the game thread and acts on them
 * there. The two result handlers only queue a function, and the matching apply function later runs
 * with the captured values. A successful sign-in stores the user's name and passes the account id
 * to Tool::checkUniqueCode, while a share answer ends in a notice for success or failure.
 */
#include "net/ShareHandlers.h"

#include <optional>

#include "net/BridgeSeams.h"
#include "engine/Director.h"
#include "log/PlatformLog.h"
#include "tool/Tool.h"
#include "net/ToolBridge.h"
#include "engine/UserDefault.h"

namespace {

const char* const kTag = "ShareHandlers";
const char* const kUserNameKey = "USERNAME";

// A value read from the answer: absent, or text.
struct Read {
    // False only when the key is present with an unexpected type. A missing key leaves this true
    // and the text empty, so it isn't treated as an error.
    bool ok = true;
    std::optional<std::string> text;
};

Read readText(const sdk::ShareDict& dict, const char* key) {
    Read r;
    auto it = dict.find(key);
    if (it == dict.end()) return r;
    if (const std::string* s = std::get_if<std::string>(&it->second))
        r.text = *s;
    else
        r.ok = false;
    return r;
}

// An account id may come as text or as a whole number.
Read readId(const sdk::ShareDict& dict) {
    Read r;
    auto it = dict.find("id");
    if (it == dict.end()) return r;
    if (const std::string* s = std::get_if<std::string>(&it->second))
        r.text = *s;
    else if (const int* n = std::get_if<int>(&it->second))
        r.text = std::to_string(*n);
    else
        r.ok = false;
    return r;
}

// Null for other platforms makes applySignedIn() read neither name nor id, so nothing is stored
// and no account is checked.
const char* nameKeyOf(int platform) {
    if (platform == sdk::kShareGooglePlus) return "DisplayName";
    if (platform == sdk::kShareFacebook) return "name";
    return nullptr;
}

void applySignedIn(int platform, const sdk::ShareDict& userInfo) {
    Read name;
    Read id;
    if (const char* nameKey = nameKeyOf(platform)) {
        name = readText(userInfo, nameKey);
        id = readId(userInfo);
    }
    // Both values are tested before either is used, so a malformed id also keeps the name from
    // being stored.
    if (!name.ok || !id.ok) {
        PLOG_E(kTag, "==============error");
        return;
    }
    if (name.text) {
        engine::UserDefault::getInstance()->setStringForKey(kUserNameKey, *name.text);
        PLOG_I(kTag, "name:%s", name.text->c_str());
    }
    // The 1 effectively means Facebook: for platforms other than these two the id was never read,
    // and the call below is skipped.
    const int accountType = platform == sdk::kShareGooglePlus ? 2 : 1;
    // The id becomes the account code: never logged.
    if (id.text && !id.text->empty()) Tool::checkUniqueCode(accountType, *id.text);
}

} // namespace

void getUserResultHandler(int /*request*/, int state, int platform, const sdk::ShareDict& userInfo) {
    // The queued function can run after this handler has returned, when the caller's reference may
    // no longer be valid, so it captures its own copy.
    sdk::ShareDict copy = userInfo;
    engine::Director::getInstance()->performFunctionInGameThread(
        [state, platform, copy]() { applySignInAnswer(state, platform, copy); });
}

void shareMenuResultHandler(int /*request*/, int state, int /*platform*/, const sdk::ShareDict& /*result*/) {
    engine::Director::getInstance()->performFunctionInGameThread([state]() { applyShareAnswer(state); });
}

void applySignInAnswer(int state, int platform, const sdk::ShareDict& userInfo) {
    switch (state) {
    case sdk::kShareSuccess:
        applySignedIn(platform, userInfo);
        break;
    case sdk::kShareFailure:
        // The answer may carry tokens: only the state is logged.
        PLOG_W(kTag, "Fail");
        break;
    case sdk::kShareCancel:
        PLOG_I(kTag, "Cancel");
        break;
    default:
        break;
    }
}

void applyShareAnswer(int state) {
    PLOG_I(kTag, "=======%d", state);
    // Cancel and unknown states are logged but show no notice.
    if (state == sdk::kShareSuccess || state == sdk::kShareFailure)
        BridgeSeams::showShareResultNotice(state == sdk::kShareSuccess);
}
