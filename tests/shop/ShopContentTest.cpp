// The package content the shop and its offers draw on, in both editions:
// sheet frames, animations and their movements, pictures, music and texts.
#include "ShopFixture.h"

#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"

namespace shoptest {
namespace {

// Checks that the assets the shop refers to by name can be loaded, so a missing one fails here and
// not on a player's screen. Sheets and text tables are tried once with no suffix and once with
// "_en", the two editions. Sheets and figures go through the engine's shared caches, which the
// tests empty between cases so that leftovers cannot stand in for a missing asset.
const char* const kFrames[] = {
    "p_bg.png", "p_bk.png", "p_pay_t.png", "p_cho_cz.png", "p_cho_dh.png", "p_f_pay_tb.png", "lunar_new_year.png",
    "lunar_new_year_tip.png", "p_dhm_dh.png", "p_dhm_dh_t.png", "p_dhm_bg.png", "p_dhm_eb_bg.png", "p_dhm_lj.png",
    "p_dhm_lj_t.png", "lib_menu_hh_bg.png", "lib_menu_cz_bg.png", "lib_cz_bg.png", "lib_hh_bg.png",
    "lib_ultimate_bg.png", "lib_spd_pay_bg.png", "lib_cz_tit.png", "lib_hh_tit.png", "lib_ultimate_price.png",
    "lib_spd_pay_gold.png", "lib_spd_pay_money.png", "menu_lib_get.png", "menu_lib_get_t.png",
    "lib_month_card_bg.png", "lib_month_card_tip.png", "lib_tip_del.png", "w_cx_bg.png", "w_cx_menu_pay.png",
    "w_cx_menu_pay_t.png"};

class ShopContent : public ShopFixture {};

TEST_F(ShopContent, BothEditionsSheetsHoldEveryFrameTheShopNames) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* suffix : {"", "_en"}) {
        // The fixture has already loaded sheets, so the cache is emptied first; a frame from one
        // of them would otherwise hide a gap in the edition under test.
        frames->removeSpriteFrames();
        const std::string sheet = std::string("DUV_QOV_RPG/PNG/aPlist") + suffix + ".plist";
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));
        for (const char* frame : kFrames) EXPECT_TRUE(frames->hasSpriteFrame(frame)) << sheet << " " << frame;
        frames->removeSpriteFramesFromFile(sheet);
    }
}

TEST_F(ShopContent, TheFiguresHaveTheMovementsTheyPlay) {
    // One figure and the movement it must have; the movement has to loop in every case.
    struct Case {
        const char* name;
        const char* movement;  // null: the first movement, looping
    };
    const Case cases[] = {{"TB_CZLB", nullptr}, {"TB_HHLB", nullptr},   {"TB_ZGLB", nullptr},
                          {"TB_DoubleJade", "loop"}, {"F_ShenXian", "b"}};
    for (const Case& c : cases) {
        std::string name = c.name;
        Tool::initXMLCache(name, 1);
        auto data = engine::ArmatureDataManager::getInstance()->getArmatureData(name);
        ASSERT_NE(data, nullptr) << name;
        ASSERT_FALSE(data->movements.empty()) << name;
        // The check above that movements is not empty makes front() valid for the figures without
        // a named movement.
        const engine::MovementData* m = c.movement ? data->findMovement(c.movement) : &data->movements.front();
        ASSERT_NE(m, nullptr) << name;
        EXPECT_TRUE(m->loop) << name;
        Tool::removeXMLCache(name, 0);
    }
}

TEST_F(ShopContent, PicturesAndMusicArePackaged) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* file : {"DUV_QOV_RPG/PNG/DoubleJadeCoupon.png", "DUV_QOV_RPG/PNG/DoubleJadeCoupon_en.png",
                             "DUV_QOV_RPG/MUSIC/buildBG.mp3"})
        EXPECT_TRUE(files->isFileExist(file)) << file;
}

TEST_F(ShopContent, BothTextTablesHoldTheKeysWithTheirPlaceholders) {
    // The helper fails a key whose text is empty or equal to the key itself. The numbers are
    // sample arguments: PAY_CX_TITLE must take two of them in both languages, while an empty list
    // stands for a text without arguments.
    expectKeysInBothTables({{"FRIST_GOLD_STR", {}},
                            {"PAY_CX_TITLE", {300, 300}},
                            {"STR_QOV_DH_OK_GXNHD", {}},
                            {"STR_SPD_GOLD_LIBAO", {}},
                            {"STR_SPD_MONEY_LIBAO", {}},
                            {"STR_SPD_TS_PAY_GOLD", {330, 30}},
                            {"STR_SPD_TS_PAY_MONEY", {84600, 30}},
                            {"STR_TS_DHM_WUXIAO", {}},
                            {"STR_TS_OUTPUT_DHM", {}},
                            {"STR_TS_SAVE_FAILED", {}}});
}

} // namespace
} // namespace shoptest
