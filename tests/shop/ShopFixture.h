#pragma once
// The network suite's set-up (a running scene, the packaged databases, the
// local game server) with the unit and item tables, the sheets the shop's
// popups draw from, and helpers that play the shop by touches.
#include "NetFixture.h"

#include <string>

#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AudioEngine.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "PlayDriver.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"
#include "data/GameGlobal.h"
#include "net/NetPayload.h"
#include "scene/SceneIds.h"
#include "scene/Scene_Loading.h"
#include "shop/Scene_Pay.h"
#include "tool/GameEditBox.h"
#include "tool/UI_TV.h"

namespace shoptest {

using nettest::kFrame;

class ShopFixture : public nettest::NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        loadHeroTables();
        for (std::string sheet : {"sthPlist", "gPlist", "aPlist", "payPlist"}) Tool::initPlistCache(sheet, 1);
        Tool::stopBackGroundMusic();  // forgets the music an earlier test played
        engine::AudioEngine::getInstance()->reset();
        userSetting.op_s = 1;  // sound on, so the button sounds are recorded
    }

    // Opens the shop the way the transition scene builds screen 13.
    Scene_Pay* openShop(int page, int backId = SceneId::kWorld) {
        Scene_Loading::TargetFactory factory = Scene_Loading::targetFactory(SceneId::kShop);
        if (!factory) return nullptr;
        engine::Scene* scene = factory(page, backId);
        if (!scene) return nullptr;
        engine::Director::getInstance()->replaceScene(scene);
        step();
        scene_ = scene;
        return Scene_Pay::getInstance();
    }

    // A screen as the hub or a result screen is: a layer with its request
    // layer and network worker, where the offers are opened.
    engine::Layer* addScreen() {
        engine::Layer* screen = engine::Layer::create();
        scene_->addChild(screen);
        screenLayer_ = addLayer(screen);
        screen->addChild(UI_Net_Main_Thread::createNetMainThread(screenLayer_, nullptr), UI_Net_Main_Thread::kWorkerZ);
        return screen;
    }

    // A finger's tap on the centre of a node as it stands on screen, after
    // the running animations have settled; true when a listener took it.
    static bool tap(const engine::Node* node) {
        step(0.35f);
        if (!node) return false;
        const engine::Size size = node->getContentSize();
        const engine::Vec2 centre = node->convertToWorldSpace(engine::Vec2(size.width / 2, size.height / 2));
        testsupport::PlayDriver finger;
        return finger.tap(testsupport::Where(centre)) && finger.lastPressClaimed();
    }

    // A tap on the price button of cell i of a grid.
    static bool tapPrice(UI_TV* grid, int i) {
        engine::Sprite* cell = grid ? grid->getCell(i) : nullptr;
        return cell && tap(cell->getChildByTag(UI_TV::CHILD_BUTTON));
    }

    // The sounds played since the last call.
    static std::vector<std::string> takeSounds() {
        std::vector<std::string> out;
        for (const auto& r : engine::AudioEngine::getInstance()->records()) {
            if (r.call == "playEffect") out.push_back(r.path);
        }
        engine::AudioEngine::getInstance()->reset();
        return out;
    }

    // The text of the newest message box of a node.
    static std::string boxText(engine::Node* parent) {
        std::vector<UI_MsgBox*> boxes = boxesOf(parent);
        if (boxes.empty()) return "<no box>";
        for (engine::Node* child : boxes.back()->getContentLayer()->getChildren()) {
            if (auto* label = dynamic_cast<engine::Label*>(child)) return label->getString();
        }
        return "<no text>";
    }

    // A delivered premium purchase of the player, as the store's would be.
    void earlierPremiumPurchase(int64_t id = 900) {
        USER_NET_PAY_INFO r;
        r.id = id;
        r.state = 1;
        r.bidx = 0;
        r.rmb = 3000;
        r.pt = 1;
        Game_Unpack::insertUserNetPay(r);
    }

    static std::string fixture(const std::string& name) {
        return testsupport::readFile(std::string(SHOP_FIXTURES_DIR) + "/" + name);
    }

    // Runs frames until the server has seen `count` requests of the act and
    // every request sent has been answered.
    bool answered(int act, size_t count) {
        return pumpUntil([&] { return server_->requestsOf(act).size() >= count; }) && pumpIdle();
    }

    std::string firstValue(const std::string& sql) {
        std::vector<Game_Result_Data> out = rows(sql);
        return out.empty() ? std::string("<no row>") : out.front().value(0);
    }

    // A text key and the arguments its placeholders must take.
    struct TextKey {
        std::string key;
        std::vector<TextFormat::Arg> args;
    };

    // Every key is in both text tables, with a text of its own whose
    // placeholders take the arguments.
    static void expectKeysInBothTables(const std::vector<TextKey>& keys) {
        for (const char* suffix : {"", "_en"}) {
            languageSuffix = suffix;
            Tool::resetStringsForTest();
            for (const TextKey& k : keys) {
                const std::string text = Tool::getString(k.key.c_str());
                EXPECT_FALSE(text.empty()) << suffix << " " << k.key;
                EXPECT_NE(text, k.key) << suffix << " " << k.key;
                EXPECT_TRUE(TextFormat::fits(text, k.args)) << suffix << " " << k.key;
            }
        }
        languageSuffix.clear();
        Tool::resetStringsForTest();
    }

    CurlHttp* screenLayer_ = nullptr;  // the request layer of addScreen()
};

} // namespace shoptest
