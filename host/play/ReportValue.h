#pragma once
// A value of the state report (the JSON object the report command prints)
// by its path, for the touch script's check command: members by name and
// array elements by index, separated by dots ("battle.outcome",
// "progress.stageStates.4.1"). The value's text is a string as it is, a
// number as JSON writes it, true, false or null, or the JSON text of an
// object or array.
#include <string>

namespace play {

class ReportValue {
public:
    // Whether the path is one (no empty step); false with the reason.
    static bool isPath(const std::string& path, std::string& error);
    // The text of the value at the path of the report; false with what is
    // missing.
    static bool at(const std::string& report, const std::string& path, std::string& text, std::string& error);
};

} // namespace play
