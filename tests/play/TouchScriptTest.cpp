// The touch-script format: what each command reads as, and what a bad line says.
#include "NodeQuery.h"
#include "TouchScript.h"

#include <gtest/gtest.h>

namespace {

using play::ScriptError;
using play::TouchScript;

// One script line and the normal form it must come back as.
struct GoodLine {
    const char* line;
    const char* reads;  // ScriptCommand::text()
};

// The text is a normal form, not an echo. Criteria come out in the order tag, type, name, shown,
// spaces and comments go, and left-out limits are filled in: 600 frames for wait-for and 10 for
// drag. A # inside quotes belongs to the value and starts no comment.
TEST(TouchScript, EachCommandReadsAsWritten) {
    const GoodLine cases[] = {
        {"wait 5", "wait 5"},
        {"wait 0", "wait 0"},
        {"wait-for type=Scene_Logo", "wait-for type=Scene_Logo within 600"},
        {"wait-for name=\"two words\" tag=1/-2 within 3", "wait-for tag=1/-2 name=\"two words\" within 3"},
        {"wait-for tag=4 within 0", "wait-for tag=4 within 0"},
        {"tap 10 20.5", "tap 10 20.5"},
        {"tap   -3\t7   # a comment", "tap -3 7"},
        {"tap type=Sprite name=ok", "tap type=Sprite name=ok"},
        {"press 1 2", "press 1 2"},
        {"drag 1 2 to name=b", "drag 1 2 to name=b frames 10"},
        {"drag type=A to 3 4 frames 4", "drag type=A to 3 4 frames 4"},
        {"  report  ", "report"},
        {"dump # the tree", "dump"},
        {"tap name=\"a#b\"", "tap name=\"a#b\""},
        {"check type=UI_WJ_Result", "check type=UI_WJ_Result"},
        {"check name=pvp_result tag=1", "check tag=1 name=pvp_result"},
        {"check shown type=UI_WJ_Result", "check type=UI_WJ_Result shown"},
        {"wait-for name=ok shown within 9", "wait-for name=ok shown within 9"},
        {"check report battle.outcome win", "check report battle.outcome win"},
        {"check report progress.stageStates.4.1 2", "check report progress.stageStates.4.1 2"},
        {"check report account.name \"two words\"", "check report account.name \"two words\""},
        {"check report modes.pvp.pending null # none waits", "check report modes.pvp.pending null"},
    };
    // The message and the script line go into each failure, as the cases share one loop.
    for (const GoodLine& c : cases) {
        TouchScript script;
        ScriptError error;
        ASSERT_TRUE(TouchScript::parse(c.line, script, error)) << c.line << ": " << error.message;
        ASSERT_EQ(script.commands().size(), 1u) << c.line;
        EXPECT_EQ(script.commands()[0].text(), c.reads) << c.line;
        // Lines count from 1, as in the error reports.
        EXPECT_EQ(script.commands()[0].line, 1);
    }
}

// A query's text parses back to the same query whatever its names hold:
// every character that ends a word, a quote, a backslash, a #.
TEST(TouchScript, ANodeQueryReadsBackFromItsText) {
    // The last value joins a backslash, a quote, a carriage return, a #, a space and a tab, so
    // that escapes are also tried next to each other.
    for (const std::string value : {"plain", "two words", "a\tb", "a\rb", "end\r", "a\"b", "a\\b", "#x", "=",
                                    "a\\\"\r# \t"}) {
        play::NodeQuery query;
        std::string error;
        // addCriterion takes the value raw, with no quoting, and splits at the first equals sign:
        // "type==" holds the value "=". Quoting is the work of text(), and parse must undo it.
        ASSERT_TRUE(query.addCriterion("type=" + value, error)) << error;
        ASSERT_TRUE(query.addCriterion("name=" + value, error)) << error;
        play::NodeQuery back;
        ASSERT_TRUE(play::NodeQuery::parse(query.text(), back, error)) << query.text() << ": " << error;
        // Compares the two texts, so the normal form must stay the same after a round trip.
        EXPECT_EQ(back.text(), query.text());
    }
}

TEST(TouchScript, PressMoveReleaseFollowOneFinger) {
    TouchScript script;
    ScriptError error;
    // Parsing tracks whether the finger is down. Moves are allowed only between a press and its
    // release, and after the second release the finger is up again, which the tap needs.
    ASSERT_TRUE(TouchScript::parse("press 1 2\nmove 3 4\nmove name=x\nrelease\npress 5 6\nrelease 7 8\ntap 1 1\n",
                                   script, error))
        << error.message;
    ASSERT_EQ(script.commands().size(), 7u);
    // A release may leave out its point; the text then stays bare instead of filling one in.
    EXPECT_EQ(script.commands()[3].text(), "release");
    EXPECT_EQ(script.commands()[5].text(), "release 7 8");
}

// A script, the line its error must name and a piece of the message.
struct BadLine {
    const char* script;
    int line;
    // Searched for anywhere in the message, so the wording around it may change without breaking
    // the case.
    const char* says;
};

TEST(TouchScript, ABadLineIsNamedWithItsNumberAndWhy) {
    const BadLine cases[] = {
        {"tapp 1 2", 1, "unknown command \"tapp\""},
        {"wait", 1, "wait needs a number of frames"},
        {"wait -1", 1, "whole number of frames >= 0: -1"},
        {"wait 2.5", 1, "whole number of frames >= 0: 2.5"},
        {"wait 3 4", 1, "unexpected \"4\""},
        {"tap 1", 1, "needs a y coordinate after 1"},
        {"tap 1 y", 1, "not a coordinate: y"},
        {"tap", 1, "needs X Y or a node"},
        {"tap colour=red", 1, "unknown criterion colour="},
        {"tap tag=1/x", 1, "tag= needs whole numbers separated by /: 1/x"},
        {"tap tag=1 tag=2", 1, "one tag path only"},
        {"tap name=", 1, "name= needs a value"},
        {"tap Sprite", 1, "expected tag=, type=, name= or shown, got \"Sprite\""},
        {"check shown", 1, "needs a node"},
        {"tap name=\"open", 1, "a quote is not closed"},
        {"wait-for", 1, "needs a node"},
        {"wait-for type=A within", 1, "within needs a number of frames"},
        {"wait-for type=A within -3", 1, "within needs a whole number of frames >= 0: -3"},
        {"drag 1 2 3 4", 1, "drag needs \"to\""},
        {"drag 1 2 to", 1, "needs X Y or a node"},
        {"drag 1 2 to 3 4 frames 0", 1, "frames needs a whole number of frames >= 1: 0"},
        {"report now", 1, "unexpected \"now\""},
        {"check", 1, "needs a node"},
        {"check 1 2", 1, "expected tag=, type=, name= or shown"},
        {"check report", 1, "check report needs a path and a value"},
        {"check report battle.outcome", 1, "needs the value battle.outcome must read"},
        {"check report battle..outcome win", 1, "not a report path"},
        {"check report .outcome win", 1, "not a report path"},
        {"check report battle. win", 1, "not a report path"},
        {"check report battle.outcome win now", 1, "unexpected \"now\""},
        {"release", 1, "release: no finger is down (press first)"},
        {"move 1 2", 1, "move: no finger is down"},
        {"press 1 2\ntap 3 4", 2, "tap: the finger is still down"},
        {"press 1 2\ndrag 1 2 to 3 4", 2, "drag: the finger is still down"},
        {"# comment\n\nwait 1\nbogus", 4, "unknown command \"bogus\""},
    };
    for (const BadLine& c : cases) {
        TouchScript script;
        ScriptError error;
        EXPECT_FALSE(TouchScript::parse(c.script, script, error)) << c.script;
        // The line is checked apart from the message, which need not repeat it.
        EXPECT_EQ(error.line, c.line) << c.script;
        EXPECT_NE(error.message.find(c.says), std::string::npos) << c.script << " said: " << error.message;
    }
}

TEST(TouchScript, AnEmptyScriptHasNoCommands) {
    TouchScript script;
    ScriptError error;
    // Having nothing to do is a success: blank lines, spaces and comments give an empty list and
    // no error.
    ASSERT_TRUE(TouchScript::parse("\n# only comments\n   \n", script, error));
    EXPECT_TRUE(script.commands().empty());
}

} // namespace
