#include "JsonDocument.h"

#include <rapidjson/error/en.h>

namespace engine {

bool JsonDocument::parse(const std::string& text) {
    return parse(text.data(), text.size());
}

bool JsonDocument::parse(const char* data, size_t size) {
    doc_.SetNull();
    error_.clear();
    valid_ = false;
    if (!data || size == 0) {
        error_ = "empty text";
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
