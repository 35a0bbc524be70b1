// Resource caches against real sheet and animation files, the bulk
// release, the fighter preload walk and saveFile.
#include "ToolFixture.h"

#include <sys/stat.h>

#include "engine/ArmatureDataManager.h"
#include "engine/FileUtils.h"
#include "data/GameRecords.h"
#include "TestSupport.h"
#include "tool/Tool.h"

namespace {

// Runs the cache functions of Tool on small sheet and skeleton files, then the walk that collects
// the resource names of a fighter. Two things are compared throughout: what the engine really
// holds, and what the global maps record about it. The templates here are filled with a name and
// written under the search path, so a load by that name finds them. The second fixture needs no
// files, since its walks mostly gather names from records built in the test. Global maps and lists
// are shared state, so both fixtures set them up and put them back.
const char* kSheet =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
    "<key>texture</key><string>%s.png</string>"
    "<key>textureWidth</key><integer>64</integer><key>textureHeight</key><integer>64</integer>"
    "<key>frames</key><dict><key>%s_a.png</key><dict>"
    "<key>x</key><integer>0</integer><key>y</key><integer>0</integer>"
    "<key>w</key><integer>32</integer><key>h</key><integer>16</integer></dict></dict>"
    "</dict></plist>\n";

const char* kSkeleton =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<skeleton width=\"10\" height=\"10\" originX=\"5\" originY=\"0\">"
    "<bone name=\"body\" x=\"0\" y=\"0\" z=\"1\"><display frame=\"%s_a.png\"/></bone>"
    "<movement name=\"daiji\" duration=\"1.0\" loop=\"1\"/></skeleton>\n";

std::string fill(const char* pattern, const std::string& name) {
    char buf[2048];
    // The name is passed twice because the sheet has two places for it. The skeleton has one, and
    // printf ignores surplus arguments.
    std::snprintf(buf, sizeof buf, pattern, name.c_str(), name.c_str());
    return buf;
}

// Gives each test an empty resource folder that serves as both search path and writable path.
// Tests put in just the files they need, so a load can't succeed through some other asset.
class ToolCache : public ToolEngineTest {
protected:
    void SetUp() override {
        ToolEngineTest::SetUp();
        // The reset comes first, because it would undo the paths set on the next lines.
        engine::FileUtils::getInstance()->reset();
        engine::FileUtils::getInstance()->setSearchPaths({dir_.path()});
        engine::FileUtils::getInstance()->setWritablePath(dir_.path());
        engine::ArmatureDataManager::getInstance()->removeAll();
        // mkdir() makes one level at a time, so the outer folder must come before the two inside
        // it.
        mkdir((dir_.path() + "/DUV_QOV_RPG").c_str(), 0755);
        mkdir((dir_.path() + "/DUV_QOV_RPG/PNG").c_str(), 0755);
        mkdir((dir_.path() + "/DUV_QOV_RPG/JSN").c_str(), 0755);
        languageSuffix = "";
    }
    void TearDown() override {
        languageSuffix = "";
        engine::ArmatureDataManager::getInstance()->removeAll();
        engine::FileUtils::getInstance()->reset();
        ToolEngineTest::TearDown();
    }
    void sheet(const std::string& name) {
        // The ASSERT macros return without a value on failure, so the helpers that use them have
        // to be void.
        ASSERT_TRUE(testsupport::writeFile(dir_.file("DUV_QOV_RPG/PNG/" + name + ".plist"), fill(kSheet, name)));
    }
    void skeleton(const std::string& name) {
        // A skeleton needs a sheet of its own beside it: its bone shows the frame name_a.png,
        // which the sheet defines.
        ASSERT_TRUE(testsupport::writeFile(dir_.file("DUV_QOV_RPG/JSN/" + name + ".plist"), fill(kSheet, name)));
        ASSERT_TRUE(testsupport::writeFile(dir_.file("DUV_QOV_RPG/JSN/" + name + ".xml"), fill(kSkeleton, name)));
    }
    static bool frameLoaded(const std::string& name) {
        return engine::SpriteFrameCache::getInstance()->hasSpriteFrame(name + "_a.png");
    }
    static bool armatureLoaded(const std::string& name) {
        return engine::ArmatureDataManager::getInstance()->hasArmatureData(name);
    }
    testsupport::TempDir dir_;
};

TEST_F(ToolCache, NegativeOwnerLoadsWithoutRecording) {
    sheet("n");
    std::string n = "n";
    Tool::initPlistCache(n, -1);
    EXPECT_TRUE(frameLoaded("n"));
    EXPECT_EQ(mainPlistCache.count("n"), 0u);
    // With no entry in the map nothing holds the sheet, so even mask 0 frees it.
    Tool::removePlistCache(n, 0);
    EXPECT_FALSE(frameLoaded("n"));
}

TEST_F(ToolCache, ProcessWideSheetSurvivesScreenReleases) {
    sheet("n");
    std::string n = "n";
    Tool::initPlistCache(n, 1);
    // A later load by owner 0 must not lower the entry from 1, or the next screen release would
    // free a sheet the whole process uses.
    Tool::initPlistCache(n, 0);
    EXPECT_EQ(mainPlistCache["n"], 1);
    // Owner 1 has bit 2. Masks 0 and 1 don't contain it and leave the sheet loaded, and mask 2
    // frees it.
    Tool::removePlistCache(n, 0);
    Tool::removePlistCache(n, 1);
    EXPECT_TRUE(frameLoaded("n"));
    Tool::removePlistCache(n, 2);
    EXPECT_FALSE(frameLoaded("n"));
    EXPECT_EQ(mainPlistCache["n"], -1);
    Tool::initPlistCache(n, 0);  // loads again
    EXPECT_TRUE(frameLoaded("n"));
    EXPECT_EQ(mainPlistCache["n"], 0);
}

TEST_F(ToolCache, ReloadAfterUnloadIsFreedByTheScreenRelease) {
    skeleton("F_A");
    std::string n = "F_A";
    Tool::initXMLCache(n, 0);
    Tool::removeXMLCache(n, 1);  // battle release: -1
    ASSERT_EQ(mainXMLCache["F_A"], -1);
    ASSERT_FALSE(armatureLoaded("F_A"));
    Tool::initXMLCache(n, -1);  // a screen loads it again without recording
    ASSERT_TRUE(armatureLoaded("F_A"));
    // Mask 0 frees nothing that is held, but -1 means that nobody holds this name. The load with
    // owner -1 left that mark as it was.
    Tool::removeXMLCache(n, 0);  // its release frees it
    EXPECT_FALSE(armatureLoaded("F_A"));
    EXPECT_EQ(mainXMLCache["F_A"], -1);
}

TEST_F(ToolCache, SkeletonTakesItsLanguageVariant) {
    languageSuffix = "_en";
    skeleton("F_NQ_en");
    std::string n = "F_NQ";
    // The name is passed by reference and rewritten to the variant that was loaded. The map uses
    // the rewritten name as its key, so the caller has to release with the changed string, not
    // with the one it started from.
    Tool::initXMLCache(n, 0);
    EXPECT_EQ(n, "F_NQ_en");
    EXPECT_EQ(mainXMLCache["F_NQ_en"], 0);
    EXPECT_EQ(mainXMLCache.count("F_NQ"), 0u);
    EXPECT_TRUE(armatureLoaded("F_NQ_en"));
    // A name that already carries the suffix is left alone and doesn't become F_NQ_en_en.
    Tool::initXMLCache(n, 0);
    EXPECT_EQ(n, "F_NQ_en");
    Tool::removeXMLCache(n, 1);
    EXPECT_FALSE(armatureLoaded("F_NQ_en"));
}

TEST_F(ToolCache, SoundEffectsFollowTheSameRules) {
    std::string s = "a_UiTC";
    Tool::initMusicEffCache(s, 0);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPreloaded("DUV_QOV_RPG/SE/a_UiTC.mp3"));
    // The sound is recorded for owner 0, whose bit is 1, so mask 0 keeps it and mask 1 unloads it.
    Tool::removeMusicEffCache(s, 0);
    EXPECT_TRUE(engine::AudioEngine::getInstance()->isEffectPreloaded("DUV_QOV_RPG/SE/a_UiTC.mp3"));
    Tool::removeMusicEffCache(s, 1);
    EXPECT_FALSE(engine::AudioEngine::getInstance()->isEffectPreloaded("DUV_QOV_RPG/SE/a_UiTC.mp3"));
    EXPECT_EQ(mainMusicEffCache["a_UiTC"], -1);
}

