// The package content the login bonus draws on, in both editions: the
// sheet's frames, every movement a flow waits for (there and ending), the
// idle and glow movements (looping), the drops' frames and animations,
// pictures, music, sounds and texts.
#include "LoginBonusFixture.h"

#include "engine/AnimationCache.h"
#include "engine/ArmatureData.h"
#include "engine/FileUtils.h"
#include "engine/SpriteBatchNode.h"
#include "engine/SpriteFrameCache.h"
#include "shop/UI_LB_Drop_Goods.h"

namespace shoptest {
namespace {

// Checks packaged content by name, going through the engine caches and Tool calls rather than
// playing a shot. Most tests load a resource set, then look up a fixed list of names in it; only
// the drop test enters the screen, because it needs the live batch node. The sprite-frame cache,
// the armature data and the language suffix are shared state that outlives a single test. Tests
// that switch edition therefore unload or reset before the next lookup, so that one edition cannot
// answer for the other.
const char* const kFrames[] = {
    "lb_bg.png", "lb_p_bg.png", "lb_p_ts_num_bg.png", "lb_p_pro_bg.png", "tb_tlz_bg.png", "tb_gold_bg.png",
    "tb_money_bg.png", "lb_b_gold.png", "lb_b_small_box.png", "lb_b_big_box.png", "lb_b_tlz.png",
    "lb_b_money.png", "lb_7d_bg.png", "lb_7d_load.png", "lb_7d_load_bk.png", "lb_7d_load_tb.png",
    "lb_p_begin.png", "lb_p_begin_t.png", "lb_p_stop.png", "lb_p_stop_t.png", "lb_7d_menu.png",
    "lb_7d_menu_t.png", "lb_help_menu.png", "lb_help_menu_t.png", "lb_7d_gb_menu.png", "lb_7d_gb_menu_t.png",
    "evolution_tip_bg_en.png"};

class LoginBonusContent : public LoginBonusFixture {
protected:
    // Fills the armature cache for the name first, then looks the data up. A null result means
    // there is no such data, and the loop over the cases asserts against it before reading any
    // movement.
    static std::shared_ptr<const engine::ArmatureData> load(const char* name) {
        std::string n = name;
        Tool::initXMLCache(n, 1);
        return engine::ArmatureDataManager::getInstance()->getArmatureData(n);
    }
};

TEST_F(LoginBonusContent, BothEditionsSheetsHoldEveryFrameTheScreenAndThePopupName) {
    engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
    for (const char* suffix : {"", "_en"}) {
        const std::string sheet = std::string("DUV_QOV_RPG/PNG/lbPlist") + suffix + ".plist";
        ASSERT_TRUE(frames->addSpriteFramesWithFile(sheet));
        for (const char* frame : kFrames) EXPECT_TRUE(frames->hasSpriteFrame(frame)) << sheet << " " << frame;
        // Both sheets are checked against the same frame names, so frames left over from the first
        // sheet would let a gap in the "_en" sheet pass unnoticed.
        frames->removeSpriteFramesFromFile(sheet);
    }
    // The shared sheets give the counters' icons and the close button.
    for (const char* frame : {"tb_tlz.png", "tb_gold.png", "tb_money.png", "menu_close.png", "menu_close_t.png"})
        EXPECT_TRUE(frames->hasSpriteFrame(frame)) << frame;
}

TEST_F(LoginBonusContent, EveryAwaitedMovementExistsAndEndsAndTheIdleOnesLoop) {
    struct Case {
        const char* animation;
        std::vector<std::string> awaited;  // "#0": the first movement
        std::vector<std::string> looping;
        std::vector<std::string> played;  // shown and not waited for
    };
    // An awaited movement must not loop and must last longer than zero, since a flow waiting for
    // its end would otherwise hang or have nothing to wait for. Movements under played need only
    // exist.
    const Case cases[] = {
        {"DL_Pao", {"chuxian", "daiji_2", "1_b", "2_b", "3_b", "1_e", "2_e", "3_e"}, {"daiji_1", "gundong"}, {}},
        {"DL_Monkey", {"shuai", "dun_e", "gaoxing_2"}, {"tiao", "gun", "gaoxing_1"}, {}},
        {"DL_MK_Guang", {"#0", "b"}, {}, {}},
        {"DL_CiJian", {}, {}, {"e", "e_1", "e_2", "b"}},
        {"DL_AnNiuGuang", {}, {"#0"}, {}},
        {"DL_GuangHuan", {}, {"#0"}, {}},
        {"HeShang", {}, {"#0"}, {}},
    };
    for (const Case& c : cases) {
        auto data = load(c.animation);
        ASSERT_NE(data, nullptr) << c.animation;
        ASSERT_FALSE(data->movements.empty()) << c.animation;
        // "#0" takes the address of the first movement, which is why the list is asserted
        // non-empty beforehand. The pointers lead into data, so they are valid only while that
        // shared pointer is held.
        const auto find = [&](const std::string& m) {
            return m == "#0" ? &data->movements.front() : data->findMovement(m);
        };
        for (const std::string& m : c.awaited) {
            const engine::MovementData* found = find(m);
            ASSERT_NE(found, nullptr) << c.animation << "/" << m;
            EXPECT_FALSE(found->loop) << c.animation << "/" << m;
            EXPECT_GT(found->duration, 0.0f) << c.animation << "/" << m;
        }
        for (const std::string& m : c.looping) {
            const engine::MovementData* found = find(m);
            ASSERT_NE(found, nullptr) << c.animation << "/" << m;
            EXPECT_TRUE(found->loop) << c.animation << "/" << m;
        }
        for (const std::string& m : c.played) EXPECT_NE(find(m), nullptr) << c.animation << "/" << m;
    }
    // Pins the first movement's name: for this animation "#0" and "b" in the table above are one
    // and the same movement.
    EXPECT_EQ(load("DL_MK_Guang")->movements.front().name, "b");
}

TEST_F(LoginBonusContent, TheDropsFramesAndAnimationsShareTheBatchTexture) {
    std::string set = "DropGoods";
    // The set is loaded before the lookups; kind 10, for example, then needs the frame
    // DropGoods_10_1.png and the animation DropGoods_10.
    Tool::initAnXMLCache(set);
    for (int kind : {1, 3, 10}) {
        EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame(TextFormat::format("DropGoods_%i_1.png", {kind})))
            << kind;
        EXPECT_NE(engine::AnimationCache::getInstance()->getAnimation(TextFormat::format("DropGoods_%i", {kind})), nullptr)
            << kind;
    }
    // Sets screen_, which the loop below dereferences, so a failed entry has to stop the test
    // here.
    ASSERT_NE(enter(), nullptr);
    for (int kind : {1, 3, 10}) {
        UI_LB_Drop_Goods* drop = UI_LB_Drop_Goods::createGoods(kind);
        ASSERT_NE(drop, nullptr) << kind;
        screen_->getDropBatch()->addChild(drop);
        // The parent check shows that the batch really took the drop as its child.
        EXPECT_EQ(drop->getParent(), screen_->getDropBatch()) << kind;
    }
}

TEST_F(LoginBonusContent, PicturesMusicAndSoundsArePackaged) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Only presence is tested here; nothing is decoded or played.
    for (const char* file :
         {"DUV_QOV_RPG/PNG/LB_Pao_Loading_BG.png", "DUV_QOV_RPG/PNG/lb_help.png", "DUV_QOV_RPG/PNG/lb_help_en.png",
          "DUV_QOV_RPG/MUSIC/huobanBG.mp3", "DUV_QOV_RPG/SE/lb_DaPao.mp3", "DUV_QOV_RPG/SE/f_BsShanGuang.mp3",
          "DUV_QOV_RPG/SE/f_DropGoods.mp3", "DUV_QOV_RPG/ACT/DropGoods.xml"})
        EXPECT_TRUE(files->isFileExist(file)) << file;
}

