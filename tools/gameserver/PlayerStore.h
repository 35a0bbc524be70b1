#pragma once
// What the local game server keeps of each player between requests, by the
// uid the requests carry: the last PVP defence team text it sent (1033,
// 1039), its defence gate beast (1032), and the names (1035, 1053) and
// portraits (1036, 1054) of its PVP and endless cards. The server's handlers
// run on its own threads, so every call locks.
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

namespace gameserver {

class PlayerStore {
public:
    enum class Key {
        DefenceTeam,
        DefenceBeast,
        PvpName,
        PvpHead,
        EndlessName,
        EndlessHead,
    };

    void set(const std::string& uid, Key key, const std::string& value);
    // The value last set for the player, none when it never was.
    std::optional<std::string> get(const std::string& uid, Key key) const;

private:
    mutable std::mutex mutex_;
    std::map<std::pair<std::string, Key>, std::string> values_;
};

} // namespace gameserver
