/*
 * Tracks loaded animations by name and passes each name to the tool's cache removal as its entry
 * leaves the map.
 */
#include "hero/DemoArmatureLedger.h"

#include "tool/Tool.h"

void DemoArmatureLedger::markAllUnused() {
    for (auto& entry : names_) entry.second = 0;
}

bool DemoArmatureLedger::releaseIfUnused(const std::string& name) {
    auto it = names_.find(name);
    if (it == names_.end() || it->second != 0) return false;
    // Copied first: the erase destroys the key, and the caller's name may refer to that very key.
    std::string released = it->first;
    names_.erase(it);
    Tool::removeXMLCache(released, 0);
    return true;
}

void DemoArmatureLedger::releaseAll() {
    for (const auto& entry : names_) {
        std::string name = entry.first;
        Tool::removeXMLCache(name, 0);
    }
    names_.clear();
}

int DemoArmatureLedger::inUse(const std::string& name) const {
    auto it = names_.find(name);
    return it == names_.end() ? -1 : it->second;
}
