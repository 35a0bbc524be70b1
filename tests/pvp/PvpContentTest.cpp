// The PVP battle's content: the gates' damage stages, the gate beasts with
// their bones and every grade's skins, the grid site's frame, skill records
// whose pause ends (a caster's pause is released by a stage its cast
// reaches), the lobby's and the result's pictures, the movements the result
// waits for and the lobby's texts in both editions.
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Bone.h"
#include "engine/SpriteFrameCache.h"

#include "AnimationChecks.h"
#include "PvpFixture.h"

#include "data/GameGlobal.h"
#include "data/TextFormat.h"
#include "pvp/UI_PVP.h"
#include "tool/Tool.h"

namespace pvptest {
namespace {

using PvpContentTest = PvpFightTest;

TEST_F(PvpContentTest, EveryGateShowsItsFiveStagesAndEndsEach) {
    for (const char* name : {"P_F_Jz", "P_F_Jzt"}) {
        auto data = engine::ArmatureDataManager::getInstance()->getArmatureData(name);
        ASSERT_NE(data, nullptr) << name;
        ASSERT_GE(data->movements.size(), 5u) << name;
        for (size_t i = 0; i < 5; ++i) EXPECT_GT(data->movements[i].duration, 0.0f) << name << " #" << i;
    }
    FightDoor_PVP* gate = field->enDoor;
    ASSERT_NE(gate->tower, nullptr);
    EXPECT_EQ(gate->tower->getScaleX(), -1.0f) << "the opponent's gate is mirrored";
    EXPECT_EQ(field->myDoor->tower->getScaleX(), 1.0f);
}

TEST_F(PvpContentTest, EveryBeastIsDressedForEveryGrade) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (int kind = 0; kind < 6; ++kind) {
        const std::string name = UI_PVP::getXCName(kind);
        for (int grade = 0; grade < 6; ++grade) {
            engine::RefPtr<engine::Armature> beast(UI_PVP::getXCArmature(kind, grade));
            ASSERT_NE(beast, nullptr) << name;
            EXPECT_EQ(beast->getAnimation()->getCurrentMovementID(), "b");
            for (int part = 1; part <= UI_PVP::getXCChangeBoneNum(kind); ++part) {
                EXPECT_NE(beast->getBone(TextFormat::format("L_%s_A_%i", {name, part})), nullptr) << name << part;
                EXPECT_TRUE(frames->hasSpriteFrame(
                    TextFormat::format("XC_Skin_%s_Z_A_%i_%i.png", {name, grade + 1, part})))
                    << name << " grade " << grade << " part " << part;
            }
        }
    }
    // The gate's beast slot takes one beast at a time.
    FightDoor_PVP* gate = field->myDoor;
    gate->updateXCArm(1, 2);
    ASSERT_NE(gate->beast, nullptr);
    gate->updateXCArm(3, 0);
    EXPECT_EQ(gate->beast->getArmatureName(), "XC_HouZi");
    EXPECT_FLOAT_EQ(gate->beast->getScaleX(), 0.9f);
    gate->updateXCArm(-1, 0);
    EXPECT_EQ(gate->beast, nullptr);
    field->enDoor->updateXCArm(0, 0);
    EXPECT_FLOAT_EQ(field->enDoor->beast->getScaleX(), -0.9f);
}

TEST_F(PvpContentTest, TheGridIsCompleteWithItsOwnPicture) {
    EXPECT_EQ(field->sites.size(), 18u);
    for (int id : {0, 8, 100, 108}) {
        ASSERT_TRUE(field->sites.count(id)) << id;
        EXPECT_EQ(field->sites.at(id)->siteIdx, id);
    }
    EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame("f_pvp_site_bg.png"));
}

// The stage that releases a pause is reached: pause 0 by the wind-up's end,
// 1 by the main movement's end (which a cast of thread_t 4 skips: its
// animation ends the cast), 2 by the end movement's end.
TEST_F(PvpContentTest, EverySkillsPauseEnds) {
    ASSERT_FALSE(fightInfoBSS.empty());
    for (const auto& entry : fightInfoBSS) {
        const FIGHT_ATK_INFO& bs = entry.second;
        SCOPED_TRACE("skill " + std::to_string(bs.id));
        EXPECT_GE(bs.pause, 0);
        EXPECT_LE(bs.pause, 2);
        EXPECT_FALSE(bs.thread_t == 4 && bs.pause == 1) << "the main movement's stage does nothing for thread_t 4";
        EXPECT_GE(bs.thread_t, 0);
        EXPECT_LE(bs.thread_t, 6);
    }
}

TEST_F(PvpContentTest, TheLobbyAndTheResultFindTheirPicturesMovementsAndTexts) {
    std::string sheet = "pvpPlist";
    Tool::initPlistCache(sheet, 1);
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* name : {"pvp_info_bg", "pvp_info_user_bg", "pvp_log_bg", "pvp_xc_bg", "pvp_edit_site_help",
                             "pvp_phb_bg", "pvp_log_tb_win", "pvp_log_tb_lose", "pvp_log_tb_up", "pvp_log_tb_down"})
        EXPECT_TRUE(frames->hasSpriteFrame(std::string(name) + ".png")) << name;
    for (const char* button : {"pvp_menu_phb", "pvp_menu_log", "pvp_menu_edit_atk_zr", "pvp_menu_fs", "pvp_xc_edit",
                               "pvp_menu_edit_zr", "pvp_menu_edit_site", "pvp_menu_edit_ok", "pvp_menu_edit_site_ok",
                               "pvp_menu_tz", "pvp_menu_ref_user", "pvp_xc_ck"})
        for (const char* suffix : {"", "_t"})
            EXPECT_TRUE(frames->hasSpriteFrame(std::string(button) + suffix + ".png")) << button << suffix;
    // The hero's cheer and the defeat's first movement end; the marker has a
    // movement per formation.
    auto hero = testsupport::loadAnimation("JieSuan_RenWu");
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(testsupport::movementEnds(*hero, "JieSuan_RenWu_b_1"));
    EXPECT_NE(hero->findMovement("JieSuan_RenWu_e_1"), nullptr);
    auto lose = testsupport::loadAnimation("P_F_Lose");
    ASSERT_NE(lose, nullptr);
    EXPECT_TRUE(testsupport::movementEnds(*lose, "b"));
    ASSERT_GE(lose->movements.size(), 2u);
    auto marker = testsupport::loadAnimation("P_F_JT");
    ASSERT_NE(marker, nullptr);
    EXPECT_GE(marker->movements.size(), 2u);
    for (const char* key : {"STR_PVP_PM", "STR_PVP_TDZL", "STR_PVP_FSZL", "STR_PVP_TS_ADD_FIGHT_NUM", "BB_TS_CONT",
                            "STR_PVP_DEF_TEAM_EMPTY"})
        EXPECT_FALSE(Tool::getString(key).empty()) << key;
}

} // namespace
} // namespace pvptest
