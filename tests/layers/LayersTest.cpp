// The subsystems include only what they may use, by folder-named includes,
// and the higher subsystems' seams are installed once the game is linked.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "IncludeGraph.h"
#include "TestSupport.h"
#include "data/StartPlatform.h"
#include "data/ToolSeam.h"
#include "net/OfferPopups.h"
#include "tool/UiKitSeams.h"

namespace {

// The allowed uses, from the one list the build reads as well.
layers::Rules gameRules() {
    // Every test that needs the real rules calls this, and each call reads and parses the list
    // afresh. The error check is an EXPECT, not an ASSERT, because gtest's ASSERT macros return
    // nothing and cannot be used in a function that returns a value. A malformed list therefore
    // records a failure, and the caller goes on with whatever was parsed.
    std::vector<std::string> errors;
    layers::Rules rules = layers::parseRules(testsupport::readFile(LAYERS_USES_FILE), &errors);
    EXPECT_TRUE(errors.empty()) << ::testing::PrintToString(errors);
    // Edges the uses forbid but the game needs, "file|include", each with its
    // reason. None: every upward call goes through a seam.
    rules.exceptions = {};
    return rules;
}

// Puts one violation on each line, so a failing test prints the whole list of forbidden includes
// at once and not just that the vector was not empty.
std::string report(const std::vector<layers::Violation>& found) {
    std::string out;
    for (const layers::Violation& v : found) out += v.text() + "\n";
    return out;
}

// Both sides are sets, so a folder missing from the list fails as much as a listed name without a
// folder. The order is held by parseRules, which reports a use that is not listed above its user,
// and gameRules expects no such error.
TEST(Layers, TheListNamesEverySubsystemFolderInBuildOrder) {
    std::set<std::string> folders;
    // The iterator does not descend, so only folders directly under the classes directory count as
    // subsystems. Plain files beside them are skipped.
    for (const auto& entry : std::filesystem::directory_iterator(LAYERS_CLASSES_DIR))
        if (entry.is_directory()) folders.insert(entry.path().filename().string());
    std::set<std::string> listed;
    for (const auto& use : gameRules().uses) listed.insert(use.first);
    EXPECT_EQ(listed, folders);
}

TEST(Layers, AListLineOfAnotherFormOrAnUpwardUseIsNamedWithItsLine) {
    struct Case {
        const char* text;
        std::vector<std::string> errors;
    };
    const Case cases[] = {
        {"# comment\n\ndata:\ntool: data\n  # indented comment\n", {}},
        {"data:\ntool data\n", {"line 2: not \"name: used...\""}},
        {"data:\ntool: data scene\nscene: data\n", {"line 2: tool uses scene, which is not listed above it"}},
        {"data: data\n", {"line 1: data uses data, which is not listed above it"}},
        {"data:\ndata:\n", {"line 2: data is listed twice"}},
        {"data:\ntool: data, net\n", {"line 2: not \"name: used...\""}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> errors;
        layers::parseRules(c.text, &errors);
        // The whole vector is compared, so an extra error fails the case as surely as a missing
        // one.
        EXPECT_EQ(errors, c.errors) << c.text;
    }
    std::vector<std::string> errors;
    // Double spaces, a tab and a trailing space all separate names and add no empty ones: fight
    // ends up with exactly data and tool.
    const layers::Rules rules = layers::parseRules("data:\ntool: data\nfight:  data\ttool \n", &errors);
    EXPECT_EQ(rules.uses, (std::map<std::string, std::set<std::string>>{
                              {"data", {}}, {"tool", {"data"}}, {"fight", {"data", "tool"}}}));
}

TEST(Layers, TheGameIncludesOnlyWhatEachSubsystemMayUse) {
    const std::vector<layers::Violation> found = layers::checkTree(LAYERS_CLASSES_DIR, gameRules());
    EXPECT_TRUE(found.empty()) << report(found);
}

// Platform headers are named by their folder everywhere, so a reader sees at
// a glance which header is the engine's ("engine/Node.h", "log/PlatformLog.h").
TEST(Layers, EveryPlatformHeaderIsIncludedByItsFolder) {
    // The names are top-level folders of the project. A new one holding code has to be added here,
    // or its includes go unchecked.
    const std::vector<layers::Violation> found = layers::checkPlatformIncludes(
        LAYERS_PROJECT_DIR, {"Classes", "platform", "host", "tools", "tests", "bench"});
    EXPECT_TRUE(found.empty()) << report(found);
}

TEST(Layers, ABarePlatformIncludeIsNamedWithTheFolderToWrite) {
    testsupport::TempDir dir;
    const std::filesystem::path root(dir.path());
    // The ASSERT inside returns from the lambda only. A failed write marks the test as failed, but
    // the lines after the call still run.
    auto put = [&root](const std::string& file, const std::string& text) {
        std::filesystem::create_directories((root / file).parent_path());
        ASSERT_TRUE(testsupport::writeFile((root / file).string(), text)) << file;
    };
    put("platform/engine/Node.h", "#pragma once\n");
    // A header that includes its neighbour in the same platform folder is reported too: the folder
    // has to be written even where the compiler would find the file without it.
    put("platform/engine/Sprite.h", "#pragma once\n#include \"Node.h\"\n");
    put("platform/log/PlatformLog.h", "#pragma once\n");
    put("Classes/tool/Tool.cpp", "#include \"engine/Node.h\"\n#include \"PlatformLog.h\"\n#include <vector>\n");
    put("host/Main.cpp", "#include \"log/PlatformLog.h\"\n");
    // This header shares its name with the platform's Node.h. The test beside it means this one by
    // "Node.h", so the bare include there must not be reported.
    put("tests/ui/Node.h", "#pragma once\n");
    put("tests/ui/NodeTest.cpp", "#include \"Node.h\"\n");
    std::vector<std::string> texts;
    for (const layers::Violation& v : layers::checkPlatformIncludes(dir.path(), {"Classes", "platform", "host", "tests"}))
        texts.push_back(v.text());
    // The comparison includes the order: the violation in Classes comes before the one in
    // platform.
    EXPECT_EQ(texts, (std::vector<std::string>{
                         "Classes/tool/Tool.cpp:2: #include \"PlatformLog.h\": names no folder (write \"log/PlatformLog.h\")",
                         "platform/engine/Sprite.h:2: #include \"Node.h\": names no folder (write \"engine/Node.h\")"}));
}

// A small tree of its own shows what the check catches.
class LayersFixture : public ::testing::Test {
protected:
    void put(const std::string& file, const std::string& text) {
        const std::filesystem::path path = std::filesystem::path(dir.path()) / file;
        std::filesystem::create_directories(path.parent_path());
        ASSERT_TRUE(testsupport::writeFile(path.string(), text)) << file;
    }

    // The default argument is evaluated at each call, so the small tree is judged by the game's
    // real list. A change of the allowed uses can therefore change what the cases below expect.
    // Only the test of exceptions passes rules of its own.
    std::vector<std::string> check(const layers::Rules& rules = gameRules()) {
        std::vector<std::string> texts;
        for (const layers::Violation& v : layers::checkTree(dir.path(), rules)) texts.push_back(v.text());
        return texts;
    }

    // Builds a tree without violations, so whatever a test finds comes from the files it adds. Its
    // includes run downward: tool to data, scene to tool, hero and endless to scene, pvp to
    // endless. The headers in shop and pvp also serve as targets for the forbidden includes.
    void SetUp() override {
        put("data/Record.h", "#pragma once\n");
        put("tool/Tool.h", "#pragma once\n#include \"data/Record.h\"\n");
        put("scene/Scene_Loading.h", "#pragma once\n#include \"tool/Tool.h\"\n");
        put("shop/UI_Shop.h", "#pragma once\n");
        put("hero/UI_Hero.h", "#pragma once\n");
        // "Node.h" and <vector> match no file of this tree, and the check has to pass over them.
        put("hero/UI_Hero.cpp", "#include \"hero/UI_Hero.h\"\n#include \"scene/Scene_Loading.h\"\n#include \"Node.h\"\n"
                                "#include <vector>\n");
        put("endless/LobbyFrame.h", "#pragma once\n#include \"scene/Scene_Loading.h\"\n");
        put("pvp/UI_PVP.h", "#pragma once\n");
        put("pvp/UI_PVP_Lobby.cpp", "#include \"pvp/UI_PVP.h\"\n#include \"endless/LobbyFrame.h\"\n");
    }

    // gtest builds a new fixture object for each test, so every test starts with its own
    // directory, filled again by SetUp.
    testsupport::TempDir dir;
};

TEST_F(LayersFixture, DownwardIncludesThatNameTheirFolderPass) { EXPECT_TRUE(check().empty()); }

TEST_F(LayersFixture, EachForbiddenIncludeIsNamedWithItsFileAndLine) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    };
    // Beyond plain upward includes, the rows cover spaces around the # sign, an .ipp file, and a
    // bare include of a header in the file's own folder, which still has to name it. The file in
    // extra/ includes an allowed header, yet is reported as a whole and without a line number,
    // because its folder is not a listed subsystem.
    const Case cases[] = {
        {"tool/UI_Box.cpp", "#include \"tool/Tool.h\"\n#include \"scene/Scene_Loading.h\"\n",
         "tool/UI_Box.cpp:2: #include \"scene/Scene_Loading.h\": tool may not include scene"},
        {"data/Unpack.cpp", "  #  include \"tool/Tool.h\"\n",
         "data/Unpack.cpp:1: #include \"tool/Tool.h\": data may not include tool"},
        {"hero/UI_Bag.h", "#pragma once\n#include \"shop/UI_Shop.h\"\n",
         "hero/UI_Bag.h:2: #include \"shop/UI_Shop.h\": hero may not include shop"},
        {"endless/UI_WJ.cpp", "#include \"pvp/UI_PVP.h\"\n",
         "endless/UI_WJ.cpp:1: #include \"pvp/UI_PVP.h\": endless may not include pvp"},
        {"shop/UI_Pay.cpp", "#include \"endless/LobbyFrame.h\"\n",
         "shop/UI_Pay.cpp:1: #include \"endless/LobbyFrame.h\": shop may not include endless"},
        {"fight/FighterCore.ipp", "#include \"hero/UI_Hero.h\"\n",
         "fight/FighterCore.ipp:1: #include \"hero/UI_Hero.h\": fight may not include hero"},
        {"data/Unpack_Goods.cpp", "#include \"Record.h\"\n",
         "data/Unpack_Goods.cpp:1: #include \"Record.h\": does not name its folder (write \"data/Record.h\")"},
        {"scene/Scene_Logo.cpp", "#include \"Tool.h\"\n",
         "scene/Scene_Logo.cpp:1: #include \"Tool.h\": does not name its folder (write \"tool/Tool.h\")"},
        {"extra/Game.cpp", "#include \"data/Record.h\"\n", "extra/Game.cpp: is not in a subsystem folder"},
    };
    for (const Case& c : cases) {
        put(c.file, c.text);
        EXPECT_EQ(check(), std::vector<std::string>{c.expected}) << c.file;
        // check() scans the whole tree, so a file left behind would add its violation to the next
        // case, which expects exactly one.
        std::filesystem::remove(std::filesystem::path(dir.path()) / c.file);
    }
}

