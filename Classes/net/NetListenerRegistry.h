#pragma once
// Walks and edits the two listener registries (gameNetListener for the acts
// of requests, gameKeyNetListener for the acts of reply children). Each list
// keeps registration order and holds a reference to each listener.
//
// A walk calls the listeners in list order; a listener added during the walk
// is called in the same walk, and a listener removed during the walk never
// shifts the walk past the one after it.
#include <cstddef>
#include <map>
#include <vector>

class NetCallBack;
class NetPayload;

class NetListenerRegistry {
public:
    using Registry = std::map<int, std::vector<NetCallBack*>>;

    NetListenerRegistry() = delete;

    // Appends the listener (retained) to the act's list.
    static void add(Registry& registry, int act, NetCallBack* listener);
    // Removes the first occurrence of the listener from the act's list and
    // drops the list's reference; false when it was not there.
    static bool remove(Registry& registry, int act, NetCallBack* listener);
    // Calls every listener of the act with the payload.
    static void dispatch(Registry& registry, int act, const NetPayload& payload);
    // Listeners registered for the act.
    static size_t count(const Registry& registry, int act);
    // Drops every listener of the registry (tests, shutdown).
    static void clear(Registry& registry);

private:
    struct Walk {
        const Registry* registry;
        int act;
        size_t next;
    };
    static std::vector<Walk*>& activeWalks();
};
