/*
 * Turns a team text into a JSON array by streaming it through a rapidjson writer, with no document
 * tree in between. heroList cuts the text into segments, writeHero walks the fields of one segment
 * in text order, and the number helpers check each field before its value is written. The first
 * bad field makes every level return false, so the half-written buffer is dropped.
 */
#include "TeamOpponent.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <vector>

namespace gameserver {

namespace {

// 7 head fields, 4 slots of 6 (id, level, three bonuses, skill) and the last id: 7 + 24 + 1 = 32.
// Changing a key table changes this sum.
constexpr size_t kFields = 32;

const char* const kHeadKeys[] = {"npcId", "siteId", "star", "hpLvl", "atkLvl", "defLvl", "txLvl"};

struct SlotKeys {
    const char* id;
    const char* lvl;
};
const SlotKeys kSlots[] = {{"aid", "alvl"}, {"did", "dlvl"}, {"jid", "jlvl"}, {"bid", "blvl"}};
const char* const kBonusSuffixes[] = {"_ahp", "_aap", "_adef"};

// Keeps empty pieces: "1,,2" gives three, and an empty text gives one empty piece.
std::vector<std::string> split(const std::string& text, char separator) {
    std::vector<std::string> out;
    size_t begin = 0;
    for (;;) {
        const size_t end = text.find(separator, begin);
        if (end == std::string::npos) {
            out.push_back(text.substr(begin));
            return out;
        }
        out.push_back(text.substr(begin, end - begin));
        begin = end + 1;
    }
}

bool wholeNumber(const std::string& field, int* out) {
    if (field.empty()) return false;
    // strtoll leaves errno alone on success, so an old error would otherwise refuse a good number.
    errno = 0;
    char* end = nullptr;
    const long long value = std::strtoll(field.c_str(), &end, 10);
    if (errno != 0 || *end != '\0' || value < INT_MIN || value > INT_MAX) return false;
    *out = static_cast<int>(value);
    return true;
}

// Digits with at most one point and a leading minus, of a finite double
// (309 digits and more are not).
bool decimal(const std::string& field, double* out) {
    size_t digits = 0;
    size_t points = 0;
    for (size_t i = 0; i < field.size(); ++i) {
        const char c = field[i];
        if (c >= '0' && c <= '9')
            ++digits;
        else if (c == '.')
            ++points;
        else if (c != '-' || i != 0)
            return false;
    }
    // "-" and "." have no digit and fail; "-.5" and "5." pass.
    if (digits == 0 || points > 1) return false;
    *out = std::strtod(field.c_str(), nullptr);
    return std::isfinite(*out);
}

using Writer = rapidjson::Writer<rapidjson::StringBuffer>;

bool writeInt(Writer& w, const std::string& key, const std::string& field) {
    int value = 0;
    if (!wholeNumber(field, &value)) return false;
    return w.Key(key.c_str()) && w.Int(value);
}

bool writeHero(Writer& w, const std::string& segment) {
    const std::vector<std::string> f = split(segment, ',');
    // This check lets the reads below index f without bounds tests.
    if (f.size() != kFields) return false;
    if (!w.StartObject()) return false;
    size_t at = 0;
    for (const char* key : kHeadKeys)
        if (!writeInt(w, key, f[at++])) return false;
    // The first slot takes fields 7 to 12, the last 25 to 30, which leaves at on 31 for "xid".
    for (const SlotKeys& slot : kSlots) {
        const std::string id = slot.id;
        if (!writeInt(w, id, f[at++]) || !writeInt(w, slot.lvl, f[at++])) return false;
        for (const char* suffix : kBonusSuffixes)
            if (!writeInt(w, id + suffix, f[at++])) return false;
        double skill = 0;
        if (!decimal(f[at++], &skill)) return false;
        if (!w.Key((id + "_atx").c_str()) || !w.Double(skill)) return false;
    }
    return writeInt(w, "xid", f[at]) && w.EndObject();
}

} // namespace

bool TeamOpponent::heroList(const std::string& text, std::string* json, int* heroes) {
    rapidjson::StringBuffer buffer;
    Writer w(buffer);
    if (!w.StartArray()) return false;
    int count = 0;
    // Without this test split would yield one empty segment, and the empty team would be refused.
    if (!text.empty()) {
        for (const std::string& segment : split(text, '|')) {
            if (!writeHero(w, segment)) return false;
            ++count;
        }
    }
    if (!w.EndArray()) return false;
    // Outputs are set only once the whole array is written.
    if (json) *json = buffer.GetString();
    if (heroes) *heroes = count;
    return true;
}

} // namespace gameserver