// The path is resolved from the including file: tool/../scene leads to scene. One include thus
// breaks two rules, and the misnaming is reported first.
TEST_F(LayersFixture, AnIncludeOutOfItsFolderIsBothMisnamedAndUpward) {
    put("tool/UI_Box.cpp", "#include \"../scene/Scene_Loading.h\"\n");
    EXPECT_EQ(check(), (std::vector<std::string>{
                           "tool/UI_Box.cpp:1: #include \"../scene/Scene_Loading.h\": does not name its folder "
                           "(write \"scene/Scene_Loading.h\")",
                           "tool/UI_Box.cpp:1: #include \"../scene/Scene_Loading.h\": tool may not include scene"}));
}

TEST_F(LayersFixture, AListedExceptionAllowsThatIncludeOnly) {
    put("tool/UI_Box.cpp", "#include \"scene/Scene_Loading.h\"\n");
    put("tool/UI_List.cpp", "#include \"scene/Scene_Loading.h\"\n");
    layers::Rules rules = gameRules();
    // The key joins the file and the include's text. UI_List.cpp includes the same header but has
    // no key of its own, so it is still reported.
    rules.exceptions.insert("tool/UI_Box.cpp|scene/Scene_Loading.h");
    EXPECT_EQ(check(rules), std::vector<std::string>{
                                "tool/UI_List.cpp:1: #include \"scene/Scene_Loading.h\": tool may not include scene"});
}

