#pragma once
// What a reply listener is called with: nothing, a reply child (its JSON
// node) or a decimal text, with the act of the reply child it came from.
// The kind is checked on every read: asking a text payload for JSON gives
// null. A payload and what it points to are valid during the call only.
#include "engine/JsonDocument.h"

#include <string>

class NetPayload {
public:
    enum class Kind { None, Json, Text };

    // No payload.
    NetPayload() = default;
    static NetPayload json(int act, const engine::JsonValue& node) {
        return NetPayload(Kind::Json, act, &node, nullptr);
    }
    // `value` must outlive the listeners' calls.
    static NetPayload text(int act, const std::string& value) {
        return NetPayload(Kind::Text, act, nullptr, &value);
    }

    Kind kind() const { return kind_; }
    // The act of the reply child the payload belongs to; 0 for no payload.
    int act() const { return act_; }
    bool isNull() const { return kind_ == Kind::None; }
    explicit operator bool() const { return kind_ != Kind::None; }

    // The reply child; null unless the payload is one.
    const engine::JsonValue* asJson() const { return kind_ == Kind::Json ? json_ : nullptr; }
    // The text; null unless the payload is one.
    const std::string* asText() const { return kind_ == Kind::Text ? text_ : nullptr; }

private:
    NetPayload(Kind kind, int act, const engine::JsonValue* json, const std::string* text)
        : kind_(kind), act_(act), json_(json), text_(text) {}

    Kind kind_ = Kind::None;
    int act_ = 0;
    const engine::JsonValue* json_ = nullptr;
    const std::string* text_ = nullptr;
};
