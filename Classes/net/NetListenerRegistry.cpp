/*
 * Keeps lists of retained listeners per act and calls them, staying correct when a listener edits
 * the registry while it is being called. Each dispatch puts a Walk, its position in one list, into
 * the shared activeWalks, nested dispatches included, and remove corrects those positions. add
 * takes one reference per entry; remove and clear give it back.
 */
#include "net/NetListenerRegistry.h"

#include "net/NetCallBack.h"
#include "engine/RefPtr.h"

#include <algorithm>

#include "globals/GlobalReset.h"
#include "data/GameGlobal.h"

std::vector<NetListenerRegistry::Walk*>& NetListenerRegistry::activeWalks() {
    static std::vector<Walk*> walks;
    return walks;
}

ZAMO_RESET_KEEP(walks, "the dispatches in progress; empty between them");

// The registries are data-layer globals holding this layer's listeners.
ZAMO_RESET_WITH(gameNetListener, [] { NetListenerRegistry::clear(gameNetListener); });
ZAMO_RESET_WITH(gameKeyNetListener, [] { NetListenerRegistry::clear(gameKeyNetListener); });

void NetListenerRegistry::add(Registry& registry, int act, NetCallBack* listener) {
    if (!listener) return;
    listener->retain();
    registry[act].push_back(listener);
}

bool NetListenerRegistry::remove(Registry& registry, int act, NetCallBack* listener) {
    auto entry = registry.find(act);
    if (entry == registry.end() || !listener) return false;
    std::vector<NetCallBack*>& list = entry->second;
    auto it = std::find(list.begin(), list.end(), listener);
    if (it == list.end()) return false;
    const size_t index = static_cast<size_t>(it - list.begin());
    list.erase(it);
    // With A, B, C and B running, next is 2. Removing A or B lowers it to 1, where C now stands;
    // removing C leaves it at 2 and the walk ends.
    for (Walk* walk : activeWalks()) {
        if (walk->registry == &registry && walk->act == act && index < walk->next) --walk->next;
    }
    listener->release();
    return true;
}

void NetListenerRegistry::dispatch(Registry& registry, int act, const NetPayload& payload) {
    if (registry.find(act) == registry.end()) return;
    Walk walk{&registry, act, 0};
    activeWalks().push_back(&walk);
    for (;;) {
        // Looked up afresh each round, because the last call may have grown the list or cleared
        // the registry.
        auto entry = registry.find(act);
        if (entry == registry.end() || walk.next >= entry->second.size()) break;
        const engine::RefPtr<NetCallBack> listener(entry->second[walk.next++]);  // alive while it removes itself
        listener->call(payload);
    }
    activeWalks().erase(std::find(activeWalks().begin(), activeWalks().end(), &walk));
}

size_t NetListenerRegistry::count(const Registry& registry, int act) {
    auto entry = registry.find(act);
    return entry == registry.end() ? 0 : entry->second.size();
}

void NetListenerRegistry::clear(Registry& registry) {
    Registry old;
    // Emptied before any release, so code run by a release finds no half-cleared list.
    old.swap(registry);
    for (auto& entry : old) {
        for (NetCallBack* listener : entry.second) listener->release();
    }
}
