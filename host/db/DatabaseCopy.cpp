/*
 * Copies a game database out to a plain SQLite file and back in under its key. select() has to
 * come first: it sets the name, the path and whether this is the user database, and the keys tried
 * and the table looked for depend on that. Both directions write a side file, open it again to
 * check it, and only then rename it over the target, so a copy that fails the check never replaces
 * anything. A public step that fails leaves its reason in error_.
 */
#include "DatabaseCopy.h"

#include "data/DBTool.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "dbcodec/DbCodec.h"
#include "engine/FileUtils.h"

#include <sqlite3.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

void removeCompanions(const std::string& path) {
    // The results are ignored, since a companion that is not there is no failure.
    for (const char* suffix : DBTool::kCompanionSuffixes) std::remove((path + suffix).c_str());
}

void removeWithJournals(const std::string& path) {
    std::remove(path.c_str());
    removeCompanions(path);
}

// Tests by opening for reading, so a file that exists but cannot be read counts as missing.
bool fileExists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// A connection of its own, closed with it.
class Connection {
public:
    // SQLite can hand back a connection even when opening fails, and it has to be closed too;
    // closing a null one does nothing.
    ~Connection() { sqlite3_close(db_); }
    // Opens the file (read-only, or read-write and created) and gives it the
    // key (none for a plain file).
    bool open(const std::string& path, bool write, const std::string& key) {
        dbcodec_install();
        const int flags = write ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
        // The key is given before any statement reads the file. Success here does not show that
        // the key fits, so the callers go on to query the database with holdsTables().
        return sqlite3_open_v2(path.c_str(), &db_, flags, nullptr) == SQLITE_OK &&
               (key.empty() || sqlite3_key(db_, key.data(), static_cast<int>(key.size())) == SQLITE_OK);
    }
    // The first column of the first row as text; false when the query fails.
    bool first(const char* sql, std::string& out) {
        sqlite3_stmt* stmt = nullptr;
        bool ok = sqlite3_prepare_v2(db_, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW;
        if (ok) {
            const unsigned char* text = sqlite3_column_text(stmt, 0);
            // Copied before the finalize below, which ends the life of SQLite's text. A NULL
            // column becomes an empty string.
            out = text ? reinterpret_cast<const char*>(text) : "";
        }
        // Runs after a failed prepare as well, where stmt is null and the call does nothing. A
        // statement left open would keep sqlite3_close from closing the connection.
        sqlite3_finalize(stmt);
        return ok;
    }
    sqlite3* handle() const { return db_; }

private:
    sqlite3* db_ = nullptr;
};

// Sound: SQLite's check passes and the table the database must hold is
// there (the account of a user database, the version of a game database).
bool holdsTables(Connection& db, bool user) {
    // quick_check gives the single row "ok" for a sound file and otherwise describes a problem.
    // count(*) gives a row even when nothing matches, so a missing table shows as "0" and not as a
    // failed query.
    std::string check, tables;
    return db.first("PRAGMA quick_check", check) && check == "ok" &&
           db.first(user ? "select count(*) from sqlite_master where type='table' and name='user'"
                         : "select count(*) from sqlite_master where type='table' and name='game_version'",
                    tables) &&
           tables != "0";
}

} // namespace

bool DatabaseCopy::select(const std::string& name) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    name_ = name;
    user_ = name == DB_USER;
    if (user_) {
        path_ = files->getWritablePath() + name;
        return true;
    }
    // Only these exact names get as far as the path, so a name cannot lead to another folder.
    if (name != DB_GAME && name != "GAME_en.db") return fail("no database " + name + " (USER.db, GAME.db or GAME_en.db)");
    const std::vector<std::string> folders = files->getSearchPaths();
    // The package databases are taken from the first search path alone. With no search path the
    // bare name is left, relative to the working directory.
    std::string folder = folders.empty() ? std::string() : folders.front();
    if (!folder.empty() && folder.back() != '/') folder += '/';
    path_ = folder + name;
    return true;
}

bool DatabaseCopy::fail(const std::string& why) {
    error_ = why;
    return false;
}

// The key an imported file is written with. Each non-empty key it can return is also one readKey()
// tries, so an imported database can be exported again.
std::string DatabaseCopy::writeKey() const {
    if (!user_) return GameSettings::getInstance()->dbPassword();
    const DBTool::UserKeys keys = DBTool::userKeys();
    // Without a device id the game gives its first open the password, as to
    // the package copy, and moves the file to its own key.
    return keys.targetKey.empty() ? GameSettings::getInstance()->dbPassword() : keys.targetKey;
}

