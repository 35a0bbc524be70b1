/*
 * Keeps one string per uid and key behind a mutex; a later set replaces the earlier value, and get
 * returns a copy.
 */
#include "PlayerStore.h"

namespace gameserver {

void PlayerStore::set(const std::string& uid, Key key, const std::string& value) {
    std::lock_guard<std::mutex> lock(mutex_);
    values_[{uid, key}] = value;
}

std::optional<std::string> PlayerStore::get(const std::string& uid, Key key) const {
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = values_.find({uid, key});
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

} // namespace gameserver
