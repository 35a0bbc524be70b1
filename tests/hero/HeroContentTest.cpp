// The package's hall content against what the hall's screens load, play and
// wait for: every movement a flow waits for exists and ends, the one-shot
// flashes end, the loops loop; the figures, weapon bones and skins; every
// frame the screens name on the sheets they load; the pictures; the texts;
// and every hero's price list.
#include "ContentChecks.h"

#include <memory>

#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/SpriteFrame.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "tool/Tool.h"

namespace {

// Adds a frame lookup to the shared content checks. Its tests load the data through the same calls
// as the game, so a renamed or missing asset fails here and not in the middle of a flow.
class HeroContentTest : public ContentTest {
protected:
    // Asks the global frame cache, which knows only the sheets loaded so far. A test has to load
    // its sheet first, or a frame that exists will be reported as missing.
    static bool hasFrame(const std::string& frame) {
        return engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame);
    }
};

TEST_F(HeroContentTest, TheMovementsTheFlowsWaitForEndAndTheLoopsLoop) {
    start();
    // Both language variants are checked because they are separate armatures, and a movement
    // missing from one would stall the flow in that language only.
    for (const char* suffix : {"", "_en"}) {
        SCOPED_TRACE(suffix);
        const std::string s = suffix;
        // The summon waits for "b_1" (and "e"), then settles in "e_1".
        EXPECT_TRUE(ends("ZhaoHuan" + s, "b"));
        // A flow that waits for a movement's end never goes on if that movement loops, so being
        // present is not enough: it has to end.
        EXPECT_TRUE(ends("ZhaoHuan" + s, "b_1"));
        EXPECT_TRUE(ends("ZhaoHuan" + s, "e"));
        // Nothing waits for this one to finish, so it only has to exist.
        EXPECT_NE(load("ZhaoHuan" + s)->findMovement("e_1"), nullptr);
        // The celebration's blocker waits for "b" and "e".
        EXPECT_TRUE(ends("Happy" + s, "b"));
        EXPECT_TRUE(ends("Happy" + s, "e"));
        // The place counts as well as the name: "b" has to be the first movement, at index 0.
        EXPECT_EQ(load("Happy" + s)->movements[0].name, "b");
        // The door's idle and pressed movements, by index.
        EXPECT_TRUE(loopsAt("ZhaoHuanMen" + s, 0));
        EXPECT_TRUE(loopsAt("ZhaoHuanMen" + s, 1));
    }
    // Flashes that hide themselves when their first movement ends.
    for (const char* name : {"HB_Ref", "HuoBan_Guang", "ShengJi", "F_Ch_Arm"}) EXPECT_TRUE(endsAt(name, 0)) << name;
    // The opposite rule to the flashes: these stay on screen, so their first movement must keep
    // looping or the effect would freeze.
    for (const char* name : {"HB_U_TS", "HB_XF_DH"}) EXPECT_TRUE(loopsAt(name, 0)) << name;
    // A pet on the page hides when "e" ends and plays it again 3 s later.
    for (int kind = 1; kind <= 6; ++kind) EXPECT_TRUE(ends("F_HS_" + std::to_string(kind), "e")) << kind;
    // Only their presence is checked, with nothing asked of their movements.
    for (const char* name : {"HeShang", "JiaoXue"}) EXPECT_NE(load(name), nullptr) << name;
}