bool DatabaseCopy::readKey(std::string& key) {
    std::vector<std::string> keys;
    if (user_) {
        const DBTool::UserKeys k = DBTool::userKeys();
        for (const std::string& candidate : {k.targetKey, k.deviceKey})
            if (!candidate.empty()) keys.push_back(candidate);
    }
    keys.push_back(GameSettings::getInstance()->dbPassword());
    for (const std::string& candidate : keys) {
        // Connection::open takes an empty key to mean a plain file, so trying one would accept an
        // unkeyed database as if a key had matched.
        if (candidate.empty()) continue;
        // Each candidate gets a new connection, opened read-only, so a key that does not fit
        // leaves nothing behind for the next try.
        Connection db;
        if (db.open(path_, false, candidate) && holdsTables(db, user_)) {
            key = candidate;
            return true;
        }
    }
    return fail(name_ + " at " + path_ + " does not open with " +
                (user_ ? "this folder's keys (its device id and account code) or the package's password"
                       : "the package's password"));
}

bool DatabaseCopy::plainIsSound(const std::string& plainPath) {
    Connection db;
    // With the empty key no sqlite3_key call is made, so a keyed file fails here. The table
    // checked follows user_, so a plain copy of a game database without a user table is refused
    // for USER.db.
    if (db.open(plainPath, false, "") && holdsTables(db, user_)) return true;
    return fail(plainPath + " is not a plain SQLite database with the " + (user_ ? "user" : "game_version") + " table");
}

// Sets no error_ itself; importFrom words the message.
bool DatabaseCopy::keyedIsSound(const std::string& file, const std::string& key) {
    Connection db;
    return db.open(file, false, key) && holdsTables(db, user_);
}

bool DatabaseCopy::exportTo(const std::string& plainPath) {
    if (!fileExists(path_)) return fail("no " + name_ + " at " + path_);
    std::string key;
    if (!readKey(key)) return false;
    const std::string part = plainPath + ".part";
    // Clears what an interrupted export may have left, so the copy starts from no file.
    removeWithJournals(part);
    Connection db;
    if (!db.open(path_, false, key)) return fail("cannot open " + path_);
    // The last argument gives the direction: true writes the open database to the file, false in
    // importFrom fills the open database from it.
    const int rc = loadOrSaveDb(db.handle(), part.c_str(), true);
    if (rc != SQLITE_OK) {
        removeWithJournals(part);
        return fail("cannot write " + plainPath + " (" + sqlite3_errstr(rc) + ")");
    }
    if (!plainIsSound(part)) {
        removeWithJournals(part);
        return fail("the copy written to " + plainPath + " does not check sound");
    }
    // The side file lies in the target's own folder, so the rename stays within one file system
    // and replaces an older export in one step.
    if (std::rename(part.c_str(), plainPath.c_str()) != 0) {
        removeWithJournals(part);
        return fail("cannot write " + plainPath + ": " + std::strerror(errno));
    }
    return true;
}

bool DatabaseCopy::importFrom(const std::string& plainPath) {
    // Checked before anything is written, so a bad source leaves the present database and its
    // companions untouched.
    if (!plainIsSound(plainPath)) return false;
    const std::string key = writeKey();
    const std::string part = path_ + ".import";
    removeWithJournals(part);
    {
        // Lives only in this block: the connection has to be closed before the file is opened
        // again for the check and then renamed.
        Connection db;
        if (!db.open(part, true, key)) {
            removeWithJournals(part);
            return fail("cannot write beside " + path_);
        }
        const int rc = loadOrSaveDb(db.handle(), plainPath.c_str(), false);
        if (rc != SQLITE_OK) {
            removeWithJournals(part);
            return fail("cannot copy " + plainPath + " (" + sqlite3_errstr(rc) + ")");
        }
    }
    // Reads the copy back with the key it was written with, while the present database is still in
    // place.
    if (!keyedIsSound(part, key)) {
        removeWithJournals(part);
        return fail("the keyed copy of " + plainPath + " does not check sound; " + name_ + " left as it was");
    }
    // A journal or a re-key's copy left by the file it replaces must not be
    // played into the new one.
    removeCompanions(path_);
    if (std::rename(part.c_str(), path_.c_str()) != 0) {
        removeWithJournals(part);
        return fail("cannot replace " + path_ + ": " + std::strerror(errno));
    }
    return true;
}
