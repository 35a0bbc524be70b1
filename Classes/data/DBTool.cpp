/*
 * Keeps one connection to an SQLite database in the writable folder, finds the key that opens it
 * and runs statements on it. For the user database, openDBandReKey tries one candidate key after
 * another, using a query for the user table as the test, then moves the file to its target key or
 * sets it aside and restores the backup. A key has to be given after the file is opened and before
 * the first statement. Writes go through runStatement or execBound, which record the outcome in
 * result_ and errorMessage_ and doom an open transaction on failure. begin, commit and rollback
 * count nesting, and endTransaction runs or drops the memory changes queued meanwhile.
 */
#include "data/DBTool.h"

#include "data/DeviceIdStore.h"
#include "dbcodec/DbCodec.h"
#include "engine/FileUtils.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "log/PlatformLog.h"
#include "data/ToolSeam.h"
#include "engine/UserDefault.h"

#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <new>

#include "globals/GlobalReset.h"

namespace {

const char* const kTag = "DBTool";
const char* const kUniKey = "uniKey";
// The account code of a re-key in progress: written before the file changes
// key and removed once "uniKey" names it, so a crash between the two can
// still be opened.
const char* const kPendingKey = "uniKeyPending";
const char* const kUserTable = "user";

// A function-local static exists from its first use, whatever order the program's other statics
// are set up in. An empty function in it makes deviceId fall back to Tool::getUDID.
DBTool::DeviceIdSource& deviceIdSource() {
    static DBTool::DeviceIdSource source;
    return source;
}

ZAMO_RESET_WITH(source, [] { DBTool::setDeviceIdSource(nullptr); });

std::string deviceId() {
    const DBTool::DeviceIdSource& source = deviceIdSource();
    return source ? source() : Tool::getUDID();
}

std::string databasePassword() { return GameSettings::getInstance()->dbPassword(); }

// "<code>+<key piece>"; false when the text does not fit a key. A NUL byte
// would cut the key short (and drop the key piece): such a code is refused.
bool buildKey(const std::string& code, std::string& key) {
    // Code "abc" with key piece "xyz" gives "abc+xyz". The limit covers the whole text: with a
    // piece of 32 characters the code may have at most 99 - 1 - 32 = 66.
    key = code + "+" + GameSettings::getInstance()->keyPiece();
    if (key.find('\0') == std::string::npos && key.size() <= DBTool::kMaxKeyLength)
        return true;
    // Emptied so that a caller can tell a refused code from the key alone, as openDBandReKey does
    // with deviceKey.
    key.clear();
    return false;
}

// Suffix of a user database that no known key opens, kept beside it.
const char* const kUnreadableSuffix = ".unreadable";

// Opens a file read-only with a key (none for a plain file) and runs a
// query answering one number; -1 when anything fails.
int readOnlyCount(const std::string& path, const std::string& key, const char* sql) {
    dbcodec_install();
    sqlite3* db = nullptr;
    int count = -1;
    // Accepting the key proves nothing about the file; the query below has to read it, and that is
    // where a wrong key shows.
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        (key.empty() || sqlite3_key(db, key.data(), static_cast<int>(key.size())) == SQLITE_OK)) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr) == SQLITE_OK && sqlite3_step(stmt) == SQLITE_ROW)
            count = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
    }
    // SQLite usually hands out a handle even when the open fails, so the close stands outside the
    // condition. Closing a null handle does nothing.
    sqlite3_close(db);
    return count;
}

// Comparing with 1 turns both a readable file without the table (0) and a failed open or wrong key
// (-1) into false.
bool holdsUserTable(const std::string& path, const std::string& key) {
    return readOnlyCount(path, key,
                         "select count(*) from sqlite_master where type='table' and name='user'") == 1;
}

// A copy is sound when SQLite's check passes and it holds every schema row
// of its source.
bool copyIsSound(const std::string& path, int schemaRows) {
    dbcodec_install();
    sqlite3* db = nullptr;
    bool ok = false;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
        sqlite3_stmt* stmt = nullptr;
        // quick_check answers with the single row "ok" when it finds nothing, otherwise with rows
        // describing the damage, so the first row decides.
        if (sqlite3_prepare_v2(db, "PRAGMA quick_check", -1, &stmt, nullptr) == SQLITE_OK &&
            sqlite3_step(stmt) == SQLITE_ROW) {
            const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(stmt, 0));
            ok = text && std::strcmp(text, "ok") == 0;
        }
        sqlite3_finalize(stmt);
    }
    sqlite3_close(db);
    // The check alone would pass an empty database. With 12 schema rows in the source, a copy
    // holding 0 or 11 is refused here.
    return ok && readOnlyCount(path, "", "select count(*) from sqlite_master") == schemaRows;
}