TEST_F(HeroContentTest, EveryHeroHasAHallFigureAndTheUniqueWeaponsTheirBonesAndSkins) {
    start();
    std::string zs = "zsPlist";
    // Loads the sheet with the weapon skins before the loop asks the cache for them.
    Tool::initPlistCache(zs, -1);
    for (const FIGHT_NPC_INFO& hero : Game_Unpack::unpackFightNPCInfoList(1, 0)) {
        SCOPED_TRACE(hero.id);
        auto d = load(hero.npc->pic + "_HB");
        ASSERT_NE(d, nullptr);
        const engine::MovementData* idle = d->findMovement(ARMATURE_DAIJI);
        ASSERT_NE(idle, nullptr);
        // A standing figure plays this movement without end, so it must be marked as a loop.
        EXPECT_TRUE(idle->loop);
        // A hero without such a weapon gives null and skips the part checks.
        if (NPC_GOODS_INFO* weapon = Game_Unpack::getZSGoods(hero.id, 0)) {
            // Parts count from 1. Hero 13 has two, so the sheet must hold Skin_13_Z_A_1.png and
            // Skin_13_Z_A_2.png, and the figure must have a matching bone for each.
            for (int i = 1; i <= weapon->zs_res_num; ++i) {
                bool bone = false;
                for (const auto& b : d->bones)
                    bone = bone || b.name == "L_" + hero.npc->pic + "_HB_A_" + std::to_string(i);
                EXPECT_TRUE(bone) << i;
                EXPECT_TRUE(hasFrame("Skin_" + std::to_string(hero.id) + "_Z_A_" + std::to_string(i) + ".png")) << i;
            }
        }
    }
    // Fixed examples guard the loop above: if the weapon lookup found nothing for any hero, the
    // loop would pass without checking a single bone.
    ASSERT_NE(Game_Unpack::getZSGoods(13, 0), nullptr);
    EXPECT_EQ(Game_Unpack::getZSGoods(13, 0)->zs_res_num, 2);
    EXPECT_EQ(Game_Unpack::getZSGoods(39, 0)->zs_res_num, 3);
}

TEST_F(HeroContentTest, EveryFrameTheScreensNameIsOnTheirSheets) {
    for (int language = 0; language <= 1; ++language) {
        SCOPED_TRACE(language);
        Options o;
        o.languageType = language;
        start(o);
        for (const char* sheet : {"hbBGPlist", "zhPlist"}) {
            // The sheet's name depends on the language, so one list of frames is checked against
            // two different sets of sheets.
            std::string name = Tool::getResNameWithLanguage(sheet);
            Tool::initPlistCache(name, -1);
        }
        std::vector<std::string> frames = {"huoban_dzm.png", "huoban_dzm_ts.png", "huoban_send_ce.png", "tb_can_ts.png",
                                           "menu_bonds_Background.png", "menu_bonds_border.png", "zh_bg.png",
                                           "zh_ran_menu_bg.png", "zh_title.png", "huoban_pro_bg.png",
                                           "huoban_pro_bg_u.png", "huoban_pro_a_lvl.png", "huoban_pro_a_lvl_c.png",
                                           "huoban_pro_lvl_max.png", "huoban_c_jj.png", "huoban_pro_lock.png",
                                           "huoban_fx.png", "tb_gold_bg.png", "tb_money_bg.png", "huoban_limit_sp.png",
                                           "huoban_small_limit_touch.png", "menu_close.png", "tb_gold.png",
                                           "tb_money.png", "huoban_goods_n_name.png", "huoban_goods_list_bg.png",
                                           "huoban_goods_bk.png", "huoban_goods_zs.png", "huoban_goods_e.png",
                                           "huoban_goods_nzb.png", "huoban_ts_npc_bg.png", "huoban_xf_bg.png",
                                           "huoban_xf_dhsg.png", "huoban_xf_ld.png", "huoban_xf_p_bg.png",
                                           "huoban_find_zb_bg.png", "STH_BK.png", "STH_Lock.png",
                                           "menu_msg_sub.png", "menu_msg_sub_t.png"};
        // Level lights and both kinds of star come in fives, numbered from 1.
        for (int i = 1; i <= 5; ++i) {
            frames.push_back("huoban_pro_lvl_" + std::to_string(i) + ".png");
            frames.push_back("huoban_npc_star_" + std::to_string(i) + ".png");
            frames.push_back("zh_npc_star_" + std::to_string(i) + ".png");
        }
        for (const char* button : {"huoban_menu_shj", "menu_bonds", "menu_hb_bg", "menu_zh_ran", "menu_zh_back",
                                   "huoban_unlock", "huoban_ckxf", "huoban_rwxx", "huoban_rwbb", "huoban_add_wuqi",
                                   "huoban_add_fangju", "huoban_add_jiezhi", "huoban_max_lvl", "menu_close",
                                   "huoban_menu_dz", "huoban_goods_sell", "huoban_goods_zb", "huoban_goods_xx",
                                   "huoban_find_zb", "huoban_xf_cz"}) {
            frames.push_back(std::string(button) + ".png");
            // A button needs a second frame for its pressed look, named with "_t":
            // huoban_unlock.png goes with huoban_unlock_t.png.
            frames.push_back(std::string(button) + "_t.png");
        }
        for (const std::string& frame : frames) EXPECT_TRUE(hasFrame(frame)) << frame;
        // The page's batch: the tier lights and the lock share its texture.
        engine::Texture2D* page =
            engine::TextureCache::getInstance()->addImage("DUV_QOV_RPG/PNG/hbGNPlist" + languageSuffix + ".png");
        // A batch draws from a single texture, so a light or lock packed on another sheet could
        // not be drawn in it. The first and last lights stand for the row.
        for (const char* frame : {"huoban_pro_lvl_1.png", "huoban_pro_lvl_5.png", "huoban_pro_lock.png"}) {
            engine::SpriteFrame* f = engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(frame);
            ASSERT_NE(f, nullptr) << frame;
            // The texture cache hands out one object per path, so comparing pointers is enough to
            // show that both come from the same file.
            EXPECT_EQ(f->getTexture(), page) << frame;
            // Catches a frame table that does not match its picture: a rectangle reaching below
            // the texture would draw wrong pixels.
            EXPECT_LE(f->getRect().getMaxY(), page->getContentSize().height) << frame;
        }
        // The next language needs a fresh start, or frames cached from the first one could hide
        // what is missing in the second.
        TearDown();
        harness.reset();
    }
}

