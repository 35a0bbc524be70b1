// The package content of the server-run event screens, in both editions:
// every frame their code names, the animations and movements they play, the
// falling reward pieces and the texts with their placeholders.
#include "ShopFixture.h"

#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/SpriteFrameCache.h"
#include "tool/AnimatePacker.h"
#include "tool/Singleton.h"

#include <set>

namespace shoptest {
namespace {

// Checks that the packaged sheets, animations and text tables hold what the event screens ask for
// by name. The sheet table pairs each sheet with its frames, and the first test loads every entry
// in both editions. The other tests load animations and reward pieces through Tool, or gather text
// keys and hand them to one shared check. The frame cache is a singleton, so what an earlier load
// left there can hide a gap unless it is cleared first.
struct SheetFrames {
    const char* sheet;
    std::vector<const char*> frames;  // without ".png"
};

// Names are stems: the test adds the edition suffix and ".plist" to a sheet and ".png" to a frame.
// A frame that a screen starts to use is covered only once it is listed here.
const std::vector<SheetFrames> kSheets = {
    {"mysteryPlist",
     {"mystery_bg", "mystery_man", "mystery_shop_bg", "mystery_button_refresh", "mystery_button_refresh_t",
      "mystery_tip_time", "mystery_tip_price", "mystery_tip_discount_50", "mystery_tip_discount_70",
      "mystery_tip_discount_80", "mystery_tip_discount_90", "mystery_item_tips", "tb_money_bg", "tb_gold_bg",
      "menu_pay", "menu_pay_t"}},
    {"video_awardPlist",
     {"video_bg", "video_tip_main", "video_gold", "video_tip_or", "video_jade", "video_play", "video_play_t",
      "video_button_disabled", "video_tip_award", "video_award", "video_award_t"}},
    {"activityPlist",
     {"activity_bg", "activity_title", "activity_egg_tip", "activity_egg_tip_t", "activity_lottery_tip",
      "activity_lottery_tip_t", "activity_tab", "activity_tab_selected"}},
    {"coloreggPlist",
     {"egg_bg", "egg_coin", "egg_charge_tip", "egg_button_open", "egg_button_open_t", "egg_button_sub",
      "egg_button_sub_t", "egg_button_plus", "egg_button_plus_t", "egg_button_max", "egg_button_max_t", "egg_line_bg",
      "egg_button", "egg_button_t", "egg_award_bg"}},
    {"lotteryPlist",
     {"lottery_bg", "lottery_frame_blank", "lottery_frame_hightlight", "lottery_layer_open", "lottery_layer_locked",
      "lottery_award_1", "lottery_award_2", "lottery_award_3", "lottery_layer_draw", "lottery_layer_scrath",
      "a_edit_name_bg", "a_edit_name_eb_bg", "a_menu_qd", "a_menu_qd_t"}},
    {"aPlist",
     {"a_opay_cho_menu_bg", "a_opay_zfb_menu", "a_opay_zfb_menu_t", "a_opay_yibao_menu", "a_opay_yibao_menu_t",
      "a_opay_menu_close", "a_opay_menu_close_t", "a_yibao_bg", "a_yibao_srk", "a_yibao_pay_menu",
      "a_yibao_pay_menu_t", "a_yibao_dh", "a_menu_exit", "a_menu_exit_t", "lib_tip_del", "menu_lib_get",
      "menu_lib_get_t"}},
    {"gPlist", {"gItem_tb_money", "gItem_tb_gold", "gItem_tb_null", "gItem_tb_tlz", "gItem_tb_68", "gItem_tb_nt_3"}},
};

// Built on ShopFixture rather than EventFixture, whose SetUp would already have loaded event
// sheets and animations; here each test loads what it checks.
class EventContent : public ShopFixture {};

TEST_F(EventContent, BothEditionsSheetsHoldEveryFrameTheEventScreensName) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    // The suffix picks the edition: activityPlist is loaded as activityPlist.plist, then as
    // activityPlist_en.plist.
    for (const char* suffix : {"", "_en"}) {
        for (const SheetFrames& s : kSheets) {
            // Without this, a frame left by another sheet or by the other edition could satisfy
            // the check.
            frames->removeSpriteFrames();
            const std::string sheet = std::string("DUV_QOV_RPG/PNG/") + s.sheet + suffix + ".plist";
            ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet)) << sheet;
            for (const char* frame : s.frames)
                EXPECT_TRUE(frames->hasSpriteFrame(std::string(frame) + ".png")) << sheet << " " << frame;
        }
    }
    frames->removeSpriteFrames();
    // This sheet is loaded once, without an edition suffix, and its frames are listed with their
    // ".png".
    ASSERT_TRUE(frames->addSpriteFramesWithFile("DUV_QOV_RPG/PNG/sthPlist.plist"));
    for (const char* frame : {"w_tccd_bg.png", "tb_gold.png", "tb_money.png", "menu_close.png", "menu_close_t.png"})
        EXPECT_TRUE(frames->hasSpriteFrame(frame)) << frame;
}