// The companions go too, because SQLite would apply a leftover journal to the next database
// created under the same name. Removing one that does not exist fails harmlessly.
void removeWithJournals(const std::string& path) {
    std::remove(path.c_str());
    for (const char* suffix : DBTool::kCompanionSuffixes)
        std::remove((path + suffix).c_str());
}

// Account codes whose key the file may carry although "uniKey" no longer
// names them: what the damaged settings copies still hold.
std::vector<std::string> earlierAccountCodes(const std::string& current) {
    // Codes under "uniKey" come before pending ones, and the order is kept because the caller
    // tries them in turn. Duplicates are dropped since each try costs a reopen.
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    std::vector<std::string> codes;
    for (const char* name : {kUniKey, kPendingKey}) {
        for (const std::string& code : settings->valuesInDamagedCopies(name)) {
            if (!code.empty() && code != current &&
                std::find(codes.begin(), codes.end(), code) == codes.end())
                codes.push_back(code);
        }
    }
    return codes;
}

// Doubles single quotes for use inside an SQL literal: it's becomes it''s. The caller supplies the
// enclosing quotes.
std::string quoted(const std::string& text) {
    std::string out;
    for (char c : text) {
        out += c;
        if (c == '\'')
            out += '\'';
    }
    return out;
}

// Row callback for sqlite3_exec; target is the caller's row list, which grows by one entry per
// call. An SQL NULL is stored as the text "NULL", so readers cannot tell it from a column holding
// that word.
int collectRow(void* target, int columns, char** values, char** names) {
    auto* rows = static_cast<std::vector<Game_Result_Data>*>(target);
    try {
        std::vector<std::string> columnNames;
        std::vector<std::string> columnValues;
        columnNames.reserve(static_cast<size_t>(columns));
        columnValues.reserve(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            columnNames.emplace_back(names && names[i] ? names[i] : "NULL");
            columnValues.emplace_back(values && values[i] ? values[i] : "NULL");
        }
        rows->emplace_back(columns, std::move(columnNames), std::move(columnValues));
    } catch (const std::bad_alloc&) {
        // The exception must not travel through SQLite's C code. A non-zero return makes
        // sqlite3_exec stop with SQLITE_ABORT instead.
        return 1;
    }
    return 0;
}

int flagNonZeroCount(void* target, int columns, char** values, char**) {
    // The first character is enough because a count is printed without leading zeros: "0" leaves
    // the flag alone, "12" sets it.
    if (columns > 0 && values[0] && values[0][0] != '0')
        *static_cast<bool*>(target) = true;
    return 0;
}

bool isBlank(const char* text) {
    // The loop stops at the terminator before calling strchr, which would otherwise find it in the
    // set. A tail of " ;" is blank, while " select 2" or a trailing comment is not.
    for (; *text; ++text)
        if (!std::strchr(" \t\r\n;", *text))
            return false;
    return true;
}

std::string backupPath() {
    return engine::FileUtils::getInstance()->getWritablePath() + DBTool::userFileName(".bak");
}

} // namespace

int loadOrSaveDb(sqlite3* db, const char* path, bool save) {
    dbcodec_install();
    if (!db || !path)
        return SQLITE_MISUSE;
    sqlite3* file = nullptr;
    // A backup that is missing must not be created empty and restored.
    const int flags = save ? SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE : SQLITE_OPEN_READONLY;
    int rc = sqlite3_open_v2(path, &file, flags, nullptr);
    if (rc != SQLITE_OK) {
        // A failed open can still leave a handle that has to be closed.
        sqlite3_close(file);
        return rc;
    }
    if (!save) {
        // Opening does not read the file yet, so the page count is the first real look at it.
        // Without this test a zero-length file would count as a valid empty database and wipe the
        // target.
        int pages = 0;
        sqlite3_stmt* count = nullptr;
        rc = sqlite3_prepare_v2(file, "PRAGMA page_count", -1, &count, nullptr);
        if (rc == SQLITE_OK && sqlite3_step(count) == SQLITE_ROW)
            pages = sqlite3_column_int(count, 0);
        sqlite3_finalize(count);
        if (pages == 0) {
            PLOG_E(kTag, "backup %s is empty or unreadable; nothing restored", path);
            sqlite3_close(file);
            // An empty file raises no SQLite error, so a result of SQLITE_OK is turned into
            // SQLITE_NOTADB for the caller to see the refusal.
            return rc == SQLITE_OK ? SQLITE_NOTADB : rc;
        }
    }
    // Both directions share the copy below; only the roles of the two connections change.
    sqlite3* source = save ? db : file;
    sqlite3* target = save ? file : db;
    sqlite3_backup* backup = sqlite3_backup_init(target, "main", source, "main");
    if (backup) {
        // -1 copies all pages in one step. The outcome is not taken from the step or the finish,
        // since SQLite leaves it on the target connection, where it is read before the file is
        // closed.
        sqlite3_backup_step(backup, -1);
        sqlite3_backup_finish(backup);
    }
    rc = sqlite3_errcode(target);
    sqlite3_close(file);
    return rc;
}

