// The package content the scene flow needs, in both editions: every text
// key with formats that fit their arguments, every picture the screens name,
// and film movements that exist and end.
#include "SceneFixture.h"

#include <filesystem>
#include <map>

#include "engine/Armature.h"
#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/SpriteFrameCache.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"
#include "engine/PListReader.h"
#include "data/TextFormat.h"
#include "scene/Scene_PianTou.h"

namespace {

using scenetest::SceneTest;

// Loads texts, sprite sheets, pictures and armature movements through the same Tool calls and
// engine caches the game uses, without starting a game. The tests that depend on a language pass a
// lambda to forEachEdition, which switches the language globals and runs it once per edition. The
// sprite frame cache outlives one edition's run, so the tests that look frames up in it empty it
// before loading. Further down, readSheet and pngSize read the files themselves, for checks a
// cache can't answer because it keeps one frame per name. HubContentTest adds lookups for
// animations and their movements.
class SceneContentTest : public SceneTest {
protected:
    // Both editions: "" and "_en".
    void forEachEdition(const std::function<void(const std::string& suffix)>& check) {
        // The base edition runs first, then "_en", so the globals stay at the English values when
        // the loop ends.
        for (const char* suffix : {"", "_en"}) {
            languageSuffix = suffix;
            // Tests the first character: "" starts with its terminator and gives 0, "_en" starts
            // with an underscore and gives 1. Suffix and type have to change together.
            languageType = *suffix ? 1 : 0;
            // Comes after both globals are set and before the check, so that texts read for the
            // previous edition can't answer for this one.
            Tool::resetStringsForTest();
            SCOPED_TRACE(std::string("edition ") + (*suffix ? suffix : "(base)"));
            // A failed ASSERT inside the lambda returns from the lambda only. The rest of that
            // edition's check is dropped, but the loop still goes on to the next edition.
            check(suffix);
        }
    }
};

TEST_F(SceneContentTest, EveryTextKeyHasATextInBothTables) {
    // Sixteen keys by name, then 22 and 34 numbered ones: 72 keys, each looked up in both
    // editions. The list is kept by hand, so a new text needs its key added here.
    std::vector<std::string> keys = {"LOGO_TS_1", "LOGO_TS_2", "LOGO_TS_3", "LOGO_TS_4",
                                     "GAME_DB_RESTORE_TIP_CONFIRM", "GAME_DB_UPLOAD_TIP_CONFIRM_Y",
                                     "GAME_DB_UPLOAD_TIP_CONFIRM_N", "GAME_DB_NONEXIST_TIP", "GAME_DB_RESTORE_TIP",
                                     "GAME_DB_RESTORE_FAIL_TIP", "GAME_LOGIN_TYPE_CHOOSE", "GAME_BIND_TYPE_CHOOSE",
                                     "GAME_LOGIN_TYPE_LAST", "GAME_LOGIN_TYPE_QUICKSTART", "GAME_LOGIN_TYPE_FACEBOOK",
                                     "GAME_LOGIN_TYPE_GOOGLEPLAY"};
    // Numbering starts at 1 and the upper bound is included: LOADING_TS_1 to LOADING_TS_22.
    for (int i = 1; i <= 22; ++i) keys.push_back("LOADING_TS_" + std::to_string(i));
    for (int i = 1; i <= 34; ++i) keys.push_back("LOADING_TS_NPC_" + std::to_string(i));
    forEachEdition([&](const std::string&) {
        for (const std::string& key : keys) {
            const std::string text = Tool::getString(key.c_str());
            EXPECT_FALSE(text.empty()) << key;
            // Catches a lookup that hands the key back in place of a text, which the check for an
            // empty string would let through.
            EXPECT_NE(text, key) << key;
        }
    });
}

TEST_F(SceneContentTest, BothBackupPromptsFitTheirSevenArguments) {
    // Integers stand second and fourth, strings in the other five places. Both prompts are held to
    // this one list in both editions, so a reworded or translated text has to keep taking the same
    // arguments.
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
        // Frames left over from the base edition would otherwise be found when the English sheets
        // lack them, and the second pass would prove nothing.
        frames->removeSpriteFrames();
        mainPlistCache.clear();
        // The loop variable is a copy because setArrayLanguage gets a pointer to it and can
        // rewrite the name in place, here as an array of one.
        for (std::string sheet : {"logoPlist", "userloginPlist", "protocolPlist", "ptPlist"}) {
            Tool::setArrayLanguage(&sheet, 1);
            Tool::initPlistCache(sheet, -1);
        }
        EXPECT_NE(frames->getSpriteFrameByName("l_protocol_bg.png"), nullptr);
        // Names are looked up only after the four sheets are loaded. The test therefore shows that
        // a frame is in one of them, not in which one.
        for (const auto* list : {&start, &dialogs, &film})
            for (const std::string& name : *list) EXPECT_NE(frames->getSpriteFrameByName(name), nullptr) << name;
        // The pictures shown from files have their sizes.
        for (const std::string& picture : {std::string("loading.png"), std::string("loadingFont.png"),
                                           "l_kefu_bg" + suffix + ".png"}) {
            // The first two pictures have the same name in both editions. Only the third carries
            // the suffix: l_kefu_bg.png, then l_kefu_bg_en.png.
            engine::Texture2D* texture = engine::TextureCache::getInstance()->addImage("DUV_QOV_RPG/PNG/" + picture);
            // ASSERT rather than EXPECT, because the next line dereferences the texture.
            ASSERT_NE(texture, nullptr) << picture;
            EXPECT_GT(texture->getContentSize().width, 32) << picture;
        }
    });
}