TEST_F(HeroContentTest, ThePicturesAreThereAtTheirSizes) {
    start();
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    // The two halves of the background overlap by 2 points, so the strip is that much shorter than
    // their widths added together.
    const float strip = cache->addImage("DUV_QOV_RPG/PNG/huoban_bg_1.png")->getContentSize().width +
                        cache->addImage("DUV_QOV_RPG/PNG/huoban_bg_2.png")->getContentSize().width - 2;
    float lastPose = 0;
    // Keeps the hall's heroes only and takes the one standing furthest to the right.
    for (const NPC_INFO& type : fightNPCBaseList)
        if (type.camp == 1 && type.base_id == 0) lastPose = std::max(lastPose, type.hb_posx);
    EXPECT_GE(lastPose, 2530);
    // For a last figure at 2530 the strip has to reach at least 2587, or part of that figure could
    // not be tapped.
    EXPECT_GE(strip, lastPose + 57) << "the last figure's tap box fits the strip";
    for (const char* picture :
         {"bondslist", "bondslist_en", "huoban_lose_bg", "huoban_lose_bg_en", "evolution_tip_bg_en"}) {
        const std::string file = std::string("DUV_QOV_RPG/PNG/") + picture + ".png";
        // Reads the file from the assets folder without decoding it, so this shows that the
        // picture is there and not empty, nothing more.
        EXPECT_FALSE(testsupport::readFile(testsupport::assetsDir() + "/" + file).empty()) << picture;
    }
}

