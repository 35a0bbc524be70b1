#pragma once
// What the share stand-in answers to a sign-in or a share request.
#include "sdk/ShareService.h"

#include <string>

namespace sdk {

struct ShareAnswer {
    int state = kShareCancel;
    ShareDict result;

    // A signed-in user as the platform reports it: "DisplayName" and "id"
    // for Google+, "name" and "id" for the others.
    static ShareAnswer signedIn(int platform, const std::string& userId, const std::string& name);
    static ShareAnswer failed(const std::string& reason);
    static ShareAnswer cancelled();
    static ShareAnswer succeeded();
};

} // namespace sdk
