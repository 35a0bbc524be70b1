#pragma once
// Small stored settings by key, kept in one file in the writable folder and
// flushed on every write. A missing or corrupt file gives defaults.
#include <map>
#include <string>

namespace engine {

class UserDefault {
public:
    static UserDefault* getInstance();

    bool getBoolForKey(const char* key, bool defaultValue = false);
    int getIntegerForKey(const char* key, int defaultValue = 0);
    float getFloatForKey(const char* key, float defaultValue = 0.0f);
    std::string getStringForKey(const char* key, const std::string& defaultValue = "");

    void setBoolForKey(const char* key, bool value);
    void setIntegerForKey(const char* key, int value);
    void setFloatForKey(const char* key, float value);
    void setStringForKey(const char* key, const std::string& value);
    void deleteValueForKey(const char* key);

    // Path of the settings file (in the writable folder).
    std::string filePath() const;
    // Forgets what is in memory; the next access reads the file again
    // (tests call it after switching the writable folder).
    void reload();

private:
    UserDefault() = default;
    void ensureLoaded();
    void flush();
    bool loaded_ = false;
    std::map<std::string, std::string> values_;
};

} // namespace engine
