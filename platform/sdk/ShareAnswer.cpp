/*
 * Builds the ready-made answers for share and sign-in requests, pairing a state with the
 * dictionary keys that go with it.
 */
#include "sdk/ShareAnswer.h"

namespace sdk {

ShareAnswer ShareAnswer::signedIn(int platform, const std::string& userId, const std::string& name) {
    ShareAnswer a;
    a.state = kShareSuccess;
    a.result[platform == kShareGooglePlus ? "DisplayName" : "name"] = name;
    a.result["id"] = userId;
    return a;
}

ShareAnswer ShareAnswer::failed(const std::string& reason) {
    ShareAnswer a;
    a.state = kShareFailure;
    a.result["error_code"] = 1;
    a.result["error_msg"] = reason;
    return a;
}

// state starts as kShareCancel, so a default answer already means cancelled, with an empty result.
ShareAnswer ShareAnswer::cancelled() { return ShareAnswer(); }

ShareAnswer ShareAnswer::succeeded() {
    ShareAnswer a;
    a.state = kShareSuccess;
    return a;
}

} // namespace sdk
