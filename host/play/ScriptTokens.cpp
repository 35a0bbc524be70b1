/*
 * Splits script lines into words and quotes single words for the way back. Both directions use the
 * same separator list, so a separator added there is also quoted by scriptWord.
 */
#include "ScriptTokens.h"

#include <cstring>

namespace play {

namespace {

// The characters that end a word outside quotes.
const char kSeparators[] = " \t\r";

// strchr also matches the list's closing zero, so a zero character has to be ruled out first.
bool isSeparator(char c) { return c != '\0' && std::strchr(kSeparators, c) != nullptr; }

} // namespace

bool splitScriptTokens(const std::string& line, std::vector<std::string>& out, std::string& error) {
    out.clear();
    std::string word;
    // inWord is kept apart from the word's text so that "" yields an empty word instead of none.
    bool inWord = false, quoted = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (quoted) {
            // Only these two pairs are escapes; any other backslash is kept as it stands.
            if (c == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\')) {
                word += line[++i];
            } else if (c == '"') {
                quoted = false;
            } else {
                word += c;
            }
            continue;
        }
        // Also ends a word in progress: a#b gives the word a.
        if (c == '#') break;
        if (isSeparator(c)) {
            if (inWord) out.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"')
            quoted = true;
        else
            word += c;
    }
    if (quoted) {
        error = "a quote is not closed";
        return false;
    }
    if (inWord) out.push_back(word);
    return true;
}

std::string scriptWord(const std::string& text) {
    // A backslash alone needs no quotes, since it is an ordinary character outside them.
    if (!text.empty() && text.find_first_of(std::string(kSeparators) + "\"#") == std::string::npos) return text;
    std::string out = "\"";
    for (char c : text) {
        if (c == '"' || c == '\\') out += '\\';
        out += c;
    }
    return out + "\"";
}

} // namespace play
