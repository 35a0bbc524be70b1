/*
 * Opens a folder's USER.db with SQLite from outside the game, on a fresh keyed connection per
 * call, and reads, rewrites or queries the account in it. Keys come from the folder's own text and
 * JSON files joined with a piece of the package settings. The public methods build a UserDb, check
 * ok(), run their SQL through it and turn the outcome into an assertion result. The connection
 * closes when the call returns, so no state carries over between calls.
 */
#include "AccountFiles.h"

#include "dbcodec/DbCodec.h"
#include "TestSupport.h"

#include <rapidjson/document.h>

#include <ostream>

namespace testsupport {

namespace {

// A file without usable JSON, an absent key and a value that is not a string give the same empty
// answer, which callers read as "not set". RapidJSON reports a parse error for empty text, so that
// case ends here too.
std::string settingOf(const std::string& path, const char* key) {
    rapidjson::Document doc;
    const std::string text = readFile(path);
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject() || !doc.HasMember(key) || !doc[key].IsString()) return "";
    return doc[key].GetString();
}

// Takes off line ends only, so "abc\r\n" gives "abc" while trailing spaces stay part of the id.
// Text of nothing but line ends becomes empty.
std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
    return text;
}

// An open, keyed connection to the folder's user database.
class UserDb {
public:
    // The codec is installed before the open, and the key is set before any statement runs. The
    // open flags leave out SQLITE_OPEN_CREATE, so a missing USER.db is a failure and not a new
    // empty database.
    UserDb(const std::string& folder, const std::string& key) {
        dbcodec_install();
        const std::string k = key.empty() ? AccountFiles::keyFor(AccountFiles::deviceIdOf(folder)) : key;
        if (sqlite3_open_v2((folder + "/USER.db").c_str(), &db_, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) return;
        ok_ = sqlite3_key(db_, k.data(), static_cast<int>(k.size())) == SQLITE_OK;
    }
    // SQLite can hand back a handle even when the open fails, so the close runs whatever ok_ says;
    // closing null does nothing.
    ~UserDb() { sqlite3_close(db_); }
    bool ok() const { return ok_; }
    // Runs several statements separated by semicolons and stops at the first that fails. An empty
    // return means success.
    std::string exec(const std::string& sql) {
        char* message = nullptr;
        const int rc = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &message);
        // The message is copied before SQLite's buffer is freed; the text of the result code
        // stands in when SQLite gave no message.
        std::string error = rc == SQLITE_OK ? "" : (message ? message : sqlite3_errstr(rc));
        sqlite3_free(message);
        return error;
    }
    // Reads the first column of the first row. Without a row, or when the SQL does not compile,
    // out keeps its old value; a NULL column reads as 0.
    bool number(const std::string& sql, int& out) {
        sqlite3_stmt* stmt = nullptr;
        bool found = sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) == SQLITE_OK &&
                     sqlite3_step(stmt) == SQLITE_ROW;
        if (found) out = sqlite3_column_int(stmt, 0);
        sqlite3_finalize(stmt);
        return found;
    }

    // Runs the first statement of sql and appends to out, so the caller clears it beforehand. Rows
    // read before an error stay in out.
    bool rows(const std::string& sql, std::vector<std::vector<std::string>>& out, std::string& error) {
        sqlite3_stmt* stmt = nullptr;
        if (sqlite3_prepare_v2(db_, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return false;
        }
        int rc;
        while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            std::vector<std::string> row;
            for (int c = 0; c < sqlite3_column_count(stmt); ++c) {
                const unsigned char* text = sqlite3_column_text(stmt, c);
                row.push_back(text ? reinterpret_cast<const char*>(text) : "");
            }
            out.push_back(std::move(row));
        }
        // The loop ends on SQLITE_DONE or on an error, and the error text is fetched before
        // finalize.
        if (rc != SQLITE_DONE) error = sqlite3_errmsg(db_);
        sqlite3_finalize(stmt);
        return rc == SQLITE_DONE;
    }

private:
    sqlite3* db_ = nullptr;
    bool ok_ = false;
};

} // namespace