TEST_F(ToolCache, BulkReleaseErasesEveryUnkeptEntryOfTheOwner) {
    skeleton("F_A");
    skeleton("F_B");
    std::string a = "F_A", b = "F_B";
    Tool::initXMLCache(a, 0);
    Tool::initXMLCache(b, 1);
    mainXMLCache["F_C"] = 0;  // recorded, file never loaded
    std::map<std::string, int> keep{{"F_B", 0}}, noSounds, keepSounds;
    std::map<std::string, int> sounds{{"s0", 0}, {"s1", 1}};
    // The bulk release erases entries, while removeXMLCache() marks them with -1. F_C goes too,
    // although nothing was loaded for it. F_B stays: it is in the keep map and belongs to owner 1.
    Tool::removeMainCacheOfNoUse(mainXMLCache, sounds, keep, keepSounds, 0, 0);
    EXPECT_EQ(mainXMLCache.count("F_A"), 0u);
    EXPECT_EQ(mainXMLCache.count("F_C"), 0u);
    EXPECT_EQ(mainXMLCache["F_B"], 1);
    EXPECT_FALSE(armatureLoaded("F_A"));
    EXPECT_TRUE(armatureLoaded("F_B"));
    EXPECT_EQ(sounds, (std::map<std::string, int>{{"s1", 1}}));
}

