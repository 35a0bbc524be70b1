#pragma once
// Reads the symbol tables of static libraries and names each writable global
// that has no reset registration (see GlobalReset.h).
#include <string>
#include <vector>

namespace globalstest {

struct UnresetGlobal {
    std::string library;  // path of the archive
    std::string object;   // member, e.g. "Tool.cpp.o"
    std::string symbol;   // demangled
    std::string text() const;
};

struct ScanResult {
    bool ok = false;
    std::string error;  // set when the tables could not be read
    size_t globalsSeen = 0;
    std::vector<UnresetGlobal> unreset;
};

// The variable name a symbol ends with ("TextTable::shared()::table" gives
// "table"; ABI tags dropped).
std::string lastNamePart(const std::string& symbol);

ScanResult scanLibraries(const std::vector<std::string>& libraries);

// Every static library of the game and of the platform in the build folder.
std::vector<std::string> projectLibraries(const std::string& buildDir);

} // namespace globalstest
