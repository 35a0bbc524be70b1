/*
 * Looks up members and converts values, checking the kind before each typed read because
 * RapidJSON's getters assert on a wrong one. The keyed getters find the value with getMember and
 * pass it to the matching conversion, so a missing member and one of another kind can give
 * different results. Pointers handed out lead into the tree and hold only while the document lives
 * and that tree is unchanged.
 */
#include "engine/JsonReader.h"

#include <cmath>

namespace engine {

const JsonValue* JsonReader::getMember(const JsonValue& object, const char* key) {
    if (!key || !object.IsObject()) return nullptr;
    auto it = object.FindMember(key);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

bool JsonReader::hasMember(const JsonValue& object, const char* key) {
    return getMember(object, key) != nullptr;
}

long long JsonReader::asInt64(const JsonValue& value) {
    if (value.IsInt64()) return value.GetInt64();
    if (value.IsUint64()) return 0;  // beyond the signed range
    if (value.IsDouble()) {
        double d = value.GetDouble();
        // The bound lies just under 2^63 (about 9.22e18), so the cast below cannot overflow, which
        // would be undefined. The cast drops the fraction: 3.9 gives 3 and -3.9 gives -3.
        if (!std::isfinite(d) || std::fabs(d) >= 9.2e18) return 0;
        return static_cast<long long>(d);
    }
    return 0;
}

int JsonReader::asInt(const JsonValue& value) {
    if (value.IsInt()) return value.GetInt();
    // Doubles and wider integers take this path: 2.7 gives 2, while 3000000000 does not fit an int
    // and gives 0, neither clamped nor wrapped.
    long long v = asInt64(value);
    if (v > 2147483647LL || v < -2147483648LL) return 0;
    return static_cast<int>(v);
}

double JsonReader::asDouble(const JsonValue& value) {
    return value.IsNumber() ? value.GetDouble() : 0.0;
}

std::string JsonReader::asString(const JsonValue& value, const std::string& defaultValue) {
    if (!value.IsString()) return defaultValue;
    // The explicit length keeps what follows an embedded zero byte, where a plain C string would
    // end.
    return std::string(value.GetString(), value.GetStringLength());
}

int JsonReader::getInt(const JsonValue& object, const char* key, int defaultValue) {
    const JsonValue* v = getMember(object, key);
    return v ? asInt(*v) : defaultValue;
}

int JsonReader::getNumber(const JsonValue& object, const char* key, int defaultValue) {
    const JsonValue* v = getMember(object, key);
    // Only the kind decides about the default: a number outside the int range still reads as 0.
    return v && v->IsNumber() ? asInt(*v) : defaultValue;
}

long long JsonReader::getInt64(const JsonValue& object, const char* key, long long defaultValue) {
    const JsonValue* v = getMember(object, key);
    return v ? asInt64(*v) : defaultValue;
}

double JsonReader::getDouble(const JsonValue& object, const char* key, double defaultValue) {
    const JsonValue* v = getMember(object, key);
    return v ? asDouble(*v) : defaultValue;
}

bool JsonReader::getBool(const JsonValue& object, const char* key, bool defaultValue) {
    const JsonValue* v = getMember(object, key);
    if (!v) return defaultValue;
    if (v->IsBool()) return v->GetBool();
    // A number is true when its whole part is not zero, so 1 is true but 0.5 is false. A text,
    // even "true", and a JSON null give false whatever the default.
    return asInt64(*v) != 0;
}

std::string JsonReader::getString(const JsonValue& object, const char* key,
                                  const std::string& defaultValue) {
    const JsonValue* v = getMember(object, key);
    return v ? asString(*v, defaultValue) : defaultValue;
}

const JsonValue* JsonReader::getArray(const JsonValue& object, const char* key) {
    const JsonValue* v = getMember(object, key);
    return v && v->IsArray() ? v : nullptr;
}

const JsonValue* JsonReader::getObject(const JsonValue& object, const char* key) {
    const JsonValue* v = getMember(object, key);
    return v && v->IsObject() ? v : nullptr;
}

std::vector<std::pair<std::string, const JsonValue*>> JsonReader::members(const JsonValue& object) {
    std::vector<std::pair<std::string, const JsonValue*>> out;
    if (!object.IsObject()) return out;
    for (auto it = object.MemberBegin(); it != object.MemberEnd(); ++it) {
        out.emplace_back(std::string(it->name.GetString(), it->name.GetStringLength()), &it->value);
    }
    return out;
}

std::vector<const JsonValue*> JsonReader::elements(const JsonValue& array) {
    std::vector<const JsonValue*> out;
    if (!array.IsArray()) return out;
    for (auto it = array.Begin(); it != array.End(); ++it) out.push_back(&*it);
    return out;
}

std::vector<const JsonValue*> JsonReader::elements(const JsonValue& array, size_t limit, size_t* beyond) {
    std::vector<const JsonValue*> out;
    const size_t size = array.IsArray() ? array.Size() : 0;
    // With 10 elements and a limit of 8, beyond gets 2 and eight pointers are returned; a value
    // that is no array counts as size 0.
    if (beyond) *beyond = size > limit ? size - limit : 0;
    for (size_t i = 0; i < size && i < limit; ++i) out.push_back(&array[static_cast<rapidjson::SizeType>(i)]);
    return out;
}

} // namespace engine
