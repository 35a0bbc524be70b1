#pragma once
// Small stored settings by key, kept in one file in the writable folder and
// flushed on every write. A missing file gives defaults; a damaged one loses
// only its damaged values: it is kept aside as a numbered copy (never
// replaced) and the values that could be read stay.
#include <map>
#include <mutex>
#include <string>
#include <vector>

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
    // False when the last write could not be stored (the value stays in memory).
    bool lastFlushOk() const { return lastFlushOk_; }
    // The values a key has in the damaged copies kept aside, newest first
    // (what can still be read of each).
    std::vector<std::string> valuesInDamagedCopies(const char* key);

    static const char* kFileName;
    // Longest settings file read; what lies beyond counts as damaged.
    static const size_t kMaxFileBytes;

private:
    UserDefault() = default;
    void ensureLoaded();
    void flush();
    bool lookup(const char* key, std::string& out);
    void store(const char* key, const std::string& text);
    void setCorruptAside(const std::string& path);
    bool loaded_ = false;
    bool lastFlushOk_ = true;
    std::map<std::string, std::string> values_;
    std::recursive_mutex mutex_;
};

} // namespace engine
