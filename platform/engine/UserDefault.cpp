/*
 * Stores settings as text by key in one JSON file in the writable folder. The first access loads
 * the file through ensureLoaded(); getters then read the map in memory, and each change rewrites
 * the whole file through flush(). Typed getters and setters only convert to and from text around
 * lookup() and store(), which hold the recursive mutex. A damaged file is moved aside, what could
 * be read is written back, and the copies can be searched later.
 */
#include "engine/UserDefault.h"

#include "engine/FileUtils.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

#include <rapidjson/document.h>
#include <rapidjson/reader.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <charconv>
#include <cmath>
#include <cstdio>

namespace engine {

namespace {

const char* kTag = "UserDefault";

// The whole text must be the number: "12" gives 12, while "12x", " 12", an empty text or a value
// beyond int is refused. out may have been written even on failure, so it counts only when the
// result is true.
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

// Writes the shortest text that reads back as the same float, 0.1f as "0.1", whatever the locale.
// That form fits well within the buffer, so the error code is not checked.
std::string formatFloat(float v) {
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

constexpr int kMaxDepth = 16;
const char* kDamagedSuffix = ".corrupt";

// Collects the text members of the top object. A value of another kind, a
// nesting deeper than kMaxDepth or a fault in the text drops only what it
// touches: the members read before stay. The parse is iterative.
class SettingsReader : public rapidjson::BaseReaderHandler<rapidjson::UTF8<>, SettingsReader> {
public:
    std::map<std::string, std::string> values;
    bool damaged = false;

    bool Default() { return scalar(); }
    bool String(const char* text, rapidjson::SizeType length, bool) {
        if (!atTop()) return scalar();
        // A repeated key overwrites the earlier value: {"a":"1","a":"2"} keeps "2" and does not
        // count as damage.
        values[key_] = std::string(text, length);
        return true;
    }
    bool Key(const char* text, rapidjson::SizeType length, bool) {
        // Keys inside nested values are ignored, so they cannot replace the current top-level key.
        if (atTop()) key_.assign(text, length);
        return true;
    }
    bool StartObject() {
        if (depth_ == 0) topIsObject_ = true;
        return open();
    }
    bool EndObject(rapidjson::SizeType) { return close(); }
    bool StartArray() {
        if (depth_ == 0) damaged = true;  // the top value must be an object
        return open();
    }
    bool EndArray(rapidjson::SizeType) { return close(); }

private:
    bool atTop() const { return depth_ == 1 && topIsObject_; }
    bool scalar() {
        damaged = true;  // only text values are stored
        // Within an object or array the parse goes on past the unwanted value; a bare value at the
        // top returns false, which stops the reader.
        return depth_ > 0;
    }
    bool open() {
        // Any object or array inside the top value is damage, but it is still walked so that the
        // members after it can be read.
        if (depth_ == 1) damaged = true;
        // The top object is level 1, so level 16 is still read and the 17th stops the parse.
        if (++depth_ > kMaxDepth) {
            damaged = true;
            return false;
        }
        return true;
    }
    bool close() {
        --depth_;
        return true;
    }
    int depth_ = 0;
    bool topIsObject_ = false;
    std::string key_;
};

// Reads what can be read of a settings text; false when anything was lost.
bool readSettings(const std::string& text, bool truncated, std::map<std::string, std::string>& out) {
    SettingsReader handler;
    rapidjson::Reader reader;
    rapidjson::StringStream stream(text.c_str());
    const bool parsed =
        !reader.Parse<rapidjson::kParseIterativeFlag | rapidjson::kParseStopWhenDoneFlag>(stream, handler)
             .IsError();
    // Text after the top object, or bytes the stream stopped at, is damage too.
    const bool whole = parsed && text.find_first_not_of(" \t\r\n", stream.Tell()) == std::string::npos;
    // Handed over even after a failed parse, so the caller gets the members read before the fault.
    out.swap(handler.values);
    return whole && !handler.damaged && !truncated;
}

// The first kMaxFileBytes of a file; truncated tells whether more followed.
bool readPrefix(const std::string& path, std::string& text, bool& truncated) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (!f) return false;
    // One byte more than the limit is asked for, because only a read beyond the limit shows that
    // the file is too long. A file of exactly 1048576 bytes is not truncated.
    text.assign(UserDefault::kMaxFileBytes + 1, '\0');
    const size_t n = std::fread(&text[0], 1, text.size(), f);
    const bool ok = !std::ferror(f);
    std::fclose(f);
    truncated = n > UserDefault::kMaxFileBytes;
    text.resize(truncated ? UserDefault::kMaxFileBytes : n);
    // Text stops at a NUL byte: what follows counts as damaged.
    const size_t nul = text.find('\0');
    if (nul != std::string::npos) {
        text.resize(nul);
        truncated = true;
    }
    return ok;
}

} // namespace

const char* UserDefault::kFileName = "UserDefault.json";
const size_t UserDefault::kMaxFileBytes = 1u << 20;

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

// Only drops the values in memory; the next access reads the file again. A value whose write
// failed exists only in memory and is lost here.
void UserDefault::reload() {
    std::lock_guard<std::recursive_mutex> lock(mutex_);
    loaded_ = false;
    values_.clear();
}

void UserDefault::setCorruptAside(const std::string& path) {
    const std::string aside = FileUtils::getInstance()->moveAsideNumbered(path, kDamagedSuffix);
    if (!aside.empty()) PLOG_W(kTag, "damaged settings file kept as %s", aside.c_str());
}

// Expects mutex_ to be held, as its callers here do. After it, values_ is usable whatever happened
// to the file.
void UserDefault::ensureLoaded() {
    if (loaded_) return;
    // Set before the work, so a missing folder or a damaged file is handled and logged once, not
    // on each access, until reload() clears the flag.
    loaded_ = true;
    values_.clear();
    std::string path = filePath();
    if (path.empty()) {
        PLOG_W(kTag, "no writable folder; settings are not stored");
        return;
    }
    FileUtils* fu = FileUtils::getInstance();
    if (!fu->isFileExist(path)) {
        // Creates the file with an empty object on first use.
        flush();
        return;
    }
    std::string text;
    bool truncated = false;
    const bool read = readPrefix(path, text, truncated);
    if (read && readSettings(text, truncated, values_)) return;
    PLOG_E(kTag, "settings file is corrupt; %zu values kept", values_.size());
    // Must come before flush(), which writes to the same path and would replace the damaged
    // original.
    setCorruptAside(path);
    flush();
}

// Collects the key's value from each damaged copy that can be read and has it; the settings in
// memory are not touched.
std::vector<std::string> UserDefault::valuesInDamagedCopies(const char* key) {
    std::vector<std::string> found;
    if (!key) return found;
    const std::string path = filePath();
    if (path.empty()) return found;
    FileUtils* fu = FileUtils::getInstance();
    std::vector<std::string> copies = fu->numberedCopies(path, kDamagedSuffix);
    copies.insert(copies.begin(), path + kDamagedSuffix);  // the unnumbered copy of earlier builds
    // Walks the list backwards, so the unnumbered copy put in front is read last and its value
    // ends the result.
    for (auto it = copies.rbegin(); it != copies.rend(); ++it) {
        std::string text;
        bool truncated = false;
        std::map<std::string, std::string> values;
        if (!fu->isFileExist(*it) || !readPrefix(*it, text, truncated)) continue;
        // The result is ignored: these files are expected to be damaged, and whatever members
        // could be read are enough.
        readSettings(text, truncated, values);
        auto value = values.find(key);
        if (value != values.end()) found.push_back(value->second);
    }
    return found;
}

// Writes the whole map, in key order. It neither locks nor loads, so the callers here hold the
// mutex and have set loaded_ before. Success or failure is left in lastFlushOk_.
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
        // Lengths are passed explicitly, so a NUL inside a key or value does not cut it short.
        writer.Key(kv.first.data(), static_cast<rapidjson::SizeType>(kv.first.size()));
        writer.String(kv.second.data(), static_cast<rapidjson::SizeType>(kv.second.size()));
    }
    writer.EndObject();
    std::string data(buffer.GetString(), buffer.GetSize());
    data += "\n";
    lastFlushOk_ = FileUtils::getInstance()->writeFileAtomically(path, data.data(), data.size());
    if (!lastFlushOk_) PLOG_E(kTag, "cannot store settings in %s", path.c_str());
}

// False for a null or unknown key, with out untouched; the getters then return their default.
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
    // The map changes before the write, so getters see the new value even if flush() fails.
    values_[key] = text;
    flush();
}

bool UserDefault::getBoolForKey(const char* key, bool defaultValue) {
    std::string s;
    if (!lookup(key, s)) return defaultValue;
    // Only these exact texts count; a stored "1" or "TRUE" gives the default.
    if (s == "true") return true;
    if (s == "false") return false;
    return defaultValue;
}

// Text that is not a whole int gives the default, so a stored "1.5" is not cut to 1.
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
    // The file is rewritten only if the key was there.
    if (values_.erase(key) > 0) flush();
}

} // namespace engine
