// The package content the endless fight needs, in both editions: every
// animation of the screen's lists with the movements the fight waits for
// (present and ending), every picture the fight's screens show in the
// sheets they load, and the texts with formats that fit their arguments.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/SpriteFrameCache.h"

#include "AnimationChecks.h"
#include "StageSession.h"
#include "TestSupport.h"

#include "data/GameGlobal.h"
#include "data/TextFormat.h"
#include "endless/UI_WJ.h"
#include "tool/Tool.h"

namespace {

using testsupport::StageSession;

// Checks the shipped animations, sprite sheets and texts without playing a fight. Each test starts
// a StageSession in its own directory, then goes through the base edition and the "_en" edition,
// loading resources by name and reporting the name of whatever is absent. The edition is chosen
// through globals, so tests that change them put the base values back at the end.
class EndlessContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        StageSession::Options options;
        options.world = false;
        // Problem texts from the session become non-fatal test failures, so the test goes on and
        // can report several.
        session_.reset(new StageSession(dir_.path(), options, [](const std::string& p) { ADD_FAILURE() << p; }));
    }
    void TearDown() override { session_->tearDown(); }

    static std::shared_ptr<const engine::ArmatureData> load(const std::string& name) {
        return testsupport::loadAnimation(name);
    }
    static ::testing::AssertionResult ends(const engine::ArmatureData& d, const std::string& movement) {
        return testsupport::movementEnds(d, movement);
    }

    // session_ is built with this directory's path, so dir_ is declared first and destroyed last.
    testsupport::TempDir dir_;
    std::unique_ptr<StageSession> session_;
};

TEST_F(EndlessContentTest, TheMovementsTheFightWaitsForExistAndEnd) {
    for (const char* suffix : {"", "_en"}) {
        languageSuffix = suffix;
        SCOPED_TRACE(std::string("edition ") + (*suffix ? suffix : "(base)"));
        // The names come from the screen's own list, so an animation added there is checked here
        // with no change to the test.
        for (const char* name : UI_WJ::init_UI_WJ_XML) EXPECT_NE(load(name), nullptr) << name;
        // The banner's first movement starts the fight; the hero-in mark and
        // the ground line hide when theirs ends; the immortal drops on "e".
        auto banner = load(Tool::getResNameWithLanguage("KaiShi"));
        ASSERT_NE(banner, nullptr);
        // front() on an empty vector is undefined, so this has to stop the test first.
        ASSERT_FALSE(banner->movements.empty());
        EXPECT_TRUE(ends(*banner, banner->movements.front().name));
        for (const char* hiding : {"Fight_N_In", "F_DiXian"}) {
            auto d = load(hiding);
            ASSERT_NE(d, nullptr) << hiding;
            // Every movement is checked here, while the banner needs only its first one to end and
            // the immortal only "e".
            for (const auto& m : d->movements) EXPECT_TRUE(ends(*d, m.name));
        }
        auto immortal = load("F_ShenXian");
        ASSERT_NE(immortal, nullptr);
        EXPECT_TRUE(ends(*immortal, "e"));
        for (const char* boon : {"F_ShenXian_G_1", "F_ShenXian_G_2"}) {
            auto d = load(boon);
            ASSERT_NE(d, nullptr) << boon;
            EXPECT_TRUE(ends(*d, "b"));
            EXPECT_TRUE(ends(*d, "e"));
        }
        // The caves' animation the skill pause tints.
        EXPECT_NE(load("ShanDongPoSui"), nullptr);
    }
    languageSuffix = "";
}

TEST_F(EndlessContentTest, EveryPictureIsInTheSheetsTheScreensLoad) {
    // Sheet names stand without the edition and frame names without ".png"; the loop below adds
    // both.
    const std::vector<std::pair<const char*, std::vector<const char*>>> sheets = {
        {"fPlist", {"menu_stop", "menu_stop_t", "menu_kj", "menu_kj_t", "f_jd_bg", "f_jd_ts", "f_jd_head",
                    "f_boss_head", "f_all_npc_nq_bg", "f_em_ts", "f_site_bg", "menu_resume", "menu_resume_t"}},
        {"wjPlist", {"wj_f_t_pbg", "wj_f_t_pjf", "wj_phb_menu", "wj_phb_menu_t", "wj_p_bg", "wj_p_bg1", "wj_p_bo",
                     "wj_menu_lkks", "wj_menu_lkks_t", "wj_menu_cxks", "wj_menu_cxks_t", "wj_menu_jxzd",
                     "wj_menu_jxzd_t", "wj_menu_r_bctc", "wj_menu_r_bctc_t", "wj_menu_r_jxzd", "wj_menu_r_jxzd_t"}},
        {"aPlist", {"a_menu_shelp", "a_menu_shelp_t", "a_menu_add_pnum", "a_menu_add_pnum_t", "a_menu_add_pnum_lock"}},
        {"sthPlist", {"menu_close", "menu_close_t"}},
        {"cm1Plist", {"c_map_b_1", "c_map_d_1"}},
        {"cm2Plist", {"c_map_b_2", "c_map_d_2"}},
        {"cm3Plist", {"c_map_b_3", "c_map_d_3"}},
    };
    for (const char* edition : {"", "_en"}) {
        for (const auto& sheet : sheets) {
            std::string name = sheet.first;
            // rfind with position 0 matches only a leading "cm". So "fPlist" becomes "fPlist_en"
            // in the second edition, while "cm1Plist" keeps its name in both.
            if (name.rfind("cm", 0) != 0) name += edition;
            Tool::initPlistCache(name, -1);
            for (const char* frame : sheet.second)
                EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(std::string(frame) + ".png"),
                          nullptr)
                    << name << " " << frame;
            // Each sheet is removed before the next is loaded, so that a frame left over from an
            // earlier sheet does not satisfy a later row.
            Tool::removePlistCache(name, 0);
        }
    }
}

TEST_F(EndlessContentTest, TheTextsFitTheirArgumentsInBothTables) {
    // Each key is paired with sample arguments in the number and kinds its format must accept; {3,
    // "\n", "\n"} stands for one number followed by two strings.
    const struct {
        const char* key;
        std::vector<TextFormat::Arg> args;
    } texts[] = {
        {"STR_WUJIN_P", {3}},
        {"STR_WUJIN_JXYX", {}},
        {"STR_WJ_TS_RESERT_BEGIN_GAME", {3, "\n", "\n"}},
        {"STR_DJJX", {}},
    };
    for (const char* suffix : {"", "_en"}) {
        languageSuffix = suffix;
        languageType = *suffix ? 1 : 0;
        // Comes after both globals are set and before the first getString, so that the texts are
        // taken from this edition's table and not kept from the previous one.
        Tool::resetStringsForTest();
        for (const auto& t : texts) {
            const std::string text = Tool::getString(t.key);
            // A result equal to the key itself counts as a missing text.
            EXPECT_NE(text, t.key) << t.key << suffix;
            EXPECT_TRUE(TextFormat::fits(text, t.args)) << t.key << suffix;
        }
    }
    languageSuffix = "";
    languageType = 0;
    // Drops the "_en" texts as well, since resetting the globals alone would leave them for the
    // tests that follow.
    Tool::resetStringsForTest();
}

} // namespace
