/*
 * Builds a keyed SQLite database by running SQL files, in order, inside one transaction. A
 * password must be set or loaded first, since build refuses to start without one. All work goes to
 * a .part file beside the target, which is renamed over it only after the commit, so a failed
 * build leaves an existing database as it was.
 */
#include "AssetBuilder.h"

#include "dbcodec/DbCodec.h"

#include <rapidjson/document.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace {

bool readText(const std::string& path, std::string& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in)
        return false;
    std::ostringstream text;
    text << in.rdbuf();
    out = text.str();
    return true;
}

int lineAt(const std::string& text, size_t offset) {
    return 1 + static_cast<int>(std::count(text.begin(), text.begin() + static_cast<long>(offset), '\n'));
}

size_t firstNonSpace(const std::string& text, size_t from) {
    while (from < text.size() && std::isspace(static_cast<unsigned char>(text[from])))
        ++from;
    return from;
}

// SQLite ties a journal or WAL to a database by its name, so one left over from an earlier run
// could be applied to the new file.
void removeWithCompanions(const std::string& path) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        std::remove((path + suffix).c_str());
}

} // namespace

bool AssetBuilder::fail(const std::string& message) {
    error_ = message;
    return false;
}

bool AssetBuilder::loadPassword(const std::string& settingsPath) {
    std::string text;
    if (!readText(settingsPath, text))
        return fail(settingsPath + ": cannot read");
    rapidjson::Document document;
    document.Parse(text.c_str(), text.size());
    if (document.HasParseError() || !document.IsObject())
        return fail(settingsPath + ": not a JSON object");
    const auto member = document.FindMember("dbPassword");
    if (member == document.MemberEnd() || !member->value.IsString() ||
        member->value.GetStringLength() == 0)
        return fail(settingsPath + ": no \"dbPassword\" text");
    password_ = member->value.GetString();
    return true;
}

bool AssetBuilder::applyFile(sqlite3* db, const std::string& path) {
    std::string text;
    if (!readText(path, text))
        return fail(path + ": cannot read");
    size_t offset = 0;
    while ((offset = firstNonSpace(text, offset)) < text.size()) {
        sqlite3_stmt* stmt = nullptr;
        const char* start = text.c_str() + offset;
        const char* tail = nullptr;
        // Compiles only the first statement and points tail just past it, which is how the loop
        // walks through a file of many statements. For a trailing comment stmt stays null and
        // nothing is run.
        int rc = sqlite3_prepare_v2(db, start, static_cast<int>(text.size() - offset), &stmt, &tail);
        if (rc == SQLITE_OK && stmt) {
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
            }
            if (rc == SQLITE_DONE)
                rc = SQLITE_OK;
        }
        if (rc != SQLITE_OK) {
            // Copied before the finalize, since the text belongs to the connection and later
            // SQLite calls may overwrite it.
            const std::string message = sqlite3_errmsg(db);
            sqlite3_finalize(stmt);
            return fail(path + ":" + std::to_string(lineAt(text, offset)) + ": " + message);
        }
        sqlite3_finalize(stmt);
        const size_t next = static_cast<size_t>(tail - text.c_str());
        // Stops when nothing was consumed, as the same offset would otherwise be compiled forever.
        if (next <= offset)
            break;
        offset = next;
    }
    return true;
}

bool AssetBuilder::build(const std::string& output, const std::vector<std::string>& sqlFiles) {
    if (password_.empty())
        return fail("no database password");
    const std::string partial = output + ".part";
    removeWithCompanions(partial);
    dbcodec_install();
    sqlite3* db = nullptr;
    bool ok = sqlite3_open(partial.c_str(), &db) == SQLITE_OK &&
              sqlite3_key(db, password_.data(), static_cast<int>(password_.size())) == SQLITE_OK;
    if (!ok)
        fail(partial + ": cannot create: " + (db ? sqlite3_errmsg(db) : "out of memory"));
    ok = ok && sqlite3_exec(db, "PRAGMA synchronous=OFF; BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
    for (size_t i = 0; ok && i < sqlFiles.size(); ++i)
        ok = applyFile(db, sqlFiles[i]);
    if (ok && sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        ok = fail(output + ": commit failed: " + sqlite3_errmsg(db));
    // Runs after a failed open too, since SQLite can hand back a handle together with the error.
    sqlite3_close(db);
    if (ok && std::rename(partial.c_str(), output.c_str()) != 0)
        ok = fail(output + ": cannot replace");
    if (!ok)
        removeWithCompanions(partial);
    return ok;
}
