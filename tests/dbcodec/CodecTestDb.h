#pragma once
// A small connection wrapper for the codec tests.
#include "dbcodec/DbCodec.h"

#include <string>

namespace codectest {

class TestDb {
public:
    // Opens `path`; a non-empty key is given right after opening.
    explicit TestDb(const std::string& path, const std::string& key = "");
    ~TestDb();
    TestDb(const TestDb&) = delete;
    TestDb& operator=(const TestDb&) = delete;

    int exec(const std::string& sql);
    // The first column of the first row, or "" (the code goes to rc()).
    std::string text(const std::string& sql);
    long long number(const std::string& sql);
    int rc() const { return rc_; }
    sqlite3* handle() const { return db_; }
    void close();

private:
    sqlite3* db_ = nullptr;
    int rc_ = SQLITE_OK;
};

// The raw bytes of a file.
std::string fileBytes(const std::string& path);
bool fileExists(const std::string& path);
// Fills table t(id, v) with `rows` rows whose texts hold `marker`.
void fillRows(TestDb& db, int rows, const std::string& marker);

} // namespace codectest