TEST_F(HeroContentTest, EveryHeroPricesAllTwentyTiersInCoinsOrPremium) {
    start();
    int heroes = 0;
    for (const NPC_INFO& type : fightNPCBaseList) {
        // The same filter as for the poses above: other camps and derived types have no price list
        // to check.
        if (type.camp != 1 || type.base_id != 0) continue;
        ++heroes;
        // Four properties with five tiers each make the twenty prices. Tiers count from 1,
        // properties from 0.
        for (int property = 0; property < 4; ++property) {
            for (int tier = 1; tier <= 5; ++tier) {
                NPC_LVL_UP_CONFIG* cost = Game_Unpack::getNPCLvlConfigInfo(type.id, property, tier);
                // Stops the test at the first gap, because the next lines read through the
                // pointer.
                ASSERT_NE(cost, nullptr) << type.id << " " << property << " " << tier;
                EXPECT_TRUE(cost->type == 0 || cost->type == 1) << type.id << " " << property << " " << tier;
                // A price of zero would hand out the tier for free.
                EXPECT_GT(cost->num, 0) << type.id << " " << property << " " << tier;
            }
        }
    }
    // Makes sure the filter matched the full hall. With no match at all, the loops would have
    // passed without a check.
    EXPECT_EQ(heroes, 15);
}

TEST_F(HeroContentTest, TheHallsTextsAreInBothTablesAndTakeTheirArguments) {
    // Each key is paired with arguments of the number and kind its text takes. Most values are
    // samples, and the line breaks are arguments too, so a translation must keep those
    // placeholders.
    const struct {
        const char* key;
        std::vector<TextFormat::Arg> args;
    } texts[] = {
        {"TS_UNLOCK_NEW_UNLOCK_TYPE", {"\n", "\n", "\n"}},
        {"STR_QOV_RANDOM_UNLOCK_NEED", {168}},
        {"STR_QOV_RANDOM_UNLOCK_NO", {}},
        {"STR_TS_XF_GET", {"\n", "\n", "\n\n"}},
        {"GOODS_INFO_TS_HP", {}},
        {"GOODS_INFO_TS_AP", {}},
        {"GOODS_INFO_TS_DEF", {}},
        {"GOODS_INFO_TS_GS", {}},
        {"GOODS_INFO_TS_TX", {}},
        {"TS_LIMIT_NPC_PRO_LVL_J", {5}},
        {"TS_LIMIT_NPC_PRO_LVL_1", {2, 6}},
        {"TS_LIMIT_NPC_PRO_LVL_2", {2}},
        {"TS_LIMIT_NPC_PRO_LVL_3", {}},
        {"TS_LIMIT_NPC_PRO_LVL_4", {}},
        {"STR_QOV_UNLOCK_TYPE_6", {2, 5}},
        {"STR_QOV_UNLOCK_TYPE_6_1", {}},
        {"STR_QOV_UNLOCK_END", {"x"}},
        {"SELL_STR", {}},
        {"MONEY_STR", {}},
        {"TS_JIEZHI_EDIT_NO_XZ", {"\n"}},
        {"TS_BAOBAO_EDIT_NO_XZ", {"\n"}},
        {"NPC_CAN_ZB", {}},
        {"NPC_NCANT_ZB", {}},
        {"GOODS_INFO_TS_ZB", {}},
        {"GOODS_INFO_TS_XX", {}},
        {"STR_TS_FIND_JZ", {"\n\n"}},
        {"STR_TS_FIND_BB", {"\n\n"}},
        {"STR_TS_CAN_ZB_NZB", {}},
        {"STR_TS_CAN_ZB_CZB", {}},
        {"STR_TS_CAN_ZB_LOCK", {}},
        {"GOODS_INFO_TS_EFF_1", {"5.0"}},
        {"GOODS_INFO_TS_EFF_2", {"+5.0"}},
        {"GOODS_INFO_TS_EFF_3", {"5.0"}},
        {"GOODS_INFO_TS_EFF_4", {"+5.0"}},
        {"GOODS_INFO_TS_EFF_5", {"5.0"}},
        {"GOODS_INFO_TS_EFF_6", {"+5.0"}},
        {"GOODS_INFO_TS_HP_CZL", {}},
        {"GOODS_INFO_TS_AP_CZL", {}},
        {"GOODS_INFO_TS_DEF_CZL", {}},
        {"GOODS_INFO_TS_TX_CZL", {}},
        {"GOODS_INFO_TS_HP_B", {}},
        {"GOODS_INFO_TS_AP_B", {}},
        {"GOODS_INFO_TS_DEF_B", {}},
        {"GOODS_INFO_TS_TX_B", {}},
        {"GOODS_INFO_TS_AHP", {}},
        {"GOODS_INFO_TS_AAP", {}},
        {"GOODS_INFO_TS_ADEF", {}},
        {"GOODS_INFO_TS_ATX", {}},
        {"GOODS_INFO_TS_JJ", {}},
        {"STR_TS_XF_NULL", {}},
    };
    for (int language = 0; language <= 1; ++language) {
        Options o;
        o.languageType = language;
        start(o);
        // Drops the texts already loaded, so the second round reads the other language's table and
        // does not check the first one twice.
        Tool::resetStringsForTest();
        for (const auto& t : texts) {
            SCOPED_TRACE(std::string(t.key) + (language ? " en" : ""));
            const std::string raw = Tool::getString(t.key);
            EXPECT_FALSE(raw.empty());
            const std::string text = Tool::getStringFormat(t.key, t.args);
            // A percent sign that remains shows a placeholder the arguments did not fill. It also
            // means that none of these texts may contain a literal percent sign once formatted.
            EXPECT_EQ(text.find('%'), std::string::npos) << text;
        }
        TearDown();
        harness.reset();
    }
}

}  // namespace

