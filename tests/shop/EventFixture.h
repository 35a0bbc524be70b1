#pragma once
// The shop fixture with the sheets of the server-run event screens loaded
// and a stand-in world hub: a layer with its request layer and network
// worker whose listeners open the merchant, the video dialog and the
// festival window through the popup factories, the way the hub's listeners
// do (child 131; acts 110, 122 and 121).
#include "ShopFixture.h"

#include <tuple>

#include "engine/JsonReader.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Scene.h"
#include "net/NetPayload.h"
#include "scene/HubRewardOpeners.h"

namespace shoptest {

class EventFixture : public ShopFixture {
protected:
    static constexpr int kPopupZ = 1000000;
    static constexpr int kPopupTag = 118880;

    void SetUp() override {
        ShopFixture::SetUp();
        for (std::string sheet : {"mysteryPlist", "video_awardPlist", "activityPlist", "coloreggPlist", "lotteryPlist",
                                  "wgnPlist"})
            Tool::initPlistCache(sheet, 1);
        for (std::string xml : {"FHJ_Egg", "TB_FHJ", "TB_Event"}) Tool::initXMLCache(xml, 1);
        std::string drops = "DropGoods";
        Tool::initAnXMLCache(drops);
        hub_ = addScreen();
    }

    void TearDown() override {
        removeHubListeners();
        ShopFixture::TearDown();
    }

    // The hub's listeners, as the world hub registers them: each does its
    // own bookkeeping and leaves the popup to the hub's openers.
    void listenAsTheHub() {
        hubListeners_.emplace_back(NetAct::kMerchantList, true,
                                   CurlHttp::addKeyEventListener(NetAct::kMerchantList, [this](const NetPayload& p) {
                                       HubRewardOpeners::merchantList(hub_, p);
                                   }));
        hubListeners_.emplace_back(NetAct::kVideoStatus, false,
                                   CurlHttp::addEventListener(NetAct::kVideoStatus, [this](const NetPayload& p) {
                                       const engine::JsonValue* reply = p.asJson();
                                       if (!reply) return;
                                       adViewNum = engine::JsonReader::getInt(*reply, "remain", 0);
                                       scapMin = engine::JsonReader::getInt(*reply, "scapminute", 1);
                                       if (!videoRequested_) return;
                                       HubRewardOpeners::videoDialog(hub_, adViewNum, scapMin,
                                                                     engine::JsonReader::getInt(*reply, "adid", 0),
                                                                     [this](void*) { ++videoClosed_; });
                                   }));
        for (int act : {NetAct::kEggInfo, NetAct::kLotteryInfo}) {
            hubListeners_.emplace_back(act, false, CurlHttp::addEventListener(act, [this, act](const NetPayload& p) {
                                           const bool otherRuns =
                                               act == NetAct::kEggInfo ? userSetting.lottery_on : userSetting.egg_on;
                                           HubRewardOpeners::festivalReply(hub_, act, p, otherRuns);
                                       }));
        }
    }

    void removeHubListeners() {
        for (const auto& l : hubListeners_) {
            if (std::get<1>(l))
                CurlHttp::removeKeyEventListener(std::get<0>(l), std::get<2>(l));
            else
                CurlHttp::removeEventListener(std::get<0>(l), std::get<2>(l));
        }
        hubListeners_.clear();
    }

    // Sends a request of the hub (its request layer) and waits for its answer.
    bool hubSends(int act, int mode = NetMode::kModal, int p1 = 0) {
        const size_t before = server_->requestsOf(act).size();
        screenLayer_->sendData(act, mode, p1);
        return answered(act, before + 1);
    }

    // A tap on a menu item whose menu may lie under popups: the finger goes
    // to the item's centre.
    static bool press(engine::Node* item) { return tap(item); }

    // Presses OK on the newest message box of a node.
    static bool confirm(engine::Node* parent) {
        std::vector<UI_MsgBox*> boxes = boxesOf(parent);
        return !boxes.empty() && tap(boxes.back()->getOkItem());
    }

    int goodsOf(int templateId) {
        return firstInt("select count(*) from user_goods where gid=" + std::to_string(templateId));
    }

    engine::Layer* hub_ = nullptr;
    bool videoRequested_ = false;
    int videoClosed_ = 0;
    std::vector<std::tuple<int, bool, NetCallBack*>> hubListeners_;
};

} // namespace shoptest
