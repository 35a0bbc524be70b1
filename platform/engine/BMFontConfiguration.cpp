/*
 * Reads bitmap font metrics from text and answers glyph, advance and kerning lookups. load
 * resolves the path, looks in a shared cache and otherwise has parse read the file line by line:
 * splitLine cuts a line into its kind and fields, and number converts the fields. Only a fully
 * parsed configuration enters the cache, so a bad file is read and reported again on the next
 * load.
 */
#include "engine/BMFontConfiguration.h"

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

#include <charconv>
#include <cmath>
#include <mutex>
#include <sstream>
#include <vector>

namespace engine {

namespace {

const char* kTag = "BMFont";

// A function-local static is built on first use, so it is ready however early a caller comes.
std::map<std::string, std::shared_ptr<const BMFontConfiguration>>& cache() {
    static std::map<std::string, std::shared_ptr<const BMFontConfiguration>> c;
    return c;
}

ZAMO_RESET_WITH(c, [] { cache().clear(); });

// "key=value" pairs of one line; values may be quoted.
bool splitLine(const std::string& line, std::string& kind, std::map<std::string, std::string>& fields) {
    size_t i = 0, n = line.size();
    auto skipBlank = [&] {
        while (i < n && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) ++i;
    };
    // The carriage return counts as blank because getline leaves it on lines that end in CRLF.
    skipBlank();
    size_t start = i;
    while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
    kind = line.substr(start, i - start);
    // Takes one pair per round: "char id=65 xadvance=12" ends with kind "char", id "65" and
    // xadvance "12". A key without "=" makes the whole line bad.
    for (;;) {
        skipBlank();
        if (i >= n) return true;
        size_t keyStart = i;
        while (i < n && line[i] != '=' && line[i] != ' ' && line[i] != '\t') ++i;
        if (i >= n || line[i] != '=') return false;
        std::string key = line.substr(keyStart, i - keyStart);
        ++i;
        std::string value;
        if (i < n && line[i] == '"') {
            // A quoted value may hold blanks and runs to the next quote; there is no escape
            // character. A missing closing quote fails the line.
            size_t close = line.find('"', i + 1);
            if (close == std::string::npos) return false;
            value = line.substr(i + 1, close - i - 1);
            i = close + 1;
        } else {
            size_t vStart = i;
            while (i < n && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') ++i;
            value = line.substr(vStart, i - vStart);
        }
        // A key given twice keeps its last value.
        fields[key] = value;
    }
}

// A missing optional field succeeds and leaves out untouched, so the caller's default stands. A
// field that is present must be a finite number from first to last character: "12px", an empty
// value and "inf" all fail, even when optional.
bool number(const std::map<std::string, std::string>& f, const char* key, float& out, bool required) {
    auto it = f.find(key);
    if (it == f.end()) return !required;
    const std::string& s = it->second;
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return !s.empty() && r.ec == std::errc() && r.ptr == s.data() + s.size() && std::isfinite(out);
}

} // namespace

ZAMO_RESET_KEEP(hook, "adds the director's hook once");

std::shared_ptr<const BMFontConfiguration> BMFontConfiguration::load(const std::string& fntFile) {
    static std::once_flag hook;
    std::call_once(hook, [] { Director::getInstance()->addResetHook("BMFontConfiguration", &purgeCache); });
    FileUtils* fu = FileUtils::getInstance();
    std::string full = fu->fullPathForFilename(fntFile);
    // An unresolved name is looked up as given, but entries are stored under full paths, so it
    // normally falls through to the error below.
    auto it = cache().find(full.empty() ? fntFile : full);
    if (it != cache().end()) return it->second;
    std::string text;
    if (full.empty() || !fu->getContents(full, text)) {
        PLOG_E(kTag, "bitmap font not found: %s", fntFile.c_str());
        return nullptr;
    }
    auto config = std::make_shared<BMFontConfiguration>();
    std::string error;
    if (!config->parse(text, error)) {
        PLOG_E(kTag, "malformed bitmap font %s: %s", fntFile.c_str(), error.c_str());
        return nullptr;
    }
    cache()[full] = config;
    return config;
}

// Configurations still held through a shared_ptr stay valid; only the cache lets go of them.
void BMFontConfiguration::purgeCache() {
    cache().clear();
}

// Fills the members as it goes, so after a false return the object may be half filled and should
// be dropped, as load does.
bool BMFontConfiguration::parse(const std::string& text, std::string& error) {
    std::istringstream in(text);
    std::string line;
    bool sawCommon = false;
    int lineNo = 0;
    while (std::getline(in, line)) {
        ++lineNo;
        std::string kind;
        std::map<std::string, std::string> f;
        if (!splitLine(line, kind, f)) {
            error = "bad line " + std::to_string(lineNo);
            return false;
        }
        if (kind == "info") {
            // The comma operator sets the error text first and then returns false; the same form
            // is used below.
            if (!number(f, "size", fontSize_, false)) return error = "bad info size", false;
            // The size may be written as negative; only its magnitude is kept, so -32 becomes 32.
            fontSize_ = std::fabs(fontSize_);
        } else if (kind == "common") {
            if (!number(f, "lineHeight", lineHeight_, true) || lineHeight_ <= 0)
                return error = "bad common lineHeight", false;
            if (!number(f, "base", base_, false)) return error = "bad common base", false;
            sawCommon = true;
        } else if (kind == "page") {
            // The first page that names a file wins, and later pages are ignored.
            if (picture_.empty()) picture_ = f["file"];
        } else if (kind == "char") {
            float id = 0;
            Glyph g;
            // The id is read as a float, which is exact here because the limit, 1114111, is below
            // 2^24.
            if (!number(f, "id", id, true) || id < 0 || id > 0x10FFFF || !number(f, "xadvance", g.xAdvance, true) ||
                !number(f, "x", g.x, false) || !number(f, "y", g.y, false) || !number(f, "width", g.width, false) ||
                !number(f, "height", g.height, false) || !number(f, "xoffset", g.xOffset, false) ||
                !number(f, "yoffset", g.yOffset, false)) {
                error = "bad char on line " + std::to_string(lineNo);
                return false;
            }
            // A repeated id replaces the earlier glyph.
            glyphs_[static_cast<uint32_t>(id)] = g;
        } else if (kind == "kerning") {
            float a = 0, b = 0, amount = 0;
            if (!number(f, "first", a, true) || !number(f, "second", b, true) || !number(f, "amount", amount, true) ||
                a < 0 || b < 0) {
                error = "bad kerning on line " + std::to_string(lineNo);
                return false;
            }
            kerning_[{static_cast<uint32_t>(a), static_cast<uint32_t>(b)}] = amount;
        } else if (kind == "chars" || kind == "kernings" || kind.empty()) {
            // Count lines are not checked against what follows, and a blank line arrives here with
            // an empty kind.
            continue;
        } else {
            error = "unknown line '" + kind + "'";
            return false;
        }
    }
    if (!sawCommon) return error = "no common line", false;
    if (glyphs_.empty()) return error = "no characters", false;
    // Done after the loop because the info and common lines may come in either order.
    if (fontSize_ <= 0) fontSize_ = lineHeight_;
    return true;
}

// The pointer leads into this object's map, so the caller must keep the configuration alive while
// using it.
const BMFontConfiguration::Glyph* BMFontConfiguration::glyph(uint32_t codePoint) const {
    auto it = glyphs_.find(codePoint);
    return it == glyphs_.end() ? nullptr : &it->second;
}

// With a line height of 32, a missing character advances by 16, so text still takes up room.
float BMFontConfiguration::advance(uint32_t codePoint) const {
    const Glyph* g = glyph(codePoint);
    return g ? g->xAdvance : lineHeight_ * 0.5f;
}

// The order of the pair matters: an amount given for A then V says nothing about V then A, which
// yields 0 unless listed itself.
float BMFontConfiguration::kerning(uint32_t first, uint32_t second) const {
    auto it = kerning_.find({first, second});
    return it == kerning_.end() ? 0.0f : it->second;
}

} // namespace engine