DBTool::DBTool() = default;

DBTool::~DBTool() {
    // A connection nobody closed would otherwise be lost with its handle.
    if (db_)
        sqlite3_close(db_);
}

// "USER.db" with ".bak" becomes "USER.bak". The last ".db" is the one replaced, and a name without
// it comes back unchanged.
std::string DBTool::userFileName(const char* extension) {
    std::string name = DB_USER;
    const size_t dot = name.rfind(".db");
    if (dot != std::string::npos)
        name.replace(dot, 3, extension);
    return name;
}

void DBTool::setDeviceIdSource(DeviceIdSource source) { deviceIdSource() = std::move(source); }

std::string DBTool::fullPath() const {
    return engine::FileUtils::getInstance()->getWritablePath() + fileName_;
}

// Opening again replaces the connection; the old one is closed, not lost.
bool DBTool::openFile(const std::string& path) {
    dbcodec_install();
    closeDB();
    // A missing file is created. After a failed open db_ may still hold a handle, so result_ tells
    // whether the open worked and closeDB frees the handle later.
    result_ = sqlite3_open(path.c_str(), &db_);
    return result_ == SQLITE_OK;
}

void DBTool::initDB(const std::string& name) {
    // fullPath builds on fileName_, so the name has to be stored first.
    fileName_ = name;
    const std::string path = fullPath();
    if (openFile(path))
        openDBandReKey(path, name);
    else
        PLOG_E(kTag, "cannot open %s (%d)", name.c_str(), result_);
}

// True means only that the key was accepted; whether it fits the file shows at the first read. The
// length comparison also refuses a text with a NUL inside: "ab", NUL, "c" has size 4 but strlen 2,
// and only "ab" would have been used.
bool DBTool::giveKey(const std::string& key) {
    const size_t length = std::strlen(key.c_str());
    if (length > kMaxKeyLength || length != key.size()) {
        PLOG_E(kTag, "key text longer than %zu characters rejected", kMaxKeyLength);
        return false;
    }
    return sqlite3_key(db_, key.c_str(), static_cast<int>(length)) == SQLITE_OK;
}

bool DBTool::rekeyTo(const std::string& key) {
    const size_t length = std::strlen(key.c_str());
    if (length > kMaxKeyLength || length != key.size()) {
        PLOG_E(kTag, "key text longer than %zu characters rejected", kMaxKeyLength);
        return false;
    }
    // Rewrites the file under the new key, which works only on a connection that already reads it
    // with its present one.
    result_ = sqlite3_rekey(db_, key.c_str(), static_cast<int>(length));
    if (result_ != SQLITE_OK)
        PLOG_E(kTag, "re-key of %s failed (%d)", fileName_.c_str(), result_);
    return result_ == SQLITE_OK;
}

// A fresh connection for each try, so nothing of the key tried before carries over.
bool DBTool::reopenWithKey(const std::string& path, const std::string& key) {
    closeDB();
    return openFile(path) && giveKey(key);
}

// The file opened with `currentKey`: move it to `targetKey` and reopen. When
// the re-key fails the file still carries the current key, which is kept.
bool DBTool::moveToKey(const std::string& path, const std::string& currentKey,
                       const std::string& targetKey) {
    // A file that carries its target key already needs no rewrite or reopen.
    if (currentKey == targetKey)
        return true;
    // The reopen follows success and failure alike, each time with the key the file now carries.
    // The result speaks of the re-key, not of the reopen.
    const bool moved = rekeyTo(targetKey);
    reopenWithKey(path, moved ? targetKey : currentKey);
    return moved;
}

// With key piece "p", device "D1" and no stored code, both keys are "D1+p"; with code "A7" the
// target becomes "A7+p" and the device key stays.
DBTool::UserKeys DBTool::userKeys() {
    UserKeys keys;
    keys.device = deviceId();
    // Both early returns leave the keys empty. The device field tells them apart: empty without an
    // id, filled when the id is too long.
    if (keys.device.empty() || !buildKey(keys.device, keys.deviceKey))
        return keys;
    keys.targetKey = keys.deviceKey;
    keys.code = engine::UserDefault::getInstance()->getStringForKey(kUniKey, "");
    if (!keys.code.empty() && !buildKey(keys.code, keys.targetKey)) {
        keys.codeTooLong = true;
        // buildKey has just emptied targetKey, so the device key is put back.
        keys.targetKey = keys.deviceKey;
    }
    return keys;
}

