/*
 * Opens SQLite connections for the tests, installing the codec before the open and giving any key
 * before the first statement. Every statement then leaves its result code in rc_, where the next
 * one overwrites it, so callers must check it in time. The file helpers look at the disk directly,
 * past any connection.
 */
#include "CodecTestDb.h"

#include <fstream>
#include <sstream>
#include <sys/stat.h>

namespace codectest {

TestDb::TestDb(const std::string& path, const std::string& key) {
    dbcodec_install();
    rc_ = sqlite3_open(path.c_str(), &db_);
    if (rc_ == SQLITE_OK && !key.empty())
        rc_ = sqlite3_key(db_, key.data(), static_cast<int>(key.size()));
}

TestDb::~TestDb() { close(); }

void TestDb::close() {
    if (db_)
        sqlite3_close(db_);
    db_ = nullptr;
}

int TestDb::exec(const std::string& sql) {
    rc_ = sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, nullptr);
    return rc_;
}

std::string TestDb::text(const std::string& sql) {
    std::string out;
    rc_ = sqlite3_exec(
        db_, sql.c_str(),
        [](void* target, int columns, char** values, char**) {
            auto* text = static_cast<std::string*>(target);
            if (text->empty() && columns > 0 && values[0])
                *text = values[0];
            // Zero lets the query run to its end; another value would abort it and spoil rc_.
            return 0;
        },
        &out, nullptr);
    return out;
}

// The leading 0 turns an empty result into 0 instead of an exception, while "42" becomes "042",
// still 42. Suited to non-negative values only.
long long TestDb::number(const std::string& sql) { return std::stoll("0" + text(sql)); }

std::string fileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

bool fileExists(const std::string& path) {
    struct stat info;
    return ::stat(path.c_str(), &info) == 0;
}

void fillRows(TestDb& db, int rows, const std::string& marker) {
    db.exec("CREATE TABLE IF NOT EXISTS t(id INTEGER PRIMARY KEY, v TEXT)");
    db.exec("BEGIN");
    for (int i = 0; i < rows; ++i)
        db.exec("INSERT INTO t(v) VALUES('" + marker + "-" + std::to_string(i) + "-" +
                std::string(150, 'x') + "')");
    db.exec("COMMIT");
}

} // namespace codectest
