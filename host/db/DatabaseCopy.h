#pragma once
// A keyed database of the game and a plain SQLite copy of it, both ways:
// the player's user database (USER.db in the writable folder, keyed as the
// game keys it on that device: the target key of DBTool::userKeys, the
// device key or the database password, whichever opens it) and the
// package's game database (GAME.db or GAME_en.db in the assets folder, keyed
// with the package's password). The pages go through the codec's keyed open
// and SQLite's online backup only (loadOrSaveDb), never through the file
// format. Both directions write a new file beside the target and rename it
// into place once it opens and checks sound, so a failure leaves the target
// as it was. The engine's file utilities must name the writable and assets
// folders, and the package settings be readable, before use.
#include <string>

class DatabaseCopy {
public:
    // The database of that name ("USER.db", "GAME.db", "GAME_en.db"); false
    // for another name.
    bool select(const std::string& name);

    // Writes the database as a plain SQLite file at plainPath.
    bool exportTo(const std::string& plainPath);
    // Replaces the database with the plain SQLite file at plainPath, keyed
    // as the game keys it; the file must hold the user table (USER.db) or
    // the game_version table (GAME.db).
    bool importFrom(const std::string& plainPath);

    // Why the last operation failed.
    const std::string& error() const { return error_; }
    // The database file's path.
    const std::string& path() const { return path_; }

private:
    bool fail(const std::string& why);
    // The keys the file may carry, the one a written file gets first.
    std::string writeKey() const;
    bool readKey(std::string& key);
    bool plainIsSound(const std::string& plainPath);
    bool keyedIsSound(const std::string& file, const std::string& key);

    std::string name_;
    std::string path_;
    bool user_ = false;
    std::string error_;
};
