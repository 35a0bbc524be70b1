#pragma once
// Reads XML property lists (plist, dict, array, key, string, integer, real,
// true, false, date, data) into a Value tree.
#include "engine/Value.h"

#include <string>

namespace engine {

class PListReader {
public:
    // The whole document's top value; false (and a logged error) for
    // malformed input, with `out` left as nothing.
    static bool parseText(const std::string& text, Value& out, std::string* error = nullptr);

    // A file (full path or asset name) whose top value is a dictionary or an
    // array; empty when the file is missing, malformed or of the other kind.
    static ValueMap readMapFile(const std::string& path);
    static ValueVector readVectorFile(const std::string& path);
    static ValueMap readMapText(const std::string& text);
};

} // namespace engine
