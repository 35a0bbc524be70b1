/*
 * Follows a dotted path through a JSON report and gives the value it ends at as text. Both public
 * functions cut the path with stepsOf, so they agree on what a step is. The report is parsed anew
 * at each call and nothing is kept.
 */
#include "ReportValue.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdlib>
#include <sstream>
#include <vector>

namespace play {

namespace {

// getline gives no last empty piece after a closing dot, so it is added by hand: "a." becomes
// {"a", ""}, which isPath then refuses.
std::vector<std::string> stepsOf(const std::string& path) {
    std::vector<std::string> steps;
    std::istringstream in(path);
    for (std::string step; std::getline(in, step, '.');) steps.push_back(step);
    if (!path.empty() && path.back() == '.') steps.push_back("");
    return steps;
}

// Digits only, so strtoul never sees a sign or trailing letters.
bool isIndex(const std::string& step) { return !step.empty() && step.find_first_not_of("0123456789") == std::string::npos; }

// A string loses its JSON quotes here, so the string "1" and the number 1 read the same.
std::string textOf(const rapidjson::Value& v) {
    if (v.IsString()) return std::string(v.GetString(), v.GetStringLength());
    rapidjson::StringBuffer buf;
    rapidjson::Writer<rapidjson::StringBuffer> w(buf);
    v.Accept(w);
    return buf.GetString();
}

} // namespace

bool ReportValue::isPath(const std::string& path, std::string& error) {
    for (const std::string& step : stepsOf(path)) {
        if (step.empty()) {
            error = "not a report path (members and indexes between dots): " + path;
            return false;
        }
    }
    if (path.empty()) error = "needs a report path";
    return !path.empty();
}

// text is set only on success. With {"a":[5,6]}, "a.1" gives 6, while "a.2" fails with "the report
// has no a.2". In an object a step of digits is a member name, not an index.
bool ReportValue::at(const std::string& report, const std::string& path, std::string& text, std::string& error) {
    rapidjson::Document doc;
    doc.Parse(report.c_str(), report.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        error = "the report is not a JSON object";
        return false;
    }
    const rapidjson::Value* v = &doc;
    std::string walked;
    for (const std::string& step : stepsOf(path)) {
        walked += (walked.empty() ? "" : ".") + step;
        if (v->IsObject() && v->HasMember(step.c_str())) {
            v = &(*v)[step.c_str()];
        } else if (v->IsArray() && isIndex(step) && std::strtoul(step.c_str(), nullptr, 10) < v->Size()) {
            v = &(*v)[static_cast<rapidjson::SizeType>(std::strtoul(step.c_str(), nullptr, 10))];
        } else {
            error = "the report has no " + walked;
            return false;
        }
    }
    text = textOf(*v);
    return true;
}

} // namespace play