// GoogleTest finds this by its argument's namespace and prints the fields when a comparison fails.
void PrintTo(const AccountRows& r, std::ostream* os) {
    *os << "{uid " << r.uid << ", money " << r.money << ", gold " << r.gold << ", items " << r.items << "}";
}

// The four numbers differ from each other and from the zero defaults, so a mixed-up or unread
// column shows in a comparison.
AccountRows testAccount() {
    AccountRows rows;
    rows.uid = 4242;
    rows.money = 12345;
    rows.gold = 777;
    rows.items = 300;
    return rows;
}

std::string AccountFiles::deviceIdOf(const std::string& folder) {
    const std::string own = trimmed(readFile(folder + "/DeviceId.txt"));
    if (!own.empty()) return own;
    return settingOf(folder + "/UserDefault.json", "udid");
}

// With id "abc" and piece "xy" the key is "abc+xy"; a missing piece leaves "abc+".
std::string AccountFiles::keyFor(const std::string& id) {
    return id + "+" + settingOf(assetsDir() + "/settings.json", "keyPiece");
}

std::string AccountFiles::keyOf(const std::string& folder) {
    const std::string account = settingOf(folder + "/UserDefault.json", "uniKey");
    return keyFor(account.empty() ? deviceIdOf(folder) : account);
}

::testing::AssertionResult AccountFiles::query(const std::string& folder, const std::string& sql,
                                               std::vector<std::vector<std::string>>& rows, const std::string& key) {
    // An empty key means keyOf here and in execute, whereas seed and read pass it on and get the
    // device key. The two differ once uniKey is stored in the folder.
    UserDb db(folder, key.empty() ? keyOf(folder) : key);
    std::string error;
    rows.clear();
    if (!db.ok() || !db.rows(sql, rows, error))
        return ::testing::AssertionFailure() << "USER.db of " << folder << " does not answer \"" << sql << "\": " << error;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AccountFiles::seed(const std::string& folder, const AccountRows& rows,
                                              const std::string& key) {
    UserDb db(folder, key);
    if (!db.ok()) return ::testing::AssertionFailure() << "USER.db of " << folder << " cannot be keyed";
    // One transaction holds the whole change: if a statement fails, COMMIT is not reached and
    // closing the connection rolls everything back. The update has no WHERE, so it sets each row
    // of user.
    std::string sql = "BEGIN; update user set uid=" + std::to_string(rows.uid) + ",money=" +
                      std::to_string(rows.money) + ",gold=" + std::to_string(rows.gold) +
                      "; delete from user_goods;";
    // Old items are deleted first, so 300 gives exactly 300 rows and 0 leaves the table empty.
    for (int i = 0; i < rows.items; ++i) sql += "insert into user_goods(gid,state,lvl) values(100,0,0);";
    sql += "COMMIT;";
    const std::string error = db.exec(sql);
    if (!error.empty()) return ::testing::AssertionFailure() << "seeding failed: " << error;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AccountFiles::execute(const std::string& folder, const std::string& sql,
                                                 const std::string& key) {
    UserDb db(folder, key.empty() ? keyOf(folder) : key);
    if (!db.ok()) return ::testing::AssertionFailure() << "USER.db of " << folder << " cannot be keyed";
    const std::string error = db.exec(sql);
    if (!error.empty()) return ::testing::AssertionFailure() << "\"" << sql << "\" failed: " << error;
    return ::testing::AssertionSuccess();
}

::testing::AssertionResult AccountFiles::read(const std::string& folder, AccountRows& rows, const std::string& key) {
    UserDb db(folder, key);
    // Stops at the first number that cannot be read; fields filled before that keep their new
    // values.
    if (!db.ok() || !db.number("select uid from user", rows.uid) || !db.number("select money from user", rows.money) ||
        !db.number("select gold from user", rows.gold) || !db.number("select count(*) from user_goods", rows.items))
        return ::testing::AssertionFailure() << "the account of " << folder << " cannot be read";
    return ::testing::AssertionSuccess();
}

} // namespace testsupport
