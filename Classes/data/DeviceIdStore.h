#pragma once
// The device id that keys the user database before sign-in. It is kept in a
// file of its own in the writable folder (written atomically, read first) and
// as the stored setting "udid", so one damaged file cannot lose it.
#include <string>
#include <vector>

class DeviceIdStore {
public:
    DeviceIdStore() = delete;

    static const char* const kFileName;
    static const char* const kSettingKey;
    // Longest id that still fits a key beside the key piece.
    static constexpr size_t kMaxLength = 81;

    // 1 to kMaxLength visible ASCII characters.
    static bool isUsable(const std::string& id);
    // The kept id (its own file first, then the setting), written back where
    // it is missing; empty when neither holds a usable one.
    static std::string load();
    // Keeps an id in both places; false when its own file was not written.
    static bool save(const std::string& id);
    // Every usable id still found: its own file, the setting, then the
    // damaged settings copies; each once.
    static std::vector<std::string> knownIds();

private:
    static std::string fromFile();
    static std::string filePath();
};
