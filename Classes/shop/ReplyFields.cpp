/*
 * Reads single members of a reply object, writing the fallback to the output first so that it is
 * defined even when the read fails.
 */
#include "shop/ReplyFields.h"

bool ReplyFields::readInt(const engine::JsonValue& object, const char* key, int fallback, int* out) {
    *out = fallback;
    // A missing member succeeds with the fallback, but a value that is no object at all fails.
    if (!object.IsObject() || !object.HasMember(key)) return object.IsObject();
    const engine::JsonValue& v = object[key];
    if (!v.IsInt()) return false;
    *out = v.GetInt();
    return true;
}

bool ReplyFields::readText(const engine::JsonValue& object, const char* key, const std::string& fallback,
                           std::string* out) {
    *out = fallback;
    if (!object.IsObject() || !object.HasMember(key)) return object.IsObject();
    const engine::JsonValue& v = object[key];
    if (!v.IsString()) return false;
    out->assign(v.GetString(), v.GetStringLength());
    return true;
}

// The result points into the caller's document and must not outlive it.
bool ReplyFields::readList(const engine::JsonValue& object, const char* key, const engine::JsonValue** out) {
    *out = nullptr;
    if (!object.IsObject() || !object.HasMember(key)) return object.IsObject();
    const engine::JsonValue& v = object[key];
    if (!v.IsArray()) return false;
    *out = &v;
    return true;
}
