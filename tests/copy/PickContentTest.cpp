// Content of the pre-battle screens: the movements their flows wait for end,
// the ones that must run on do loop, every picture they ask for is in its
// sheet in both editions, and their texts are in both tables.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <sstream>

#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/SpriteFrameCache.h"

#include "BattleHarness.h"
#include "data/GameGlobal.h"
#include "tool/Tool.h"

namespace {

// Each test builds a harness, fills a game cache through Tool or reads an asset file, then checks
// the loaded data directly. No stage is entered, so a failure here points at content and not at
// battle logic.
class PickContentTest : public ::testing::Test {
protected:
    void SetUp() override {
        testsupport::BattleHarness::Options o;
        o.world = false;
        harness.reset(new testsupport::BattleHarness(o));
    }
    // The harness reports its own shutdown as a result, so a bad shutdown fails the test that
    // caused it.
    void TearDown() override { EXPECT_TRUE(harness->tearDown()); }
    // The same name serves as the cache key and the armature name. The cache has to be filled
    // before the manager is asked, and callers must test the result for null.
    static std::shared_ptr<const engine::ArmatureData> load(std::string name) {
        Tool::initXMLCache(name, -1);
        return engine::ArmatureDataManager::getInstance()->getArmatureData(name);
    }
    std::unique_ptr<testsupport::BattleHarness> harness;
};

TEST_F(PickContentTest, AwaitedMovementsEndAndRunningOnesLoop) {
    struct Case {
        const char* name;
        // The order counts as well as the names: entry i is compared with movement i of the
        // armature.
        std::vector<std::pair<std::string, bool>> movements;  // name, loops
    } cases[] = {
        {"ShuoShuRen", {{"ShuoShuRen_b", true}, {"ShuoShuRen_e", false}}},
        // The lock: idle, "e" then "e_1" each waited for in turn.
        {"UL_Five", {{"b", true}, {"e", false}, {"e_1", false}}},
        {"kaishiguang", {{"b", true}}},
        {"JuQingJiXu", {{"b", true}}},
        {"F_Dialog_Guang", {{"b", true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto d = load(c.name);
        ASSERT_NE(d, nullptr);
        for (size_t i = 0; i < c.movements.size(); ++i) {
            const engine::MovementData* m = d->findMovement(c.movements[i].first);
            ASSERT_NE(m, nullptr) << c.movements[i].first;
            EXPECT_EQ(m->loop, c.movements[i].second) << c.movements[i].first;
            EXPECT_GT(m->duration, 0.0f);
            // Finding a movement by name is not enough, since code that plays by index would start
            // the wrong one if the armature's order changed. For UL_Five, index 1 must be "e" and
            // index 2 "e_1".
            EXPECT_EQ(d->movements[i].name, c.movements[i].first) << "played by index";
        }
    }
}

TEST_F(PickContentTest, EveryPictureIsInItsSheetInBothEditions) {
    std::vector<std::string> pick = {"c_cho_s_bg", "c_cho_s_ebg", "c_cho_jp_tit", "c_cho_ck_tit", "c_cho_in_num",
                                      "c_cho_s_boss", "c_cho_mts", "c_cho_mts_t", "c_cho_msh", "c_cho_msh_t",
                                      "menu_f_sub", "menu_f_sub_t", "menu_f_sub_n", "skip", "skip_t"};
    for (int i = 1; i <= 4; ++i) pick.push_back("c_cho_s_v_" + std::to_string(i));
    std::vector<std::string> bonds;
    // The picture name comes from the bond's pid, so a bond with pid 3 needs jbItem_tb_3.png.
    // Bonds that share a pid just repeat the same check.
    for (const NPC_FETTERS_INFO& b : npcFetterList) bonds.push_back("jbItem_tb_" + std::to_string(b.pid));
    std::vector<std::string> dialog = {"d_mubu", "d_zuozi", "d_book", "d_dh", "d_drop_ts"};
    for (int k = 1; k <= 3; ++k) {
        dialog.push_back("d_x_" + std::to_string(k));
        dialog.push_back("d_x_t_" + std::to_string(k));
    }
    const std::pair<const char*, std::vector<std::string>*> sheets[] = {
        {"choPlist", &pick}, {"jbPlist", &bonds}, {"dPlist", &dialog}};
    for (const char* edition : {"", "_en"}) {
        for (const auto& sheet : sheets) {
            std::string name = std::string(sheet.first) + edition;
            Tool::initPlistCache(name, -1);
            for (const std::string& frame : *sheet.second)
                EXPECT_NE(engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame + ".png"), nullptr)
                    << name << " " << frame;
            // Both editions use the same frame names. A sheet left in the cache would answer for
            // the next edition and hide a picture missing there.
            Tool::removePlistCache(name, 0);
        }
    }
    // With an empty bond list the jbPlist loop would pass without checking a single frame.
    EXPECT_FALSE(bonds.empty());
}

TEST_F(PickContentTest, TheTextsAreInBothTables) {
    std::vector<std::string> keys = {"STR_DJJX", "STR_QOV_STAR_NEED_TIPS", "STR_CHO_RESERT_NPC",
                                     "TS_UNLOCK_IN_FIGHT_NUM"};
    // Three groups of three texts, from STR_QOV_STAR_NEED_0_1 to STR_QOV_STAR_NEED_2_3, add nine
    // keys to the four above.
    for (int g = 0; g <= 2; ++g)
        for (int k = 1; k <= 3; ++k) keys.push_back("STR_QOV_STAR_NEED_" + std::to_string(g) + "_" + std::to_string(k));
    for (const char* table : {"strings.xml", "strings_en.xml"}) {
        std::ifstream in(testsupport::assetsDir() + "/" + table);
        std::stringstream text;
        text << in.rdbuf();
        // A file that can't be opened also gives empty text, so the test stops here with the
        // table's name instead of failing once per key.
        ASSERT_FALSE(text.str().empty()) << table;
        for (const std::string& key : keys)
            EXPECT_NE(text.str().find("<key>" + key + "</key>"), std::string::npos) << table << " " << key;
    }
    // Being in the raw file is not enough: the game's own lookup must also return a text for the
    // key.
    for (const std::string& key : keys) EXPECT_FALSE(Tool::getString(key.c_str()).empty()) << key;
}

} // namespace
