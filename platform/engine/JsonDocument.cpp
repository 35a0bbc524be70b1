/*
 * Turns a text into the owned tree, after checks that build nothing: the text must not be empty,
 * too long or, by a plain scan of its brackets, too deep. The shorter overloads end in the one
 * with limits, which first resets tree, error and valid flag, so nothing of an earlier parse
 * outlives a new call.
 */
#include "engine/JsonDocument.h"

#include <rapidjson/error/en.h>

#include <algorithm>

namespace engine {

bool JsonDocument::parse(const std::string& text) {
    return parse(text.data(), text.size());
}

bool JsonDocument::parse(const char* data, size_t size) { return parse(data, size, Limits()); }

int JsonDocument::nestingDepth(const char* data, size_t size, int limit) {
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (size_t i = 0; i < size && deepest <= limit; ++i) {
        const char c = data[i];
        if (inString) {
            // The byte after a backslash is skipped, so in "a\"[" the inner quote does not end the
            // string and the bracket is not counted.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            deepest = std::max(deepest, ++depth);
        } else if (c == ']' || c == '}') {
            // Kinds are not matched here: "[}" counts as depth 1 and is left for the parser to
            // reject.
            --depth;
        }
    }
    return deepest;
}

bool JsonDocument::parse(const char* data, size_t size, const Limits& limits) {
    doc_.SetNull();
    error_.clear();
    valid_ = false;
    if (!data || size == 0) {
        error_ = "empty text";
        return false;
    }
    if (size > limits.maxBytes) {
        error_ = "text longer than " + std::to_string(limits.maxBytes) + " bytes";
        return false;
    }
    if (nestingDepth(data, size, limits.maxDepth) > limits.maxDepth) {
        error_ = "nested deeper than " + std::to_string(limits.maxDepth);
        return false;
    }
    doc_.Parse<rapidjson::kParseIterativeFlag>(data, size);
    if (doc_.HasParseError()) {
        error_ = std::string(rapidjson::GetParseError_En(doc_.GetParseError())) + " at offset " +
                 std::to_string(doc_.GetErrorOffset());
        doc_.SetNull();
        return false;
    }
    valid_ = true;
    return true;
}

const JsonValue& JsonDocument::root() const {
    return doc_;
}

} // namespace engine
