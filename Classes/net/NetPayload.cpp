/*
 * Builds payloads that hold only the address of the caller's node or text, never a copy.
 */
#include "NetPayload.h"

NetPayload NetPayload::json(int act, const engine::JsonValue& node) {
    NetPayload p;
    p.kind_ = Kind::Json;
    p.act_ = act;
    p.json_ = &node;
    return p;
}

NetPayload NetPayload::text(int act, const std::string& value) {
    NetPayload p;
    p.kind_ = Kind::Text;
    p.act_ = act;
    p.text_ = &value;
    return p;
}
