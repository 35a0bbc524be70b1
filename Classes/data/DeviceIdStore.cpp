/*
 * Reconciles two copies of one id, a text file and a user setting, with isUsable() guarding both
 * reads and writes. load() lets a usable file win and rewrites the copy that differs, while save()
 * sets the setting and then the file. knownIds() gathers candidates and repairs nothing.
 */
#include "data/DeviceIdStore.h"

#include "engine/FileUtils.h"
#include "log/PlatformLog.h"
#include "engine/UserDefault.h"

#include <algorithm>

namespace {

const char* const kTag = "DeviceIdStore";

void addOnce(std::vector<std::string>& ids, const std::string& id) {
    if (DeviceIdStore::isUsable(id) && std::find(ids.begin(), ids.end(), id) == ids.end()) ids.push_back(id);
}

std::string trimmed(std::string text) {
    while (!text.empty() && (text.back() == '\n' || text.back() == '\r' || text.back() == ' ')) text.pop_back();
    return text;
}

} // namespace

const char* const DeviceIdStore::kFileName = "DeviceId.txt";
const char* const DeviceIdStore::kSettingKey = "udid";

bool DeviceIdStore::isUsable(const std::string& id) {
    if (id.empty() || id.size() > kMaxLength) return false;
    // Bytes above 127 fail whether char is signed or not: as negatives they fail the first test,
    // otherwise the second.
    return std::all_of(id.begin(), id.end(), [](char c) { return c > ' ' && c < 127; });
}

std::string DeviceIdStore::filePath() {
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    return folder.empty() ? std::string() : folder + kFileName;
}

std::string DeviceIdStore::fromFile() {
    const std::string path = filePath();
    std::string text;
    // The size test comes before the read, so a file over 1024 bytes is not loaded at all.
    if (path.empty() || engine::FileUtils::getInstance()->getFileSize(path) > 1024 ||
        !engine::FileUtils::getInstance()->getContents(path, text))
        return std::string();
    // save() ends the text with a newline, which isUsable() would reject.
    text = trimmed(text);
    return isUsable(text) ? text : std::string();
}

std::string DeviceIdStore::load() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    const std::string own = fromFile();
    const std::string setting = settings->getStringForKey(kSettingKey);
    if (!own.empty()) {
        if (setting != own) settings->setStringForKey(kSettingKey, own);
        return own;
    }
    if (!isUsable(setting)) return std::string();
    // Recreates the file from the setting; the id is returned even if this write fails.
    save(setting);
    return setting;
}

bool DeviceIdStore::save(const std::string& id) {
    if (!isUsable(id)) return false;
    // The setting is handed the id before the file is tried, so a false return can still leave it
    // changed.
    engine::UserDefault::getInstance()->setStringForKey(kSettingKey, id);
    const std::string path = filePath();
    const std::string text = id + "\n";
    if (!path.empty() && engine::FileUtils::getInstance()->writeFileAtomically(path, text.data(), text.size()))
        return true;
    PLOG_E(kTag, "the device id could not be kept in its own file");
    return false;
}

std::vector<std::string> DeviceIdStore::knownIds() {
    std::vector<std::string> ids;
    addOnce(ids, fromFile());
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    addOnce(ids, settings->getStringForKey(kSettingKey));
    for (const std::string& id : settings->valuesInDamagedCopies(kSettingKey)) addOnce(ids, id);
    return ids;
}
