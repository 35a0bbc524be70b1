/*
 * Loads skeletal animation data files and registers each under its base name. Both public add
 * calls go through load, which resolves the path, parses the text, loads the sprite sheets and
 * fills two maps: data_ by name for lookups, files_ by full path for undoing the load. A third
 * map, parsed_, remembers parsed text and outlives the removal of a single file or name, so a
 * repeated load can reuse the result.
 */
#include "engine/ArmatureDataManager.h"

#include "engine/ArmatureData.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"
#include "engine/SpriteFrameCache.h"

namespace engine {

namespace {

const char* kTag = "ArmatureData";

// The size test comes first because the unsigned subtraction would wrap around for a string
// shorter than the tail.
bool endsWith(const std::string& s, const std::string& tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

// Loading and removal both build their key here, so different spellings that resolve to one file
// share an entry. An unresolved path stands for itself.
std::string fullOf(const std::string& path) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    return full.empty() ? path : full;
}

} // namespace

ArmatureDataManager* ArmatureDataManager::getInstance() {
    static ArmatureDataManager* instance = [] {
        auto* m = new ArmatureDataManager();
        Director::getInstance()->addResetHook("ArmatureDataManager", [m] { m->removeAll(); });
        return m;
    }();
    return instance;
}

ZAMO_RESET_WITH(instance, [] { ArmatureDataManager::getInstance()->removeAll(); });

// The folder is cut off before the dot is searched, so dots in folder names don't count, and only
// the last extension goes: "ui.v2/hero.a.xml" gives "hero.a".
std::string ArmatureDataManager::nameOfFile(const std::string& configFile) {
    size_t slash = configFile.rfind('/');
    std::string base = slash == std::string::npos ? configFile : configFile.substr(slash + 1);
    size_t dot = base.rfind('.');
    return dot == std::string::npos ? base : base.substr(0, dot);
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& configFile) {
    return load(configFile, {});
}

bool ArmatureDataManager::addArmatureFileInfo(const std::string& imagePath, const std::string& plistPath,
                                              const std::string& configFile) {
    (void)imagePath;  // the sheet names its picture
    return load(configFile, {plistPath});
}

bool ArmatureDataManager::load(const std::string& configFile, const std::vector<std::string>& sheets) {
    std::string key = fullOf(configFile);
    // A file already registered counts as success, and its sheets are not touched again.
    if (files_.count(key)) return true;
    std::string text;
    if (!FileUtils::getInstance()->getContents(key, text)) {
        PLOG_E(kTag, "skeletal animation data not found: %s", configFile.c_str());
        return false;
    }
    const std::shared_ptr<const ArmatureData> data = parse(configFile, key, text);
    if (!data) return false;

    FileEntry entry;
    entry.name = data->name;
    std::vector<std::string> allSheets = sheets;
    // Sheets named inside the data are relative to the data file, so they are resolved against its
    // full path.
    for (const auto& s : data->sheets) allSheets.push_back(FileUtils::getInstance()->fullPathFromRelativeFile(s, key));
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    for (const auto& s : allSheets) {
        if (s.empty()) continue;
        // Only sheets that this load brought in are recorded. One that was loaded before belongs
        // to someone else and must survive the removal of this file. A sheet that fails to load
        // doesn't fail the call.
        bool wasLoaded = frames->isSpriteFramesWithFileLoaded(s);
        if (frames->addSpriteFramesWithFile(s) && !wasLoaded) entry.sheets.push_back(s);
    }
    data_[data->name] = data;
    files_[key] = entry;
    return true;
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::parse(const std::string& configFile,
                                                               const std::string& key, const std::string& text) {
    const std::string name = nameOfFile(configFile);
    auto known = parsed_.find(key);
    // The text is compared as well as the path, so a file whose content changed is parsed again.
    if (known != parsed_.end() && known->second.text == text && known->second.data->name == name)
        return known->second.data;
    auto data = std::make_shared<ArmatureData>();
    std::string error;
    bool ok = endsWith(configFile, ".ExportJson") || endsWith(configFile, ".json")
                  ? ArmatureData::parseJson(text, *data, error)
                  : ArmatureData::parseXml(text, *data, error);
    if (!ok) {
        PLOG_E(kTag, "malformed skeletal animation data %s: %s", configFile.c_str(), error.c_str());
        return nullptr;
    }
    // The file's base name replaces any name the parser set, and must be in place before the data
    // is shared as const.
    data->name = name;
    parsed_[key] = Parsed{text, data};
    return data;
}

void ArmatureDataManager::removeArmatureFileInfo(const std::string& configFile) {
    auto it = files_.find(fullOf(configFile));
    if (it == files_.end()) return;
    // Copied because erasing the iterator destroys the entry, whose name and sheets are still
    // needed below.
    FileEntry entry = it->second;
    files_.erase(it);
    data_.erase(entry.name);
    for (const auto& s : entry.sheets) SpriteFrameCache::getInstance()->removeSpriteFramesFromFile(s);
}

std::shared_ptr<const ArmatureData> ArmatureDataManager::getArmatureData(const std::string& name) const {
    auto it = data_.find(name);
    return it == data_.end() ? nullptr : it->second;
}

void ArmatureDataManager::removeArmatureData(const std::string& name) {
    data_.erase(name);
    // The file entries must go too, or load would take its early return and never register the
    // name again.
    for (auto it = files_.begin(); it != files_.end();) {
        if (it->second.name == name) {
            it = files_.erase(it);
        } else {
            ++it;
        }
    }
}

void ArmatureDataManager::removeAll() {
    data_.clear();
    files_.clear();
    parsed_.clear();
}

} // namespace engine