// Tries run in the order device key, password, target key, pending code, earlier ids and codes.
// Each needs the user table to be found, so a file without one falls through to keepReadable, and
// only a file that cannot be read at all reaches setAsideUnopenable.
void DBTool::openDBandReKey(const std::string& path, const std::string& name) {
    const std::string password = databasePassword();
    if (name != DB_USER) {
        giveKey(password);
        return;
    }
    const UserKeys keys = userKeys();
    const std::string& device = keys.device;
    if (device.empty()) {
        giveKey(password);
        return;
    }
    const std::string& deviceKey = keys.deviceKey;
    if (deviceKey.empty()) {
        PLOG_E(kTag, "device id too long for a key; the database keeps the database password");
        giveKey(password);
        return;
    }
    const std::string& targetKey = keys.targetKey;
    const std::string& code = keys.code;
    if (keys.codeTooLong)
        PLOG_E(kTag, "stored account code too long for a key; using the device key");

    // The first try uses the connection the caller has just opened; the later ones reopen the file
    // themselves.
    giveKey(deviceKey);
    if (tableIsExist(kUserTable))
        return takeOpenedFile(path, deviceKey, targetKey);
    if (opensWithKey(path, password))
        return takeOpenedFile(path, password, targetKey);
    // The usual path once an account code is stored. Current and target key are equal, so nothing
    // is rewritten and only a leftover pending code is dropped.
    if (opensWithKey(path, targetKey))
        return takeOpenedFile(path, targetKey, targetKey);
    // keepReadable comes last because it accepts a file without the user table. The target key
    // heads its list, so a new, empty file settles on it without a re-key.
    if (openWithPendingKey(path) || openWithEarlierKeys(path, device, code, targetKey) ||
        keepReadable(path, {targetKey, deviceKey, password}, targetKey))
        return;
    setAsideUnopenable(path, targetKey);
}

// A file without the user table that still reads with one of the keys (a new
// or an old, empty database) is kept and goes on with the target key.
bool DBTool::keepReadable(const std::string& path, const std::vector<std::string>& keys,
                          const std::string& targetKey) {
    for (const std::string& key : keys) {
        reopenWithKey(path, key);
        // Counting the schema has to read the file, so a wrong key fails here while an empty
        // database passes.
        if (runStatement("select count(*) from sqlite_master") != SQLITE_OK)
            continue;
        // A failed move does not change the answer: moveToKey has reopened the file with the key
        // that reads it.
        if (key != targetKey)
            moveToKey(path, key, targetKey);
        return true;
    }
    return false;
}

bool DBTool::opensWithKey(const std::string& path, const std::string& key) {
    // The connection stays open with this key whatever the answer, so on success the caller
    // carries on with it.
    reopenWithKey(path, key);
    return tableIsExist(kUserTable);
}

void DBTool::takeOpenedFile(const std::string& path, const std::string& currentKey,
                            const std::string& targetKey) {
    moveToKey(path, currentKey, targetKey);
    // The file has opened, so the pending code has no further use. It is dropped after the move,
    // not before.
    forgetPendingKey();
}

// The keys of ids the device had before and of account codes the damaged
// settings copies still name; a file opened by one of them is moved to the
// target key (an account code's key is kept and becomes "uniKey" again).
bool DBTool::openWithEarlierKeys(const std::string& path, const std::string& device,
                                 const std::string& code, const std::string& targetKey) {
    std::string key;
    for (const std::string& id : DeviceIdStore::knownIds()) {
        // The present device id is skipped because openDBandReKey began with its key. buildKey
        // overwrites the shared key text on each round.
        if (id == device || !buildKey(id, key) || !opensWithKey(path, key))
            continue;
        PLOG_W(kTag, "user database opened with an earlier device id");
        takeOpenedFile(path, key, targetKey);
        return true;
    }
    for (const std::string& earlier : earlierAccountCodes(code)) {
        if (!buildKey(earlier, key) || !opensWithKey(path, key))
            continue;
        PLOG_W(kTag, "user database opened with an account code of a damaged settings copy");
        // Storing the code makes userKeys name this key as the target from now on, which is why
        // the file itself is not re-keyed.
        engine::UserDefault::getInstance()->setStringForKey(kUniKey, earlier);
        forgetPendingKey();
        return true;
    }
    return false;
}

