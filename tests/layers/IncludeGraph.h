#pragma once
// Reads the quoted includes of a source tree laid out like Classes/ (one
// folder per subsystem) and reports every include that goes against the
// subsystems' uses or does not name its folder.
#include <map>
#include <set>
#include <string>
#include <vector>

namespace layers {

struct Rules {
    // Subsystem folder -> the subsystems it may include besides itself.
    std::map<std::string, std::set<std::string>> uses;
    // Edges allowed although the uses forbid them: "file|include" (the file
    // relative to the tree), each with its reason where it is listed.
    std::set<std::string> exceptions;
};

// The rules of the list file's text (Classes/layers.txt): one line
// "name: used..." per subsystem in build order; '#' starts a comment line and
// blank lines are skipped. A line of another form, a name listed twice or a
// use of a subsystem not listed above it goes to errors ("line N: ...").
Rules parseRules(const std::string& text, std::vector<std::string>* errors);

struct Violation {
    std::string file;     // relative to the tree, e.g. "tool/UI_MsgBox.cpp"
    int line = 0;
    std::string include;  // as written
    std::string reason;

    std::string text() const;
};

// Every .h, .hpp, .ipp and .cpp file under root, in path order.
std::vector<Violation> checkTree(const std::string& root, const Rules& rules);

// Every source file under the project's folders `tops` that includes a header
// of a platform folder (platform/<folder>/Name.h) without naming its folder
// ("engine/Node.h"); files are named relative to the project.
std::vector<Violation> checkPlatformIncludes(const std::string& project, const std::vector<std::string>& tops);

} // namespace layers
