#pragma once
// The world hub reached the way a player reaches it: a first start, the
// account and the progress the test wants written to the user database, a
// new start, the enter button, the transition to the world. The wall clock
// is the test's; the local game server answers from the hub fixtures the
// test asks for; the message boxes' sheet is loaded so that their buttons
// can be tapped.
#include "SceneFixture.h"

#include <cstdint>
#include <fstream>
#include <sstream>

#include "engine/Armature.h"
#include "engine/ClippingNode.h"
#include "engine/Menu.h"
#include "engine/ScrollView.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/TouchInput.h"
#include "data/DBTool.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "scene/Scene_World.h"
#include "scene/UI_World.h"
#include "tool/UI_MsgBox.h"

namespace scenetest {

class HubTest : public SceneTest {
protected:
    static constexpr int64_t kStartClock = 1700000000000LL;

    void SetUp() override {
        SceneTest::SetUp();
        now_ = kStartClock;
        Tool::setClockForTest([this] { return now_; });
    }

    void TearDown() override {
        SceneTest::TearDown();
        Tool::setClockForTest(nullptr);
    }

    // A first start, then: a signed-in account that has seen the film, the
    // tutorials finished (unless keepTutorials), change() on the loaded game
    // (write through the data layer or sql()), a new start, the way in and
    // the hub's first loop pass.
    void enterHub(const std::function<void()>& change = {}, bool keepTutorials = false) {
        if (app_)
            relaunch();
        else
            launch();
        ASSERT_TRUE(finishLoader());
        game_pc.uniquetype = 1;
        game_pc.uniqueno = "fb-100";
        ASSERT_TRUE(Game_Unpack::tbUserData());
        userSetting.s_pt = 1;
        ASSERT_TRUE(Game_Unpack::tbUserSetting());
        if (!keepTutorials)
            for (const USER_HELP_INFO& u : userHelpInfoList) Game_Unpack::updateUserHelpInfo(u.id, 1, u.ts_num);
        if (change) change();
        relaunch();
        ASSERT_TRUE(finishLoader());
        step(45);
        ASSERT_TRUE(pumpIdle());
        ASSERT_TRUE(play_.tap("name=l_menu_in"));
        ASSERT_TRUE(waitForHub());
        loadBoxSheet();
        step(31);  // the hub's first loop pass
    }

    // The new process runs on the test's clock too.
    void beforeRelaunch() override { Tool::setClockForTest([this] { return now_; }); }

    static bool waitForHub() {
        return pumpUntil([] {
            engine::Scene* scene = running();
            UI_World* w = UI_World::getInstance();
            return scene && scene->getTag() == Scene_World::kSceneTag && w && w->isInitOver;
        }, 600);
    }

    static UI_World* hub() { return UI_World::getInstance(); }

    // Through the transition scene to a world of that kind and stage.
    static ::testing::AssertionResult reenterWorld(int kind, int stage) {
        engine::Director::getInstance()->replaceScene(Scene_Loading::scene(SceneId::kWorld, kind, stage));
        step(1);
        if (!waitForHub()) return ::testing::AssertionFailure() << "no hub after the transition";
        step(31);
        return ::testing::AssertionSuccess();
    }

    static void sql(const std::string& text) { ASSERT_TRUE(testsupport::GameDataEnv::exec(userDB, text)); }

    static long long firstInt(const std::string& text) {
        std::vector<Game_Result_Data> rows = testsupport::GameDataEnv::rows(userDB, text);
        return rows.empty() ? -1 : Tool::a2ll(rows[0].value(0).c_str());
    }

    // The stage records (id, state) and the chapters 1..chapters the player has.
    static void setProgress(const std::vector<std::pair<int, int>>& stages, int chapters) {
        sql("delete from user_ck");
        sql("delete from user_map");
        for (const auto& s : stages)
            sql("insert into user_ck(id,star,state,kstar,kstate) values(" + std::to_string(s.first) + ",0," +
                std::to_string(s.second) + ",0,-1)");
        for (int c = 1; c <= chapters; ++c)
            sql("insert into user_map(id,state) values(" + std::to_string(c) + "," + (c == chapters ? "1" : "2") +
                ")");
    }

    // n stage records 1..n, cleared up to the last, which is current (a
    // start opens the stage after a last one cleared).
    static std::vector<std::pair<int, int>> cleared(int n) {
        std::vector<std::pair<int, int>> out;
        for (int i = 1; i <= n; ++i) out.emplace_back(i, i == n ? 1 : 2);
        return out;
    }

    static std::string fixture(const std::string& name) {
        std::ifstream in(std::string(SCENE_FIXTURES_DIR) + "/hub/" + name, std::ios::binary);
        std::ostringstream text;
        text << in.rdbuf();
        return text.str();
    }

    void reply(int act, const std::string& fixtureName) { server_->setReply(act, fixture(fixtureName)); }

    static void loadBoxSheet() {
        std::string sheet = "sthPlist";
        Tool::initPlistCache(sheet, -1);
    }

    // The hub's loop runs once every 0.1 s from 0.5 s after the build.
    static void passes(int n) { step(6 * n); }

    static std::string labelText(int tag) {
        auto* label = dynamic_cast<engine::Label*>(hub()->getChildByTag(tag));
        return label ? label->getString() : std::string("(no label)");
    }

    static engine::Node* popupChild() { return hub() ? hub()->getChildByTag(UI_World::kPopupTag) : nullptr; }

    // The hub's popup (a child tagged as one) of that type.
    template <typename T>
    static T* popupOf() {
        if (!hub()) return nullptr;
        for (engine::Node* child : hub()->getChildren())
            if (child->getTag() == UI_World::kPopupTag)
                if (auto* found = dynamic_cast<T*>(child)) return found;
        return nullptr;
    }

    // Taps the OK button of the message box on top of the hub.
    ::testing::AssertionResult tapBoxOK() {
        step(30);  // the box pops in; one closing before it is gone
        std::vector<UI_MsgBox*> boxes = all<UI_MsgBox>();
        UI_MsgBox* box = boxes.empty() ? nullptr : boxes.back();
        if (!box || !box->getOkItem()) return ::testing::AssertionFailure() << "no message box on the hub";
        engine::MenuItemSprite* ok = box->getOkItem();
        const engine::Vec2 at = ok->getParent()->convertToWorldSpace(ok->getPosition());
        return play_.tap(at);
    }

    static std::vector<std::string> soundsPlayed() {
        std::vector<std::string> out;
        for (const auto& r : engine::AudioEngine::getInstance()->records()) out.push_back(r.path);
        return out;
    }

    static bool played(const std::string& effect) {
        for (const std::string& path : soundsPlayed())
            if (path.find("/" + effect + ".") != std::string::npos) return true;
        return false;
    }

    static std::string movementOf(const std::string& icon) {
        engine::Armature* a = hub()->getIcon(icon);
        return a ? a->getAnimation()->getCurrentMovementID() : std::string("(no icon)");
    }

    static bool shown(const std::string& entry) {
        engine::Node* e = hub()->getEntry(entry);
        auto* item = dynamic_cast<engine::MenuItem*>(e);
        return item && item->isVisible() && item->isEnabled();
    }

    int64_t now_ = kStartClock;
};

} // namespace scenetest
