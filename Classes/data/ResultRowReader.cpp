/*
 * Turns one column's text into a number with the C parsers, where a text that atoi or strtod can't
 * read gives 0 instead of an error.
 */
#include "data/ResultRowReader.h"

#include <cstdlib>

#include "data/ToolSeam.h"

int ResultRowReader::intOf(const std::string& text) { return std::atoi(text.c_str()); }

int64_t ResultRowReader::int64Of(const std::string& text) { return Tool::a2ll(text.c_str()); }

float ResultRowReader::floatOf(const std::string& text) {
    return static_cast<float>(std::strtod(text.c_str(), nullptr));
}

int ResultRowReader::truncatedOf(const std::string& text) {
    // Going through a double reads exponents too: "3.9" gives 3 and "1e3" gives 1000, where intOf
    // would stop at the "e" and give 1.
    return static_cast<int>(std::strtod(text.c_str(), nullptr));
}

std::vector<std::pair<int, int>> ResultRowReader::intPairs(const std::string& text) {
    std::vector<std::pair<int, int>> pairs;
    std::vector<std::string> pieces;
    Tool::split(text, "|", &pieces);
    for (const std::string& piece : pieces) {
        std::vector<std::string> parts;
        Tool::split(piece, ",", &parts);
        if (parts.size() < 2) continue;
        pairs.emplace_back(intOf(parts[0]), intOf(parts[1]));
    }
    return pairs;
}