TEST_F(ToolCache, SaveFileWritesIntoTheWritableFolder) {
    EXPECT_EQ(Tool::saveFile("hello", "note.txt"), 0);
    EXPECT_EQ(testsupport::readFile(dir_.file("note.txt")), "hello");
}

TEST_F(ToolCache, SaveFileRefusesPathsFromOutside) {
    // Both kinds of slash are refused, as are the empty name and names that begin with two dots,
    // even "..hidden", which doesn't point to a parent folder.
    for (const char* name : {"../escape.txt", "a/b.txt", "..", ".", "", "x\\y", "/tmp/abs.txt", "..hidden"}) {
        EXPECT_EQ(Tool::saveFile("x", name), -1) << name;
    }
    // The return value alone doesn't show that nothing was written, so the place outside the
    // folder is looked at as well.
    EXPECT_FALSE(testsupport::readFile(dir_.path() + "/../escape.txt") == "x");
}

TEST_F(ToolCache, SaveFileReportsAWriteFailure) {
    // The folder is not created on demand, so opening the file fails and the caller gets -1.
    engine::FileUtils::getInstance()->setWritablePath(dir_.path() + "/missing-folder");
    EXPECT_EQ(Tool::saveFile("x", "note.txt"), -1);
}

// ---- the preload walk over fighter records

class ToolWalk : public ToolEngineTest {
protected:
    void SetUp() override {
        ToolEngineTest::SetUp();
        // The saved members start out empty, so each swap parks the real data and leaves an empty
        // global. The same swaps in TearDown bring the data back.
        savedTypes_.swap(fightNPCBaseList);
        savedTx_.swap(fightTXInfoMap);
        savedPets_.swap(baobaoList);
        // Growing past the reserved space would move the records and leave the pointers from
        // addType() dangling. The call follows the swap because swapping also exchanges the
        // storage. A test may add up to eight types.
        fightNPCBaseList.reserve(8);  // fighters point into it
    }
    void TearDown() override {
        savedTypes_.swap(fightNPCBaseList);
        savedTx_.swap(fightTXInfoMap);
        savedPets_.swap(baobaoList);
        ToolEngineTest::TearDown();
    }
    NPC_INFO* addType(int id, const std::string& pic, int rtype = 0, int atype = 0) {
        NPC_INFO t;
        t.id = id;
        t.pic = pic;
        t.rtype = rtype;
        t.atype = atype;
        fightNPCBaseList.push_back(t);
        return &fightNPCBaseList.back();
    }
    std::map<std::string, int> walk(FIGHT_NPC_INFO& f, std::map<std::string, int> sounds = {}, bool withSkills = true) {
        std::map<std::string, int> names;
        // The 1 is the value stored for each collected name, and the owner -1 keeps the walk from
        // recording anything in the global caches.
        Tool::initFightNPCResCache(&f, names, sounds, false, 1, withSkills, -1);
        return names;
    }
    std::vector<NPC_INFO> savedTypes_;
    std::map<int, FIGHT_TX_INFO> savedTx_;
    std::vector<FIGHT_NPC_INFO> savedPets_;
};

std::vector<std::string> keys(const std::map<std::string, int>& m) {
    std::vector<std::string> out;
    // A map is read in sorted order, so the expected lists in the tests must be in alphabetical
    // order.
    for (const auto& e : m) out.push_back(e.first);
    return out;
}

TEST_F(ToolWalk, BareFighterTakesBodyAttackAndCloud) {
    FIGHT_NPC_INFO f;
    f.npc = addType(901, "F_Body", 1, 1);
    FIGHT_ATK_INFO atk;
    atk.pid = 7;
    f.atk = &atk;
    EXPECT_EQ(keys(walk(f)), (std::vector<std::string>{"Atk_7", "Atk_Cloud", "F_Body"}));
    // With rtype 2 the same pid 7 leads to Fight_Buff_7 instead of Atk_7, and the cloud is no
    // longer needed.
    f.npc->rtype = 2;
    EXPECT_EQ(keys(walk(f)), (std::vector<std::string>{"F_Body", "Fight_Buff_7"}));
}