// The battle engine is mode-neutral: only the campaign's own classes in
// fight/ (its fighter, its effects and furniture, its field) name the
// campaign field and its extras; the cores and the rules know a battle
// screen as BattleField.
TEST(Layers, OnlyTheCampaignsOwnBattleClassesNameTheCampaignField) {
    // Names are compared with the file name without its extension, so one entry excuses both a
    // class's header and its source.
    const std::set<std::string> campaign = {"CampaignField", "FightNPC", "FightNPCTypes", "FightDoor", "FightSite",
                                            "FightLine", "FightTouchTS", "FightBS", "FightSX", "FightSXGoods",
                                            "Buff", "LongRange", "AtkCloud", "FightOnceDH"};
    std::vector<std::string> found;
    const std::filesystem::path fight = std::filesystem::path(LAYERS_CLASSES_DIR) / "fight";
    for (const auto& entry : std::filesystem::directory_iterator(fight)) {
        if (campaign.count(entry.path().stem().string())) continue;
        std::istringstream lines(testsupport::readFile(entry.path().string()));
        std::string line;
        int n = 0;
        while (std::getline(lines, line)) {
            ++n;
            // Cuts the line at the first "//", so a mention in a line comment does not count.
            // Without one, find returns npos and substr keeps the whole line. Block comments are
            // not cut, so the name inside one is reported.
            const std::string code = line.substr(0, line.find("//"));
            if (code.find("CampaignField") != std::string::npos)
                found.push_back(entry.path().filename().string() + ":" + std::to_string(n));
        }
    }
    EXPECT_TRUE(found.empty()) << ::testing::PrintToString(found);
}

