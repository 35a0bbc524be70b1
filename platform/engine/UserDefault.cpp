#include "UserDefault.h"

#include "FileUtils.h"
#include "GlobalReset.h"
#include "PlatformLog.h"

#include <rapidjson/document.h>
#include <rapidjson/error/en.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <cstdio>
#include <unistd.h>

namespace engine {

namespace {

const char* kTag = "UserDefault";

bool parseIntText(const std::string& s, int& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == e;
}

bool parseFloatText(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    auto r = std::from_chars(b, e, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == e;
}

std::string formatFloat(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

// Writes and syncs a whole file; false on any fault.
bool writeSynced(const std::string& path, const std::string& data) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return false;
    bool ok = data.empty() || std::fwrite(data.data(), 1, data.size(), f) == data.size();
    ok = std::fflush(f) == 0 && ok;
    ok = ::fsync(fileno(f)) == 0 && ok;
    ok = std::fclose(f) == 0 && ok;
    return ok;
}

} // namespace

const char* UserDefault::kFileName = "UserDefault.json";

UserDefault* UserDefault::getInstance() {
    static UserDefault instance;
    return &instance;
}

ZAMO_RESET_WITH(instance, [] { UserDefault::getInstance()->reload(); });

std::string UserDefault::filePath() const {
    std::string folder = FileUtils::getInstance()->getWritablePath();
    if (folder.empty()) return "";
    return folder + kFileName;
}

void UserDefault::reload() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    loaded_ = false;
    values_.clear();
}

bool UserDefault::parseFile(const std::string& text) {
    rapidjson::Document doc;
    doc.Parse(text.c_str(), text.size());
    if (doc.HasParseError() || !doc.IsObject()) return false;
    std::map<std::string, std::string> values;
    for (auto it = doc.MemberBegin(); it != doc.MemberEnd(); ++it) {
        if (!it->value.IsString()) return false;
        values[std::string(it->name.GetString(), it->name.GetStringLength())] =
            std::string(it->value.GetString(), it->value.GetStringLength());
    }
    values_.swap(values);
    return true;
}

void UserDefault::setCorruptAside(const std::string& path) {
    std::string aside = path + ".corrupt";
    if (std::rename(path.c_str(), aside.c_str()) == 0) {
        PLOG_W(kTag, "unreadable settings file kept as %s", aside.c_str());
    }
}

void UserDefault::ensureLoaded() {
    if (loaded_) return;
    loaded_ = true;
    values_.clear();
    std::string path = filePath();
    if (path.empty()) {
        PLOG_W(kTag, "no writable folder; settings are not stored");
        return;
    }
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(path)) {
        flush();
        return;
    }
    std::string text;
    if (!fu->getContents(path, text) || !parseFile(text)) {
        PLOG_E(kTag, "settings file is corrupt; using defaults");
        values_.clear();
        setCorruptAside(path);
        flush();
    }
}

void UserDefault::flush() {
    std::string path = filePath();
    if (path.empty()) {
        lastFlushOk_ = false;
        return;
    }
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& kv : values_) {
        writer.Key(kv.first.data(), static_cast<rapidjson::SizeType>(kv.first.size()));
        writer.String(kv.second.data(), static_cast<rapidjson::SizeType>(kv.second.size()));
    }
    writer.EndObject();
    std::string data(buffer.GetString(), buffer.GetSize());
    data += "\n";
    std::string temp = path + ".tmp";
    lastFlushOk_ = writeSynced(temp, data) && std::rename(temp.c_str(), path.c_str()) == 0;
    if (!lastFlushOk_) {
        std::remove(temp.c_str());
        PLOG_E(kTag, "cannot store settings in %s", path.c_str());
    }
}

bool UserDefault::lookup(const char* key, std::string& out) {
    if (!key) return false;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    auto it = values_.find(key);
    if (it == values_.end()) return false;
    out = it->second;
    return true;
}

void UserDefault::store(const char* key, const std::string& text) {
    if (!key) return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    values_[key] = text;
    flush();
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string s;
    if (!lookup(key, s)) return defaultValue;
    if (s == "true") return true;
    if (s == "false") return false;
    return defaultValue;
}

int UserDefault::getIntegerForKey(const char* key, int defaultValue) {
    std::string s;
    int v = 0;
    if (!lookup(key, s) || !parseIntText(s, v)) return defaultValue;
    return v;
}

float UserDefault::getFloatForKey(const char* key, float defaultValue) {
    std::string s;
    float v = 0;
    if (!lookup(key, s) || !parseFloatText(s, v)) return defaultValue;
    return v;
}

std::string UserDefault::getStringForKey(const char* key, const std::string& defaultValue) {
    std::string s;
    if (!lookup(key, s)) return defaultValue;
    return s;
}

void UserDefault::setBoolForKey(const char* key, bool value) {
    store(key, value ? "true" : "false");
}

void UserDefault::setIntegerForKey(const char* key, int value) {
    store(key, std::to_string(value));
}

void UserDefault::setFloatForKey(const char* key, float value) {
    store(key, formatFloat(value));
}

void UserDefault::setStringForKey(const char* key, const std::string& value) {
    store(key, value);
}

void UserDefault::deleteValueForKey(const char* key) {
    if (!key) return;
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    ensureLoaded();
    if (values_.erase(key) > 0) flush();
}

} // namespace engine
