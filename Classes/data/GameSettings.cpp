/*
 * Keeps the build's settings as a map from key to text, filled on first use. load finds the
 * package asset, loadFile reads a file and loadText parses it; each replaces the old values, and a
 * failure leaves the map empty. getString is the reading side and triggers the load through
 * ensureLoaded.
 */
#include "data/GameSettings.h"

#include "engine/FileUtils.h"
#include "engine/JsonDocument.h"
#include "log/PlatformLog.h"

#include <cctype>
#include <fstream>
#include <sstream>

#include "globals/GlobalReset.h"

namespace {
const char* const kTag = "GameSettings";
const char* const kAssetName = "settings.json";
// 1u << 20 is 1048576 bytes, handed to the parser as its size limit.
const size_t kMaxSettingsBytes = 1u << 20;
}

GameSettings* GameSettings::getInstance() {
    static GameSettings instance;
    return &instance;
}

ZAMO_RESET_WITH(instance, [] { GameSettings::getInstance()->reset(); });

bool GameSettings::load() {
    const std::string path = engine::FileUtils::getInstance()->fullPathForFilename(kAssetName);
    if (path.empty()) {
        // A failed load counts as loaded too; otherwise each getString would search for the asset
        // and log the error again.
        loaded_ = true;
        values_.clear();
        PLOG_E(kTag, "package asset %s not found", kAssetName);
        return false;
    }
    return loadFile(path);
}

bool GameSettings::loadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        loaded_ = true;
        values_.clear();
        PLOG_E(kTag, "cannot read %s", path.c_str());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return loadText(text.str());
}

void GameSettings::reset() {
    loaded_ = false;
    values_.clear();
}

bool GameSettings::loadText(const std::string& json) {
    loaded_ = true;
    values_.clear();
    engine::JsonDocument parsed;
    engine::JsonDocument::Limits limits;
    limits.maxBytes = kMaxSettingsBytes;
    limits.maxDepth = 4;
    if (!parsed.parse(json.data(), json.size(), limits) || !parsed.root().IsObject()) {
        PLOG_E(kTag, "settings are not a JSON object");
        return false;
    }
    const rapidjson::Value& document = parsed.root();
    for (auto member = document.MemberBegin(); member != document.MemberEnd(); ++member) {
        // Numbers, flags and nested values are skipped with a warning; the other settings still
        // load.
        if (member->value.IsString())
            values_[member->name.GetString()] = member->value.GetString();
        else
            PLOG_W(kTag, "setting %s is not a text; ignored", member->name.GetString());
    }
    checkValues();
    return true;
}

// Only logs: a malformed value stays in the map and loadText still succeeds. The [] lookup adds an
// empty text for a missing key, which getString returns just as it would for no entry.
void GameSettings::checkValues() {
    if (!isValidPassword(values_["dbPassword"]))
        PLOG_E(kTag, "dbPassword is not 32 letters and digits");
    if (!isValidKeyPiece(values_["keyPiece"]))
        PLOG_E(kTag, "keyPiece is not \"+\" and 16 letters");
}

std::string GameSettings::getString(const std::string& key) {
    ensureLoaded();
    const auto found = values_.find(key);
    return found == values_.end() ? std::string() : found->second;
}

void GameSettings::ensureLoaded() {
    if (!loaded_)
        load();
}

bool GameSettings::isValidPassword(const std::string& value) {
    if (value.size() != 32)
        return false;
    // unsigned char matters, because isalnum is undefined for negative values.
    for (unsigned char c : value)
        if (!std::isalnum(c))
            return false;
    return true;
}

bool GameSettings::isValidKeyPiece(const std::string& value) {
    // 17 is the plus sign and 16 letters.
    if (value.size() != 17 || value[0] != '+')
        return false;
    for (size_t i = 1; i < value.size(); ++i)
        if (!std::isalpha(static_cast<unsigned char>(value[i])))
            return false;
    return true;
}
