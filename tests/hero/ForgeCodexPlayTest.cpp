// A player's way through the forge and the codex, by touches only: the bag's
// forge button, a material melted into the item and its new level; back to
// the hall, its codex button, a hero picked and its preview fighting the
// dummy without a freeze.
#include "EquipFixture.h"

#include <algorithm>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Label.h"

#include "hero/DemoNPC.h"
#include "hero/Scene_DZ.h"
#include "hero/Scene_NPC.h"
#include "hero/UI_DZ_EXP.h"

namespace {

constexpr int kItem = 501;      // template 3: a quality-2 blade, level 0 with 5 experience
constexpr int kMaterial = 502;  // template 23: a quality-2 armour at level 2, worth 70

class ForgeCodexPlay : public EquipTest {};

TEST_F(ForgeCodexPlay, MeltingInTheForgeThenWatchingAHeroInTheCodex) {
    Options o;
    o.chapters = 2;
    o.money = 5000;
    o.owned = {1};
    o.userSql = {"insert into user_goods(id,gid,state,lvl,exp) values(501,3,0,0,5)", item(kMaterial, 23, 0, 2)};
    start(o);
    Scene_HuoBan* hall = openQuietHall();
    ASSERT_NE(hall, nullptr);

    // The bag, the item, its forge button.
    ASSERT_TRUE(play.tap("name=menu_hb_bg"));
    seconds(0.4f);
    UI_HuoBan_BG* bag = hall->getBagPage();
    const std::vector<int> ids = idsOf(bag->getItems());
    const auto row = std::find(ids.begin(), ids.end(), kItem);
    ASSERT_NE(row, ids.end());
    ASSERT_TRUE(tapCell(bag->getGrid(), static_cast<int>(row - ids.begin())));
    ASSERT_TRUE(tapNode(bag->getForgeButton()));
    ASSERT_TRUE(play.waitForNode("type=Scene_DZ", 120));
    seconds(0.1f);
    Scene_DZ* forge = Scene_DZ::getInstance();
    ASSERT_NE(forge, nullptr);
    ASSERT_NE(forge->getEditGoods(), nullptr);
    EXPECT_EQ(forge->getEditGoods()->id, kItem);

    // The material area, the material, normal forging.
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    ASSERT_TRUE(play.tap(engine::Vec2(win.width / 2 - 420, 60)));
    seconds(0.6f);
    ASSERT_NE(forge->getMaterialList(), nullptr);
    ASSERT_TRUE(tapCell(forge->getMaterialList(), 0));
    ASSERT_TRUE(play.tap("name=dz_pt_dz"));
    ASSERT_TRUE(harness->waitFor([forge] { return !forge->isBlocked(); }, 600, "the forging"));
    seconds(1.0f);
    EXPECT_EQ(forge->getEditGoods()->lvl, 2);
    EXPECT_EQ(forge->getBar()->getCountLabel()->getString(), "15/60");
    for (int star = 0; star < 5; ++star) {
        engine::Node* s = forge->getChildByTag(Scene_DZ::kStarTag + star);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->isVisible(), star < 2) << star;
    }
    EXPECT_EQ(savedMoney(), 5000 - 2450);

    // Back to the hall (the forge was opened for an item), then the codex.
    ASSERT_TRUE(play.tap("name=menu_close"));
    ASSERT_TRUE(play.waitForNode("type=Scene_HuoBan", 120));
    seconds(0.5f);
    ASSERT_TRUE(play.tap("name=huoban_menu_shj"));
    ASSERT_TRUE(play.waitForNode("type=Scene_NPC", 120));
    seconds(0.1f);
    Scene_NPC* codex = Scene_NPC::getInstance();
    ASSERT_NE(codex, nullptr);
    int monkey = -1;
    for (size_t i = 0; i < codex->getHeroes().size(); ++i)
        if (codex->getHeroes()[i].id == 1) monkey = static_cast<int>(i);
    ASSERT_GE(monkey, 0);
    ASSERT_TRUE(play.tap(centreOf(codex->getHeroGrid()->getCell(monkey))));
    frames(1);
    DemoNPC* figure = codex->getPreview();
    ASSERT_NE(figure, nullptr);
    // The preview leaps in, walks up and strikes the dummy, again and again.
    int blows = 0;
    codex->getHeroDummy()->getAnimation()->setMovementEventCallFunc(
        [&blows](engine::Armature*, engine::MovementEventType e, const std::string& m) {
            if (e == engine::MovementEventType::START && m == "shouji") ++blows;
        });
    ASSERT_TRUE(harness->waitFor([&blows] { return blows >= 6; }, 900, "two combos on the dummy"));
    ASSERT_TRUE(play.waitFrames(30));
    EXPECT_EQ(codex->getPreview(), figure);
}

} // namespace
