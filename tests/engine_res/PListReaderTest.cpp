/*
 * Checks that property-list text becomes a tree of Values and that the SAX layer hands on events
 * in document order. The reader tests pass text straight in or go through a temporary file, and a
 * parameterised table runs malformed inputs through one shared body. The parser tests bypass the
 * reader: a recording delegator is attached before parsing, and its list of events is compared
 * with what the XML should produce. Failure is expected as a false return, with a null value or an
 * empty container.
 */
#include "engine/PListReader.h"
#include "engine/SAXParser.h"
#include "TestSupport.h"

#include <gtest/gtest.h>

using engine::PListReader;
using engine::Value;
using engine::ValueMap;

namespace {

// The %i marks must come through as ordinary characters, while &amp; has to be decoded to a single
// &.
const char* kNested =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\n"
    "<plist version=\"1.0\"><dict>\n"
    "  <key>TS_A_%i</key><string>Hello %i &amp; bye</string>\n"
    "  <key>n</key><integer>-12</integer>\n"
    "  <key>r</key><real>0.25</real>\n"
    "  <key>t</key><true/>\n"
    "  <key>f</key><false/>\n"
    "  <key>e</key><string></string>\n"
    "  <key>list</key><array><integer>1</integer><dict><key>x</key><string>y</string></dict></array>\n"
    "</dict></plist>\n";

TEST(PListReader, ReadsEveryKindNested) {
    Value v;
    ASSERT_TRUE(PListReader::parseText(kNested, v));
    const ValueMap& m = v.asValueMap();
    EXPECT_EQ(m.at("TS_A_%i").asString(), "Hello %i & bye");
    EXPECT_EQ(m.at("n").getType(), Value::Type::Integer);
    EXPECT_EQ(m.at("n").asInt(), -12);
    // 0.25 is a power of two and so exact in binary, which makes a plain equality check sound
    // here.
    EXPECT_EQ(m.at("r").asDouble(), 0.25);
    EXPECT_TRUE(m.at("t").asBool());
    EXPECT_FALSE(m.at("f").asBool());
    EXPECT_EQ(m.at("e").asString(), "");
    const auto& list = m.at("list").asValueVector();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].asInt(), 1);
    EXPECT_EQ(list[1].asValueMap().at("x").asString(), "y");
}

TEST(PListReader, TextRunsAreJoined) {
    // Entities split expat's character data into several runs.
    Value v;
    ASSERT_TRUE(PListReader::parseText("<plist><string>a&lt;b&gt;c&#x4e2d;d</string></plist>", v));
    // U+4E2D is e4 b8 ad in UTF-8. The literal is split before d because a hex escape takes in
    // every hex digit after it, so \xad followed directly by d would be read as \xadd.
    EXPECT_EQ(v.asString(), "a<b>c\xe4\xb8\xad" "d");
}

struct BadCase {
    const char* name;
    const char* text;
};

class PListBadInput : public ::testing::TestWithParam<BadCase> {};

TEST_P(PListBadInput, GivesNothingAndAnError) {
    // Starts as 1 so that the null check below proves a failed parse clears the output instead of
    // leaving the old value.
    Value v(1);
    std::string error;
    EXPECT_FALSE(PListReader::parseText(GetParam().text, v, &error));
    EXPECT_TRUE(v.isNull());
    EXPECT_FALSE(error.empty());
    // readMapText is given no error string, so here failure shows as an empty map.
    EXPECT_TRUE(PListReader::readMapText(GetParam().text).empty());
}

