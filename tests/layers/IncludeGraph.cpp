/*
 * Finds quoted includes with a regex, line by line and without running the preprocessor, so an
 * include in an inactive #if branch counts too. parseRules turns the list text into the table of
 * permitted uses, and checkTree hands that table to a Checker. The Checker lists the tree once
 * when constructed, then resolves each include to a file on disk and compares the top folders of
 * the two files. checkPlatformIncludes is a separate pass that needs no rules, only the names of
 * the headers in the platform folders. Both passes return their findings as Violation values.
 */
#include "IncludeGraph.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

namespace fs = std::filesystem;

namespace layers {

namespace {

bool isSource(const fs::path& p) {
    const std::string ext = p.extension().string();
    return ext == ".h" || ext == ".hpp" || ext == ".ipp" || ext == ".cpp";
}

// Expects a lexically normal path, where ".." can remain only at the front: "a/../b.h" has become
// "b.h", while "../b.h" still starts with ".." and is refused.
bool insideTree(const fs::path& relative) {
    return !relative.empty() && relative.is_relative() && *relative.begin() != "..";
}

// "tool/UI_MsgBox.cpp" gives "tool". A file directly in the root gives an empty string, which
// parseRules never enters as a name.
std::string firstPart(const std::string& relative) {
    const size_t slash = relative.find('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

// Relative path under root of every source file, and the same files by name.
struct Tree {
    std::vector<std::string> files;
    std::map<std::string, std::vector<std::string>> byName;
};

Tree readTree(const fs::path& root) {
    Tree tree;
    for (const auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || !isSource(entry.path())) continue;
        const std::string relative = fs::relative(entry.path(), root).generic_string();
        tree.files.push_back(relative);
        tree.byName[entry.path().filename().string()].push_back(relative);
    }
    // Directory iteration has no specified order; sorting keeps the report the same from run to
    // run.
    std::sort(tree.files.begin(), tree.files.end());
    return tree;
}

class Checker {
public:
    Checker(const fs::path& root, const Rules& rules) : root_(root), rules_(rules), tree_(readTree(root)) {}

    // found_ is not cleared, so call this once per Checker.
    std::vector<Violation> run() {
        for (const std::string& file : tree_.files) checkFile(file);
        return found_;
    }

private:
    void checkFile(const std::string& file) {
        const std::string from = firstPart(file);
        // Returning here also guards checkInclude, whose uses.at(from) would throw for an unlisted
        // folder.
        if (!rules_.uses.count(from)) {
            add(file, 0, "", "is not in a subsystem folder");
            return;
        }
        static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
        std::ifstream in(root_ / file);
        std::string line;
        for (int number = 1; std::getline(in, line); ++number) {
            std::smatch m;
            if (std::regex_search(line, m, quoted)) checkInclude(file, from, number, m[1].str());
        }
    }

    void checkInclude(const std::string& file, const std::string& from, int line, const std::string& include) {
        const std::string target = headerOf(file, include);
        if (target.empty()) return;  // not a header of the tree
        // Not a return: one include can give two violations. If "UI_MsgBox.h" in net/A.cpp
        // resolves to "tool/UI_MsgBox.h", the missing folder is reported here and the edge from
        // net to tool is still checked below.
        if (target != include) add(file, line, include, "does not name its folder (write \"" + target + "\")");
        const std::string to = firstPart(target);
        if (to == from || rules_.uses.at(from).count(to)) return;
        // The key holds the include as written, not the resolved path, and it excuses only the
        // forbidden edge.
        if (rules_.exceptions.count(file + "|" + include)) return;
        add(file, line, include, from + " may not include " + to);
    }

    // The tree's header an include names, or empty when it names none: the
    // path itself, the path next to the including file, or a header of that
    // file name anywhere in the tree.
    std::string headerOf(const std::string& file, const std::string& include) const {
        if (include.empty()) return std::string();
        const fs::path named = fs::path(include).lexically_normal();
        if (insideTree(named) && fs::is_regular_file(root_ / named)) return named.generic_string();
        // From net/B.cpp, "../tool/A.h" becomes "tool/A.h". That differs from the written text, so
        // checkInclude reports it even though the file was found.
        const fs::path beside = (fs::path(file).parent_path() / include).lexically_normal();
        if (insideTree(beside) && fs::is_regular_file(root_ / beside)) return beside.generic_string();
        // Only the last part of the include counts here, so "old/Node.h" still finds
        // "engine/Node.h".
        auto same = tree_.byName.find(named.filename().string());
        return same == tree_.byName.end() ? std::string() : same->second.front();
    }

    void add(const std::string& file, int line, const std::string& include, const std::string& reason) {
        found_.push_back(Violation{file, line, include, reason});
    }

    fs::path root_;
    // Held by reference: the Rules must outlive the Checker.
    const Rules& rules_;
    Tree tree_;
    std::vector<Violation> found_;
};

std::vector<std::string> words(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string word; in >> word;) out.push_back(word);
    return out;
}

} // namespace

Rules parseRules(const std::string& text, std::vector<std::string>* errors) {
    // The whole line must match, so a digit in a name or a "#" after the uses makes the line an
    // error. "name:" with no uses is valid.
    static const std::regex entry(R"re(^\s*([a-z_]+):([a-z_\s]*)$)re");
    Rules rules;
    std::istringstream lines(text);
    std::string line;
    for (int number = 1; std::getline(lines, line); ++number) {
        const std::string where = "line " + std::to_string(number) + ": ";
        const size_t first = line.find_first_not_of(" \t");
        if (first == std::string::npos || line[first] == '#') continue;
        std::smatch m;
        if (!std::regex_match(line, m, entry)) {
            errors->push_back(where + "not \"name: used...\"");
            continue;
        }
        const std::string name = m[1].str();
        if (rules.uses.count(name)) {
            errors->push_back(where + name + " is listed twice");
            continue;
        }
        // Creates the entry even when no uses follow, which makes the name known to later lines.
        // It also means the name now finds itself, hence the separate used == name test below. As
        // a use must already be listed, the accepted uses cannot form a cycle.
        std::set<std::string>& uses = rules.uses[name];
        for (const std::string& used : words(m[2].str())) {
            if (used == name || !rules.uses.count(used))
                errors->push_back(where + name + " uses " + used + ", which is not listed above it");
            else
                uses.insert(used);
        }
    }
    return rules;
}

std::string Violation::text() const {
    std::string out = file;
    if (line > 0) out += ":" + std::to_string(line);
    if (!include.empty()) out += ": #include \"" + include + "\"";
    return out + ": " + reason;
}

std::vector<Violation> checkTree(const std::string& root, const Rules& rules) { return Checker(root, rules).run(); }

std::vector<Violation> checkPlatformIncludes(const std::string& project, const std::vector<std::string>& tops) {
    const fs::path base(project);
    // Header name -> the platform folder that holds it.
    std::map<std::string, std::string> platform;
    // A missing platform folder throws here, whereas a missing top is skipped below.
    for (const auto& folder : fs::directory_iterator(base / "platform")) {
        if (!folder.is_directory()) continue;
        for (const auto& entry : fs::directory_iterator(folder.path()))
            if (entry.is_regular_file() && isSource(entry.path()))
                platform[entry.path().filename().string()] = folder.path().filename().string();
    }
    static const std::regex quoted(R"re(^\s*#\s*include\s*"([^"]+)")re");
    std::vector<Violation> found;
    for (const std::string& top : tops) {
        if (!fs::is_directory(base / top)) continue;
        std::vector<std::string> files;
        for (const auto& entry : fs::recursive_directory_iterator(base / top))
            if (entry.is_regular_file() && isSource(entry.path()))
                files.push_back(fs::relative(entry.path(), base).generic_string());
        std::sort(files.begin(), files.end());
        for (const std::string& file : files) {
            std::ifstream in(base / file);
            std::string line;
            for (int number = 1; std::getline(in, line); ++number) {
                std::smatch m;
                if (!std::regex_search(line, m, quoted)) continue;
                const std::string include = m[1].str();
                // Keys are bare file names, so "Node.h" can match but "engine/Node.h" cannot and
                // passes.
                auto header = platform.find(include);
                if (header == platform.end()) continue;
                // Files under platform/ don't get this exemption: they must name the folder even
                // for a header beside them.
                if (fs::is_regular_file((base / file).parent_path() / include) &&
                    firstPart(file) != "platform")
                    continue;  // a header of that name beside the file, not the platform's
                found.push_back(Violation{file, number, include,
                                          "names no folder (write \"" + header->second + "/" + include + "\")"});
            }
        }
    }
    return found;
}

} // namespace layers