TEST_F(EventContent, TheAnimationsHaveTheMovementsThePanelsPlay) {
    struct Case {
        const char* name;
        bool loops;
    };
    // The flag is the expected looping of the first movement: FHJ_Egg has to come to an end, the
    // other two repeat.
    for (const Case& c : {Case{"FHJ_Egg", false}, Case{"TB_FHJ", true}, Case{"TB_Event", true}}) {
        std::string name = c.name;
        Tool::initXMLCache(name, 1);
        auto data = engine::ArmatureDataManager::getInstance()->getArmatureData(name);
        ASSERT_NE(data, nullptr) << name;
        // Stops the test here because front() on an empty list is undefined.
        ASSERT_FALSE(data->movements.empty()) << name;
        EXPECT_EQ(data->movements.front().loop, c.loops) << name;
        EXPECT_GT(data->movements.front().duration, 0.0f) << name;
        Tool::removeXMLCache(name, 0);
    }
}

TEST_F(EventContent, TheRewardPiecesHaveTheirFramesAndAnimations) {
    std::string drops = "DropGoods";
    Tool::initAnXMLCache(drops);
    // Kind 1 needs the frame "DropGoods_1_1.png" and the animation "DropGoods_1"; the animation's
    // name has no frame number.
    for (int kind : {1, 3}) {
        const std::string frame = "DropGoods_" + std::to_string(kind) + "_1.png";
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frame)) << frame;
        const std::string name = "DropGoods_" + std::to_string(kind);
        EXPECT_NE(Singleton<AnimatePacker>::getInstance()->getAnimate(name.c_str(), false), nullptr) << name;
    }
}

TEST_F(EventContent, BothTextTablesHoldTheKeysWithTheirPlaceholders) {
    // The braces hold sample arguments in placeholder order: SMSHOP_BUY_TS takes a text, a number
    // and a text. Empty braces stand for a text without placeholders.
    std::vector<TextKey> keys = {
        {"BTN_ACT_OPEN", {}},          {"BTN_ACT_CLAIM_ENABLE", {}},     {"BTN_ACT_CLAIM_ALREADY", {}},
        {"GAME_VIDEO_AD_LOAD", {}},    {"GAME_VIDEO_AD_NO_TIMES", {}},   {"GAME_VIDEO_AD_WAIT", {}},
        {"SMSHOP_BUY_GOLD", {}},       {"SMSHOP_BUY_RUYI", {}},          {"SMSHOP_BUY_GOLD_DESC", {}},
        {"SMSHOP_BUY_TS", {"armour", 120, "jade"}}, {"TS_DATA_NO_FULL", {"jade", 5, 120}},
        {"TS_RANDOM_ATTRIBUTE", {}},   {"TS_RANDOM_ATTRIBUTE_TO", {}},   {"TS_USER_PAY_ZFB_CONT", {}},
        {"TS_USER_PAY_YIBAO_CONT", {}}, {"TS_USER_PAY_YIBAO", {30}},     {"TS_USER_PAY_YIBAO_EDIT_BOX_NUM", {17}},
        {"TS_USER_PAY_YIBAO_EDIT_BOX_PWD", {18}}, {"STR_PVP_EDIT_NAME", {}}};
    for (const char* stat : {"HP", "AP", "DEF", "TX"}) {
        // Four stats times three endings add twelve keys, such as GOODS_INFO_TS_HP,
        // GOODS_INFO_TS_HP_CZL and GOODS_INFO_TS_HP_B.
        for (const char* tail : {"", "_CZL", "_B"}) keys.push_back({std::string("GOODS_INFO_TS_") + stat + tail, {}});
    }
    // Every effect kind of the item table.
    std::set<int> effects;
    // Items with effect 0 are left out, and the set keeps one entry for a kind that several items
    // share.
    for (const auto& g : npcGoodsInfoMap)
        if (g.second.eff_t != 0) effects.insert(g.second.eff_t);
    // An empty item table would add no effect keys, and the test would pass without having checked
    // one.
    ASSERT_FALSE(effects.empty());
    // A kind 3, for example, would ask for GOODS_INFO_TS_EFF_3 with a ready-made percentage text
    // as its argument.
    for (int e : effects) keys.push_back({"GOODS_INFO_TS_EFF_" + std::to_string(e), {"+12.0%"}});
    expectKeysInBothTables(keys);
}

} // namespace
} // namespace shoptest
