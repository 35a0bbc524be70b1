#pragma once
// A parsed JSON text (RapidJSON) that owns its tree. Object members keep
// their document order. Nesting depth does not grow the stack.
#include <rapidjson/document.h>

#include <string>

namespace engine {

using JsonValue = rapidjson::Value;

class JsonDocument {
public:
    JsonDocument() = default;
    JsonDocument(const JsonDocument&) = delete;
    JsonDocument& operator=(const JsonDocument&) = delete;

    // False (with an error text) when the text is not one JSON value.
    bool parse(const std::string& text);
    bool parse(const char* data, size_t size);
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
