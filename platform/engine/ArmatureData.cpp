/*
 * Reads skeleton descriptions from XML or JSON into the same structure and refuses malformed ones
 * with an error text. The XML side fills the structure from parser callbacks and remembers the
 * first fault, as a callback has no result to return; the JSON side walks the parsed tree and
 * returns at the first fault. Both end in the same validation, which sets the rules the rest of
 * the engine builds on: unique names, parents before children, limited nesting and usable
 * durations.
 */
#include "engine/ArmatureData.h"

#include "engine/JsonDocument.h"
#include "engine/JsonReader.h"
#include "engine/SAXParser.h"

#include <charconv>
#include <cmath>
#include <map>
#include <set>

namespace engine {

namespace {

// The whole text must be one finite number: "2.5" passes, while "", "2.5px", " 2" and "inf" fail.
// from_chars ignores the locale, so the decimal sign is always a point.
bool toFloat(const std::string& s, float& out) {
    const char* b = s.data();
    const char* e = b + s.size();
    // from_chars does not accept a leading plus sign.
    if (b < e && *b == '+') ++b;
    auto r = std::from_chars(b, e, out);
    return !s.empty() && r.ec == std::errc() && r.ptr == e && std::isfinite(out);
}

// A bone's z as an int; a z outside the int range is malformed.
bool toZ(float z, int& out) {
    // The bounds are powers of two that a float holds exactly; 2147483647 is not, so the upper one
    // is exclusive. NaN fails both comparisons and is refused. A cast from outside the range would
    // be undefined. The cast drops the fraction, so 2.7 becomes 2.
    if (!(z >= -2147483648.0f && z < 2147483648.0f)) return false;
    out = static_cast<int>(z);
    return true;
}

bool toBool(const std::string& s, bool& out) {
    // The comma stores the value first and then returns success, so "0" stores false and still
    // returns true.
    if (s == "1" || s == "true") return out = true, true;
    if (s == "0" || s == "false") return out = false, true;
    return false;
}

// Reads <skeleton>, <bone>, <display>, <movement>; everything else is a fault.
class XmlReader : public SAXDelegator {
public:
    explicit XmlReader(ArmatureData& d) : data(d) {}

    void startElement(const std::string& name, const SAXAttributes& atts) override {
        // After a fault the remaining elements are ignored, so the first error stands.
        if (!error.empty()) return;
        // Counts the element being opened: the root is at 1, a bone or movement at 2 and a display
        // at 3.
        ++depth;
        if (name == "skeleton") {
            if (depth != 1) return fail("<skeleton> must be the root");
            sawSkeleton = true;
            for (const auto& a : atts) {
                if (a.first == "name") data.name = a.second;
                else if (!number(a, "width", data.width) && !number(a, "height", data.height) &&
                         !number(a, "originX", data.originX) && !number(a, "originY", data.originY))
                    if (!error.empty()) return;
            }
        } else if (name == "bone") {
            if (depth != 2) return fail("<bone> outside <skeleton>");
            data.bones.emplace_back();
            BoneData& b = data.bones.back();
            for (const auto& a : atts) {
                if (a.first == "name") b.name = a.second;
                else if (a.first == "parent") b.parent = a.second;
                else if (a.first == "z") {
                    float z = 0;
                    if (!toFloat(a.second, z) || !toZ(z, b.z)) return fail("bad z '" + a.second + "'");
                } else {
                    // Used for its short circuit: y is tried only when the attribute is not x. A
                    // bad value shows up in error, not in the result.
                    number(a, "x", b.x) || number(a, "y", b.y);
                }
                if (!error.empty()) return;
            }
        } else if (name == "display") {
            if (depth != 3 || data.bones.empty()) return fail("<display> outside <bone>");
            std::string frame;
            for (const auto& a : atts) {
                if (a.first == "frame") frame = a.second;
            }
            // Goes to the bone added last, so displays keep document order. Without a frame
            // attribute the entry is an empty name.
            data.bones.back().displays.push_back(frame);
        } else if (name == "movement") {
            if (depth != 2) return fail("<movement> outside <skeleton>");
            MovementData m;
            // Kept apart from the value because 0 is a valid duration and cannot stand for a
            // missing one.
            bool hasDuration = false;
            for (const auto& a : atts) {
                if (a.first == "name") m.name = a.second;
                else if (a.first == "duration") {
                    if (!toFloat(a.second, m.duration)) return fail("bad duration '" + a.second + "'");
                    hasDuration = true;
                } else if (a.first == "loop") {
                    if (!toBool(a.second, m.loop)) return fail("bad loop '" + a.second + "'");
                }
            }
            if (!hasDuration) return fail("movement '" + m.name + "' has no duration");
            data.movements.push_back(m);
        } else {
            // Unknown elements are refused, although unknown attributes are let through.
            fail("unknown element <" + name + ">");
        }
    }

