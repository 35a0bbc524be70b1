/*
 * Checks how labels measure, wrap and align text with system, TTF and bitmap fonts, and that
 * missing or malformed fonts are refused. The expected sizes are exact: with system fonts an ASCII
 * character is half the font size wide, other characters the full size, and a line is 1.2 times
 * the size high. Tables of cases feed the parameterised tests, and single tests cover what depends
 * on a sequence of changes to one label.
 */
#include "engine/BMFontConfiguration.h"
#include "engine/Label.h"
#include "engine/LabelTextLayout.h"
#include "ResourceFixture.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

class LabelTest : public enginetest::ResourceTest {};

// Copies just the text of each laid-out line, so wrapping can be compared without positions or
// widths.
std::vector<std::string> lineTexts(const Label* l) {
    std::vector<std::string> out;
    for (const auto& line : l->getLines()) out.push_back(line.text);
    return out;
}

struct MetricCase {
    const char* name;
    const char* text;
    float size;
    float width;
    float height;
};

class SystemMetric : public LabelTest, public ::testing::WithParamInterface<MetricCase> {};

TEST_P(SystemMetric, ContentSize) {
    const MetricCase& c = GetParam();
    Label* l = Label::createWithSystemFont(c.text, "Arial", c.size);
    EXPECT_EQ(l->getContentSize(), Size(c.width, c.height));
}

// Width is that of the widest line and height counts all lines: "ab\nabcd" at size 10 is 4 x 5 =
// 20 wide and 2 x 12 = 24 high. A trailing newline still opens a second line, empty text measures
// 0 by 0, and an invalid byte counts as one wide character, so "a\xff" is 5 + 10 = 15.
INSTANTIATE_TEST_SUITE_P(
    Table, SystemMetric,
    ::testing::Values(MetricCase{"Ascii", "abcd", 20, 40, 24}, MetricCase{"Wide", "\xe4\xbd\xa0\xe5\xa5\xbd", 20, 40, 24},
                      MetricCase{"Mixed", "a\xe4\xbd\xa0", 10, 15, 12}, MetricCase{"TwoLines", "ab\nabcd", 10, 20, 24},
                      MetricCase{"Empty", "", 10, 0, 0}, MetricCase{"TrailingNewline", "ab\n", 10, 10, 24},
                      MetricCase{"InvalidUtf8", "a\xff", 10, 15, 12}),
    [](const auto& info) { return std::string(info.param.name); });

struct WrapCase {
    const char* name;
    const char* text;
    float maxWidth;
    std::vector<std::string> lines;
};

class Wrapping : public LabelTest, public ::testing::WithParamInterface<WrapCase> {};

TEST_P(Wrapping, BreaksLines) {
    const WrapCase& c = GetParam();
    Label* l = Label::createWithSystemFont(c.text, "Arial", 10);  // ASCII 5 wide, others 10
    l->setMaxLineWidth(c.maxWidth);
    EXPECT_EQ(lineTexts(l), c.lines);
    for (const auto& line : l->getLines()) EXPECT_LE(line.width, c.maxWidth);
}

