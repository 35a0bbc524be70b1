#pragma once
// The localized text table: "strings" + language suffix + ".xml", a
// property-list dictionary read once on first use.
#include <string>
#include <unordered_map>

class TextTable {
public:
    static TextTable& shared();

    // The text of key; "" for a key not in the table (the key is then kept
    // with an empty text).
    std::string get(const std::string& key);
    // The file name for the edition's language suffix.
    static std::string fileName(const std::string& languageSuffix);
    // Forgets the table so that the next lookup reads the file again (tests).
    void reset();
    bool isLoaded() const { return loaded_; }

private:
    TextTable() : texts_(10) {}
    void load();

    std::unordered_map<std::string, std::string> texts_;
    bool loaded_ = false;
};
