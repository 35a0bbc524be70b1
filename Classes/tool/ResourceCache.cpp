#include "tool/ResourceCache.h"

#include "tool/Tool.h"

bool ResourceCache::needsLoad(const Map& cache, const std::string& name) {
    auto it = cache.find(name);
    return it == cache.end() || it->second == -1;
}

void ResourceCache::record(int owner, Map& cache, const std::string& name) {
    if (owner < 0) return;
    auto it = cache.find(name);
    int current = it == cache.end() ? -1 : it->second;
    if (current == 1) return;
    cache[name] = owner;
}

bool ResourceCache::mayUnload(const Map& cache, const std::string& name, int mask) {
    auto it = cache.find(name);
    if (it == cache.end()) return true;
    // An entry of -1 holds nothing any more: a later load with a negative
    // owner left it at -1, and such a load must be freed like an unrecorded one.
    if (it->second == -1) return true;
    return (Tool::Calc(2, it->second) & mask) != 0;
}

void ResourceCache::markUnloaded(Map& cache, const std::string& name) {
    auto it = cache.find(name);
    if (it != cache.end()) it->second = -1;
}
