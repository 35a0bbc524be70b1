#pragma once
// The equipment screens run inside the partner hall: rows of owned items and
// of hero 3 written before the game data loads, the hall opened on hero 3's
// page, and the touches a player makes on the pages.
#include <string>
#include <vector>

#include "HallFixture.h"

#include "engine/Director.h"
#include "engine/MenuItemSprite.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/GameRecords.h"
#include "data/Game_Unpack.h"
#include "hero/Scene_HuoBan.h"
#include "hero/UI_HuoBan_BG.h"
#include "hero/UI_HuoBan_Goods.h"
#include "hero/UI_Goods_Content.h"
#include "hero/UI_HuoBan_Pro.h"
#include "tool/UI_TV.h"

class EquipTest : public HallTest {
protected:
    struct Hero {
        int id = 3;
        int hp = 0, atk = 0, def = 0, tx = 0;
        int atkArm = 0, defArm = 0, jzArm = 0, hsArm = 0, xfArm = 0;
    };

    // An owned item row with that id.
    static std::string item(int id, int gid, int state = 0, int lvl = 0) {
        return "insert into user_goods(id,gid,state,lvl) values(" + std::to_string(id) + "," + std::to_string(gid) +
               "," + std::to_string(state) + "," + std::to_string(lvl) + ")";
    }
    // A hero row with its levels and worn items.
    static std::string hero(const Hero& h) {
        return "insert or replace into my_fight_npc(id,star,hp_lvl,atk_lvl,def_lvl,tx_lvl,atk_arm,def_arm,jz_arm,"
               "hs_arm,xf_arm) values(" +
               std::to_string(h.id) + ",1," + std::to_string(h.hp) + "," + std::to_string(h.atk) + "," +
               std::to_string(h.def) + "," + std::to_string(h.tx) + "," + std::to_string(h.atkArm) + "," +
               std::to_string(h.defArm) + "," + std::to_string(h.jzArm) + "," + std::to_string(h.hsArm) + "," +
               std::to_string(h.xfArm) + ")";
    }

    // Every tutorial done: a free item the hero can wear would start one.
    static void noTutorials() {
        for (USER_HELP_INFO& u : userHelpInfoList) u.state = 1;
    }
    // The hall opened on its strip with no tutorial step and no first-entry
    // box over it.
    Scene_HuoBan* openQuietHall() {
        noTutorials();
        userSetting.fx_ts = 1;
        saveSettings();
        return openHall();
    }
    // The hall opened on hero 3's page, its pop-in over.
    Scene_HuoBan* openOnHero(int id = 3) {
        Scene_HuoBan* hall = openHall(id, 0);
        seconds(0.4f);
        return hall;
    }
    UI_HuoBan_Goods* slotPage(Scene_HuoBan* hall) const {
        return hall && hall->getProPage() ? hall->getProPage()->getGoodsPage() : nullptr;
    }
    // Opens the slot page as the player does: the page's slot button.
    ::testing::AssertionResult openSlot(Scene_HuoBan* hall, int slot) {
        static const char* const kButtons[] = {"huoban_add_wuqi", "huoban_add_fangju", "huoban_add_jiezhi",
                                               "huoban_rwbb"};
        if (slot < 0 || slot > 3) return ::testing::AssertionFailure() << "no slot " << slot;
        ::testing::AssertionResult tapped = tapNode(named(hall->getProPage(), kButtons[slot]));
        seconds(0.4f);
        return tapped;
    }
    // Taps a cell of a grid list.
    ::testing::AssertionResult tapCell(UI_TV* list, int index) {
        if (!list) return ::testing::AssertionFailure() << "no list";
        engine::Sprite* cell = list->getCell(index);
        if (!cell) return ::testing::AssertionFailure() << "no cell " << index;
        ::testing::AssertionResult tapped = play.tap(centreOf(cell));
        seconds(0.3f);
        return tapped;
    }
    ::testing::AssertionResult tapButton(engine::Node* button, float wait = 0.3f) {
        ::testing::AssertionResult tapped = tapNode(button);
        seconds(wait);
        return tapped;
    }
    static bool hasMark(UI_TV* list, int index, int tag) {
        engine::Sprite* cell = list ? list->getCell(index) : nullptr;
        return cell && cell->getChildByTag(tag) != nullptr;
    }
    static int savedInt(const std::string& sql) {
        const std::vector<Game_Result_Data> r = rows(sql);
        return r.empty() ? -1 : std::stoi(r[0].value(0));
    }
    static int itemState(int id) {
        USER_GOODS_INFO* item = Game_Unpack::getUserGoodsInfo(id);
        return item ? item->state : -100;
    }
    static int savedState(int id) { return savedInt("select state from user_goods where id=" + std::to_string(id)); }
    static int savedArm(int heroId, const std::string& column) {
        return savedInt("select " + column + " from my_fight_npc where id=" + std::to_string(heroId));
    }
    static std::vector<int> idsOf(const std::vector<USER_GOODS_INFO*>& items) {
        std::vector<int> ids;
        for (const USER_GOODS_INFO* i : items) ids.push_back(i->id);
        return ids;
    }
};
