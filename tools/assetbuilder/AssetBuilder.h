#pragma once
// Builds one keyed database from SQL files applied in the given order. The
// same files and password always give a byte-identical database.
#include <string>
#include <vector>

class AssetBuilder {
public:
    // Reads "dbPassword" from the settings file; false with `error` set.
    bool loadPassword(const std::string& settingsPath);
    void setPassword(const std::string& password) { password_ = password; }

    // Writes `output` (replacing it) from the SQL files; on failure the error
    // names the file and line, and no output is left behind.
    bool build(const std::string& output, const std::vector<std::string>& sqlFiles);

    const std::string& error() const { return error_; }

private:
    bool applyFile(struct sqlite3* db, const std::string& path);
    bool fail(const std::string& message);

    std::string password_;
    std::string error_;
};
