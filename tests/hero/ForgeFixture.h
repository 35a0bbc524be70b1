#pragma once
// The forge run the way the game runs it (the hall's fixture: built assets,
// the player's rows, shared sheets, 1/60 s frames): items of the player
// written before the game data loads, the forge scene opened with its two
// ids, and the touches a player makes on it.
#include <string>
#include <vector>

#include "HallFixture.h"

#include "AnimationEdits.h"

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/ProgressTimer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"

#include "TestSupport.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/Scene_DZ.h"
#include "hero/UI_Cho_DZ_Goods.h"
#include "hero/UI_DZ_EXP.h"
#include "tool/Tool.h"
#include "tool/UI_TV.h"

class ForgeScreenTest : public HallTest {
protected:
    // An owned item row.
    static std::string goods(int id, int gid, int state = 0, int lvl = 0, int exp = 0) {
        return "insert into user_goods(id,gid,state,lvl,exp) values(" + std::to_string(id) + "," +
               std::to_string(gid) + "," + std::to_string(state) + "," + std::to_string(lvl) + "," +
               std::to_string(exp) + ")";
    }
    // Hero 3 wearing a weapon and an armour.
    static std::string wornBy3(int weapon, int armour) {
        return "insert or replace into my_fight_npc(id,star,atk_arm,def_arm) values(3,1," + std::to_string(weapon) +
               "," + std::to_string(armour) + ")";
    }

    // Loads the game with those rows (two chapters open) and the purse.
    void startWith(const std::vector<std::string>& rows, int money = 0, int gold = 0) {
        Options o;
        o.chapters = 2;
        o.money = money;
        o.gold = gold;
        o.userSql = rows;
        start(o);
    }
    // Runs a new forge (replacing the running scene) and one frame.
    Scene_DZ* openForge(int heroId, int goodsId) {
        return runScene(Scene_DZ::scene(heroId, goodsId)) ? Scene_DZ::getInstance() : nullptr;
    }

    // A touch in the material area opens the list.
    ::testing::AssertionResult openMaterials() {
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        ::testing::AssertionResult tapped = play.tap(engine::Vec2(win.width / 2 - 463 + 40, 40));
        seconds(0.2f);
        return tapped;
    }
    ::testing::AssertionResult tapCell(UI_TV* list, int index, float wait = 0.05f) {
        if (!list) return ::testing::AssertionFailure() << "no list";
        engine::Sprite* cell = list->getCell(index);
        if (!cell) return ::testing::AssertionFailure() << "no cell " << index;
        ::testing::AssertionResult tapped = play.tap(centreOf(cell));
        seconds(wait);
        return tapped;
    }
    ::testing::AssertionResult tapButton(engine::Node* button, float wait = 0.05f) {
        ::testing::AssertionResult tapped = tapNode(button);
        seconds(wait);
        return tapped;
    }
    // Frames until the bar's preview animation rests.
    ::testing::AssertionResult previewRests(Scene_DZ* forge) {
        return harness->waitFor([forge] { return !forge->getBar()->isPreviewing(); }, 600, "the preview to rest");
    }
    // Frames until the forging has run to its end and input is free again.
    ::testing::AssertionResult forgingEnds(Scene_DZ* forge) {
        return harness->waitFor(
            [forge] { return !forge->isBlocked() && !forge->getBar()->isFilling(); }, 1200, "the forging to end");
    }

    static bool visibleTag(engine::Node* root, int tag) {
        engine::Node* n = root ? root->getChildByTag(tag) : nullptr;
        return n && n->isVisible();
    }
    static int savedGoods(int id, const std::string& column) {
        const std::vector<Game_Result_Data> r =
            rows("select " + column + " from user_goods where id=" + std::to_string(id));
        return r.empty() ? -100 : std::stoi(r[0].value(0));
    }
    static bool goodsRowExists(int id) {
        return !rows("select id from user_goods where id=" + std::to_string(id)).empty();
    }

    // Replaces the package's animation `name` for this test by a copy whose
    // text `edit` changed; the screens' own loads then find it loaded.
    void replaceAnimation(const std::string& name, const testsupport::AnimationEdit& edit) {
        std::string shared = name;
        Tool::initXMLCache(shared, 1);
        ASSERT_TRUE(testsupport::addEditedAnimation(name, harness->folder(), name, edit)) << name;
    }
    static testsupport::AnimationEdit without(const std::string& movement) {
        return testsupport::withoutMovement(movement);
    }
    static testsupport::AnimationEdit looping(const std::string& movement) {
        return testsupport::loopingMovement(movement);
    }
};