// No known key opens the file: it is kept aside (never overwritten) and the
// last backup copy, when it reads as a user database, takes its place.
// Without one the connection stays closed, so the caller can start afresh.
void DBTool::setAsideUnopenable(const std::string& path, const std::string& targetKey) {
    GameSettings* settings = GameSettings::getInstance();
    if (!GameSettings::isValidPassword(settings->dbPassword()) || !GameSettings::isValidKeyPiece(settings->keyPiece())) {
        // Without the build's key texts no key can be right: the file is left alone.
        PLOG_E(kTag, "the package settings hold no valid key texts; %s left as it is", fileName_.c_str());
        reopenWithKey(path, targetKey);
        return;
    }
    // The file has to be closed before it is renamed, and the restore below opens a new one under
    // the old name.
    closeDB();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string aside = files->moveAsideNumbered(path, kUnreadableSuffix);
    if (aside.empty()) {
        PLOG_E(kTag, "no known key opens %s and it cannot be moved aside", fileName_.c_str());
        reopenWithKey(path, targetKey);
        return;
    }
    // The companions follow their database. A journal left behind would be applied to the backup
    // copy that takes its place.
    for (const char* suffix : DBTool::kCompanionSuffixes)
        std::rename((path + suffix).c_str(), (aside + suffix).c_str());
    PLOG_E(kTag, "no known key opens %s; kept as %s", fileName_.c_str(), aside.c_str());
    if (restoreFromBackupCopy(path, targetKey)) {
        PLOG_W(kTag, "%s restored from the last backup copy", fileName_.c_str());
        return;
    }
    closeDB();
    removeWithJournals(path);
}

// The backup copy keyed with the database password (an upload copy) is put
// in place and moved to the target key; a plain one is read into a new file
// that carries the target key.
bool DBTool::restoreFromBackupCopy(const std::string& path, const std::string& targetKey) {
    const std::string copy = backupPath();
    const std::string password = databasePassword();
    if (holdsUserTable(copy, password)) {
        // The bytes are copied still encrypted, so the new file opens with the password first and
        // takeOpenedFile then moves it to the target key.
        const std::string bytes = engine::FileUtils::getInstance()->getStringFromFile(copy);
        if (engine::FileUtils::getInstance()->writeFileAtomically(path, bytes.data(), bytes.size()) &&
            openFile(path) && giveKey(password) && tableIsExist(kUserTable)) {
            takeOpenedFile(path, password, targetKey);
            return true;
        }
    } else if (holdsUserTable(copy, "")) {
        // The key is given while the new file is still empty, so the pages the load writes into it
        // are already under the target key.
        if (openFile(path) && giveKey(targetKey) && loadOrSaveDb(db_, copy.c_str(), false) == SQLITE_OK &&
            tableIsExist(kUserTable))
            return true;
    }
    // Whatever failed, the half-made file is removed so that the next start does not take it for
    // the user database.
    closeDB();
    removeWithJournals(path);
    return false;
}

// A re-key that was cut short after the file changed key but before "uniKey"
// was written: the pending account code opens the file and becomes "uniKey".
bool DBTool::openWithPendingKey(const std::string& path) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string code = settings->getStringForKey(kPendingKey, "");
    std::string key;
    if (code.empty() || !buildKey(code, key))
        return false;
    reopenWithKey(path, key);
    if (!tableIsExist(kUserTable))
        return false;
    // "uniKey" is written before the pending entry goes. A stop between the two leaves both, and
    // the next start opens the file with the target key and clears the leftover.
    settings->setStringForKey(kUniKey, code);
    forgetPendingKey();
    return true;
}

void DBTool::forgetPendingKey() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!settings->getStringForKey(kPendingKey, "").empty())
        settings->deleteValueForKey(kPendingKey);
}

// The order of steps lets a stop at any point be recovered. Before the re-key, the old key still
// opens the file and the pending code is discarded; after it, openWithPendingKey finds the new key
// and completes "uniKey".
bool DBTool::setDataBaseRekey(const std::string& code, bool isOpen) {
    if (!isOpen)
        openDBandReKey(fullPath(), fileName_);
    std::string key;
    if (!buildKey(code, key)) {
        PLOG_E(kTag, "account code too long for a key; not re-keyed");
        return false;
    }
    // openDBandReKey leaves the connection closed when no key fits and no backup could be
    // restored.
    if (!db_)
        return false;
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setStringForKey(kPendingKey, code);
    if (!rekeyTo(key)) {
        // The file kept its old key, so the pending code would name a key it never received.
        forgetPendingKey();
        return false;
    }
    settings->setStringForKey(kUniKey, code);
    forgetPendingKey();
    return true;
}