// A line may fill the limit exactly: "aaaa" is 20 wide at limit 20. Spaces at a break are dropped,
// even a run of five. A word is cut only when it is too long for a line of its own; "abc" after a
// wide character moves down whole, since 10 + 15 exceeds 20. That literal is written in two pieces
// because the hex escape would otherwise swallow the letters a, b and c as digits.
INSTANTIATE_TEST_SUITE_P(
    Table, Wrapping,
    ::testing::Values(
        WrapCase{"AtSpaces", "aaa bbb ccc", 40, {"aaa bbb", "ccc"}},
        WrapCase{"ExactFit", "aaaa bbbb", 20, {"aaaa", "bbbb"}},
        WrapCase{"LongWordIsCut", "aaaaaaaaaa", 20, {"aaaa", "aaaa", "aa"}},
        WrapCase{"NoSpacesWide", "\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80", 30,
                 {"\xe4\xb8\x80\xe4\xb8\x80\xe4\xb8\x80", "\xe4\xb8\x80\xe4\xb8\x80"}},
        WrapCase{"WideThenAscii", "\xe4\xb8\x80" "abc", 20, {"\xe4\xb8\x80", "abc"}},
        WrapCase{"NewlineKept", "ab\ncd", 100, {"ab", "cd"}},
        WrapCase{"ManySpaces", "aa     bb", 15, {"aa", "bb"}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTest, DimensionsAndAlignment) {
    Label* l = Label::createWithSystemFont("ab", "Arial", 10, Size(100, 50), TextHAlignment::RIGHT,
                                           TextVAlignment::CENTER);
    EXPECT_EQ(l->getContentSize(), Size(100, 50));
    ASSERT_EQ(l->getLineCount(), 1);
    // The text is 10 by 12 in a box of 100 by 50: right aligned, x is 100 - 10 = 90; centred, y is
    // (50 - 12) / 2 = 19. The origin is measured from the bottom, so BOTTOM gives 0.
    EXPECT_EQ(l->getLines()[0].origin, Vec2(90, 19));
    l->setAlignment(TextHAlignment::CENTER, TextVAlignment::BOTTOM);
    EXPECT_EQ(l->getLines()[0].origin, Vec2(45, 0));
    l->setDimensions(20, 0);  // zero height follows the text
    l->setString("ab cd ef");
    // "ab cd" would need 25 of the 20 available, so each word gets its own line: 3 x 12 = 36.
    EXPECT_EQ(l->getContentSize(), Size(20, 36));
}

TEST_F(LabelTest, ShadowOutlineColourAndSetString) {
    Label* l = Label::createWithSystemFont("x", "Arial", 24);
    l->enableShadow(Color4B(0, 0, 0, 155), Size(0, -2), 0);
    l->enableOutline(Color4B(137, 96, 66, 255), 2);
    l->setTextColor(Color4B(184, 93, 0, 255));
    Size before = l->getContentSize();
    EXPECT_TRUE(l->isShadowEnabled());
    EXPECT_EQ(l->getShadowOffset(), Size(0, -2));
    EXPECT_EQ(l->getOutlineSize(), 2);
    EXPECT_EQ(l->getContentSize(), before);
    l->setString("12/60");
    EXPECT_EQ(l->getString(), "12/60");
    // Five characters at half of 24 each: the size follows the new string.
    EXPECT_EQ(l->getContentSize().width, 60.0f);
    EXPECT_EQ(l->describe(), "text=\"12/60\"");
}

TEST_F(LabelTest, TtfNeedsItsFontFile) {
    testsupport::TempDir dir;
    // The content is no real font; the file only has to exist for the label to be made.
    testsupport::writeFile(dir.file("game.ttf"), "font");
    Label* l = Label::createWithTTF("ab", dir.file("game.ttf"), 20);
    ASSERT_NE(l, nullptr);
    EXPECT_EQ(l->getKind(), Label::Kind::TTF);
    EXPECT_EQ(l->getContentSize(), Size(20, 24));
    // The capture has to exist before the failing call whose message it checks.
    platform::LogCapture log;
    EXPECT_EQ(Label::createWithTTF("ab", "none.ttf", 20), nullptr);
    EXPECT_TRUE(log.contains("none.ttf"));
}

TEST_F(LabelTest, BitmapFontMetrics) {
    Label* l = Label::createWithBMFont("font.fnt", "A1 0");
    ASSERT_NE(l, nullptr);
    // A(13) + kerning(-2) + 1(9) + space(5) + 0(11)
    EXPECT_EQ(l->getContentSize(), Size(36, 24));
    l->setString("Z");  // missing glyph: half the line height
    // Half of the line height 24, hence 12 wide.
    EXPECT_EQ(l->getContentSize(), Size(12, 24));
    Label* wrapped = Label::createWithBMFont("font.fnt", "00 00 00", TextHAlignment::CENTER, 50);
    // "00 00" is 22 + 5 + 22 = 49 wide and just fits in 50; a third group does not.
    EXPECT_EQ(lineTexts(wrapped), (std::vector<std::string>{"00 00", "00"}));
    EXPECT_EQ(wrapped->getContentSize(), Size(49, 48));
    // Lines are centred within the widest line, not within the limit: (49 - 22) / 2 = 13.5.
    EXPECT_EQ(wrapped->getLines()[1].origin.x, 13.5f);
    wrapped->setScale(0.5f);
    EXPECT_EQ(wrapped->getBoundingBox().size, Size(24.5f, 24));
}

struct BadFont {
    const char* name;
    const char* text;
};

class BadFonts : public ::testing::TestWithParam<BadFont> {};

// A refusal must come with an error text, not just a false result.
TEST_P(BadFonts, AreRefused) {
    BMFontConfiguration c;
    std::string error;
    EXPECT_FALSE(c.parse(GetParam().text, error));
    EXPECT_FALSE(error.empty());
}

// Both a common line and at least one char line are required. A value that is no number, a key
// with nothing after it, or a quote left open refuses the whole text, even when valid lines
// surround it.
INSTANTIATE_TEST_SUITE_P(
    Table, BadFonts,
    ::testing::Values(BadFont{"Empty", ""}, BadFont{"Garbage", "\x01\x02\x03"},
                      BadFont{"NoCommon", "char id=1 xadvance=2"},
                      BadFont{"NoChars", "common lineHeight=10"},
                      BadFont{"BadNumber", "common lineHeight=ten\nchar id=1 xadvance=2"},
                      BadFont{"Truncated", "common lineHeight=10\nchar id=65 xadvance="},
                      BadFont{"OpenQuote", "common lineHeight=10\npage id=0 file=\"x.png\nchar id=1 xadvance=1"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(LabelTest, MissingBitmapFontGivesNull) {
    platform::LogCapture log;
    // A missing font file gives null and a log message naming the file, as with TTF, so callers
    // have to check the result.
    EXPECT_EQ(Label::createWithBMFont("none.fnt", "x"), nullptr);
    EXPECT_TRUE(log.contains("none.fnt"));
}

} // namespace