// Every seam a higher subsystem fills is filled in a program that links the game.
TEST(Seams, TheOwnersInstalledEveryCallBeforeTheTestsRun) {
    // Nothing is installed in this body: the hooks must already be set when it runs. Each chain
    // fails if a single entry is empty, and an entry added to a seam is covered only once it is
    // named here.
    const ToolSeam::Calls& tool = ToolSeam::installed();
    EXPECT_TRUE(tool.random && tool.a2ll && tool.split && tool.getSystemTimeS && tool.getcurrTime &&
                tool.getDaysIntervalofDate && tool.getString && tool.getStringFormat && tool.getUDID &&
                tool.parseStorePrice);
    const StartPlatform::Calls& start = StartPlatform::owners();
    EXPECT_TRUE(start.initSDK && start.pushClnData && start.uploadUserDB && start.setTalkingDataAccount &&
                start.gamePauseInEnterBackground && start.checkTCAutoPJCallBackMsgBox && start.recordAdjustEvent &&
                start.startScene);
    const UiKitSeams::Hooks& kit = UiKitSeams::hooks();
    EXPECT_TRUE(kit.shopScene && kit.partnerHall && kit.giveRatingHero && kit.itemDescription && kit.gateBeastBonus &&
                kit.gateBeastFigure && kit.userTouchPJ);
    const OfferPopups::Hooks& offers = OfferPopups::hooks();
    EXPECT_TRUE(offers.closeAll && offers.closePromotionWithOffer && offers.closeGiftPack && offers.closeMonthCard &&
                offers.openGiftPack && offers.openMonthCard && offers.openPromotion);
}

} // namespace