// A missing table, a closed connection and a failed query all give false. That makes it usable as
// the key test: with a wrong key the query fails.
bool DBTool::tableIsExist(const std::string& name) {
    if (!db_)
        return false;
    lastSql_ = "select count(type) from sqlite_master where type='table' and name ='" +
               quoted(name) + "'";
    bool found = false;
    char* message = nullptr;
    result_ = sqlite3_exec(db_, lastSql_.c_str(), flagNonZeroCount, &found, &message);
    // SQLite allocates the message, so it is copied before being freed. Freeing null is harmless
    // when there was no error.
    errorMessage_ = message ? message : "";
    sqlite3_free(message);
    return result_ == SQLITE_OK && found;
}

int DBTool::runStatement(const std::string& sql) {
    if (!db_) {
        errorMessage_ = "database not open";
        result_ = SQLITE_MISUSE;
        return result_;
    }
    char* message = nullptr;
    result_ = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
    errorMessage_ = message ? message : "";
    sqlite3_free(message);
    // BEGIN, COMMIT and ROLLBACK run while depth_ is 0, so their own failure does not set the
    // flag.
    if (result_ != SQLITE_OK && depth_ > 0)
        doomed_ = true;
    if (observer_)
        observer_(sql);
    return result_;
}

ZAMO_RESET_KEEP(lastSerial, "a serial never names two transactions: it only grows");

bool DBTool::begin() {
    if (depth_ == 0) {
        // IMMEDIATE takes the write lock now, so a competing writer makes begin fail instead of a
        // later write. On failure depth_ stays 0 and the caller must not commit.
        if (runStatement("BEGIN IMMEDIATE") != SQLITE_OK) {
            PLOG_E(kTag, "begin failed (%d): %s", result_, errorMessage_.c_str());
            return false;
        }
        doomed_ = false;
        static unsigned long long lastSerial = 0;
        // Counting starts at 1, which leaves 0 free to mean no transaction. The static is shared
        // by all connections.
        serial_ = ++lastSerial;
    }
    ++depth_;
    return true;
}

bool DBTool::commit() {
    if (depth_ == 0) {
        PLOG_E(kTag, "commit without a transaction");
        return false;
    }
    // An inner commit writes nothing, and its true only says that nothing has failed so far. After
    // begin, begin and a failed insert, the first commit returns false at depth 1 and the second
    // rolls back and returns false.
    if (--depth_ > 0)
        return !doomed_;
    if (doomed_) {
        endTransaction(false);
        return false;
    }
    if (runStatement("COMMIT") != SQLITE_OK) {
        PLOG_E(kTag, "commit failed (%d): %s", result_, errorMessage_.c_str());
        // A COMMIT that fails, for example on a busy database, can leave the transaction open, so
        // it is rolled back explicitly.
        endTransaction(false);
        return false;
    }
    endTransaction(true);
    return true;
}

void DBTool::rollback() {
    if (depth_ == 0)
        return;
    // At an inner level nothing is undone yet. Later statements still run inside the transaction
    // and are undone with it at the outermost level.
    doomed_ = true;
    if (--depth_ == 0)
        endTransaction(false);
}

// Callers bring depth_ to 0 first, so a queued function that calls afterCommit runs its change at
// once and one that calls begin opens a new transaction.
void DBTool::endTransaction(bool keep) {
    std::vector<std::function<void()>> apply;
    // The queue is taken out before anything runs, because a queued function may add to
    // pendingApply_ while the loop below is going through the list.
    apply.swap(pendingApply_);
    doomed_ = false;
    if (!keep) {
        // SQLite ends the transaction by itself after some errors, such as a full disk, and a
        // ROLLBACK would then fail. The saved code keeps resultCode() on the failure that led
        // here.
        if (db_ && !sqlite3_get_autocommit(db_)) {
            const int saved = result_;
            runStatement("ROLLBACK");
            result_ = saved;
        }
        return;
    }
    for (auto& fn : apply)
        fn();
}

void DBTool::afterCommit(std::function<void()> apply) {
    if (!apply)
        return;
    if (depth_ == 0)
        apply();
    else
        pendingApply_.push_back(std::move(apply));
}

void DBTool::afterWrite(bool written, std::function<void()> apply) {
    if (!apply)
        return;
    if (depth_ > 0)
        pendingApply_.push_back(std::move(apply));
    else if (written)
        apply();
}

bool DBTool::runLogged(const std::string& sql) {
    if (runStatement(sql) == SQLITE_OK)
        return true;
    PLOG_E(kTag, "statement failed (%d): %s", result_, errorMessage_.c_str());
    return false;
}

// An empty name skips the check and runs the statement regardless. A table that already exists
// keeps its columns as they are, whatever the statement says.
void DBTool::createTable(const std::string& sql, const std::string& name) {
    if (name.empty() || !tableIsExist(name))
        runLogged(sql);
}

