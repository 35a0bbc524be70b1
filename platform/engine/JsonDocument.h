#pragma once
// A parsed JSON text (RapidJSON) that owns its tree. Object members keep
// their document order. The parse is iterative, so nesting never grows the
// stack, and bounded: a text longer or nested deeper than its limits is
// refused before a tree is built.
#include <rapidjson/document.h>

#include <string>

namespace engine {

using JsonValue = rapidjson::Value;

class JsonDocument {
public:
    struct Limits {
        size_t maxBytes = 16u * 1024u * 1024u;
        int maxDepth = 64;  // arrays and objects inside each other
    };

    JsonDocument() = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // False (with an error text) when the text is not one JSON value or
    // exceeds the limits.
    bool parse(const std::string& text);
    bool parse(const char* data, size_t size);
    bool parse(const char* data, size_t size, const Limits& limits);
    // The deepest nesting of arrays and objects in a text (strings skipped),
    // counted no further than limit + 1.
    static int nestingDepth(const char* data, size_t size, int limit);
    bool isValid() const { return valid_; }
    // The top value; null when the last parse failed.
    const JsonValue& root() const;
    const std::string& error() const { return error_; }
    rapidjson::Document& document() { return doc_; }

private:
    rapidjson::Document doc_;
    bool valid_ = false;
    std::string error_;
};

} // namespace engine
