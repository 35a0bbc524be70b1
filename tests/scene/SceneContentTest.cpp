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