void DBTool::deleteTable(const std::string& sql, const std::string& name) {
    if (tableIsExist(name))
        runLogged(sql);
}

bool DBTool::insertData(const std::string& sql) { return runLogged(sql); }

bool DBTool::deleteData(const std::string& sql) { return runLogged(sql); }

bool DBTool::updateData(const std::string& sql) {
    PLOG_D(kTag, "sql=%s", sql.c_str());
    return runLogged(sql);
}

// Quiet in the log, yet a failure still dooms an open transaction: adding a column that already
// exists would undo everything around it.
int DBTool::insertColumnToTable(const std::string& sql) { return runStatement(sql); }

int DBTool::getDataInfo(const std::string& sql, std::vector<Game_Result_Data>& rows) {
    if (!db_)
        return SQLITE_MISUSE;
    char* message = nullptr;
    // Reads leave result_ and the transaction state alone. Rows collected before a failure stay in
    // the list, so the return code has to be checked.
    const int rc = sqlite3_exec(db_, sql.c_str(), collectRow, &rows, &message);
    if (rc != SQLITE_OK)
        errorMessage_ = message ? message : sqlite3_errstr(rc);
    sqlite3_free(message);
    return rc;
}

int DBTool::getDataInfo(const std::string& sql, std::vector<Game_Result_Data>* rows) {
    if (!rows) {
        errorMessage_ = "no row list";
        return SQLITE_MISUSE;
    }
    return getDataInfo(sql, *rows);
}

int DBTool::getDataCount(const std::string& sql) {
    std::vector<Game_Result_Data> rows;
    getDataInfo(sql, rows);
    // Takes the first column of the last row. A failed query, no rows and the text "NULL", as
    // max() gives on an empty table, all come out as 0.
    return rows.empty() ? 0 : std::atoi(rows.back().value(0).c_str());
}

int DBTool::getDataColumnCount(const std::string& sql) {
    std::vector<Game_Result_Data> rows;
    getDataInfo(sql, rows);
    // The number comes from a returned row, so a query without rows gives 0 however many columns
    // it names.
    return rows.empty() ? 0 : rows.back().columnCount;
}

// On SQLITE_OK the caller owns the statement and must finalize it. On any other result *stmt is
// null and nothing is left to free.
int DBTool::prepareBound(const std::string& sql, const std::vector<std::string>& params,
                         sqlite3_stmt** stmt) {
    *stmt = nullptr;
    if (!db_) {
        errorMessage_ = "database not open";
        return SQLITE_MISUSE;
    }
    const char* tail = nullptr;
    int rc = sqlite3_prepare_v2(db_, sql.c_str(), static_cast<int>(sql.size()) + 1, stmt, &tail);
    if (rc != SQLITE_OK) {
        errorMessage_ = sqlite3_errmsg(db_);
        return rc;
    }
    // Empty or comment-only text prepares without error but yields no statement. A tail that is
    // not blank means a second statement, which would otherwise be silently skipped.
    if (!*stmt || (tail && !isBlank(tail))) {
        errorMessage_ = "exactly one statement expected";
        rc = SQLITE_MISUSE;
    } else if (sqlite3_bind_parameter_count(*stmt) != static_cast<int>(params.size())) {
        errorMessage_ = "parameter count does not match the statement";
        rc = SQLITE_RANGE;
    }
    for (size_t i = 0; rc == SQLITE_OK && i < params.size(); ++i) {
        // Parameters count from 1. SQLITE_TRANSIENT makes SQLite copy the text, so params need not
        // outlive the statement.
        rc = sqlite3_bind_text(*stmt, static_cast<int>(i) + 1, params[i].data(),
                               static_cast<int>(params[i].size()), SQLITE_TRANSIENT);
        if (rc != SQLITE_OK)
            errorMessage_ = sqlite3_errmsg(db_);
    }
    if (rc != SQLITE_OK) {
        sqlite3_finalize(*stmt);
        *stmt = nullptr;
    }
    return rc;
}

int DBTool::execBound(const std::string& sql, const std::vector<std::string>& params) {
    sqlite3_stmt* stmt = nullptr;
    result_ = prepareBound(sql, params, &stmt);
    if (result_ == SQLITE_OK) {
        int rc;
        // Rows the statement may return are discarded; stepping on to SQLITE_DONE makes sure it
        // runs to its end.
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        }
        result_ = rc == SQLITE_DONE ? SQLITE_OK : rc;
        // The message is read before the finalize, while it still describes the failed step.
        if (result_ != SQLITE_OK)
            errorMessage_ = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
    }
    if (result_ != SQLITE_OK) {
        PLOG_E(kTag, "bound statement failed (%d): %s", result_, errorMessage_.c_str());
        // Failures of preparing and binding count as well as those of running, so a write that
        // never started also dooms the transaction.
        if (depth_ > 0)
            doomed_ = true;
    }
    if (observer_)
        observer_(sql);
    return result_;
}

