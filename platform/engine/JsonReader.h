#pragma once
// Reading helpers over a JSON tree, as the reply parser uses them. A member
// that is missing gives the default; a member of another kind gives 0 where
// a number is asked for and the default where a text is asked for.
#include "engine/JsonDocument.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class JsonReader {
public:
    JsonReader() = delete;

    static const JsonValue* getMember(const JsonValue& object, const char* key);
    static bool hasMember(const JsonValue& object, const char* key);

    static int getInt(const JsonValue& object, const char* key, int defaultValue = 0);
    // A number member read as an int; the default when it is missing or of
    // another kind (a text, a list).
    static int getNumber(const JsonValue& object, const char* key, int defaultValue);
    static long long getInt64(const JsonValue& object, const char* key, long long defaultValue = 0);
    static double getDouble(const JsonValue& object, const char* key, double defaultValue = 0.0);
    static bool getBool(const JsonValue& object, const char* key, bool defaultValue = false);
    static std::string getString(const JsonValue& object, const char* key,
                                 const std::string& defaultValue = "");

    // The member when it is an array / an object, else null.
    static const JsonValue* getArray(const JsonValue& object, const char* key);
    static const JsonValue* getObject(const JsonValue& object, const char* key);

    // An object's members in document order (name, value); empty for others.
    static std::vector<std::pair<std::string, const JsonValue*>> members(const JsonValue& object);
    // An array's elements in order; empty for others.
    static std::vector<const JsonValue*> elements(const JsonValue& array);
    // At most `limit` of them; `beyond` (may be null) gets how many more there are.
    static std::vector<const JsonValue*> elements(const JsonValue& array, size_t limit, size_t* beyond);

    // A value itself read as a number (0 for other kinds) or text.
    static int asInt(const JsonValue& value);
    static long long asInt64(const JsonValue& value);
    static double asDouble(const JsonValue& value);
    static std::string asString(const JsonValue& value, const std::string& defaultValue = "");
};

} // namespace engine