// Message boxes open over every screen, so their frames come with a sheet
// the start screen loads for the whole process.
TEST_F(SceneContentTest, TheMessageBoxFramesAreInASharedSheet) {
    // These twelve sheets are loaded without the start screen's own ones. menu_close.png and
    // menu_close_t.png are also in the dialog list of the test above, so those two names have to
    // be found in both sets of sheets.
    const char* const shared[] = {"aPlist", "sthPlist", "gPlist", "dPlist", "loadPlist", "fPlist",
                                  "hbGNPlist", "wgnPlist", "choPlist", "jbPlist", "libPlist", "hsPlist"};
    forEachEdition([&](const std::string&) {
        engine::SpriteFrameCache* frames = engine::SpriteFrameCache::getInstance();
        frames->removeSpriteFrames();
        mainPlistCache.clear();
        for (std::string sheet : shared) {
            Tool::setArrayLanguage(&sheet, 1);
            Tool::initPlistCache(sheet, -1);
        }
        for (const char* name : {"msg_bg.png", "l_file_bg.png", "l_file_download.png", "l_file_upload.png",
                                 "menu_close.png", "menu_close_t.png", "menu_msg_sub.png", "menu_msg_sub_t.png",
                                 "menu_msg_cancel.png", "menu_msg_cancel_t.png", "help_bg.png", "help_header.png",
                                 "help_ts_quan.png", "w_tccd_bg.png"})
            EXPECT_NE(frames->getSpriteFrameByName(name), nullptr) << name;
    });
}

