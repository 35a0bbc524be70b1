#pragma once
// Persistence start-up: package copies, the two connections, added user
// columns, tuning constants, upgrade scripts and the fixed load order.
#include <string>
#include <vector>

namespace Game_Unpack {
    // First half of the start-up; does nothing once initCheckData is set.
    void checkUserData();
    // Puts a database file of the package into the writable folder (always
    // with force, else only when missing). False when the copy failed; the
    // target is then left as it was.
    bool checkDBFileExist(const std::string& name, bool force);
    void openDB();
    void closeDB();
    void dealClientUpdate();
    // Sets the tuning constants and the defaults of the server-side cards.
    void initSystemData();
    void checkVersion();
    // Runs one upgrade script on the user database and records its number; a
    // failing statement is logged and the script goes on. False only when the
    // script could not be kept (no database, its transaction lost or not
    // committed); nothing is recorded then.
    bool updateVersion(const std::vector<std::string>& sqls, int v);
    // Second half: every game table and the rest of the player's tables, once.
    void unpackGameData();
} // namespace Game_Unpack