// The lambda's result becomes part of the test's name, so each name must be unique and made of
// characters allowed in an identifier. TwoTopValues and NoValue together pin down that a plist
// holds exactly one top-level value.
INSTANTIATE_TEST_SUITE_P(
    Table, PListBadInput,
    ::testing::Values(BadCase{"Empty", ""}, BadCase{"Garbage", "\x7f\x45garbage<<>"},
                      BadCase{"Truncated", "<plist><dict><key>a</key><string>b"},
                      BadCase{"KeyWithoutValue", "<plist><dict><key>a</key></dict></plist>"},
                      BadCase{"ValueWithoutKey", "<plist><dict><string>a</string></dict></plist>"},
                      BadCase{"BadInteger", "<plist><integer>12x</integer></plist>"},
                      BadCase{"BadReal", "<plist><real>abc</real></plist>"},
                      BadCase{"UnknownElement", "<plist><dict><key>a</key><thing/></dict></plist>"},
                      BadCase{"Mismatched", "<plist><dict></array></plist>"},
                      BadCase{"TwoTopValues", "<plist><string>a</string><string>b</string></plist>"},
                      BadCase{"NoValue", "<plist></plist>"},
                      BadCase{"ElementInLeaf", "<plist><string>a<b/></string></plist>"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(PListReader, DeepNestingIsRefused) {
    std::string text = "<plist>";
    for (int i = 0; i < 5000; ++i) text += "<array>";
    Value v;
    EXPECT_FALSE(PListReader::parseText(text, v));
}

TEST(PListReader, MapFileOfWrongKindIsEmpty) {
    testsupport::TempDir dir;
    testsupport::writeFile(dir.file("a.plist"), "<plist><array><string>x</string></array></plist>");
    platform::LogCapture log;
    EXPECT_TRUE(PListReader::readMapFile(dir.file("a.plist")).empty());
    // Reading one element from the same file shows that the map above was empty because of the
    // value's kind, not because the file failed to load.
    EXPECT_EQ(PListReader::readVectorFile(dir.file("a.plist")).size(), 1u);
    EXPECT_TRUE(log.contains("not a dictionary"));
}

// Records what the parser hands on.
class Recorder : public engine::SAXDelegator {
public:
    std::vector<std::string> events;
    void startElement(const std::string& name, const engine::SAXAttributes& atts) override {
        std::string e = "<" + name;
        for (const auto& a : atts) e += " " + a.first + "=" + a.second;
        events.push_back(e + ">");
    }
    void endElement(const std::string& name) override { events.push_back("</" + name + ">"); }
    void textHandler(const char* text, int length) override {
        // The text comes as a pointer and a length, so the string is built from the length and
        // relies on no terminator.
        events.push_back("'" + std::string(text, static_cast<size_t>(length)) + "'");
    }
};

TEST(SAXParser, DeliversElementsAttributesAndJoinedText) {
    engine::SAXParser parser;
    ASSERT_TRUE(parser.init("UTF-8"));
    Recorder r;
    parser.setDelegator(&r);
    std::string xml = "<a x=\"1\" y=\"2\">t&amp;u<b/>v</a>";
    ASSERT_TRUE(parser.parseText(xml.data(), xml.size()));
    // The entity does not split t&u, but the element b does separate it from v. A self-closing
    // element still gives both a start and an end event.
    std::vector<std::string> expected = {"<a x=1 y=2>", "'t&u'", "<b>", "</b>", "'v'", "</a>"};
    EXPECT_EQ(r.events, expected);
}

TEST(SAXParser, ErrorKeepsEventsBeforeIt) {
    engine::SAXParser parser;
    Recorder r;
    parser.setDelegator(&r);
    std::string xml = "<a><b>x</b><c></a>";
    platform::LogCapture log;
    EXPECT_FALSE(parser.parseText(xml.data(), xml.size()));
    // The first four events are <a>, <b>, 'x' and </b>. The count is a lower bound because <c> may
    // be reported too before </a> fails to match it.
    ASSERT_GE(r.events.size(), 4u);
    EXPECT_EQ(r.events[3], "</b>");
    EXPECT_FALSE(parser.lastError().empty());
    EXPECT_FALSE(parser.parse("/no/such/file.xml"));
    EXPECT_FALSE(parser.init("EBCDIC"));
}

} // namespace