    void endElement(const std::string&) override { --depth; }
    void textHandler(const char*, int) override {}

    ArmatureData& data;
    std::string error;
    bool sawSkeleton = false;

private:
    // True when the attribute was this number (and read it).
    bool number(const std::pair<std::string, std::string>& a, const char* key, float& out) {
        if (a.first != key) return false;
        if (!toFloat(a.second, out)) fail(std::string("bad ") + key + " '" + a.second + "'");
        return true;
    }
    void fail(const std::string& why) {
        // Keeps the first fault, since later ones may only follow from it.
        if (error.empty()) error = why;
    }
    int depth = 0;
};

// A missing key counts as success and leaves out at the value it had, so the structure's defaults
// stand.
bool jsonNumber(const JsonValue& obj, const char* key, float& out, std::string& error) {
    const JsonValue* v = JsonReader::getMember(obj, key);
    if (!v) return true;
    if (!v->IsNumber()) {
        error = std::string("'") + key + "' is not a number";
        return false;
    }
    out = static_cast<float>(v->GetDouble());
    // Tested after the narrowing, because a value such as 1e39 is finite as a double but not as a
    // float. The right side sets the error and yields false.
    return std::isfinite(out) || (error = std::string("'") + key + "' is not finite", false);
}

} // namespace

// The pointer leads into the movements list and is valid only until that list changes. Null when
// the name is not there.
const MovementData* ArmatureData::findMovement(const std::string& movement) const {
    for (const auto& m : movements) {
        if (m.name == movement) return &m;
    }
    return nullptr;
}

// The position in data order, or -1. Names are unique after validation, so the first match is the
// only one.
int ArmatureData::movementIndex(const std::string& movement) const {
    for (size_t i = 0; i < movements.size(); ++i) {
        if (movements[i].name == movement) return static_cast<int>(i);
    }
    return -1;
}

// The reader writes straight into out, which is cleared first. After a failure out may hold part
// of the data, so use it only when the result is true.
bool ArmatureData::parseXml(const std::string& text, ArmatureData& out, std::string& error) {
    out = ArmatureData();
    XmlReader reader(out);
    SAXParser parser;
    parser.setDelegator(&reader);
    // A syntax error is reported ahead of a fault the reader found earlier in the same text.
    if (!parser.parseText(text.data(), text.size())) {
        error = parser.lastError();
        return false;
    }
    if (!reader.error.empty()) {
        error = reader.error;
        return false;
    }
    // A different root element has already failed in the reader; this catches a text in which the
    // parser reported no element.
    if (!reader.sawSkeleton) {
        error = "no <skeleton>";
        return false;
    }
    return out.validate(error);
}

// Clears out first and fills it as it goes, so a failure can leave it partly filled, as with the
// XML side.
bool ArmatureData::parseJson(const std::string& text, ArmatureData& out, std::string& error) {
    out = ArmatureData();
    JsonDocument doc;
    if (!doc.parse(text)) {
        error = doc.error();
        return false;
    }
    const JsonValue& root = doc.root();
    if (!root.IsObject()) {
        error = "not an object";
        return false;
    }
    out.name = JsonReader::getString(root, "name");
    if (!jsonNumber(root, "width", out.width, error) || !jsonNumber(root, "height", out.height, error) ||
        !jsonNumber(root, "originX", out.originX, error) || !jsonNumber(root, "originY", out.originY, error)) {
        return false;
    }
    // A null result leaves the list empty and is not a fault; the same goes for the bones,
    // displays and movements below.
    if (const JsonValue* sheets = JsonReader::getArray(root, "sheets")) {
        for (const JsonValue* s : JsonReader::elements(*sheets)) {
            // The comma assigns the error text and then returns false; the other checks below use
            // the same form.
            if (!s->IsString()) return error = "a sheet is not a text", false;
            out.sheets.push_back(JsonReader::asString(*s));
        }
    }
    if (const JsonValue* bones = JsonReader::getArray(root, "bones")) {
        for (const JsonValue* b : JsonReader::elements(*bones)) {
            if (!b->IsObject()) return error = "a bone is not an object", false;
            BoneData bd;
            bd.name = JsonReader::getString(*b, "name");
            bd.parent = JsonReader::getString(*b, "parent");
            // Read as a float like the other numbers, then passed through the range check the XML
            // side uses.
            float z = 0;
            if (!jsonNumber(*b, "x", bd.x, error) || !jsonNumber(*b, "y", bd.y, error) ||
                !jsonNumber(*b, "z", z, error)) {
                return false;
            }
            if (!toZ(z, bd.z)) return error = "bone '" + bd.name + "' has a z out of range", false;
            if (const JsonValue* displays = JsonReader::getArray(*b, "displays")) {
                for (const JsonValue* d : JsonReader::elements(*displays)) {
                    if (!d->IsString()) return error = "a display is not a text", false;
                    bd.displays.push_back(JsonReader::asString(*d));
                }
            }
            out.bones.push_back(bd);
        }
    }
    if (const JsonValue* movements = JsonReader::getArray(root, "movements")) {
        for (const JsonValue* m : JsonReader::elements(*movements)) {
            if (!m->IsObject()) return error = "a movement is not an object", false;
            MovementData md;
            md.name = JsonReader::getString(*m, "name");
            const JsonValue* d = JsonReader::getMember(*m, "duration");
            // Required, unlike the numbers read through jsonNumber, where a missing key keeps its
            // default.
            if (!d || !d->IsNumber()) return error = "movement '" + md.name + "' has no duration", false;
            // A value too large for a float is caught by the finite check in validate().
            md.duration = static_cast<float>(d->GetDouble());
            const JsonValue* l = JsonReader::getMember(*m, "loop");
            if (l && !l->IsBool()) return error = "movement '" + md.name + "' loop is not a boolean", false;
            // A missing loop means play once. Only a real JSON boolean is accepted here, while the
            // XML side also takes "1" and "0".
            md.loop = l && l->GetBool();
            out.movements.push_back(md);
        }
    }
    return out.validate(error);
}

bool ArmatureData::validate(std::string& error) {
    // Written as a negated comparison so that NaN is refused along with negative sizes.
    if (!(width >= 0.0f) || !(height >= 0.0f)) return error = "negative size", false;
    // Holds the bones seen so far with their nesting depth: a root bone has 1, its child 2 and a
    // grandchild 3.
    std::map<std::string, int> boneDepths;
    for (const auto& b : bones) {
        if (b.name.empty()) return error = "a bone has no name", false;
        int depth = 1;
        if (!b.parent.empty()) {
            auto parent = boneDepths.find(b.parent);
            // Armature::buildBones relies on this order. It also rules out cycles: a bone that
            // names itself or a later bone as parent is not in the map yet and fails here.
            if (parent == boneDepths.end())
                return error = "bone '" + b.name + "' comes before its parent '" + b.parent + "'", false;
            depth = parent->second + 1;
        }
        // A depth equal to the limit still passes.
        if (depth > kMaxBoneDepth)
            return error = "bones nest deeper than " + std::to_string(kMaxBoneDepth), false;
        // emplace leaves an existing entry alone and reports it, so the lookup for duplicates and
        // the insertion are one step.
        if (!boneDepths.emplace(b.name, depth).second) return error = "two bones named '" + b.name + "'", false;
    }
    std::set<std::string> movementNames;
    for (const auto& m : movements) {
        if (m.name.empty()) return error = "a movement has no name", false;
        // Zero is allowed. The negated comparison refuses NaN, and the second test refuses
        // infinity.
        if (!(m.duration >= 0.0f) || !std::isfinite(m.duration)) {
            return error = "movement '" + m.name + "' has a bad duration", false;
        }
        if (!movementNames.insert(m.name).second) return error = "two movements named '" + m.name + "'", false;
    }
    return true;
}

} // namespace engine
