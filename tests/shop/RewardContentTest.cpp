// The package content the achievements screen, the mailbox and the share
// dialog draw on, in both editions: the movements the claim waits for,
// sheet frames, pictures, sounds, texts and the invitation tiers.
#include "ShopFixture.h"

#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/FileUtils.h"
#include "engine/SpriteFrameCache.h"

namespace shoptest {
namespace {

// Loads packaged resources through the engine's and the game's own loaders and checks them against
// lists written here. Frames and texts are checked once with an empty suffix and once with "_en",
// which stand for the two editions. Several checks work on global caches or the global language
// suffix, so they clear or restore these for the tests that follow.
class RewardContent : public ShopFixture {};

TEST_F(RewardContent, TheMovementsTheClaimWaitsForExistAndEnd) {
    struct Case {
        const char* animation;
        int index;
        const char* name;  // null: any name
    } awaited[] = {{"ChengJiu_TW", 1, "e"}, {"ChengJiu_FZ", 1, "e"}, {"ChengJiu_G_1", 0, "b"},
                   {"ChengJiu_G_1", 1, nullptr}, {"ChengJiu_G", 1, "e"}};
    for (const Case& c : awaited) {
        std::string name = c.animation;
        Tool::initXMLCache(name, 1);
        auto data = engine::ArmatureDataManager::getInstance()->getArmatureData(name);
        ASSERT_NE(data, nullptr) << name;
        // Makes the index valid before it is used: index 1 needs at least two movements.
        ASSERT_GT(data->movements.size(), static_cast<size_t>(c.index)) << name;
        const engine::MovementData& m = data->movements[c.index];
        if (c.name) {
            EXPECT_EQ(m.name, c.name) << name;
        }
        // A looping movement does not come to an end, so a claim waiting for its end would wait
        // forever; one without length would leave nothing to wait for.
        EXPECT_FALSE(m.loop) << name << " " << m.name;
        EXPECT_GT(m.duration, 0.0f) << name << " " << m.name;
        Tool::removeXMLCache(name, 0);
    }
}

TEST_F(RewardContent, BothEditionsSheetsHoldTheFramesOfTheThreeScreens) {
    const std::vector<const char*> ach = {
        "ach_bg.png", "ach_ch.png", "ach_title.png", "ach_jx_menu_t.png", "ach_jb_menu_t.png", "ach_m_bg.png",
        "ach_can_get.png", "ach_o_get.png", "ach_m_bg_ts.png", "tb_tlz_bg.png", "tb_star_bg.png", "tb_gold_bg.png",
        "tb_money_bg.png", "tb_star.png"};
    const std::vector<const char*> wgn = {
        "w_yj_bg.png", "w_yj_tj.png", "w_yj_tj_t.png", "w_yj_srk.png", "w_yj_t_bg.png", "w_fx_bg.png",
        "w_fx_fx.png", "w_fx_fx_t.png", "w_fx_menu_fz.png", "w_fx_menu_fz_t.png", "w_fx_menu_dg.png",
        "w_fx_menu_dg_t.png", "w_fx_menu_help.png", "w_fx_menu_help_t.png", "w_fx_getd.png", "w_fx_menu_get.png",
        "w_fx_menu_get_t.png", "w_fx_srk.png"};
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* suffix : {"", "_en"}) {
        for (const auto& sheetFrames : {std::make_pair("achPlist", ach), std::make_pair("wgnPlist", wgn)}) {
            // Empties the cache before each sheet, so a frame left by the sheet loaded before
            // cannot hide that it is lacking in this one. The last name built is achPlist or
            // wgnPlist with _en.
            frames->removeSpriteFrames();
            const std::string sheet = std::string("DUV_QOV_RPG/PNG/") + sheetFrames.first + suffix + ".plist";
            ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet)) << sheet;
            for (const char* frame : sheetFrames.second) EXPECT_TRUE(frames->hasSpriteFrame(frame)) << sheet << " " << frame;
        }
    }
    frames->removeSpriteFrames();
}

TEST_F(RewardContent, PicturesAndSoundsArePackaged) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (const char* file : {"DUV_QOV_RPG/PNG/fx_help.png", "DUV_QOV_RPG/PNG/fx_help_en.png",
                             "DUV_QOV_RPG/MUSIC/huobanBG.mp3", "DUV_QOV_RPG/SE/ach_FoZhu.mp3",
                             "DUV_QOV_RPG/SE/ach_TianWang.mp3"})
        EXPECT_TRUE(files->isFileExist(file)) << file;
}

TEST_F(RewardContent, BothTextTablesHoldTheKeysWithTheirPlaceholders) {
    struct Key {
        std::string key;
        std::vector<TextFormat::Arg> args;
    };
    // args are the values a text is filled with; TS_COPY_YQM_OK is the one key here that takes a
    // value, a string.
    std::vector<Key> keys = {{"STR_YILINGQU", {}},        {"TS_LIANXI_KEFU_1", {}}, {"TS_LIANXI_KEFU_2", {}},
                             {"TS_LIANXI_KEFU_3", {}},    {"TS_SEND_KEFU_MSG_OK", {}},
                             {"TS_COPY_YQM_OK", {std::string("\n")}}, {"TS_SHURU_QAOQINGMA", {}},
                             {"STR_TS_BONUS_SAVE_FAILED", {}}, {"MONEY_STR", {}}, {"GOLD_STR", {}}, {"TLZ_STR", {}}};
    for (int q = 0; q <= 5; ++q) keys.push_back({"TS_GOODS_PZ_" + std::to_string(q), {}});
    for (const char* suffix : {"", "_en"}) {
        languageSuffix = suffix;
        // Needed after the suffix changes, so that texts are looked up for the new edition and not
        // kept from the one before.
        Tool::resetStringsForTest();
        for (const Key& k : keys) {
            const std::string text = Tool::getString(k.key.c_str());
            EXPECT_FALSE(text.empty()) << suffix << " " << k.key;
            // A text equal to its own key counts as missing.
            EXPECT_NE(text, k.key) << suffix << " " << k.key;
            EXPECT_TRUE(TextFormat::fits(text, k.args)) << suffix << " " << k.key;
        }
    }
    languageSuffix.clear();
    Tool::resetStringsForTest();
}

TEST_F(RewardContent, TheInvitationTiersAreBitsWithRisingTargetsAndKnownRewards) {
    Game_Unpack::unpackGameFenXiang();
    ASSERT_EQ(gameFenXiangList.size(), 6u);
    EXPECT_EQ(gameFenXiangList.back().id, 5);
    for (size_t i = 0; i < gameFenXiangList.size(); ++i) {
        const GAME_FX_INFO& t = gameFenXiangList[i];
        // The id must equal the position, 0 to 5, so that each tier has a bit of its own.
        EXPECT_EQ(t.id, static_cast<int>(i));
        if (i > 0) {
            EXPECT_GT(t.num, gameFenXiangList[i - 1].num);
        }
        // Here type 2 is a hero and type 3 an item, the reverse of the redeem code entries, where
        // 2,68 is an item and 3,9 a hero. Do not share the numbers between the two.
        if (t.btype == 2) {
            EXPECT_NE(Game_Unpack::getNPCInfo(t.bnum), nullptr) << t.id;
        }
        if (t.btype == 3) {
            EXPECT_EQ(npcGoodsInfoMap.count(t.bnum), 1u) << t.id;
        }
        EXPECT_LE(std::abs(t.posx), 400.0f) << "inside the panel";
    }
}

} // namespace
} // namespace shoptest
