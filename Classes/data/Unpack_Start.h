#pragma once
// Persistence start-up: package copies, the two connections, added user
// columns, tuning constants, upgrade scripts and the fixed load order.
#include <string>
#include <vector>

class Unpack_Start {
public:
    // First half of the start-up; does nothing once initCheckData is set.
    static void checkUserData();
    // Puts a database file of the package into the writable folder (always
    // with force, else only when missing). False when the copy failed; the
    // target is then left as it was.
    static bool checkDBFileExist(const std::string& name, bool force);
    static void openDB();
    static void closeDB();
    static void dealClientUpdate();
    // Sets the tuning constants and the defaults of the server-side cards.
    static void initSystemData();
    static void checkVersion();
    // Runs one upgrade script on the user database and records its number; a
    // failing statement is logged and the script goes on. False only when the
    // script could not be kept (no database, its transaction lost or not
    // committed); nothing is recorded then.
    static bool updateVersion(const std::vector<std::string>& sqls, int v);
    // Second half: every game table and the rest of the player's tables, once.
    static void unpackGameData();
};
