/*
 * Chooses who answers advert calls: the service last given to setCurrent, or the recorder while
 * the atomic pointer is null, as after a global reset.
 */
#include "sdk/AdvertService.h"

#include "sdk/AdvertRecorder.h"
#include "globals/GlobalReset.h"

#include <atomic>

namespace sdk {

namespace {
std::atomic<AdvertService*> g_current{nullptr};
ZAMO_RESET_WITH(g_current, [] { g_current.store(nullptr); });
}

AdvertService& AdvertService::current() {
    AdvertService* s = g_current.load();
    return s ? *s : AdvertRecorder::standIn();
}

void AdvertService::setCurrent(AdvertService* service) { g_current.store(service); }

} // namespace sdk
