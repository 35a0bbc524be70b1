// Fighters as they are made: their kind, facing, place in the field, HP bar,
// starting rage and ring, scale, passive fractions, effect animations and
// pools, and how they go again without leaving anything behind.
#include "FightFixture.h"

#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "engine/Bone.h"
#include "log/PlatformLog.h"
#include "engine/Ref.h"
#include "engine/Sprite.h"

#include "fight/AtkCloud.h"
#include "fight/Buff.h"
#include "fight/FightOnceDH.h"
#include "fight/LongRange.h"

namespace fighttest {
namespace {

using engine::Vec2;

// Makes fighters on a started battle screen and reads their fields, child nodes and pools straight
// back, mostly before a frame has run. The fixture's make turns a type or a record plus a kind
// into a fighter on the screen. The database rows can be altered first, through the stage given to
// start, to force a rare value or a missing animation. The later tests turn to lifetime: they tie
// fighters, buffs, shots and clouds together by reference and then compare live object or
// reference counts, or leave the check to the fixture's tear-down.
struct KindCase {
    const char* name;
    int type;
    int kind;
    bool boss, elite;
    int expectKind;
    int facing;
    bool inField;
    const char* frame;
    float fillX, fillY;
    int rage;
    const char* ring;
    float scale;
};

class FighterCreateTest : public FightTest {};

// The rows show which input decides what. Rage and ring need both a boss or elite flag and an
// enemy or ambusher kind: the hero with the boss flag gets scale 1.0 but rage 0 and no ring. Scale
// follows the flags alone: 1.0 for a boss, 0.85 for an elite, 0.78 otherwise.
TEST_F(FighterCreateTest, KindsBossesAndElites) {
    start();
    screen->addSysResCacheMark("F_ZhuZhan_1");  // the assist hero's mark comes with its rule
    const KindCase cases[] = {
        {"enemy boss", 573, 0, true, false, 0, 0, false, "f_n_b_hp_bg.png", 6, 4.2f, 50, "Boss_Ring", 1.0f},
        {"enemy elite", 573, 0, false, true, 0, 0, false, "f_n_e_hp_bg.png", 4, 2.6f, 25, "Elit_Ring", 0.85f},
        {"enemy", 573, -1, false, false, 0, 0, false, "f_n_hp_bg.png", 4, 2.2f, 0, "", 0.78f},
        {"ambusher boss", 577, 7, true, false, 7, 1, false, "f_n_b_hp_bg.png", 6, 4.2f, 50, "Boss_Ring", 1.0f},
        {"ambusher elite", 577, 7, false, true, 7, 1, false, "f_n_e_hp_bg.png", 4, 2.6f, 25, "Elit_Ring", 0.85f},
        {"hero", 3, -1, false, false, 1, 1, true, "f_n_hp_bg.png", 4, 2.2f, 0, "", 0.78f},
        {"hero boss flag", 3, 1, true, false, 1, 1, true, "f_n_hp_bg.png", 4, 2.2f, 0, "", 1.0f},
        {"pet", 801, -1, false, false, 2, 1, true, "f_n_hp_bg.png", 4, 2.2f, 0, "", 0.78f},
        {"captive", 901, -1, false, false, 3, 0, false, "f_n_hp_nm_bg.png", 4, 2.2f, 0, "", 0.78f},
        {"assist", 6, 4, false, true, 4, 1, true, "f_n_hp_bg.png", 4, 2.2f, 0, "", 0.85f},
        {"banner", 950, -1, false, false, 5, 1, true, "f_n_hp_bg.png", 4, 2.2f, 0, "", 0.78f},
        {"demonstration", 13, 6, false, false, 6, 1, true, "f_n_hp_nm_bg.png", 4, 2.2f, 0, "", 0.78f},
    };
    for (const KindCase& c : cases) {
        SCOPED_TRACE(c.name);
        // A kind of -1 leaves the choice to the type's own record, so type 3 becomes kind 1 and
        // type 901 kind 3. Any other value in the table is taken as given, as when type 6 is made
        // an assist with 4.
        FightNPC* f = make(record(c.type, c.boss, c.elite), c.kind);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->npcType, c.expectKind);
        EXPECT_EQ(f->isRight, c.facing);
        EXPECT_EQ(f->isInFight, c.inField);
        ASSERT_NE(f->hpBg, nullptr);
        EXPECT_EQ(f->hpBg->getResourceName(), c.frame);
        const float frameH = f->hpBg->getContentSize().height;
        // The bar is placed by its own frame height: with a body 100 high and a frame 10 high it
        // sits at y 105. Frames of different sizes therefore keep the same distance from the body.
        EXPECT_EQ(f->hpBg->getPosition(), Vec2(0, f->bodyHeight + frameH / 2));
        EXPECT_EQ(f->hpSprite->getPosition(), Vec2(c.fillX, frameH / 2 + c.fillY));
        // With the anchor at the middle of the left edge, the fill keeps its left end in place
        // when its width changes.
        EXPECT_EQ(f->hpSprite->getAnchorPoint(), Vec2(0, 0.5f));
        // hpRect keeps the rectangle of the full bar, so it has to match the sprite's before any
        // damage is taken.
        EXPECT_EQ(f->hpRect, f->hpSprite->getTextureRect());
        EXPECT_EQ(f->nq, c.rage);
        // A row that names a ring checks only that one; a row without a name must find neither of
        // the two.
        if (*c.ring) {
            EXPECT_NE(f->getChildByName(c.ring), nullptr);
        } else {
            EXPECT_EQ(f->getChildByName("Boss_Ring"), nullptr);
            EXPECT_EQ(f->getChildByName("Elit_Ring"), nullptr);
        }
        // Facing left is a mirrored x scale, so an elite enemy has -0.85 across and 0.85 upward.
        // Code that sets the scale has to keep this sign or the fighter turns round.
        EXPECT_FLOAT_EQ(f->npcArmature->getScaleX(), c.facing == 1 ? c.scale : -c.scale);
        EXPECT_FLOAT_EQ(f->npcArmature->getScaleY(), c.scale);
        // The width is taken from the bounding box and multiplied by the positive scale, so it
        // stays positive for a fighter that faces left.
        EXPECT_FLOAT_EQ(f->bodyWidth,
                        f->npcArmature->getBoundingBox().size.width * c.scale);
        EXPECT_EQ(f->nqArmature != nullptr, c.expectKind == 1);
        EXPECT_EQ(f->smallHPTS != nullptr, c.expectKind == 1 || c.expectKind == 4);
        EXPECT_EQ(f->zzArmature != nullptr, c.expectKind == 4);
        EXPECT_NE(f->defArmature, nullptr);
        EXPECT_FALSE(f->defArmature->isVisible());
        // Depth falls as y rises: at y 250 it is (640 - 250) * 10 = 3900, and a fighter lower on
        // the field gets a larger order and is drawn in front.
        EXPECT_EQ(f->getLocalZOrder(), static_cast<int>((640 - 250) * 10.0f));
        EXPECT_EQ(f->petTime, -1);
        // The attack timer starts at the fighter's own getGS value instead of zero.
        EXPECT_EQ(f->atkTime, f->getGS());
    }
}

// Health is filled from getMaxHP, which includes the passive, and not from the record's hp_max.
// Filling from hp_max would leave this fighter wounded from the start.
TEST_F(FighterCreateTest, StartsAtFullEffectiveHealth) {
    start();
    FightNPC* dragon = make(16, 1);  // its always-on passive raises the max HP
    ASSERT_NE(dragon, nullptr);
    EXPECT_GT(dragon->txHP, 0.0f);
    // txHP is a fraction on top of the record's value, and the product is cut to a whole number:
    // 0.25 on 1001 gives 1251.
    EXPECT_EQ(dragon->getMaxHP(), static_cast<int>((1.0f + dragon->txHP) * dragon->npcInfo.hp_max));
    EXPECT_GT(dragon->getMaxHP(), dragon->npcInfo.hp_max);
    EXPECT_EQ(dragon->npcInfo.hp, dragon->getMaxHP());
    EXPECT_EQ(dragon->showHP, dragon->getMaxHP());
    FightNPC* plain = make(3, 1);
    EXPECT_EQ(plain->npcInfo.hp, plain->npcInfo.hp_max);
}

// Both types get the same effect but different strengths, one on each side of 1.0. The record's tx
// is checked first in each half, so the test fails visibly if the altered rows no longer reach the
// side they are meant for.
TEST_F(FighterCreateTest, IgnoredDefenceIsCappedAndLowersAttack) {
    start(plainStage({"update fight_npc_tx set c_time=0,eff=206 where id in (7,19)",
                      "update fight_npc set tx_ini=1.7 where id=7", "update fight_npc set tx_ini=0.4 where id=19"}));
    FightNPC* strong = make(7, 1);
    EXPECT_GT(strong->npcInfo.tx, 1.0f);
    // A tx above 1.0 is cut to exactly 1.0, while the weaker fighter below keeps its tx unchanged.
    EXPECT_FLOAT_EQ(strong->ignoreDef, 1.0f);
    EXPECT_FLOAT_EQ(strong->txAP, -0.45f);
    // The attack penalty is a fraction added to one: 1 - 0.45 = 0.55 of the record's ap, cut to a
    // whole number.
    EXPECT_EQ(strong->getAP(), static_cast<int>(0.55f * strong->npcInfo.ap));
    EXPECT_FLOAT_EQ(strong->bj, 0.0f);  // no critical hits
    FightNPC* weak = make(19, 1);
    EXPECT_LT(weak->npcInfo.tx, 1.0f);
    EXPECT_FLOAT_EQ(weak->ignoreDef, weak->npcInfo.tx);
}

TEST_F(FighterCreateTest, PoolsHoldTheRecordsObjects) {
    start();
    struct PoolCase {
        int type;
        // The sums in the rows keep the sources apart: 2 + 3 + 1 is two buffs for the attack,
        // three for the passive and one for the skill. A change to one source should alter only
        // its own term.
        size_t buffs, oneShots, projectiles;
        bool cloud, hitEffect, skillArmature, lowHpEffect;
    } cases[] = {
        {4, 0, 0, 3 + 5, false, false, false, true},   // arrows and a skill volley; low-HP effect
        {9, 2 + 3 + 1, 0, 0, false, false, false, false},  // debuff attack, slow passive, area skill
        {5, 0, 2 + 1, 0, false, false, false, false},   // healing attack, heal-all skill
        {12, 0, 2, 3, false, false, false, false},      // bolts and a thunder passive
        {30, 0, 0, 3 + 2, true, false, false, false},   // a charge unit with a periodic shot
        {1, 0, 0, 0, false, true, true, false},         // melee hit effect and skill animation
        {573, 0, 0, 0, false, true, false, false},
    };
    for (const PoolCase& c : cases) {
        SCOPED_TRACE("type " + std::to_string(c.type));
        FightNPC* f = make(c.type, -1);
        ASSERT_NE(f, nullptr);
        EXPECT_EQ(f->buffPool.size(), c.buffs);
        EXPECT_EQ(f->onceDHPool.size(), c.oneShots);
        EXPECT_EQ(f->longRangePool.size(), c.projectiles);
        EXPECT_EQ(f->atkCloud != nullptr, c.cloud);
        EXPECT_EQ(f->atkArmature != nullptr, c.hitEffect);
        EXPECT_EQ(f->bsArmature != nullptr, c.skillArmature);
        EXPECT_EQ(f->txArmature != nullptr, c.lowHpEffect);
        // A buff waiting in its pool is both unused and over.
        // QuietRemovalReleasesEveryRunningEffect sets these two flags the other way round to
        // imitate a running one.
        for (const auto& b : f->buffPool) {
            EXPECT_FALSE(b->isUse);
            EXPECT_TRUE(b->isOver);
            EXPECT_FALSE(b->isAutoRemove);
            // Each pooled object knows the fighter whose pool it sits in, separately from
            // ownerNPC, which the later tests set only while the effect is out.
            EXPECT_EQ(b->poolOwner(), f);
        }
        for (const auto& l : f->longRangePool) EXPECT_EQ(l->poolOwner(), f);
    }
    FightNPC* fox = make(9, -1);
    std::vector<int> kinds;
    // Packs two fields into one number so a single comparison covers content and order: buffType
    // 106 with poolType 2 becomes 1062. The last digit is the source, 0 for the attack, 1 for the
    // passive and 2 for the skill.
    for (const auto& b : fox->buffPool) kinds.push_back(b->buffType * 10 + b->poolType);
    EXPECT_EQ(kinds, (std::vector<int>{1062, 1130, 1130, 1011, 1011, 1011}));  // skill, attack, passive
}

// The passive asks for three buffs of an animation that does not exist. Its part of the pool must
// stay empty, with no null entries, while the attack's and the skill's parts are filled as usual.
TEST_F(FighterCreateTest, MissingEffectAnimationLeavesItsPoolEmpty) {
    start(plainStage({"update fight_npc_tx set pid=999,init_res_num=3 where id=9"}));
    harness->allowMissing("Fight_Buff_999");
    FIGHT_NPC_INFO fox = record(9);
    FIGHT_NPC_INFO copy = fox;
    // The cache call takes a pointer it could write through, so it gets a copy and the fighter is
    // made from the untouched record.
    Tool::initFightNPCResCache(&copy, screen->armResMap, std::map<std::string, int>(), true, 0, true, 0);
    // The capture opens after the resources are cached, so the single line counted below comes
    // from making the fighter: one line for the whole pool and not one for each of the three
    // buffs.
    platform::LogCapture log;
    FightNPC* f = FightNPC::createFightNPC(fox, -1, Vec2(400, 250), 1);
    ASSERT_NE(f, nullptr);
    // This fighter does not come from make, so the test itself puts it in the side's list and on
    // the layer, where the tear-down can find it.
    screen->myNPCList.emplace_back(f);
    screen->fightLayer->addChild(f);
    EXPECT_EQ(log.count("Fight_Buff_999"), 1u);
    int passiveBuffs = 0;
    for (const auto& b : f->buffPool) passiveBuffs += b->poolType == 1 ? 1 : 0;
    EXPECT_EQ(passiveBuffs, 0);
    EXPECT_EQ(f->buffPool.size(), 3u);  // the attack's two and the skill's one
}

TEST_F(FighterCreateTest, WornItemsShowTheirEffectAndWeapon) {
    start();
    USER_GOODS_INFO amulet;
    amulet.gid = 51;
    amulet.goods_info = &npcGoodsInfoMap[51];
    USER_GOODS_INFO spear;
    spear.gid = 69;
    spear.goods_info = &npcGoodsInfoMap[69];
    FIGHT_NPC_INFO captain = record(13);
    captain.hs_goods = &amulet;
    captain.atk_goods = &spear;
    FightNPC* f = make(captain, 1);
    ASSERT_NE(f->hsArmature, nullptr);
    // The effect's name is built from the item's eff_t, not from its gid.
    EXPECT_EQ(f->hsArmature->getArmatureName(), "F_HS_" + std::to_string(amulet.goods_info->eff_t));
    EXPECT_FALSE(f->hsArmature->isVisible());
    for (int i = 1; i <= 2; ++i) {
        // The weapon is shown by swapping the skin on numbered bones: bone L_NPC_13_A_1 has to
        // carry Skin_13_Z_A_1.png, and bone 2 the matching second picture.
        engine::Bone* bone = f->npcArmature->getBone("L_NPC_13_A_" + std::to_string(i));
        ASSERT_NE(bone, nullptr);
        auto* skin = dynamic_cast<engine::Sprite*>(bone->getDisplayRenderNode());
        ASSERT_NE(skin, nullptr);
        EXPECT_EQ(skin->getResourceName(), "Skin_13_Z_A_" + std::to_string(i) + ".png");
    }
    // A boss in its true form wears its unique weapon.
    FIGHT_NPC_INFO form = record(651, true);
    // zs_goods points at the item's description directly, while hs_goods and atk_goods go through
    // a USER_GOODS_INFO.
    form.zs_goods = &npcGoodsInfoMap[71];
    FightNPC* boss = make(form, 0);
    auto* skin = dynamic_cast<engine::Sprite*>(boss->npcArmature->getBone("L_NPC_651_A_1")->getDisplayRenderNode());
    ASSERT_NE(skin, nullptr);
    EXPECT_EQ(skin->getResourceName(), "Skin_651_Z_A_1.png");
}

TEST_F(FighterCreateTest, NoBodyNoFighter) {
    start(plainStage({"update fight_npc set pic='NPC_none' where id=6"}));
    harness->allowMissing("NPC_none");
    // The count is taken just before the call and compared right after it with no frame between,
    // so a half-made fighter has to be gone by the time the call returns.
    const long before = engine::Ref::liveCount();
    EXPECT_EQ(FightNPC::createFightNPC(record(6), -1, Vec2(300, 250), -1), nullptr);
    EXPECT_EQ(engine::Ref::liveCount(), before);
    // A record left at its defaults is refused in the same way, with null as the result.
    FIGHT_NPC_INFO noType;
    EXPECT_EQ(FightNPC::createFightNPC(noType, -1, Vec2(300, 250), -1), nullptr);
}

TEST_F(FighterCreateTest, AGoneFighterIsFreedWithWhatItHeld) {
    start();
    // Everything the loop needs, the partner of type 3 included, is loaded before the count.
    // Otherwise cached resources would look like leaked objects.
    for (int type : {630, 30, 4, 9, 1, 3}) preload(record(type));
    const long before = engine::Ref::liveCount();
    for (int type : {630, 30, 4, 9, 1}) {
        SCOPED_TRACE("type " + std::to_string(type));
        FightNPC* f = make(type, -1);
        ASSERT_NE(f, nullptr);
        // This handle keeps the partner alive after it leaves its list, so its fields can still be
        // read and the test decides when the last reference goes.
        engine::RefPtr<FightNPC> other(make(3, 1, Vec2(300, 250)));
        other->targetNPC.reset(f);  // a cycle through the other fighter
        f->targetNPC = other;
        // Each fighter now holds the other, and reference counts alone would never free them.
        // removeNPCInfo has to clear the link the other fighter holds, which the next line checks.
        f->removeNPCInfo(true, false);
        EXPECT_EQ(other->targetNPC, nullptr);
        other->removeNPCInfo(true, false);
        // The list depends on the kind the fighter ended up with, since the types in the loop need
        // not stand on the same side.
        auto& list = FighterRules::onEnemySide(f->npcType) ? screen->enNPCList : screen->myNPCList;
        list.erase(std::remove(list.begin(), list.end(), engine::RefPtr<FightNPC>(f)), list.end());
        screen->myNPCList.erase(std::remove(screen->myNPCList.begin(), screen->myNPCList.end(), other),
                                screen->myNPCList.end());
        other.reset();
        // The frames give releases that wait for the end of a frame the time to happen before the
        // count is read.
        frames(2);
        EXPECT_EQ(engine::Ref::liveCount(), before);
    }
}

TEST_F(FighterCreateTest, ACloudHoldsItsOwnerOnlyWhileOut) {
    start();
    FightNPC* f = make(630, -1);
    ASSERT_NE(f->atkCloud, nullptr);
    // Read before the cloud is shown, so the difference below is the cloud's doing alone: exactly
    // one more reference while it is out. Holding it earlier would tie fighter and cloud in a
    // cycle from the start.
    const unsigned held = f->getReferenceCount();
    EXPECT_FALSE(f->atkCloud->isOut());
    screen->fightLayer->addChild(f->atkCloud.get());
    f->atkCloud->showCloud();
    f->isCloudShow = true;
    EXPECT_TRUE(f->atkCloud->isOut());
    EXPECT_EQ(f->getReferenceCount(), held + 1);
    // The battle ends with the cloud out: the tear-down check finds nothing left.
}

TEST_F(FighterCreateTest, QuietRemovalReleasesEveryRunningEffect) {
    start();
    FightNPC* caster = make(9, 1, Vec2(300, 250));
    FightNPC* target = make(573, 0, Vec2(600, 250));
    // The lines below build by hand what a running buff looks like. The target's list holds the
    // buff and the buff holds the target, a cycle that only the removal can break.
    Buff* b = caster->buffPool.front().get();
    b->ownerNPC.reset(caster);
    b->defNPC.reset(target);
    b->isOver = false;
    b->isUse = true;
    target->buffList.emplace_back(b);
    target->addChild(b, 100);
    LongRange* shot = make(4, 1, Vec2(200, 250))->longRangePool.front().get();
    // The shot now holds the fighter whose pool holds the shot, a second cycle of the same sort.
    // There is no check in the body: the test passes if the tear-down finds nothing left.
    shot->ownerNPC.reset(shot->poolOwner());
    shot->isOver = false;
    screen->longRangeList.emplace_back(shot);
    screen->fightLayer->addChild(shot);
    // The battle ends now: nothing of it may stay alive.
}

}  // namespace
}  // namespace fighttest
