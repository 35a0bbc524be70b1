// Music and effects under the sound switch, and the music de-duplication.
#include "ToolFixture.h"

#include "data/GameRecords.h"
#include "tool/Tool.h"

namespace {

// Reads the audio engine's own record of calls, so the tests check what was asked of the engine
// and no sound has to be heard.
class ToolSound : public ToolEngineTest {
protected:
    void SetUp() override {
        ToolEngineTest::SetUp();
        // Has to follow the base SetUp, whose reset of the globals could otherwise undo it.
        userSetting.op_s = 1;
    }
    static std::vector<std::string> calls() {
        return engine::AudioEngine::getInstance()->recordLines();
    }
    // Counts the lines that contain the text anywhere, so a short part such as "play" covers both
    // music and effects.
    static size_t count(const std::string& part) {
        size_t n = 0;
        for (const std::string& line : calls())
            if (line.find(part) != std::string::npos) ++n;
        return n;
    }
};

TEST_F(ToolSound, SameTrackStartsOnce) {
    Tool::playBackGroundMusic("m_world");
    Tool::playBackGroundMusic("m_world");
    // Two requests, one start: a request for the remembered name is dropped.
    EXPECT_EQ(count("playBackgroundMusic DUV_QOV_RPG/MUSIC/m_world.mp3"), 1u);
    EXPECT_EQ(backGroundMusic, "m_world");
    Tool::playBackGroundMusic("m_fight");
    EXPECT_EQ(count("playBackgroundMusic DUV_QOV_RPG/MUSIC/m_fight.mp3"), 1u);
}

TEST_F(ToolSound, StopForgetsTheTrack) {
    Tool::playBackGroundMusic("m_world");
    Tool::stopBackGroundMusic();
    EXPECT_EQ(backGroundMusic, "");
    EXPECT_FALSE(Tool::isBackgroundMusicPlaying());
    Tool::playBackGroundMusic("m_world");
    // Stopping cleared the remembered name, so the same track counts as new and starts a second
    // time.
    EXPECT_EQ(count("playBackgroundMusic DUV_QOV_RPG/MUSIC/m_world.mp3"), 2u);
    EXPECT_TRUE(Tool::isBackgroundMusicPlaying());
}

TEST_F(ToolSound, PreloadedMusicStaysSilentForTheRememberedTrack) {
    Tool::playBackGroundMusic("m_world");
    std::string other = "m_other";
    // Preloading ends the playing music but leaves m_world as the remembered name. A request for
    // m_world is therefore still dropped, while m_other differs and starts.
    Tool::initMusicBGCache(other);
    EXPECT_FALSE(Tool::isBackgroundMusicPlaying());
    Tool::playBackGroundMusic("m_world");
    EXPECT_FALSE(Tool::isBackgroundMusicPlaying());
    Tool::playBackGroundMusic("m_other");
    EXPECT_TRUE(Tool::isBackgroundMusicPlaying());
}

TEST_F(ToolSound, SwitchOffSilencesMusicAndEffects) {
    userSetting.op_s = 0;
    Tool::playBackGroundMusic("m_world");
    EXPECT_EQ(backGroundMusic, "");
    EXPECT_EQ(Tool::playSoundEffect("a_TouchButton", false), 0u);
    FIGHT_SE_INFO se;
    // A non-zero id, so that the silence comes from the switch and not from a missing sound.
    se.pt_atk_id = 3;
    Tool::playSoundEffect(&se, 1);
    EXPECT_EQ(count("play"), 0u);
    // Stopping works whatever the switch says.
    Tool::stopBackGroundMusic();
    EXPECT_EQ(count("stopBackgroundMusic"), 1u);
}

TEST_F(ToolSound, EffectsPlayWithTheirId) {
    unsigned id = Tool::playSoundEffect("a_UiTC", true);
    EXPECT_NE(id, 0u);
    EXPECT_EQ(count("playEffect DUV_QOV_RPG/SE/a_UiTC.mp3"), 1u);
    EXPECT_EQ(engine::AudioEngine::getInstance()->playingEffectCount(), 1u);
    // The effect was started as a loop and is ended through the id it returned; the cast is there
    // because that id is unsigned.
    Tool::stopSoundEffect(static_cast<int>(id));
    EXPECT_EQ(engine::AudioEngine::getInstance()->playingEffectCount(), 0u);
}

struct FighterSoundCase {
    int kind;
    const char* file;  // null: nothing plays
};

TEST_F(ToolSound, FighterAttackSoundsByKind) {
    FIGHT_SE_INFO se;
    // Three different ids follow, so a kind that read the wrong field would give a wrong file
    // name. The 0 here leaves kind 1 without a sound, and kind 5 plays nothing either.
    se.pt_atk_id = 0;
    se.ts_atk_id = 12;
    se.bs_atk_id = 13;
    se.longr_id = 14;
    const FighterSoundCase cases[] = {
        {1, nullptr},
        {2, "DUV_QOV_RPG/SE/NPC_TS_ATK_Eff_12.mp3"},
        {3, "DUV_QOV_RPG/SE/NPC_BS_ATK_Eff_13.mp3"},
        {4, "DUV_QOV_RPG/SE/NPC_LONGR_ATK_Eff_14.mp3"},
        {5, nullptr},
    };
    for (const FighterSoundCase& c : cases) {
        // Clearing for each row lets the size check mean one sound for this kind alone.
        engine::AudioEngine::getInstance()->clearRecords();
        Tool::playSoundEffect(&se, c.kind);
        auto records = engine::AudioEngine::getInstance()->records();
        if (!c.file) {
            EXPECT_TRUE(records.empty()) << c.kind;
            continue;
        }
        ASSERT_EQ(records.size(), 1u) << c.kind;
        EXPECT_EQ(records[0].path, c.file);
        EXPECT_FALSE(records[0].loop);
    }
    // Nothing is compared here: the call only has to return when there is no sound info.
    Tool::playSoundEffect(nullptr, 2);
}

TEST_F(ToolSound, VolumeCallDoesNothing) {
    // Even the record stays empty, so the call does not reach the engine's recorded functions.
    Tool::setBackgroundMusicVolume(0.5f);
    EXPECT_TRUE(calls().empty());
}

} // namespace
