// The PVP battle's content: the gates' damage stages, the gate beasts with
// their bones and every grade's skins, the grid site's frame, and skill
// records whose pause ends (a caster's pause is released by a stage its
// cast reaches).
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/Bone.h"
#include "engine/SpriteFrameCache.h"

#include "PvpFixture.h"

#include "data/GameGlobal.h"
#include "data/TextFormat.h"
#include "pvp/UI_PVP.h"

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

} // namespace
} // namespace pvptest
