// Every name the code loads is in the package: what the start screen's
// loader and every screen load when they are built (their sheet, animation
// and sound lists), a campaign battle's, every fighter's preload, and the
// sounds the code plays by a name written in its source.
#include "HubFixture.h"

#include <filesystem>
#include <map>
#include <regex>
#include <set>

#include "engine/FileUtils.h"
#include "copy/UI_Copy.h"
#include "scene/SceneIds.h"

namespace scenetest {
namespace {

const char* const kEffects = "DUV_QOV_RPG/SE/";
const char* const kMusic = "DUV_QOV_RPG/MUSIC/";

// The engine's lines for a resource it was asked for and did not find.
bool namesMissingResource(const platform::LogLine& line) {
    if (line.level < platform::LogLevel::Warn) return false;
    for (const char* part : {"not found", "picture missing", "cannot read"})
        if (line.text.find(part) != std::string::npos) return true;
    return false;
}

std::string missingLines(const platform::LogCapture& log) {
    std::string out;
    for (const platform::LogLine& line : log.lines())
        if (namesMissingResource(line)) out += line.tag + ": " + line.text + "\n";
    return out;
}

bool inPackage(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }

// A sound the source names: its file and where the name is written.
struct NamedSound {
    std::string path;
    std::string where;
};

// The literals a declaration of `name` in the text gives it ("x" or {"x", "y"}).
std::vector<std::string> literalsOf(const std::string& text, const std::string& name) {
    std::vector<std::string> out;
    const std::regex declaration("\\b" + name + "\\s*(?:\\[[^\\]]*\\])?\\s*=\\s*(\\{[^}]*\\}|\"[^\"]*\")");
    const std::regex literal("\"([A-Za-z0-9_]+)\"");
    for (auto d = std::sregex_iterator(text.begin(), text.end(), declaration); d != std::sregex_iterator(); ++d) {
        const std::string value = (*d)[1].str();
        for (auto l = std::sregex_iterator(value.begin(), value.end(), literal); l != std::sregex_iterator(); ++l)
            out.push_back((*l)[1].str());
    }
    return out;
}

// Every Tool::playSoundEffect / Tool::playBackGroundMusic call of the game's
// source (.cpp, .ipp, .h) whose argument is a literal, or a name declared with
// literals in the same file or its header.
std::vector<NamedSound> soundsNamedInTheSource() {
    namespace fs = std::filesystem;
    const std::regex call("(playSoundEffect|playBackGroundMusic)\\(\\s*(\"([A-Za-z0-9_]+)\"|([A-Za-z_]\\w*)\\s*[,)])");
    std::vector<NamedSound> out;
    for (const fs::directory_entry& e : fs::recursive_directory_iterator(ZAMO_CLASSES_DIR)) {
        const fs::path ext = e.path().extension();
        if (ext != ".cpp" && ext != ".ipp" && ext != ".h") continue;
        const std::string text = testsupport::readFile(e.path().string());
        fs::path header = e.path();
        header.replace_extension(".h");
        const bool twin = ext != ".h" && fs::exists(header);
        const std::string declarations = text + (twin ? testsupport::readFile(header.string()) : "");
        for (auto m = std::sregex_iterator(text.begin(), text.end(), call); m != std::sregex_iterator(); ++m) {
            const std::string folder = (*m)[1].str() == "playSoundEffect" ? kEffects : kMusic;
            std::vector<std::string> names;
            if ((*m)[3].matched)
                names.push_back((*m)[3].str());
            else
                names = literalsOf(declarations, (*m)[4].str());
            for (const std::string& name : names)
                out.push_back({folder + name + ".mp3", e.path().filename().string() + ": " + (*m)[0].str()});
        }
    }
    return out;
}

class PackageNamesTest : public HubTest {};

TEST_F(PackageNamesTest, TheLoaderEveryScreenAndABattleFindWhatTheyLoad) {
    platform::LogCapture log;
    ASSERT_NO_FATAL_FAILURE(enterHub([] {
        setProgress(cleared(1), 1);
        sql("update user set tlz=30");
    }));
    // Every screen of the scene table, each built anew from the hub.
    int screens = 0;
    for (int id = SceneId::kWorld; id <= SceneId::kEndless; ++id) {
        if (!Scene_Loading::targetFactory(id)) continue;
        SCOPED_TRACE(id);
        engine::Director::getInstance()->replaceScene(Scene_Loading::scene(id, 0, 0));
        step(90);
        ++screens;
        ASSERT_TRUE(reenterWorld(0, 0));
    }
    EXPECT_GE(screens, 10);
    // A campaign battle with its fighters.
    ASSERT_TRUE(play_.tap("name=ck_1"));
    ASSERT_TRUE(play_.waitForNode("type=UI_Copy", 240));
    step(120);

    EXPECT_EQ(missingLines(log), "");
    std::set<std::string> sounds;
    for (const engine::AudioEngine::Record& r : engine::AudioEngine::getInstance()->records())
        if (!r.path.empty()) sounds.insert(r.path);
    EXPECT_GT(sounds.size(), 30u);
    for (const std::string& path : sounds) EXPECT_TRUE(inPackage(path)) << path;
}

TEST_F(PackageNamesTest, EverySoundTheSourcePlaysByNameIsInThePackage) {
    std::map<std::string, std::string> firstPlace;
    for (const NamedSound& s : soundsNamedInTheSource()) firstPlace.emplace(s.path, s.where);
    for (const auto& sound : firstPlace) EXPECT_TRUE(inPackage(sound.first)) << sound.first << " (" << sound.second << ")";
    // The scan reads the calls the code makes: by a literal, and by a name
    // declared with one (the hub's lock sound and music).
    EXPECT_GT(firstPlace.size(), 35u);
    for (const char* path : {"DUV_QOV_RPG/SE/a_TouchButton.mp3", "DUV_QOV_RPG/MUSIC/buildBG.mp3",
                             "DUV_QOV_RPG/SE/a_Lock.mp3", "DUV_QOV_RPG/MUSIC/worldBG.mp3"})
        EXPECT_EQ(firstPlace.count(path), 1u) << path;
}

TEST_F(PackageNamesTest, EveryFightersPreloadIsInThePackage) {
    launch();
    ASSERT_TRUE(finishLoader());
    platform::LogCapture log;
    std::map<std::string, int> armatures;
    std::map<std::string, int> sounds;
    for (const NPC_INFO& type : fightNPCBaseList) {
        FIGHT_NPC_INFO fighter;
        fighter.npc = Game_Unpack::getNPCInfo(type.id);
        Game_Unpack::initFightNPCInfoPro(fighter);
        Tool::initFightNPCResCache(&fighter, armatures, sounds, true, 1, true, -1);
    }
    EXPECT_GT(armatures.size(), fightNPCBaseList.size());
    EXPECT_FALSE(sounds.empty());
    for (const auto& sound : sounds) EXPECT_TRUE(inPackage(kEffects + sound.first + ".mp3")) << sound.first;
    EXPECT_EQ(missingLines(log), "");
}

} // namespace
} // namespace scenetest
