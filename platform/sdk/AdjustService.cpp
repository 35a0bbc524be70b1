/*
 * Keeps the service in use in one atomic pointer; null means the recorder answers, which is the
 * state at start and after a global reset.
 */
#include "sdk/AdjustService.h"

#include "sdk/AdjustRecorder.h"
#include "globals/GlobalReset.h"

#include <atomic>

namespace sdk {

namespace {
std::atomic<AdjustService*> g_current{nullptr};
ZAMO_RESET_WITH(g_current, [] { g_current.store(nullptr); });
}

AdjustService& AdjustService::current() {
    AdjustService* s = g_current.load();
    return s ? *s : AdjustRecorder::standIn();
}

void AdjustService::setCurrent(AdjustService* service) { g_current.store(service); }

} // namespace sdk
