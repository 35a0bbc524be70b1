// A touch script: parsed, and what its commands say parses back to the same
// commands (each node query's text to the same query).
#include "FuzzSupport.h"
#include "NodeQuery.h"
#include "TouchScript.h"

#include <cstdlib>

namespace {

std::string textOf(const play::TouchScript& script) {
    std::string out;
    for (const play::ScriptCommand& command : script.commands()) out += command.text() + "\n";
    return out;
}

void queryReadsBack(const play::NodeQuery& query) {
    if (query.empty()) return;
    play::NodeQuery back;
    std::string error;
    if (!play::NodeQuery::parse(query.text(), back, error) || back.text() != query.text()) std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    play::TouchScript script;
    play::ScriptError error;
    if (!play::TouchScript::parse(std::string(reinterpret_cast<const char*>(data), size), script, error)) return 0;
    for (const play::ScriptCommand& command : script.commands()) {
        queryReadsBack(command.query);
        queryReadsBack(command.target.node);
        queryReadsBack(command.to.node);
    }
    // Numbers are written in a short form: the written script is the fixed
    // point, read back to itself.
    const std::string once = textOf(script);
    play::TouchScript again;
    if (!play::TouchScript::parse(once, again, error)) std::abort();
    const std::string twice = textOf(again);
    play::TouchScript third;
    if (!play::TouchScript::parse(twice, third, error) || textOf(third) != twice) std::abort();
    return 0;
}
