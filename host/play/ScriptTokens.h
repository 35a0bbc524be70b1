#pragma once
// Splits a line of a touch script into words: spaces separate them, double
// quotes keep spaces inside one (\" and \\ inside quotes), and # outside
// quotes starts a comment to the end of the line.
#include <string>
#include <vector>

namespace play {

bool splitScriptTokens(const std::string& line, std::vector<std::string>& out, std::string& error);
// A word as a script writes it: in quotes when it is empty or holds a space,
// a tab, a quote or a #.
std::string quotedScriptWord(const std::string& word);

} // namespace play
