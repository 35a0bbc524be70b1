#pragma once
// Strict reads of a reply child's members for the flows that grant or charge
// on a server's word: a member that is missing takes its default, one that
// is present must be of the kind asked for (a whole number of int range, a
// text, a list) or the read fails and the caller refuses the whole child.
#include <string>

#include "engine/JsonDocument.h"

class ReplyFields {
public:
    ReplyFields() = delete;

    // False when the member is present and not a whole number of int range.
    static bool readInt(const engine::JsonValue& object, const char* key, int fallback, int* out);
    // False when the member is present and not a text.
    static bool readText(const engine::JsonValue& object, const char* key, const std::string& fallback,
                         std::string* out);
    // The member when it is a list; null when it is missing. False when it is
    // present and not a list.
    static bool readList(const engine::JsonValue& object, const char* key, const engine::JsonValue** out);
};
