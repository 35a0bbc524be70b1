#pragma once
// The build's fixed values (database password, key piece, server addresses,
// salts, service credentials), read once from the package asset
// "settings.json". Values are never logged.
#include <map>
#include <string>

class GameSettings {
public:
    static GameSettings* getInstance();

    // Reads the package asset (through the engine's search paths) on first use.
    bool load();
    // Reads another file instead (tests); false and empty values on failure.
    bool loadFile(const std::string& path);
    bool loadText(const std::string& json);
    // Forgets the values; the next use reads the package asset again.
    void reset();

    // The text under a key; empty when missing.
    std::string getString(const std::string& key);

    // The 32-character database password.
    std::string dbPassword() { return getString("dbPassword"); }
    // "+" followed by 16 letters.
    std::string keyPiece() { return getString("keyPiece"); }

    static bool isValidPassword(const std::string& value);
    static bool isValidKeyPiece(const std::string& value);

private:
    GameSettings() = default;
    void ensureLoaded();
    void checkValues();

    bool loaded_ = false;
    std::map<std::string, std::string> values_;
};
