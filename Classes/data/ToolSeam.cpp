/*
 * Forwards the Tool functions to std::function slots kept in one shared Calls table. A forwarder
 * takes its slot from ToolSeam::installed(), passes it to call(), which yields a pointer or null,
 * and then either runs the slot or falls back to zero, an empty text or no action. The slot is
 * looked up anew at every call, so an owner may fill or replace it later and callers need no
 * change.
 */
#include "data/ToolSeam.h"

#include <set>

#include "log/PlatformLog.h"

#include "globals/GlobalReset.h"

namespace {

// The installed call, or null after one error line for a missing one.
template <typename F>
const F* call(const F& f, const char* name) {
    if (f) return &f;
    static std::set<std::string> reported;
    // insert gives true only for a name not yet in the set, so a second Tool::random without a
    // slot logs nothing.
    if (reported.insert(name).second) PLOG_E("ToolSeam", "Tool::%s is not installed", name);
    return nullptr;
}

ZAMO_RESET_KEEP(reported, "one error line per missing call for the process");

} // namespace

ToolSeam::Calls& ToolSeam::installed() {
    // Built on first use, so an installer that runs during static initialization still finds a
    // constructed table.
    static Calls calls;
    return calls;
}

ZAMO_RESET_KEEP(calls, "the owners install it when the game library loads");

int Tool::random(int n) {
    const auto* f = call(ToolSeam::installed().random, "random");
    return f ? (*f)(n) : 0;
}

long long Tool::a2ll(const char* text) {
    const auto* f = call(ToolSeam::installed().a2ll, "a2ll");
    return f ? (*f)(text) : 0;
}

void Tool::split(const std::string& text, const std::string& delimiter, std::vector<std::string>* out) {
    // Without a slot, out keeps what the caller passed in.
    if (const auto* f = call(ToolSeam::installed().split, "split")) (*f)(text, delimiter, out);
}

int64_t Tool::getSystemTimeS() {
    const auto* f = call(ToolSeam::installed().getSystemTimeS, "getSystemTimeS");
    return f ? (*f)() : 0;
}

int Tool::getcurrTime() {
    const auto* f = call(ToolSeam::installed().getcurrTime, "getcurrTime");
    return f ? (*f)() : 0;
}

int Tool::getDaysIntervalofDate(int yyyymmdd) {
    const auto* f = call(ToolSeam::installed().getDaysIntervalofDate, "getDaysIntervalofDate");
    return f ? (*f)(yyyymmdd) : 0;
}

std::string Tool::getString(const char* key) {
    const auto* f = call(ToolSeam::installed().getString, "getString");
    return f ? (*f)(key) : std::string();
}

std::string Tool::getStringFormat(const char* key, const std::vector<TextFormat::Arg>& args) {
    const auto* f = call(ToolSeam::installed().getStringFormat, "getStringFormat");
    return f ? (*f)(key, args) : std::string();
}

std::string Tool::getUDID() {
    const auto* f = call(ToolSeam::installed().getUDID, "getUDID");
    return f ? (*f)() : std::string();
}

double Tool::parseStorePrice(const std::string& text) {
    const auto* f = call(ToolSeam::installed().parseStorePrice, "parseStorePrice");
    return f ? (*f)(text) : 0.0;
}
