#include "AdjustService.h"

#include "AdjustRecorder.h"

#include <atomic>

namespace sdk {

namespace {
std::atomic<AdjustService*> g_current{nullptr};
}

AdjustService& AdjustService::current() {
    AdjustService* s = g_current.load();
    return s ? *s : AdjustRecorder::standIn();
}

void AdjustService::setCurrent(AdjustService* service) { g_current.store(service); }

} // namespace sdk
