/*
 * Routes analytics calls through one atomic pointer: setCurrent swaps the service, and null, also
 * restored by a global reset, makes current() fall back to the recorder.
 */
#include "sdk/AnalyticsService.h"

#include "sdk/AnalyticsRecorder.h"
#include "globals/GlobalReset.h"

#include <atomic>

namespace sdk {

namespace {
std::atomic<AnalyticsService*> g_current{nullptr};
ZAMO_RESET_WITH(g_current, [] { g_current.store(nullptr); });
}

AnalyticsService& AnalyticsService::current() {
    AnalyticsService* s = g_current.load();
    return s ? *s : AnalyticsRecorder::standIn();
}

void AnalyticsService::setCurrent(AnalyticsService* service) { g_current.store(service); }

} // namespace sdk