TEST_F(ToolWalk, EffectsSkillsAndSounds) {
    FIGHT_NPC_INFO f;
    f.npc = addType(901, "F_Body");
    FIGHT_TX_INFO tx;
    tx.c_time = 5;
    tx.pid = 3;
    f.tx_info = &tx;
    FIGHT_ATK_INFO bs;
    bs.bs_type = 1050;
    bs.pid = 4;
    f.bs = &bs;
    FIGHT_SE_INFO se;
    se.pt_atk_id = 2;
    se.longr_id = 9;
    f.se = &se;
    std::map<std::string, int> sounds{{"other", 5}};
    auto names = walk(f, sounds);
    EXPECT_EQ(keys(names), (std::vector<std::string>{"F_Body", "Fight_Buff_4", "Fight_Tx_3"}));
    // Without skills the name from bs is dropped, while the effect Fight_Tx_3 stays.
    EXPECT_EQ(keys(walk(f, sounds, false)), (std::vector<std::string>{"F_Body", "Fight_Tx_3"}));
    EXPECT_EQ(sounds, (std::map<std::string, int>{{"other", 5}}));
}

TEST_F(ToolWalk, MarkedNamesKeepTheirValue) {
    FIGHT_NPC_INFO f;
    f.npc = addType(901, "F_Body");
    std::map<std::string, int> names{{"F_Body", 0}};
    Tool::initFightNPCResCache(&f, names, {}, false, 1, true, -1);
    EXPECT_EQ(names["F_Body"], 1);  // 0 is overwritten
    Tool::initFightNPCResCache(&f, names, {}, false, 2, true, -1);
    EXPECT_EQ(names["F_Body"], 1);  // a non-zero mark stays
}

TEST_F(ToolWalk, PetWithoutEntryTakesNothing) {
    FIGHT_NPC_INFO f;
    f.npc = addType(901, "F_Body");
    FIGHT_ATK_INFO bs;
    // This value is looked up as the id of a pet, so pid 4 adds no Fight_Buff_4 as it does with
    // type 1050. While the list has no pet 55, the skill adds nothing.
    bs.bs_type = 55;
    bs.pid = 4;
    f.bs = &bs;
    EXPECT_EQ(keys(walk(f)), (std::vector<std::string>{"F_Body"}));
    FIGHT_NPC_INFO pet;
    pet.id = 55;
    pet.npc = addType(55, "F_Pet");
    // Once the pet is listed, the walk takes the picture name from the pet's own type record.
    baobaoList.push_back(pet);
    EXPECT_EQ(keys(walk(f)), (std::vector<std::string>{"F_Body", "F_Pet"}));
}

TEST_F(ToolWalk, TransformationChainThatLeadsBackEnds) {
    NPC_INFO* a = addType(901, "F_A");
    addType(902, "F_B");
    FIGHT_TX_INFO toB;
    toB.c_time = 6;
    toB.eff = 402;
    toB.pid = 902;
    FIGHT_TX_INFO toA = toB;
    toA.pid = 901;
    // The two entries form a ring: 901 turns into 902, and 902 back into 901. The walk has to stop
    // at a type it has already met, or it would never return.
    fightTXInfoMap[901] = toB;
    fightTXInfoMap[902] = toA;
    FIGHT_NPC_INFO f;
    f.npc = a;
    // The pointer leads into the map itself. That holds because std::map doesn't move its entries
    // when others are added.
    f.tx_info = &fightTXInfoMap[901];
    EXPECT_EQ(keys(walk(f)), (std::vector<std::string>{"F_A", "F_B"}));
}

TEST_F(ToolWalk, LoadsWithTheOwnerAndTheLanguageVariant) {
    languageSuffix = "_en";
    FIGHT_NPC_INFO f;
    f.npc = addType(901, "F_NQ");
    std::map<std::string, int> names;
    Tool::initFightNPCResCache(&f, names, {}, true, 0, true, 0);
    EXPECT_EQ(f.npc->pic, "F_NQ_en");  // renamed in the type record itself
    EXPECT_EQ(names.count("F_NQ_en"), 1u);
    // The owner is recorded under the renamed key, so a release has to use the name with the
    // suffix.
    EXPECT_EQ(mainXMLCache["F_NQ_en"], 0);
    // The suffix is global and this fixture's own TearDown doesn't reset it, so the test does.
    languageSuffix = "";
}

} // namespace