int DBTool::getDataInfoBound(const std::string& sql, const std::vector<std::string>& params,
                             std::vector<Game_Result_Data>& rows) {
    sqlite3_stmt* stmt = nullptr;
    int rc = prepareBound(sql, params, &stmt);
    if (rc != SQLITE_OK)
        return rc;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        const int columns = sqlite3_column_count(stmt);
        std::vector<std::string> names;
        std::vector<std::string> values;
        names.reserve(static_cast<size_t>(columns));
        values.reserve(static_cast<size_t>(columns));
        for (int i = 0; i < columns; ++i) {
            const char* name = sqlite3_column_name(stmt, i);
            // The pointer is valid only until the next step, so the text is copied into a string
            // below. NULL becomes "NULL", as in collectRow.
            const auto* value = reinterpret_cast<const char*>(sqlite3_column_text(stmt, i));
            names.emplace_back(name ? name : "NULL");
            values.emplace_back(value ? value : "NULL");
        }
        rows.emplace_back(columns, std::move(names), std::move(values));
    }
    if (rc == SQLITE_DONE)
        rc = SQLITE_OK;
    else
        errorMessage_ = sqlite3_errmsg(db_);
    sqlite3_finalize(stmt);
    return rc;
}

void DBTool::closeDB() {
    if (depth_ > 0) {
        PLOG_E(kTag, "closing with a transaction open: rolled back");
        // Set to 0 first, as endTransaction expects, and done while the connection is still open,
        // since the ROLLBACK needs it. Queued memory changes are dropped.
        depth_ = 0;
        endTransaction(false);
    }
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

// The copy is made in a new file beside "USER.bak" and replaces it only
// once it checks sound, so a failed copy never costs the last good one.
int DBTool::backupDB() {
    if (!db_)
        return SQLITE_MISUSE;
    const std::string path = backupPath();
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Made from the backup's own path so that the rename below only has to swap names.
    const std::string temp = files->createTemporaryFile(path);
    if (temp.empty())
        return SQLITE_CANTOPEN;
    int rc = loadOrSaveDb(db_, temp.c_str(), true);
    // The live database's schema count is the measure for the copy, so one that lost a table or an
    // index is refused.
    if (rc == SQLITE_OK && !copyIsSound(temp, getDataCount("select count(*) from sqlite_master")))
        rc = SQLITE_CORRUPT;
    if (rc == SQLITE_OK) {
        // A journal left beside an old copy would be rolled into the new one.
        for (const char* suffix : DBTool::kCompanionSuffixes)
            std::remove((path + suffix).c_str());
        if (std::rename(temp.c_str(), path.c_str()) != 0)
            rc = SQLITE_IOERR;
    }
    if (rc != SQLITE_OK) {
        PLOG_E(kTag, "backup copy failed (%d); the last copy is kept", rc);
        removeWithJournals(temp);
    }
    return rc;
}

int DBTool::restoreDB() {
    const std::string path = backupPath();
    // Replaces the whole content of the open database. The copy is read without a key, so one
    // keyed with the password is refused here; restoreFromBackupCopy handles that kind.
    return loadOrSaveDb(db_, path.c_str(), false);
}

void DBTool::encryptionDB(const std::string& name) {
    closeDB();
    fileName_ = name;
    const std::string path = fullPath();
    const std::string password = databasePassword();

    // Creating a table needs both reading and writing, so success shows that the file opens
    // without a key. An already encrypted file fails here and goes straight to the verification.
    const bool plain = openFile(path) &&
                       runStatement("create table duv1test(uid INTEGER,uname text)") == SQLITE_OK;
    if (plain) {
        std::printf("1 %s opened, encrypting\n", name.c_str());
        if (rekeyTo(password))
            std::printf("2 %s password changed\n", name.c_str());
        else
            std::printf("2 %s password change failed\n", name.c_str());
        runStatement("drop table duv1test;");
    } else {
        std::printf("3 %s opening without key failed\n", name.c_str());
    }
    // Verification starts from a new connection, so it tests the key against the file and not the
    // state left by the re-key.
    closeDB();

    const bool verified =
        openFile(path) && giveKey(password) &&
        runStatement("create table duv2test(uid INTEGER,uname text)") == SQLITE_OK;
    if (verified) {
        runStatement("drop table duv2test;");
        std::printf("4 %s verification succeeded\n", name.c_str());
    } else {
        std::printf("4 %s verification failed\n", name.c_str());
    }
    std::fflush(stdout);
    closeDB();
}
