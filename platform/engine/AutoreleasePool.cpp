/*
 * Collects pointers that are owed one release each and pays them in clear; an object added twice
 * is released twice.
 */
#include "engine/AutoreleasePool.h"

#include "globals/GlobalReset.h"
#include "engine/Ref.h"

#include <algorithm>

namespace engine {

AutoreleasePool* AutoreleasePool::getInstance() {
    static AutoreleasePool pool;
    return &pool;
}

ZAMO_RESET_WITH(pool, [] { AutoreleasePool::getInstance()->clear(); });

void AutoreleasePool::addObject(Ref* object) { objects_.push_back(object); }

void AutoreleasePool::clear() {
    std::vector<Ref*> draining;
    // Swapping empties objects_ first, so an object added during a release can't invalidate this
    // loop.
    draining.swap(objects_);
    for (Ref* object : draining) object->release();
}

bool AutoreleasePool::contains(const Ref* object) const {
    return std::find(objects_.begin(), objects_.end(), object) != objects_.end();
}

} // namespace engine