TEST_F(SceneContentTest, TheFilmMovementsExistAndEnd) {
    // The numbers are exact movement counts, not minimums: a movement added to or taken from one
    // of these films fails the test until its number is changed too.
    const std::pair<const char*, int> films[] = {{"PianTou", 9}, {"PianTou_1", 7}, {"PianTou_2", 5}};
    forEachEdition([&](const std::string& suffix) {
        for (const auto& f : films) {
            std::string name = f.first;
            // Takes the name by reference and adds the edition's suffix: "PianTou_1" becomes
            // "PianTou_1_en". The lookup and the removal below rely on the rewritten name.
            Tool::initXMLCache(name, -1);
            EXPECT_EQ(name, f.first + suffix);
            std::shared_ptr<const engine::ArmatureData> data =
                engine::ArmatureDataManager::getInstance()->getArmatureData(name);
            ASSERT_NE(data, nullptr) << name;
            // A wrong count ends this edition's check here, before the single movements and the
            // film scene are looked at.
            ASSERT_EQ(data->movements.size(), static_cast<size_t>(f.second)) << name;
            for (const engine::MovementData& m : data->movements) {
                EXPECT_FALSE(m.loop) << name << " " << m.name;
                EXPECT_GT(m.duration, 0.0f) << name << " " << m.name;
            }
            // Taken out again before the scene is created below, so the film has to bring in its
            // animations by itself.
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

// A sheet's frames as rectangles, and the size of the picture they lie on.
struct Sheet {
    // The area a frame covers on the picture: for a rotated frame, w and h are already swapped. A
    // field the plist lacks is -1.
    struct Rect {
        int x, y, w, h;
    };
    // Stay 0 when the plist doesn't give them, which the test over the sheets rejects.
    int width = 0, height = 0;
    std::map<std::string, Rect> frames;
    // Tells a sheet from other plists. It is true even for a sheet whose frame map is empty, which
    // the size of the map alone couldn't show.
    bool hasFrames = false;
};

Sheet readSheet(const std::string& path) {
    Sheet sheet;
    const engine::ValueMap root = engine::PListReader::readMapFile(path);
    auto number = [&root](const char* key) {
        auto it = root.find(key);
        return it == root.end() ? 0 : it->second.asInt();
    };
    sheet.width = number("textureWidth");
    sheet.height = number("textureHeight");
    auto frames = root.find("frames");
    // A plist without a "frames" map is not an error here. It comes back with hasFrames false, and
    // the caller decides whether that matters.
    if (frames == root.end() || frames->second.getType() != engine::Value::Type::Map) return sheet;
    sheet.hasFrames = true;
    for (const auto& [name, value] : frames->second.asValueMap()) {
        const engine::ValueMap& f = value.asValueMap();
        // Missing fields become -1 and not 0, because 0 is a valid coordinate and would hide the
        // gap. The check for negative values then reports the frame.
        auto at = [&f](const char* key) {
            auto it = f.find(key);
            return it == f.end() ? -1 : it->second.asInt();
        };
        Sheet::Rect r{at("x"), at("y"), at("w"), at("h")};
        auto rotated = f.find("rotated");
        // A rotated frame lies on its side in the picture. One of 40x100 covers 100x40, so at x =
        // 450 in a picture 512 wide it ends at 550 and sticks out, while the unswapped width would
        // give 490 and pass.
        if (rotated != f.end() && rotated->second.asBool()) std::swap(r.w, r.h);
        sheet.frames[name] = r;
    }
    return sheet;
}

// Width and height from a PNG file's header; (0, 0) when it is none.
std::pair<int, int> pngSize(const std::string& path) {
    const std::string data = testsupport::readFile(path);
    // The header needs 24 bytes: 8 of signature, 4 of chunk length, 4 of chunk type, then 4 each
    // for width and height. The comparison starts at byte 1 because the signature's first byte is
    // not a letter.
    if (data.size() < 24 || data.compare(1, 3, "PNG") != 0) return {0, 0};
    auto be32 = [&data](size_t at) {
        int v = 0;
        // PNG stores the highest byte first: 00 00 02 00 gives 512. The cast matters where char is
        // signed: a byte C8 would otherwise widen to -56 and its sign bits would overwrite the
        // higher bytes.
        for (size_t i = 0; i < 4; ++i) v = (v << 8) | static_cast<unsigned char>(data[at + i]);
        return v;
    };
    return {be32(16), be32(20)};
}

TEST_F(SceneContentTest, EveryFrameOfEverySheetLiesInsideItsPicture) {
    int sheets = 0;
    // Walks the files on disk, so the sheets of both editions are covered without forEachEdition,
    // and a new sheet is checked as soon as it is in the folder.
    for (const auto& entry : std::filesystem::recursive_directory_iterator(testsupport::assetsDir() + "/DUV_QOV_RPG")) {
        if (entry.path().extension() != ".plist") continue;
        const Sheet sheet = readSheet(entry.path().string());
        if (!sheet.hasFrames) continue;
        ++sheets;
        SCOPED_TRACE(entry.path().filename().string());
        // There is no lambda around this loop, so a failure here ends the whole test and the
        // sheets after this one stay unchecked. The bounds below would mean nothing with a size of
        // 0.
        ASSERT_GT(sheet.width, 0);
        ASSERT_GT(sheet.height, 0);
        for (const auto& [name, r] : sheet.frames) {
            EXPECT_TRUE(r.x >= 0 && r.y >= 0 && r.w >= 0 && r.h >= 0) << name;
            // A frame may touch the edge: in a picture 512 wide, x = 412 with w = 100 passes and w
            // = 101 fails.
            EXPECT_LE(r.x + r.w, sheet.width) << name;
            EXPECT_LE(r.y + r.h, sheet.height) << name;
        }
        // A picture in the package has the size its sheet declares.
        const std::string texture = engine::PListReader::readMapFile(entry.path().string())["texture"].asString();
        const std::filesystem::path picture = entry.path().parent_path() / texture;
        // The test for an empty name is needed because joining one to the folder gives the folder
        // itself, which exists. A picture that isn't in the package is passed over.
        if (!texture.empty() && std::filesystem::exists(picture)) {
            // pngSize gives (0, 0) for anything but a PNG, and both sizes are above 0 by now, so a
            // picture in another format fails here as well.
            EXPECT_EQ(pngSize(picture.string()), std::make_pair(sheet.width, sheet.height)) << texture;
        }
    }
    // Keeps the test from passing on a walk that found little or nothing. At least 51 sheets with
    // frames are needed.
    EXPECT_GT(sheets, 50);
}

// The sheets the hub loads, in its order (a later sheet's frame replaces an
// earlier one of the same name), and the message sheet loaded at start.
const char* const kHubSheets[] = {"aPlist", "wgnPlist", "sthPlist", "userloginPlist", "logoPlist", "video_awardPlist",
                                  "libPlist", "activityPlist", "coloreggPlist", "lotteryPlist", "gPlist",
                                  "mysteryPlist", "pawPlist"};

// Derives from SceneContentTest for forEachEdition. The tests written for the base fixture are not
// run again for this one.
class HubContentTest : public SceneContentTest {
protected:
    // Takes the name by value since initXMLCache rewrites it, so callers pass the plain name and
    // get the current edition's data. The animation is not removed from the cache afterwards.
    static std::shared_ptr<const engine::ArmatureData> animation(std::string name) {
        Tool::initXMLCache(name, -1);
        return engine::ArmatureDataManager::getInstance()->getArmatureData(name);
    }

    // Points into data.movements, so the caller has to keep the armature data alive while using
    // the result. The first match wins, and nullptr means there is no such movement.
    static const engine::MovementData* movement(const engine::ArmatureData& data, const std::string& name) {
        for (const engine::MovementData& m : data.movements)
            if (m.name == name) return &m;
        return nullptr;
    }
};

TEST_F(HubContentTest, EveryHubTextIsThereAndFitsItsArguments) {
    // Each text comes with the arguments it has to accept. The line breaks are arguments of their
    // own, so a text with one break more or less no longer matches its list.
    const std::vector<std::pair<std::string, std::vector<TextFormat::Arg>>> texts = {
        {"WORLD_TS_TLZ_MSG", {"\n", 6, "\n", "\n", 60, 60, "\n"}},
        {"TS_DH_TLZ", {"\n", 60, 60, "\n"}},
        {"TS_USER_LVL_UP_IN_CK", {"\n", 12, "\n", "\n"}},
    };
    std::vector<std::string> plain = {"WORLD_TS_NEXT_GN_1", "WORLD_TS_NEXT_GN_3", "WORLD_TS_NEXT_GN_4"};
    // The pairs are written out because the numbering has a gap: 3 occurs with 0 but not with 1.
    // {4, 1} becomes "WORLD_MENU_TS_4_1".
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
            // An empty argument list means the text must hold no placeholder, as it is shown
            // without formatting.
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
    // Thirteen buttons with two pictures each: "menu_pay" adds menu_pay.png and menu_pay_t.png.
    // Pictures used without such a partner are in the list above.
    for (const char* button : {"menu_pay", "w_menu_ptms", "w_menu_knms", "menu_back", "menu_tccd_tc", "menu_tccd_sh",
                               "menu_shangren", "menu_ttt", "menu_wujin", "menu_pvp", "menu_shj", "menu_ach", "menu_dz"}) {
        frames.push_back(std::string(button) + ".png");
        frames.push_back(std::string(button) + "_t.png");
    }
    forEachEdition([&](const std::string&) {
        engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
        cache->removeSpriteFrames();
        mainPlistCache.clear();
        for (std::string sheet : kHubSheets) {
            Tool::setArrayLanguage(&sheet, 1);
            // Read before the load, because the sheet must raise the count. A frame that only
            // replaces one of the same name adds nothing, so a sheet made up of such frames would
            // fail as well.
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

// Which sheet's frame wins depends on what was loaded last, so a name two
// of these sheets share must be one picture of one size.
TEST_F(HubContentTest, AFrameTheHubsSheetsShareHasOneSize) {
    forEachEdition([&](const std::string&) {
        // Starts empty for each edition, so a frame may differ in size between the base and the
        // English sheets.
        std::map<std::string, std::pair<std::string, Sheet::Rect>> seen;
        std::vector<std::string> names(std::begin(kHubSheets), std::end(kHubSheets));
        for (std::string name : names) {
            Tool::setArrayLanguage(&name, 1);
            // Read from the file because the frame cache would keep only the last frame of a
            // shared name.
            const Sheet sheet = readSheet(testsupport::assetsDir() + "/DUV_QOV_RPG/PNG/" + name + ".plist");
            // A sheet without frames would add nothing to compare and slip through unnoticed.
            ASSERT_TRUE(sheet.hasFrames) << name;
            for (const auto& [frame, r] : sheet.frames) {
                // emplace leaves an existing entry alone, so the first sheet holding a name stays
                // the reference for the later ones. The message can then name both sheets.
                auto [it, added] = seen.emplace(frame, std::make_pair(name, r));
                if (added) continue;
                // The position is left out on purpose, as a shared frame may lie anywhere on each
                // picture.
                EXPECT_TRUE(it->second.second.w == r.w && it->second.second.h == r.h)
                    << frame << " is " << r.w << "x" << r.h << " in " << name << " but " << it->second.second.w << "x"
                    << it->second.second.h << " in " << it->second.first;
            }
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
    // Where both lists are empty, only the animation's existence and its movement count are
    // checked. For C_Lock_Cloud, "b" and "b_2" must end, "b_1" must loop, and there must be at
    // least three movements.
    const Expect expects[] = {
        {"TB_RW", {}, {}, 2},      {"TB_YJ", {}, {}, 2},   {"TB_DL", {}, {}, 2},   {"TB_PAYW", {}, {}, 2},
        {"TB_HHLB", {}, {"daiji"}, 2}, {"TB_CZLB", {}, {"daiji"}, 2}, {"TB_ZGLB", {}, {"daiji"}, 2},
        {"TB_MRFL", {}, {}, 2},    {"TB_YK", {}, {}, 2},   {"TB_Event", {}, {}, 1}, {"TB_FHJ", {}, {}, 1},
        {"FHJ_Egg", {}, {}, 1},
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
            // Held in a local variable because the pointers that movement() returns below point
            // into it.
            std::shared_ptr<const engine::ArmatureData> data = animation(e.name);
            ASSERT_NE(data, nullptr);
            EXPECT_GE(data->movements.size(), e.count);
            for (const char* m : e.ending) {
                const engine::MovementData* found = movement(*data, m);
                ASSERT_NE(found, nullptr) << m;
                // Code that waits for a movement to complete would wait forever on one that loops.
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
        // An empty name means the map doesn't depend on it, and the comparison below is skipped.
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
            // The index is used as a subscript next, so the count must exceed it: index 1 of
            // TS_YiDong needs at least two movements.
            ASSERT_GT(data->movements.size(), e.index);
            const engine::MovementData& m = data->movements[e.index];
            if (*e.movement) {
                EXPECT_EQ(m.name, e.movement);
            }
            // Compared in both directions: a movement that should loop but ends fails just like
            // one that should end but loops.
            EXPECT_EQ(m.loop, e.loops);
            EXPECT_GT(m.duration, 0.0f);
        }
        // The arrival bonus follows a completed "TS_YiDong_2": the figure has none.
        EXPECT_EQ(movement(*animation("TS_YiDong"), "TS_YiDong_2"), nullptr);
    });
}

} // namespace
