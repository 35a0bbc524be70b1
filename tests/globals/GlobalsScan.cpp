/*
 * Runs objdump on static libraries and reports the writable variables that have no reset
 * registration. readTable() splits each archive's data symbols into marker variables, which show
 * that a registration exists, and candidates. scanLibraries() matches the two only after all
 * archives are read, because the marker of a global may sit in a later one. A candidate passes
 * through a marker in its own object file, through a marker elsewhere if its binding is global, or
 * through a naming rule. If objdump fails, the scan stops with ok still false and the error set.
 */
#include "GlobalsScan.h"

#include "TestSupport.h"

#include <algorithm>
#include <filesystem>
#include <map>
#include <cctype>
#include <set>
#include <sstream>

#ifndef ZAMO_OBJDUMP
#define ZAMO_OBJDUMP "objdump"
#endif

namespace globalstest {

namespace {

// A data symbol whose last name part starts with this is a marker, and the rest is the variable it
// covers: zamoReset_count covers count.
const std::string kMarker = "zamoReset_";

// Only the prefix is matched; the reason is there for whoever reads the table.
struct Exemption {
    const char* prefix;
    const char* reason;
};

// Symbols left without a registration by a naming rule.
const Exemption kExemptPrefixes[] = {
    {"Singleton<", "registers its reset when it makes the instance"},
    {"zamo_start_", "a subsystem's start when the game library loads"},
};

// Symbols the compiler, the sanitizers and library headers make.
bool isToolchainSymbol(const std::string& name) {
    static const char* const kPrefixes[] = {
        "guard variable for ", "__asan", "__odr_asan", "__ubsan", ".L", "_GLOBAL__", "__tls_guard",
        "std::", "__gnu_cxx::", "rapidjson::", "typeinfo ", "vtable ", "__dso_handle", "__sancov",
        "DW.ref."};
    // rfind with position 0 is a starts-with test, made on the full demangled name.
    for (const char* p : kPrefixes)
        if (name.rfind(p, 0) == 0) return true;
    return false;
}

bool isWritableSection(const std::string& section) {
    // Must come before the loop, where the ".data." prefix would accept it. This section is
    // read-only once relocations are done.
    if (section.rfind(".data.rel.ro", 0) == 0) return false;
    for (const char* s : {".data", ".bss", ".tdata", ".tbss"}) {
        const std::string base = s;
        // The added dot accepts per-variable sections such as .bss.counter but not an unrelated
        // name that merely begins with the same letters.
        if (section == base || section.rfind(base + ".", 0) == 0) return true;
    }
    return false;
}

// Names like kTag are constants by the project's naming.
bool isNamedConstant(const std::string& name) {
    // kTag passes, while key and a lone k do not.
    return name.size() > 1 && name[0] == 'k' && name[1] >= 'A' && name[1] <= 'Z';
}

bool isExempt(const std::string& symbol) {
    for (const Exemption& e : kExemptPrefixes)
        if (symbol.rfind(e.prefix, 0) == 0) return true;
    // The prefixes above are compared with the full name, but this rule looks at the last part, so
    // a constant inside a function or class passes as well.
    return isNamedConstant(lastNamePart(symbol));
}

struct Symbol {
    std::string library;
    std::string object;
    std::string name;
    // Whether the symbol is visible outside its object file, which decides if a marker in another
    // file may cover it.
    bool global;
};

// Markers are kept twice: by object for file-local variables, whose names can repeat between
// files, and by name alone for global ones.
struct Tables {
    std::vector<Symbol> writable;
    std::set<std::pair<std::string, std::string>> markedIn;  // (library/object, name)
    std::set<std::string> markedAnywhere;
};

struct SymbolLine {
    std::string flags;  // seven columns: binding, ..., kind ('O' for data)
    std::string section;
    std::string name;
};

// "<address> <7 flags> <section>\t<size> <name>", as objdump -t prints it.
bool parseSymbolLine(const std::string& line, SymbolLine& out) {
    const size_t addressEnd = line.find(' ');
    // The nine columns are a space, seven flags and a space. With a 16-digit address the flags
    // start at column 17 and the section at 25.
    if (addressEnd == std::string::npos || addressEnd < 8 || line.size() < addressEnd + 9) return false;
    // Headings and other text lines drop out here, as their first word is not all hex digits.
    for (size_t i = 0; i < addressEnd; ++i)
        if (!std::isxdigit(static_cast<unsigned char>(line[i]))) return false;
    out.flags = line.substr(addressEnd + 1, 7);
    const size_t sectionStart = addressEnd + 9;
    const size_t tab = line.find('\t', sectionStart);
    if (tab == std::string::npos) return false;
    out.section = line.substr(sectionStart, tab - sectionStart);
    // The size stands between the tab and this space. All that follows is the name, which may
    // contain spaces once demangled.
    const size_t nameStart = line.find(' ', tab + 1);
    if (nameStart == std::string::npos) return false;
    out.name = line.substr(nameStart + 1);
    const std::string hidden = ".hidden ";
    // objdump prints the visibility in front of the name; left there, it would defeat the prefix
    // tests.
    if (out.name.rfind(hidden, 0) == 0) out.name.erase(0, hidden.size());
    return true;
}

bool readTable(const std::string& library, Tables& tables, std::string& error) {
    testsupport::CommandResult r = testsupport::runCommand(ZAMO_OBJDUMP, {"-t", "-C", library});
    if (r.exitCode != 0) {
        error = "objdump failed on " + library + ": " + r.err;
        return false;
    }
    std::istringstream in(r.out);
    std::string line, object;
    while (std::getline(in, line)) {
        // Each archive member opens with such a line. The member's name is remembered for the
        // symbols that follow, up to the next heading.
        const size_t format = line.find(":     file format ");
        if (format != std::string::npos) {
            object = line.substr(0, format);
            continue;
        }
        SymbolLine sym;
        if (!parseSymbolLine(line, sym)) continue;
        // Thread-local variables are accepted by their section, whatever their kind letter says.
        const bool isObject = sym.flags[6] == 'O' || sym.section == ".tbss" || sym.section == ".tdata";
        if (!isObject || !isWritableSection(sym.section) || isToolchainSymbol(sym.name)) continue;
        const std::string last = lastNamePart(sym.name);
        // Markers are writable data themselves, so they must be taken out here or they would be
        // reported as globals without a reset.
        if (last.rfind(kMarker, 0) == 0) {
            const std::string marked = last.substr(kMarker.size());
            tables.markedIn.insert({library + "/" + object, marked});
            tables.markedAnywhere.insert(marked);
            continue;
        }
        // In the first flag column g is a global symbol and u a unique global one, as used for
        // statics of templates and inline functions.
        tables.writable.push_back({library, object, sym.name, sym.flags[0] == 'g' || sym.flags[0] == 'u'});
    }
    return true;
}

} // namespace

std::string UnresetGlobal::text() const {
    return library + "(" + object + "): " + symbol + " has no reset; add ZAMO_RESET_TO_START(" +
           lastNamePart(symbol) + ") or ZAMO_RESET_WITH next to its definition (see GlobalReset.h)";
}

std::string lastNamePart(const std::string& symbol) {
    std::string s = symbol;
    const std::string tag = "[abi:cxx11]";
    // Removes each tag in turn, since both a function and the variable inside it can carry one.
    for (size_t at; (at = s.find(tag)) != std::string::npos;) s.erase(at, tag.size());
    const size_t sep = s.rfind("::");
    return sep == std::string::npos ? s : s.substr(sep + 2);
}

ScanResult scanLibraries(const std::vector<std::string>& libraries) {
    ScanResult result;
    Tables tables;
    for (const std::string& lib : libraries) {
        if (!readTable(lib, tables, result.error)) return result;
    }
    for (const Symbol& s : tables.writable) {
        // Counts registered and exempt variables too, so the total shows that the tables really
        // were read.
        ++result.globalsSeen;
        const std::string name = lastNamePart(s.name);
        if (tables.markedIn.count({s.library + "/" + s.object, name})) continue;
        // A file-local variable must not get this far on name alone: a marker for a namesake in
        // another file says nothing about it.
        if (s.global && tables.markedAnywhere.count(name)) continue;
        if (isExempt(s.name)) continue;
        result.unreset.push_back({s.library, s.object, s.name});
    }
    result.ok = true;
    return result;
}

std::vector<std::string> projectLibraries(const std::string& buildDir) {
    std::vector<std::string> out;
    for (const char* folder : {"Classes", "platform"}) {
        const std::filesystem::path root = std::filesystem::path(buildDir) / folder;
        std::error_code ec;
        // The error code replaces exceptions: a folder that is absent or unreadable ends the loop
        // and adds no libraries.
        for (auto it = std::filesystem::recursive_directory_iterator(root, ec);
             !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
            const std::filesystem::path& p = it->path();
            if (it->is_regular_file() && p.extension() == ".a" && p.filename().string().rfind("lib", 0) == 0)
                out.push_back(p.string());
        }
    }
    // Directory order is unspecified, so sorting keeps the reports the same from run to run.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace globalstest
