// Table texts used as printf formats: placeholders checked against arguments.
#include <gtest/gtest.h>

#include "data/TextFormat.h"

namespace {

using Args = std::vector<TextFormat::Arg>;

struct FormatCase {
    const char* fmt;
    Args args;
    const char* expected;
};

TEST(TextFormat, FormatsMatchingArguments) {
    const FormatCase cases[] = {
        {"no placeholders", {}, "no placeholders"},
        {"%i coins", {25}, "25 coins"},
        {"%d/%d", {3, 10}, "3/10"},
        {"%s+%.1f%%", {"HP", 12.5}, "HP+12.5%"},
        {"[%5d][%-3s]", {42, "ab"}, "[   42][ab ]"},
        {"%02i:%02i", {5, 7}, "05:07"},
        {"%lld ms", {1700000000123LL}, "1700000000123 ms"},
        {"100%% sure", {}, "100% sure"},
        {"%s", {std::string(300, 'x')}, nullptr},
    };
    for (const FormatCase& c : cases) {
        std::string expected = c.expected ? c.expected : std::string(300, 'x');
        EXPECT_EQ(TextFormat::format(c.fmt, c.args), expected) << c.fmt;
        EXPECT_TRUE(TextFormat::fits(c.fmt, c.args)) << c.fmt;
    }
}

TEST(TextFormat, MismatchGivesTheRawText) {
    const FormatCase cases[] = {
        {"%s wins", {5}, "%s wins"},           // int for a text
        {"%i coins", {"five"}, "%i coins"},   // text for an int
        {"%i and %i", {1}, "%i and %i"},      // too few
        {"%i", {1, 2}, "%i"},                 // too many
        {"%f", {3}, "%f"},                    // int for a real
        {"%n", {1}, "%n"},                    // never written through
        {"%*d", {4, 5}, "%*d"},               // star width is refused
        {"50%", {}, "50%"},                   // a cut-off placeholder
        {"%p", {1}, "%p"},
    };
    for (const FormatCase& c : cases) {
        EXPECT_EQ(TextFormat::format(c.fmt, c.args), c.expected) << c.fmt;
        EXPECT_FALSE(TextFormat::fits(c.fmt, c.args)) << c.fmt;
    }
}

} // namespace
