#pragma once
// The frame of the endless and PVP lobbies, written once over the mode's
// traits (Mode: EndlessLobby, PvpLobby): the player card (name, portrait,
// account id, team power), the rename, portrait and ranking popups over a
// dim layer that blocks everything beneath, the paid top-up of the day's
// fights, help, the lobby music and the way back to the world hub.
//
// A lobby derives from it: its constructor runs the frame's, which
// registers the name, portrait and ranking listeners; its initialiser calls
// initFrame() with its mode screen's getter, builds the card with
// initTopLayer(), hands its fight-count widgets to bindFightWidgets() and
// schedules the music with scheduleLobbyMusic(). What the frame reads of the
// mode screen goes through LobbyScreen; the pick panel builds on choLayer.
//
// Mode provides (see EndlessLobby): RankingRow and readRankingRow, fillRanking,
// the acts kNameAct, kHeadAct, kRankingAct, kRankingArray, the ranking's
// kRankingBackground, kRankingWidth and kRankingX, kHelpPicture,
// kFightsOfferKey, kShopBackScene, kPowerKey and kDefencePowerKey,
// kStoresAcceptedName, cardName() and cardHead(), fightsPerPurchase(),
// fightsPrice(), fightsAfterPurchase(), saveFights(n) and setFights(n).
#include <functional>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/Size.h"
#include "data/GameRecords.h"
#include "net/NetPayload.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class LayerColor;
class MenuItem;
class Ref;
class Sprite;
}
class LobbyScreen;
class NetCallBack;

template <class Mode>
class TeamLobbyFrame : public engine::Layer {
public:
    using RankingRow = typename Mode::RankingRow;
    using ScreenOf = std::function<LobbyScreen*()>;

    static constexpr int kCardZ = 15;
    static constexpr int kPickZ = 10;
    static constexpr int kCardMenuZ = 100;
    static constexpr int kBlackZ = 500;
    static constexpr int kNameEditorZ = 501;
    static constexpr int kNameEditorTag = 1200;
    static constexpr int kNameBoxZ = 100;
    static constexpr int kNameBoxTag = 900;
    static constexpr int kHeadEditorZ = 502;
    static constexpr int kHeadEditorTag = 1205;
    static constexpr int kRankingZ = 503;
    static constexpr int kRankingTag = 1211;
    static constexpr int kHelpZ = 504;
    static constexpr int kBoxZ = 1000000;
    // Ranking rows shown; the server's further rows are left out.
    static constexpr size_t kMaxRankingRows = 100;
    static constexpr float kMusicDelay = 1.0f;

    ~TeamLobbyFrame() override;

    // ---- the card
    void initTopLayer();
    void initUserHead();
    int getUserPower();
    void updateUserPower();

    // ---- buying fights
    void addTSFightNumNoFull();
    bool goToPayFightNum(void* ignored);

    // ---- ranking
    void toShowPHB(engine::Ref* button);
    void closePHB(engine::Ref* button);
    void toNetShowPHBCallBack(const NetPayload& reply);

    // ---- name
    void toEditName(engine::Ref* button);
    void closeEditName(engine::Ref* button);
    void editNameSubmit(engine::Ref* button);
    void initEditNameLayer();
    void toNetEditNameCallBack(const NetPayload& reply);

    // ---- portrait
    void toEditHead(engine::Ref* button);
    void closeEditHead(engine::Ref* button);
    bool touchEditHeadIdx(int index);
    void toNetEditHeadCallBack(const NetPayload& reply);

    // ---- popups, help, music, back
    void blackNTouchIn();
    void editUICloseCallBackToRemove(engine::Node* popup);
    void toHelp(engine::Ref* button);
    void toWorld(engine::Ref* button);
    void playBackGroundMusic(float dt);

    engine::Size winSize;
    NetCallBack* nameNetListener = nullptr;
    NetCallBack* headNetListener = nullptr;
    NetCallBack* phbNetListener = nullptr;
    // Of the dim layer while a popup is open.
    engine::EventListenerTouchOneByOne* blackTouchListener = nullptr;
    engine::Label* nameLabel = nullptr;       // on cardLayer
    engine::Label* powerLabel = nullptr;      // on cardLayer
    engine::Label* choHintLabel = nullptr;    // the pick panel's hint, on choLayer
    engine::Sprite* headFrame = nullptr;      // on cardLayer
    engine::Sprite* headSprite = nullptr;     // on cardLayer; null until initUserHead
    engine::Layer* cardLayer = nullptr;       // child, z 15
    engine::Layer* choLayer = nullptr;        // child, z 10, at x = window width while closed
    std::vector<FIGHT_NPC_INFO> choNPCList;   // the pick list's heroes
    int choTabTouched = -1;
    int choTabIdx = 1;
    engine::LayerColor* blackLayer = nullptr;  // child, z 500, shown while a popup is open
    engine::EventListenerTouchOneByOne* choTouchListener = nullptr;  // of the open pick panel

protected:
    TeamLobbyFrame();

    // The frame's layers (card, pick panel, dim); screenOf gives the mode
    // screen (null while none exists). False when a layer cannot be made.
    bool initFrame(ScreenOf screenOf);
    // The lobby's own fight-count widgets that a purchase updates.
    void bindFightWidgets(engine::Label* fightsLabel, engine::Node* lock, engine::MenuItem* addButton);
    void scheduleLobbyMusic();
    // The PVP lobby while its defence team is on the field.
    virtual bool showsDefenceTeam() const { return false; }
    LobbyScreen* modeScreen() const { return screenOf_ ? screenOf_() : nullptr; }
    // A modal request of the lobby through the mode screen's request node.
    void sendAct(int act, int p1, const char* s1);
    // A popup's pop-in, and the closing of the lobby's popup of that tag.
    void popIn(engine::Node* popup);
    void closePopup(int tag);

private:
    // A purchase's rows in one transaction; true, with the fights now left,
    // when it committed.
    bool buyFights(int* fightsLeft);
    void removeBlackTouchListener();

    ScreenOf screenOf_;
    engine::Label* fightsLabel_ = nullptr;
    engine::Node* fightsLock_ = nullptr;
    engine::MenuItem* fightsAddButton_ = nullptr;
};
