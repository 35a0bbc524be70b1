#pragma once
// Splits a line of a touch script into words: spaces separate them, double
// quotes keep spaces inside one (\" and \\ inside quotes), and # outside
// quotes starts a comment to the end of the line.
#include <string>
#include <vector>

namespace play {

bool splitScriptTokens(const std::string& line, std::vector<std::string>& out, std::string& error);
// The text as one word that splitScriptTokens reads back as it is: quoted
// when it is empty or holds a separator, a quote or a #.
std::string scriptWord(const std::string& text);

} // namespace play
