/*
 * Counts references to engine objects and destroys one when its last reference goes. The live
 * total and the serials are atomic, but an object's own count is not, so two threads must not
 * retain or release the same object at once.
 */
#include "engine/Ref.h"

#include "engine/AutoreleasePool.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

#include <cstdlib>

namespace engine {

std::atomic<long> Ref::live_{0};
ZAMO_RESET_KEEP(live_, "counts live engine objects; tests compare it with a baseline");

std::atomic<uint64_t> Ref::lastSerial_{0};
ZAMO_RESET_KEEP(lastSerial_, "serials are never given twice in a process");

// fetch_add gives the value before the addition, hence the + 1.
Ref::Ref() : serial_(lastSerial_.fetch_add(1) + 1) { live_.fetch_add(1); }

Ref::~Ref() { live_.fetch_sub(1); }

long Ref::liveCount() { return live_.load(); }

void Ref::retain() {
    if (refCount_ == 0) {
        PLOG_E("engine", "retain of a destroyed object");
        std::abort();
    }
    ++refCount_;
}

void Ref::release() {
    if (refCount_ == 0) {
        PLOG_E("engine", "release of a destroyed object");
        std::abort();
    }
    // The object may be gone after this, so nothing may use its members.
    if (--refCount_ == 0) delete this;
}

Ref* Ref::autorelease() {
    AutoreleasePool::getInstance()->addObject(this);
    return this;
}

} // namespace engine
