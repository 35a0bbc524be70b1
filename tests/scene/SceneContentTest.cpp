// The package content the scene flow needs, in both editions: every text
// key with formats that fit their arguments, every picture the screens name,
// and film movements that exist and end.
#include "SceneFixture.h"

#include "Armature.h"
#include "ArmatureData.h"
#include "ArmatureDataManager.h"
#include "SpriteFrameCache.h"
#include "Texture2D.h"
#include "TextureCache.h"
#include "data/TextFormat.h"
#include "scene/Scene_PianTou.h"

namespace {

using scenetest::SceneTest;

class SceneContentTest : public SceneTest {
protected:
    // Both editions: "" and "_en".
    void forEachEdition(const std::function<void(const std::string& suffix)>& check) {
        for (const char* suffix : {"", "_en"}) {
            languageSuffix = suffix;
            languageType = *suffix ? 1 : 0;
            Tool::resetStringsForTest();
            SCOPED_TRACE(std::string("edition ") + (*suffix ? suffix : "(base)"));
            check(suffix);
        }
    }
};

TEST_F(SceneContentTest, EveryTextKeyHasATextInBothTables) {
    std::vector<std::string> keys = {"LOGO_TS_1", "LOGO_TS_2", "LOGO_TS_3", "LOGO_TS_4",
                                     "GAME_DB_RESTORE_TIP_CONFIRM", "GAME_DB_UPLOAD_TIP_CONFIRM_Y",
                                     "GAME_DB_UPLOAD_TIP_CONFIRM_N", "GAME_DB_NONEXIST_TIP", "GAME_DB_RESTORE_TIP",
                                     "GAME_DB_RESTORE_FAIL_TIP", "GAME_LOGIN_TYPE_CHOOSE", "GAME_BIND_TYPE_CHOOSE",
                                     "GAME_LOGIN_TYPE_LAST", "GAME_LOGIN_TYPE_QUICKSTART", "GAME_LOGIN_TYPE_FACEBOOK",
                                     "GAME_LOGIN_TYPE_GOOGLEPLAY"};
    for (int i = 1; i <= 22; ++i) keys.push_back("LOADING_TS_" + std::to_string(i));
    for (int i = 1; i <= 34; ++i) keys.push_back("LOADING_TS_NPC_" + std::to_string(i));
    forEachEdition([&](const std::string&) {
        for (const std::string& key : keys) {
            const std::string text = Tool::getString(key.c_str());
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_NE(text, key) << key;
        }
    });
}

TEST_F(SceneContentTest, BothBackupPromptsFitTheirSevenArguments) {
    const std::vector<TextFormat::Arg> args = {"\n", 50, "\n", 900, "\n", "(2026-12-01)", "\n"};
    forEachEdition([&](const std::string&) {
        for (const char* key : {"GAME_DB_RESTORE_TIP_CONFIRM", "GAME_DB_UPLOAD_TIP_CONFIRM_Y"})
            EXPECT_TRUE(TextFormat::fits(Tool::getString(key), args)) << key;
        // The texts shown as they are carry no placeholder.
        for (const char* key : {"GAME_DB_UPLOAD_TIP_CONFIRM_N", "GAME_DB_NONEXIST_TIP", "GAME_DB_RESTORE_TIP",
                                "GAME_DB_RESTORE_FAIL_TIP"})
            EXPECT_TRUE(TextFormat::fits(Tool::getString(key), {})) << key;
    });
}

TEST_F(SceneContentTest, EveryFrameTheScreensNameIsInTheirSheets) {
    const std::vector<std::string> start = {
        "logo_bg.png", "logo_title.png", "logo_grp_bg.png", "logo_grp_bk.png", "l_menu_in_bg.png", "l_menu_in.png",
        "l_menu_in_t.png", "l_menu_lkdl.png", "l_menu_lkdl_t.png", "l_menu_account.png", "l_menu_account_t.png",
        "l_menu_pt.png", "l_menu_pt_t.png", "l_menu_kefu.png", "l_menu_kefu_t.png", "l_menu_download.png",
        "l_menu_download_t.png", "l_open_sound.png", "l_close_sound.png"};
    const std::vector<std::string> dialogs = {
        "l_menu_bg.png", "menu_close.png", "menu_close_t.png", "l_quick.png", "l_quick_t.png", "facebook.png",
        "facebook_t.png", "google_play.png", "google_play_t.png", "l_server_bg.png", "l_server_choose.png",
        "l_server_button.png", "l_server_button_t.png", "l_server_flag_new.png", "l_server_smooth.png",
        "l_server_busy.png"};
    const std::vector<std::string> film = {"pt_bg.png", "pt_menu_skip.png", "pt_menu_skip_t.png"};
    forEachEdition([&](const std::string& suffix) {
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->removeSpriteFrames();
        mainPlistCache.clear();
        for (std::string sheet : {"logoPlist", "userloginPlist", "protocolPlist", "ptPlist"}) {
            Tool::setArrayLanguage(&sheet, 1);
            Tool::initPlistCache(sheet, -1);
        }
        EXPECT_NE(frames->getSpriteFrameByName("l_protocol_bg.png"), nullptr);
        for (const auto* list : {&start, &dialogs, &film})
            for (const std::string& name : *list) EXPECT_NE(frames->getSpriteFrameByName(name), nullptr) << name;
        // The pictures shown from files have their sizes.
        for (const std::string& picture : {std::string("loading.png"), std::string("loadingFont.png"),
                                           "l_kefu_bg" + suffix + ".png"}) {
            engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("DUV_QOV_RPG/PNG/" + picture);
            ASSERT_NE(texture, nullptr) << picture;
            EXPECT_GT(texture->getContentSize().width, 32) << picture;
        }
    });
}

TEST_F(SceneContentTest, TheFilmMovementsExistAndEnd) {
    const std::pair<const char*, int> films[] = {{"PianTou", 9}, {"PianTou_1", 7}, {"PianTou_2", 5}};
    forEachEdition([&](const std::string& suffix) {
        for (const auto& f : films) {
            std::string name = f.first;
            Tool::initXMLCache(name, -1);
            EXPECT_EQ(name, f.first + suffix);
            std::shared_ptr<const engine::ArmatureData> data =
                engine::ArmatureDataManager::getInstance()->getArmatureData(name);
            ASSERT_NE(data, nullptr) << name;
            ASSERT_EQ(data->movements.size(), static_cast<size_t>(f.second)) << name;
            for (const engine::MovementData& m : data->movements) {
                EXPECT_FALSE(m.loop) << name << " " << m.name;
                EXPECT_GT(m.duration, 0.0f) << name << " " << m.name;
            }
            Tool::removeXMLCache(name, 0);
        }
        // The film of the edition finds its own animations.
        Scene_PianTou* film = Scene_PianTou::create();
        ASSERT_NE(film, nullptr);
        for (int i = 0; i < Scene_PianTou::kAnimationCount; ++i) EXPECT_NE(film->getAnimation(i), nullptr) << i;
    });
}

} // namespace

