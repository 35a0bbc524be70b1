/*
 * Hands out the share service in use from one atomic pointer, or the recorder while the pointer is
 * null, as it is after a global reset.
 */
#include "sdk/ShareService.h"

#include "globals/GlobalReset.h"
#include "sdk/ShareRecorder.h"

#include <atomic>

namespace sdk {

namespace {
std::atomic<ShareService*> g_current{nullptr};
ZAMO_RESET_WITH(g_current, [] { g_current.store(nullptr); });
}

ShareService& ShareService::current() {
    ShareService* s = g_current.load();
    return s ? *s : ShareRecorder::standIn();
}

void ShareService::setCurrent(ShareService* service) { g_current.store(service); }

} // namespace sdk
