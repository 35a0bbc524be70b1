// The package's forge and codex content against what the screens load, play
// and wait for: the blacksmith's, the bar's and the stars' awaited movements
// end; the dummies have the movements the preview plays; every hero and
// enemy body has what its preview waits for; the sheets hold the frames the
// screens name; the texts exist in both editions.
#include "ContentChecks.h"

#include <memory>

#include "engine/ArmatureData.h"
#include "engine/ArmatureDataManager.h"
#include "engine/SpriteFrameCache.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "tool/Tool.h"

namespace {

class ForgeCodexContent : public ContentTest {
protected:
    // The first movement of a series has no number: numbered("gongji_b", 0) gives gongji_b and
    // numbered("gongji_b", 2) gives gongji_b_2.
    static std::string numbered(const char* base, int n) {
        return n == 0 ? std::string(base) : std::string(base) + "_" + std::to_string(n);
    }
};

TEST_F(ForgeCodexContent, TheForgesAwaitedMovementsEnd) {
    start();
    for (const char* m : {"z_yt", "z_dt", "z_ptdz_b", "z_dsdz_b", "z_zbdz_b"}) EXPECT_TRUE(ends("TieJiang", m));
    // These need only exist, while those in the other loops must also come to an end, since a
    // screen that waits for a movement which never ends would stay stuck.
    for (const char* m : {"z_daiji", "z_l", "z_d", "z_zbdz_e"}) EXPECT_TRUE(has("TieJiang", m));
    for (const char* m : {"b", "e", "b_1", "e_1"}) EXPECT_TRUE(ends("DZ_SJ_1", m));
    for (const char* m : {"b", "e"}) EXPECT_TRUE(ends("DZ_SJ_2", m));
}

TEST_F(ForgeCodexContent, EveryBodyHasWhatItsPreviewWaitsFor) {
    start();
    // The dummies play their first two movements; the cloud its five.
    for (const char* dummy : {"ShaDai_1", "ShaDai_2"}) {
        auto d = load(dummy);
        ASSERT_NE(d, nullptr) << dummy;
        // Stops the test before the two lookups by index below, which would read past the end of a
        // shorter list.
        ASSERT_GE(d->movements.size(), 2u) << dummy;
        EXPECT_TRUE(ends(dummy, d->movements[0].name));
        EXPECT_TRUE(ends(dummy, d->movements[1].name));
    }
    for (const char* m : {"chuxian", "gongji_b", "gongji_e", "xiaoshi"}) EXPECT_TRUE(ends("Atk_Cloud", m));
    // The cloud's fifth movement is only required to exist; the four above must end.
    EXPECT_TRUE(has("Atk_Cloud", "daiji"));
    for (int camp : {1, 0}) {
        for (const FIGHT_NPC_INFO& f : Game_Unpack::unpackFightNPCInfoList(camp, 0)) {
            const NPC_INFO& t = *f.npc;
            SCOPED_TRACE(testing::Message() << "type " << t.id);
            for (const char* m : {"daiji", "zou"}) EXPECT_TRUE(has(t.pic, m));
            // Only the bodies of camp 1 are held to the dun pair and the leap.
            if (camp == 1) {
                EXPECT_TRUE(ends(t.pic, "dun_b"));
                EXPECT_TRUE(ends(t.pic, "dun_e"));
                EXPECT_TRUE(has(t.pic, "tiao"));
            }
            // With rtype 0 the plain blows are numbered: atk_n 3 asks for gongji_b, gongji_b_1 and
            // gongji_b_2, and the same for gongji_e. With any other rtype there is one plain pair,
            // and the numbered series is the l_gongji one checked next.
            const int hits = t.rtype == 0 ? t.atk_n : 1;
            for (int n = 0; n < hits; ++n) {
                EXPECT_TRUE(ends(t.pic, numbered("gongji_b", n)));
                EXPECT_TRUE(ends(t.pic, numbered("gongji_e", n)));
            }
            if (t.rtype != 0) {
                for (int n = 0; n < t.atk_n; ++n) {
                    EXPECT_TRUE(ends(t.pic, numbered("l_gongji_b", n)));
                    EXPECT_TRUE(ends(t.pic, numbered("l_gongji_e", n)));
                }
            }
            // For this kind xuli_b must end, while xuli_e need only be there.
            if (t.rtype == 1 && t.atype == 1) {
                EXPECT_TRUE(ends(t.pic, "xuli_b"));
                EXPECT_TRUE(has(t.pic, "xuli_e"));
            }
            const FIGHT_ATK_INFO* atk = f.atk;
            // The other rtype 1 bodies use a separate animation named after the attack's pid: pid
            // 7 would need Atk_7 with a b and an ending e. Entries without an attack, or with a
            // pid of 0 or less, have none to check.
            if (atk && atk->pid > 0 && t.rtype == 1 && t.atype != 1) {
                EXPECT_TRUE(has("Atk_" + std::to_string(atk->pid), "b"));
                EXPECT_TRUE(ends("Atk_" + std::to_string(atk->pid), "e"));
            }
        }
    }
}

TEST_F(ForgeCodexContent, TheSheetsHoldTheFramesTheScreensName) {
    for (int language : {0, 1}) {
        SCOPED_TRACE(language);
        Options o;
        o.languageType = language;
        // The language has to be set by this start before the sheet names are looked up, as the
        // names depend on it.
        start(o);
        for (const char* sheet : {"dzPlist", "shjPlist"}) {
            std::string name = Tool::getResNameWithLanguage(sheet);
            Tool::initPlistCache(name, -1);
        }
        // The cache is shared by all loaded sheets, so this proves that a frame can be found by
        // name, not which sheet holds it.
        for (const char* frame :
             {"dz_bg", "dz_d_bk", "dz_g_bg", "dz_g_bg_ts", "dz_cho_g_ts", "dz_cho_g_ts_null", "dz_g_star",
              "dz_g_tmp_star", "dz_c_bg", "dz_tsj_dz_sg", "dz_exp_bk", "dz_tmp_exp_bk", "dz_exp_max",
              "dz_cho_armlist_bg", "dz_add_arm", "dz_add_arm_t", "dz_change_arm", "dz_change_arm_t", "dz_pt_dz",
              "dz_pt_dz_t", "dz_tsj_dz", "dz_tsj_dz_t", "dz_help_menu", "dz_help_menu_t", "n_bg", "n_ts_bg",
              "n_my_f_bg", "n_en_f_bg", "n_m", "n_m_t", "n_e", "n_e_t", "n_pro_data", "n_n_chos_bg",
              "n_unlock_d_bg", "n_cloud_1", "n_cloud_2", "menu_n_name", "menu_n_name_t", "menu_n_unlock",
              "menu_n_unlock_t", "gItem_dz_cho_bg", "gItem_dz_cho_e", "gItem_mark_dz"})
            EXPECT_TRUE(engine::SpriteFrameCache::getInstance()->hasSpriteFrame(std::string(frame) + ".png")) << frame;
        // Ends this edition's game so that the next pass starts a new one in the other language.
        TearDown();
        harness.reset();
    }
}

TEST_F(ForgeCodexContent, TheTextsExistInBothEditions) {
    for (int language : {0, 1}) {
        Options o;
        o.languageType = language;
        start(o);
        // Comes after the language is set and before the first text is read, so the pass checks
        // its own edition's texts.
        Tool::resetStringsForTest();
        for (const char* key : {"TS_DZ_NO_EDIT_GOODS", "TS_DZ_NO_CHO_GOODS", "TS_DZ_GOODS_MAX_LVL", "UNLOCK_EM_NPC",
                                "UNLOCK_EM_NPC_NED", "PRO_TS_YES", "PRO_TS_NO", "TS_EXP_FULL", "TS_GOODS_IN_BAOGUO"}) {
            const std::string text = Tool::getString(key);
            EXPECT_FALSE(text.empty()) << key << (language ? " en" : "");
            // None of these texts may hold a percent sign, so no format placeholder can show up on
            // screen.
            EXPECT_EQ(text.find('%'), std::string::npos) << key;
        }
        TearDown();
        harness.reset();
    }
}

} // namespace