namespace {

class HubContentTest : public SceneContentTest {
protected:
    static std::shared_ptr<const engine::ArmatureData> animation(std::string name) {
        Tool::initXMLCache(name, -1);
        return engine::ArmatureDataManager::getInstance()->getArmatureData(name);
    }

    static const engine::MovementData* movement(const engine::ArmatureData& data, const std::string& name) {
        for (const engine::MovementData& m : data.movements)
            if (m.name == name) return &m;
        return nullptr;
    }
};

TEST_F(HubContentTest, EveryHubTextIsThereAndFitsItsArguments) {
    const std::vector<std::pair<std::string, std::vector<TextFormat::Arg>>> texts = {
        {"WORLD_TS_TLZ_MSG", {"\n", 6, "\n", "\n", 60, 60, "\n"}},
        {"TS_DH_TLZ", {"\n", 60, 60, "\n"}},
        {"TS_USER_LVL_UP_IN_CK", {"\n", 12, "\n", "\n"}},
    };
    std::vector<std::string> plain = {"WORLD_TS_NEXT_GN_1", "WORLD_TS_NEXT_GN_3", "WORLD_TS_NEXT_GN_4"};
    for (const auto& fg : std::vector<std::pair<int, int>>{{1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {1, 1}, {2, 1},
                                                            {4, 1}, {5, 1}, {6, 1}, {7, 1}})
        plain.push_back("WORLD_MENU_TS_" + std::to_string(fg.first) + "_" + std::to_string(fg.second));
    forEachEdition([&](const std::string&) {
        for (const auto& t : texts) {
            const std::string text = Tool::getString(t.first.c_str());
            EXPECT_NE(text, t.first);
            EXPECT_TRUE(TextFormat::fits(text, t.second)) << t.first;
        }
        for (const std::string& key : plain) {
            const std::string text = Tool::getString(key.c_str());
            EXPECT_FALSE(text.empty()) << key;
            EXPECT_NE(text, key) << key;
            EXPECT_TRUE(TextFormat::fits(text, {})) << key;
        }
    });
}

TEST_F(HubContentTest, EveryFrameTheHubNamesIsInItsSheets) {
    std::vector<std::string> frames = {
        "tb_money_bg.png", "tb_gold_bg.png", "tb_tlz_bg.png", "tb_star_bg.png", "tb_money.png", "tb_gold.png",
        "tb_tlz.png", "tb_star.png", "menu_huoban_t.png", "lib_menu_fhj_bg.png", "menu_lb_t.png", "menu_yj_t.png",
        "menu_cz_t.png", "menu_cx_t.png", "w_cx_time_bg.png", "w_tccd_bg.png", "w_menu_ts_bg.png", "tb_can_ts.png",
        "menu_fx_t.png", "lib_menu_hh_bg.png", "lib_menu_cz_bg.png", "lib_cz_bg.png", "lib_hh_bg.png",
        "lib_ultimate_bg.png", "lib_spd_pay_bg.png"};
    for (const char* button : {"menu_pay", "w_menu_ptms", "w_menu_knms", "menu_back", "menu_tccd_tc", "menu_tccd_sh",
                               "menu_shangren", "menu_ttt", "menu_wujin", "menu_pvp", "menu_shj", "menu_ach", "menu_dz"}) {
        frames.push_back(std::string(button) + ".png");
        frames.push_back(std::string(button) + "_t.png");
    }
    const char* const sheets[] = {"aPlist", "wgnPlist", "sthPlist", "userloginPlist", "logoPlist", "video_awardPlist",
                                  "libPlist", "activityPlist", "coloreggPlist", "lotteryPlist", "gPlist",
                                  "mysteryPlist", "pawPlist"};
    forEachEdition([&](const std::string&) {
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        cache->removeSpriteFrames();
        mainPlistCache.clear();
        for (std::string sheet : sheets) {
            Tool::setArrayLanguage(&sheet, 1);
            const size_t before = cache->frameCount();
            Tool::initPlistCache(sheet, -1);
            EXPECT_GT(cache->frameCount(), before) << sheet;
        }
        for (const std::string& name : frames) EXPECT_NE(cache->getSpriteFrameByName(name), nullptr) << name;
        for (const char* picture : {"shangren_help.png", "ttt_help.png", "map_1.png", "map_6.png"}) {
            engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage(std::string("DUV_QOV_RPG/PNG/") + picture);
            ASSERT_NE(texture, nullptr) << picture;
            EXPECT_GT(texture->getContentSize().width, 32) << picture;
        }
    });
}

TEST_F(HubContentTest, TheHubsAnimationsHaveTheMovementsItWaitsForAndThoseEnd) {
    // (animation, movements that must end, movements that must loop, least movement count)
    struct Expect {
        const char* name;
        std::vector<const char*> ending;
        std::vector<const char*> looping;
        size_t count;
    };
    const Expect expects[] = {
        {"TB_RW", {}, {}, 2},      {"TB_YJ", {}, {}, 2},   {"TB_DL", {}, {}, 2},   {"TB_PAYW", {}, {}, 2},
        {"TB_HHLB", {}, {}, 2},    {"TB_CZLB", {}, {}, 2}, {"TB_ZGLB", {}, {}, 2}, {"TB_MRFL", {}, {}, 2},
        {"TB_YK", {}, {}, 2},      {"TB_Event", {}, {}, 2}, {"TB_FHJ", {}, {}, 2}, {"FHJ_Egg", {}, {}, 1},
        {"W_FenXiang", {}, {"b", "e"}, 2},
        {"W_CuXiao", {"b", "c"}, {"e"}, 3},
        {"Sr", {"b"}, {"e"}, 2},
        {"JuDian", {"b", "e", "e_1", "e_2"}, {}, 4},
        {"C_Lock_Cloud", {"b", "b_2"}, {"b_1"}, 3},
        {"TS_YiDong", {"TS_YiDong_3_b", "TS_YiDong_3_e"}, {}, 3},
        {"JD_Boss", {"b"}, {"e"}, 2},
        {"FanKui", {}, {}, 1},
        {"W_ZhiShi", {}, {}, 1},
        {"W_A_Rain", {}, {}, 1},
        {"W_A_Snow", {}, {}, 1},
        {"HeShang", {}, {}, 1},
        {"JiaoXue", {}, {}, 1},
    };
    forEachEdition([&](const std::string&) {
        for (const Expect& e : expects) {
            SCOPED_TRACE(e.name);
            std::shared_ptr<const engine::ArmatureData> data = animation(e.name);
            ASSERT_NE(data, nullptr);
            EXPECT_GE(data->movements.size(), e.count);
            for (const char* m : e.ending) {
                const engine::MovementData* found = movement(*data, m);
                ASSERT_NE(found, nullptr) << m;
                EXPECT_FALSE(found->loop) << m;
                EXPECT_GT(found->duration, 0.0f) << m;
            }
            for (const char* m : e.looping) {
                const engine::MovementData* found = movement(*data, m);
                ASSERT_NE(found, nullptr) << m;
                EXPECT_TRUE(found->loop) << m;
            }
        }
        // The promotion's and the merchant's first movements are the ones the hub plays by index.
        EXPECT_EQ(animation("Sr")->movements[0].name, "b");
    });
}

TEST_F(HubContentTest, TheMapsAnimationsPlayedByIndexEndOrLoopAsTheMapExpects) {
    // (animation, index, its name when the map reacts to it, whether it loops)
    struct Expect {
        const char* name;
        size_t index;
        const char* movement;
        bool loops;
    };
    const Expect expects[] = {
        {"JuDian", 0, "b", false},     {"FanKui", 0, "", false},   {"HuiChen", 0, "", false},
        {"TS_YiDong", 0, "", true},    {"TS_YiDong", 1, "", true}, {"W_ZhiShi", 0, "", true},
        {"W_A_Rain", 0, "", true},     {"W_A_Snow", 0, "", true},
    };
    forEachEdition([&](const std::string&) {
        for (const Expect& e : expects) {
            SCOPED_TRACE(std::string(e.name) + " " + std::to_string(e.index));
            std::shared_ptr<const engine::ArmatureData> data = animation(e.name);
            ASSERT_NE(data, nullptr);
            ASSERT_GT(data->movements.size(), e.index);
            const engine::MovementData& m = data->movements[e.index];
            if (*e.movement) {
                EXPECT_EQ(m.name, e.movement);
            }
            EXPECT_EQ(m.loop, e.loops);
            EXPECT_GT(m.duration, 0.0f);
        }
        // The arrival bonus follows a completed "TS_YiDong_2": the figure has none.
        EXPECT_EQ(movement(*animation("TS_YiDong"), "TS_YiDong_2"), nullptr);
    });
}

} // namespace