TEST_F(LoginBonusContent, BothTextTablesHoldTheKeysWithTheirPlaceholders) {
    struct Key {
        const char* key;
        std::vector<TextFormat::Arg> args;
    };
    // The arguments stand for the placeholders of each text: {30, 20} goes with a text taking two
    // numbers, {} with one taking none.
    const std::vector<Key> keys = {
        {"TS_TODAY_GET_LOGIN_BONUS_FULL", {10}},      {"TODAY_LOGIN_BONUS_FREE", {}},
        {"TODAY_LOGIN_BONUS_NED_GOLD", {10}},         {"TS_PAY_TO_LOGIN_BONUS_MAX_NUM", {30, 20}},
        {"TS_PAY_TO_LOGIN_BONUS_MAX_NUM_FANTI", {30, 20}}, {"TS_MDAY_LQ_LOGIN_BONUS", {}},
        {"TS_MDAY_LQ_LOGIN_BONUS_MAX", {}},           {"TS_LOGIN_BONUS_NO_PRIZE", {}},
        {"MONEY_STR", {}},                            {"GOLD_STR", {}},
        {"TLZ_STR", {}},                              {"STR_TS_SAVE_FAILED", {}}};
    for (const char* suffix : {"", "_en"}) {
        // The suffix changes before the strings are reset, so the lookups that follow are made for
        // the new edition.
        languageSuffix = suffix;
        Tool::resetStringsForTest();
        for (const Key& k : keys) {
            const std::string text = Tool::getString(k.key);
            EXPECT_FALSE(text.empty()) << suffix << " " << k.key;
            // A text equal to its own key counts as a missing entry.
            EXPECT_NE(text, k.key) << suffix << " " << k.key;
            EXPECT_TRUE(TextFormat::fits(text, k.args)) << suffix << " " << k.key;
        }
    }
    // Puts the global suffix back for later tests. The checks in the loop are EXPECTs, so a failed
    // one still reaches this point.
    languageSuffix.clear();
    Tool::resetStringsForTest();
}

} // namespace
} // namespace shoptest
