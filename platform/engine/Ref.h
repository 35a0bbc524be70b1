#pragma once
// Reference counting. A new object has a count of one; release() at one
// destroys it at once; autorelease() hands one release to the frame's pool.
#include <atomic>
#include <cstdint>

namespace engine {

// Constructs for createAutoreleased and createWith (AutoreleasePool.h).
class FactoryAccess;

class Ref {
public:
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain();
    void release();
    // Releases once when the current frame's pool drains; returns this.
    Ref* autorelease();
    unsigned getReferenceCount() const { return refCount_; }
    // 1, 2, 3 ... in the order objects were made, never given twice in a
    // process: it tells a new object from a freed one at the same address.
    uint64_t getObjectSerial() const { return serial_; }

    // Objects alive right now (tests check nothing leaks).
    static long liveCount();

protected:
    Ref();

private:
    unsigned refCount_ = 1;
    uint64_t serial_;
    static std::atomic<long> live_;
    static std::atomic<uint64_t> lastSerial_;
};

// Retains a new value and releases the old one (the old may be the new).
template <typename T>
void setRetained(T*& slot, T* value) {
    if (value) value->retain();
    if (slot) slot->release();
    slot = value;
}

} // namespace engine
