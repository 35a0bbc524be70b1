/*
 * Checks the audio engine through the text record it keeps of its calls, and the JSON layer
 * through parsing and typed reads. The audio engine is a single shared instance, so its tests call
 * reset first and last to keep records, ids and reported names from leaking between them. In the
 * JSON tests a JsonDocument parses text into a tree, and JsonReader then reads members with
 * fallbacks that also work on the null root left by a failed parse.
 */
#include "engine/AudioEngine.h"
#include "engine/JsonDocument.h"
#include "engine/JsonReader.h"
#include "log/PlatformLog.h"

#include <gtest/gtest.h>

using namespace engine;

namespace {

// State changes are recorded, queries are not. Pause, resume and stop take no path, yet their
// lines name the current track, and the volume line holds the clamped 1, not the requested 2.
TEST(AudioEngine, RecordsEveryCallInOrder) {
    AudioEngine* a = AudioEngine::getInstance();
    a->reset();
    a->preloadBackgroundMusic("MUSIC/m.mp3");
    a->playBackgroundMusic("MUSIC/m.mp3", true);
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    a->pauseBackgroundMusic();
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->resumeBackgroundMusic();
    EXPECT_TRUE(a->isBackgroundMusicPlaying());
    unsigned e1 = a->playEffect("SE/a.mp3", false, 1.0f, 0.0f, 1.0f);
    unsigned e2 = a->playEffect("SE/b.mp3", true, 1.5f, -0.5f, 0.25f);
    EXPECT_EQ(e2, e1 + 1);
    // Two effects were started but one counts as playing: the looping b.mp3. The one-shot a.mp3 is
    // not held as active.
    EXPECT_EQ(a->playingEffectCount(), 1u);
    a->stopEffect(e2);
    EXPECT_EQ(a->playingEffectCount(), 0u);
    a->setEffectsVolume(2.0f);  // clamped
    EXPECT_EQ(a->getEffectsVolume(), 1.0f);
    a->preloadEffect("SE/a.mp3");
    EXPECT_TRUE(a->isEffectPreloaded("SE/a.mp3"));
    a->unloadEffect("SE/a.mp3");
    EXPECT_FALSE(a->isEffectPreloaded("SE/a.mp3"));
    a->stopBackgroundMusic();
    a->end();
    std::vector<std::string> expected = {
        "preloadBackgroundMusic MUSIC/m.mp3",
        "playBackgroundMusic MUSIC/m.mp3 loop=1",
        "pauseBackgroundMusic MUSIC/m.mp3",
        "resumeBackgroundMusic MUSIC/m.mp3",
        "playEffect SE/a.mp3 id=1 loop=0 pitch=1 pan=0 gain=1",
        "playEffect SE/b.mp3 id=2 loop=1 pitch=1.5 pan=-0.5 gain=0.25",
        "stopEffect id=2",
        "setEffectsVolume 1",
        "preloadEffect SE/a.mp3",
        "unloadEffect SE/a.mp3",
        "stopBackgroundMusic MUSIC/m.mp3",
        "end",
    };
    EXPECT_EQ(a->recordLines(), expected);
    EXPECT_FALSE(a->isBackgroundMusicPlaying());
    a->reset();
}

// The warning is given once per path, and effects and music share that memory: three effect plays
// and one music play of none.mp3 log one line. The record still has 3 + 1 + 1 = 5 entries.
TEST(AudioEngine, AMissingSoundIsNamedOnceAndEveryPlayStillRecorded) {
    AudioEngine* a = AudioEngine::getInstance();
    a->reset();
    platform::LogCapture log;
    for (int i = 0; i < 3; ++i) a->playEffect("SE/none.mp3", false, 1.0f, 0.0f, 1.0f);
    a->playBackgroundMusic("SE/none.mp3", false);
    a->playEffect("SE/other.mp3", false, 1.0f, 0.0f, 1.0f);
    EXPECT_EQ(log.count("sound file not found: SE/none.mp3"), 1u);
    EXPECT_EQ(log.count("sound file not found: SE/other.mp3"), 1u);
    EXPECT_EQ(a->recordLines().size(), 5u);
    // A reset forgets what was named.
    a->reset();
    a->playEffect("SE/none.mp3", false, 1.0f, 0.0f, 1.0f);
    // The capture spans the reset, so the count is the earlier line plus the new one.
    EXPECT_EQ(log.count("sound file not found: SE/none.mp3"), 2u);
    a->reset();
}

TEST(JsonReader, MembersInDocumentOrderAndDefaults) {
    JsonDocument doc;
    ASSERT_TRUE(doc.parse("{\"zzz10\":{\"status\":123,\"sRtnTime\":\"360\"},\"aaa5\":[1,2],"
                          "\"big\":9007199254740993,\"d\":2.5,\"s\":\"t\",\"n\":null}"));
    auto members = JsonReader::members(doc.root());
    ASSERT_EQ(members.size(), 6u);
    EXPECT_EQ(members[0].first, "zzz10");
    EXPECT_EQ(members[1].first, "aaa5");
    const JsonValue& child = *members[0].second;
    EXPECT_EQ(JsonReader::getInt(child, "status", -1), 123);
    EXPECT_EQ(JsonReader::getInt(child, "missing", -1), -1);
    // Integer reads use the default for an absent member; one present with the wrong type gives 0.
    // String reads differ and return the default on a wrong type.
    EXPECT_EQ(JsonReader::getInt(child, "sRtnTime", -1), 0);  // a text where a number is asked
    EXPECT_EQ(JsonReader::getString(child, "status", "d"), "d");  // a number where a text is asked
    EXPECT_EQ(JsonReader::getString(child, "sRtnTime"), "360");
    // This is 2^53 + 1, which a double cannot hold, so the value must be kept as an integer from
    // parsing to reading.
    EXPECT_EQ(JsonReader::getInt64(doc.root(), "big"), 9007199254740993LL);
    EXPECT_EQ(JsonReader::getInt(doc.root(), "big", 7), 0);  // out of int range
    EXPECT_EQ(JsonReader::getDouble(doc.root(), "d"), 2.5);
    EXPECT_EQ(JsonReader::getInt(doc.root(), "d"), 2);
    EXPECT_EQ(JsonReader::elements(*JsonReader::getArray(doc.root(), "aaa5")).size(), 2u);
    EXPECT_EQ(JsonReader::getArray(doc.root(), "s"), nullptr);
    // The same address comes back, so the reader hands out nodes of the document's tree, not
    // copies.
    EXPECT_EQ(JsonReader::getObject(doc.root(), "zzz10"), &child);
    EXPECT_TRUE(JsonReader::members(*JsonReader::getArray(doc.root(), "aaa5")).empty());
}

class JsonBadInput : public ::testing::TestWithParam<const char*> {};

// After a failed parse the root is a null value that can still be read, so callers get their
// defaults without checking isValid first.
TEST_P(JsonBadInput, GivesNoTree) {
    JsonDocument doc;
    EXPECT_FALSE(doc.parse(GetParam()));
    EXPECT_FALSE(doc.isValid());
    EXPECT_TRUE(doc.root().IsNull());
    EXPECT_FALSE(doc.error().empty());
    EXPECT_EQ(JsonReader::getInt(doc.root(), "a", 4), 4);
}

INSTANTIATE_TEST_SUITE_P(Table, JsonBadInput,
                         ::testing::Values("", "{", "{\"a\":1,", "not json", "{\"a\":1} trailing", "\x01\x02",
                                           "[1,2"));

// Deep nesting is refused before a tree is built; brackets inside strings
// do not count.
TEST(JsonDocument, NestingAndSizeAreBounded) {
    JsonDocument doc;
    // 65 is the first depth over the default limit of 64, whose acceptance is checked further down
    // on the same document.
    for (size_t depth : {65u, 200000u}) {
        const std::string deep = std::string(depth, '[') + std::string(depth, ']');
        EXPECT_FALSE(doc.parse(deep));
        EXPECT_NE(doc.error().find("nested deeper"), std::string::npos);
    }
    EXPECT_FALSE(doc.parse(std::string(200000, '[')));
    EXPECT_TRUE(doc.parse(std::string(64, '[') + std::string(64, ']')));
    // The escaped quote followed by another bracket matters: a scan that took \" for the end of
    // the string would start counting brackets again.
    EXPECT_TRUE(doc.parse(R"({"a":"[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[[\"[["})"));
    EXPECT_GT(JsonReader::getString(doc.root(), "a").size(), 64u);

    JsonDocument::Limits small;
    small.maxBytes = 8;
    small.maxDepth = 2;
    // 17 bytes but one level deep, so it breaks just the byte limit. "[[[]]]" is the reverse: 6
    // bytes fit into 8, but three levels exceed 2.
    const std::string big = R"({"a":"123456789"})";
    EXPECT_FALSE(doc.parse(big.data(), big.size(), small));
    EXPECT_NE(doc.error().find("longer than"), std::string::npos);
    const std::string three = "[[[]]]";
    EXPECT_FALSE(doc.parse(three.data(), three.size(), small));
}

} // namespace
