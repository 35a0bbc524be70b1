#pragma once
// What the tests of the host program read of it: a setting of the package
// assets' settings file, and the report the host prints last (--report).
#include <string>

#include <rapidjson/document.h>

#include "TestSupport.h"

namespace testsupport {

// The text of a key of the built package's settings.json; empty without it.
inline std::string packageSetting(const char* key) {
    rapidjson::Document doc;
    doc.Parse(readFile(assetsDir() + "/settings.json").c_str());
    if (doc.HasParseError() || !doc.HasMember(key) || !doc[key].IsString()) return "";
    return doc[key].GetString();
}

// The report is the last line the host prints; false when it is no object.
inline bool lastReport(const std::string& out, rapidjson::Document& doc) {
    std::string text = out;
    while (!text.empty() && text.back() == '\n') text.pop_back();
    const size_t start = text.rfind('\n');
    doc.Parse(text.c_str() + (start == std::string::npos ? 0 : start + 1));
    return !doc.HasParseError() && doc.IsObject();
}

} // namespace testsupport