namespace {

TEST_F(HeroContentTest, EveryItemEffectHasItsLineAndEveryItemAnIconFrame) {
    start();
    std::string sheet = "gPlist";
    Tool::initPlistCache(sheet, -1);
    for (const auto& entry : npcGoodsInfoMap) {
        const NPC_GOODS_INFO& g = entry.second;
        SCOPED_TRACE(g.id);
        // 0 means the item has no effect and needs no line. Otherwise the number picks the text,
        // so 3 needs GOODS_INFO_TS_EFF_3, and a number outside 1 to 6 would have no text.
        if (g.eff_t != 0) {
            ASSERT_GE(g.eff_t, 1);
            ASSERT_LE(g.eff_t, 6);
            const std::string key = "GOODS_INFO_TS_EFF_" + std::to_string(g.eff_t);
            // The text has to accept exactly the one argument an effect line is given.
            EXPECT_TRUE(TextFormat::fits(Tool::getString(key.c_str()), {"x"})) << key;
        }
        if (g.type != 3 && g.type != 4) {
            // Icons are named by pid and not by the item's id. Types 3 and 4 are left out, as they
            // have no icon under this name.
            EXPECT_TRUE(hasFrame("gItem_tb_" + std::to_string(g.pid) + ".png"));
        }
    }
    // The evolution item is an armour hero 3 can wear.
    const NPC_GOODS_INFO& evolution = npcGoodsInfoMap.at(68);
    EXPECT_EQ(evolution.type, 1);
    EXPECT_EQ(evolution.zs_nid, 3);
    // Hero 3 can wear the armour only if the kind the hero accepts equals the kind of the item.
    EXPECT_EQ(Game_Unpack::getNPCInfo(3)->def_arm, evolution.otype);
    // Every grade of fifth item has a template.
    for (int grade = 0; grade <= 5; ++grade) {
        bool found = false;
        // Searches all items for one of type 4 with this grade. Six grades, 0 to 5, must each have
        // at least one, or an item of that grade would have nothing to be made from.
        for (const auto& entry : npcGoodsInfoMap) found = found || (entry.second.type == 4 && entry.second.pz == grade);
        EXPECT_TRUE(found) << grade;
    }
}

}  // namespace
