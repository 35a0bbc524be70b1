#include "AdvertService.h"

#include "AdvertRecorder.h"

#include <atomic>

namespace sdk {

namespace {
std::atomic<AdvertService*> g_current{nullptr};
}

AdvertService& AdvertService::current() {
    AdvertService* s = g_current.load();
    return s ? *s : AdvertRecorder::standIn();
}

void AdvertService::setCurrent(AdvertService* service) { g_current.store(service); }

} // namespace sdk
