// The members of TeamLobbyFrame<Mode>; a mode's traits file includes this
// and instantiates the frame for its lobby.
#include "endless/TeamLobbyFrame.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/JsonReader.h"
#include "engine/Label.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "data/DBTool.h"
#include "data/DBTransaction.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TextFormat.h"
#include "endless/LobbyScreen.h"
#include "net/CurlHttp.h"
#include "net/NetActTable.h"
#include "net/QuickPayTool.h"
#include "scene/ScenePictures.h"
#include "scene/Scene_Loading.h"
#include "tool/GameEditBox.h"
#include "tool/Tool.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_Show_Help.h"
#include "tool/UI_TV.h"

namespace teamlobby {
constexpr const char* kTag = "TeamLobbyFrame";
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kPowerColour(255, 224, 82);
const engine::Color3B kIdColour(230, 230, 230);
const engine::Color3B kPressedTint(160, 160, 160);
} // namespace teamlobby

template <class Mode>
TeamLobbyFrame<Mode>::TeamLobbyFrame() {
    nameNetListener = CurlHttp::addEventListener(Mode::kNameAct, [this](const NetPayload& p) { toNetEditNameCallBack(p); });
    headNetListener = CurlHttp::addEventListener(Mode::kHeadAct, [this](const NetPayload& p) { toNetEditHeadCallBack(p); });
    phbNetListener = CurlHttp::addEventListener(Mode::kRankingAct, [this](const NetPayload& p) { toNetShowPHBCallBack(p); });
}

template <class Mode>
TeamLobbyFrame<Mode>::~TeamLobbyFrame() {
    CurlHttp::removeEventListener(Mode::kNameAct, nameNetListener);
    CurlHttp::removeEventListener(Mode::kHeadAct, headNetListener);
    CurlHttp::removeEventListener(Mode::kRankingAct, phbNetListener);
    removeBlackTouchListener();
}

template <class Mode>
bool TeamLobbyFrame<Mode>::initFrame(ScreenOf screenOf) {
    screenOf_ = std::move(screenOf);
    blackTouchListener = nullptr;
    choTouchListener = nullptr;
    winSize = engine::Director::getInstance()->getVisibleSize();
    cardLayer = engine::Layer::create();
    choLayer = engine::Layer::create();
    blackLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, blackLayerNum));
    if (!cardLayer || !choLayer || !blackLayer) return false;
    addChild(cardLayer, kCardZ);
    choLayer->setPosition(engine::Vec2(winSize.width, 0));
    addChild(choLayer, kPickZ);
    blackLayer->setVisible(false);
    addChild(blackLayer, kBlackZ);
    return true;
}

template <class Mode>
void TeamLobbyFrame<Mode>::bindFightWidgets(engine::Label* fightsLabel, engine::Node* lock, engine::MenuItem* addButton) {
    fightsLabel_ = fightsLabel;
    fightsLock_ = lock;
    fightsAddButton_ = addButton;
}

template <class Mode>
void TeamLobbyFrame<Mode>::scheduleLobbyMusic() {
    scheduleOnce([this](float dt) { playBackGroundMusic(dt); }, kMusicDelay, "playBackGroundMusic");
}

// ---------------------------------------------------------------- the card

template <class Mode>
void TeamLobbyFrame<Mode>::initTopLayer() {
    using namespace teamlobby;
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    cardLayer->addChild(menu, kCardMenuZ);
    const float W = winSize.width;
    const float H = winSize.height;
    engine::Sprite* plate = ScenePictures::frame("a_user_tit_bg.png");
    plate->setPosition(engine::Vec2(W / 2 - 250, H / 2 + 262));
    cardLayer->addChild(plate, 10);
    const engine::Vec2 p = plate->getPosition();
    const engine::Size ps = plate->getContentSize();
    engine::MenuItemSprite* rename =
        ScenePictures::button("a_menu_edit_n", "a_menu_edit_n_t", [this](engine::Ref* b) { toEditName(b); });
    rename->setPosition(engine::Vec2(p.x + ps.width / 2 - 24, p.y + rename->getContentSize().height / 2 - 5));
    menu->addChild(rename);
    nameLabel = Tool::getTxtLable(Mode::cardName(), 26, kWhite, engine::TextHAlignment::LEFT,
                                  engine::TextVAlignment::CENTER);
    nameLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    nameLabel->setPosition(engine::Vec2(p.x - 60, p.y + 15));
    cardLayer->addChild(nameLabel, 20);
    powerLabel = Tool::getTxtLable("", 26, kPowerColour, engine::TextHAlignment::LEFT, engine::TextVAlignment::CENTER);
    powerLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    powerLabel->setPosition(engine::Vec2(nameLabel->getPositionX(), p.y - 18));
    cardLayer->addChild(powerLabel, 20);
    updateUserPower();
    headFrame = ScenePictures::frame("STH_FULL_BK.png");
    const engine::Size fs = headFrame->getContentSize();
    headFrame->setPosition(engine::Vec2(p.x - ps.width / 2 + fs.width / 2 - 20, p.y));
    cardLayer->addChild(headFrame, 10);
    const engine::Vec2 f = headFrame->getPosition();
    engine::Sprite* normal = ScenePictures::frame("STH_FULL_BK.png");
    normal->setOpacity(0);
    engine::Sprite* pressed = ScenePictures::frame("STH_FULL_BK.png");
    pressed->setColor(kPressedTint);
    engine::MenuItemSprite* head =
        engine::MenuItemSprite::create(normal, pressed, [this](engine::Ref* b) { toEditHead(b); });
    head->setName("card_head");
    head->setPosition(f);
    menu->addChild(head);
    engine::Sprite* shade = ScenePictures::frame("a_def_head_black.png");
    shade->setPosition(f);
    cardLayer->addChild(shade, 102);
    engine::Label* id = Tool::getTxtLable(TextFormat::format("ID:%i", {game_pc.uid}), 18, kIdColour,
                                          engine::TextHAlignment::RIGHT, engine::TextVAlignment::CENTER);
    id->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    id->setPosition(engine::Vec2(f.x + 48, f.y - 24));
    cardLayer->addChild(id, 103);
    headSprite = nullptr;
    initUserHead();
}

// A card head that names no hero becomes hero 1.
template <class Mode>
void TeamLobbyFrame<Mode>::initUserHead() {
    if (headSprite) {
        headSprite->removeFromParent();
        headSprite = nullptr;
    }
    const NPC_INFO* hero = Game_Unpack::getNPCInfo(Mode::cardHead());
    if (!hero) {
        Mode::cardHead() = 1;
        hero = Game_Unpack::getNPCInfo(1);
    }
    if (!hero || !headFrame) {
        PLOG_E(teamlobby::kTag, "no portrait for the card: hero 1 is not loaded");
        return;
    }
    headSprite = ScenePictures::frame(hero->pic + "_STH.png");
    const engine::Vec2 f = headFrame->getPosition();
    headSprite->setPosition(engine::Vec2(
        f.x, f.y - headFrame->getContentSize().height / 2 + headSprite->getContentSize().height / 2 + 9));
    cardLayer->addChild(headSprite, 101);
}

template <class Mode>
int TeamLobbyFrame<Mode>::getUserPower() {
    LobbyScreen* screen = modeScreen();
    std::vector<FIGHT_NPC_INFO> lineup = screen ? screen->lineupRecords() : std::vector<FIGHT_NPC_INFO>();
    return Game_Unpack::getUserPower(lineup);
}

template <class Mode>
void TeamLobbyFrame<Mode>::updateUserPower() {
    if (!powerLabel) return;
    const char* key = showsDefenceTeam() ? Mode::kDefencePowerKey : Mode::kPowerKey;
    powerLabel->setString(Tool::getStringFormat(key, {getUserPower()}));
}

// ---------------------------------------------------------------- buying fights

template <class Mode>
void TeamLobbyFrame<Mode>::addTSFightNumNoFull() {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    const std::string text =
        Tool::getStringFormat(Mode::kFightsOfferKey, {Mode::fightsPerPurchase(), "\n", Mode::fightsPrice(), "\n"});
    box->initShowContentUseEvent(text, [this](void* p) { return goToPayFightNum(p); }, engine::TextHAlignment::LEFT);
    addChild(box, kBoxZ);
}

template <class Mode>
bool TeamLobbyFrame<Mode>::goToPayFightNum(void*) {
    if (Game_Unpack::getGold() < Mode::fightsPrice()) {
        Tool::showQuickPayUI(this, 1, Mode::kShopBackScene, -1, -1);
        return true;
    }
    int left = 0;
    if (!buyFights(&left)) return true;
    if (fightsLabel_) fightsLabel_->setString(TextFormat::format("%i", {left}));
    if (fightsLock_) fightsLock_->setVisible(true);
    if (fightsAddButton_) {
        fightsAddButton_->setVisible(false);
        fightsAddButton_->setEnabled(false);
    }
    return true;
}

// The premium currency and the fights go into one transaction; the mode's
// record in memory changes after the commit, a failure changes nothing.
template <class Mode>
bool TeamLobbyFrame<Mode>::buyFights(int* fightsLeft) {
    if (!userDB) return false;
    DBTransaction tx(*userDB);
    const int left = Mode::fightsAfterPurchase();
    if (!tx.active() || !Game_Unpack::updateGold(-Mode::fightsPrice(), true) || !Mode::saveFights(left)) {
        PLOG_E(teamlobby::kTag, "fights not bought: the purchase could not be written");
        return false;
    }
    tx.afterCommit([left] { Mode::setFights(left); });
    if (tx.commit()) {
        *fightsLeft = left;
        return true;
    }
    PLOG_E(teamlobby::kTag, "fights not bought: the purchase could not be saved");
    return false;
}

// ---------------------------------------------------------------- popups

template <class Mode>
void TeamLobbyFrame<Mode>::sendAct(int act, int p1, const char* s1) {
    LobbyScreen* screen = modeScreen();
    CurlHttp* requests = screen ? screen->requestNode() : nullptr;
    if (!requests) {
        PLOG_E(teamlobby::kTag, "no request node for act %d", act);
        return;
    }
    requests->sendData(act, NetMode::kModal, p1, 0, 0, 0, 0, s1);
}

template <class Mode>
void TeamLobbyFrame<Mode>::blackNTouchIn() {
    blackLayer->setVisible(true);
    removeBlackTouchListener();
    blackTouchListener = engine::EventListenerTouchOneByOne::create();
    blackTouchListener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    blackTouchListener->onTouchMoved = [](engine::Touch*, engine::Event*) {};
    blackTouchListener->onTouchEnded = [](engine::Touch*, engine::Event*) {};
    blackTouchListener->setSwallowTouches(true);
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(blackTouchListener, blackLayer);
}

template <class Mode>
void TeamLobbyFrame<Mode>::removeBlackTouchListener() {
    if (!blackTouchListener) return;
    getEventDispatcher()->removeEventListener(blackTouchListener);
    blackTouchListener = nullptr;
}

template <class Mode>
void TeamLobbyFrame<Mode>::popIn(engine::Node* popup) {
    popup->setScale(0.2f);
    popup->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.15f, 1.15f), engine::ScaleTo::create(0.08f, 1.0f)}));
}

template <class Mode>
void TeamLobbyFrame<Mode>::closePopup(int tag) {
    Tool::playSoundEffect("a_TouchButton", false);
    engine::Node* popup = getChildByTag(tag);
    if (!popup) return;
    popup->stopAllActions();
    popup->runAction(engine::Sequence::create(
        {engine::ScaleTo::create(0.08f, 1.15f), engine::ScaleTo::create(0.15f, 0.02f),
         engine::CallFuncN::create([this](engine::Node* n) { editUICloseCallBackToRemove(n); })}));
}

template <class Mode>
void TeamLobbyFrame<Mode>::editUICloseCallBackToRemove(engine::Node* popup) {
    if (popup) {
        popup->retain();  // runs inside the popup's own action
        popup->removeFromParent();
        popup->autorelease();
    }
    blackLayer->setVisible(false);
    removeBlackTouchListener();
}

// ---------------------------------------------------------------- ranking

template <class Mode>
void TeamLobbyFrame<Mode>::toShowPHB(engine::Ref*) {
    sendAct(Mode::kRankingAct, 0, nullptr);
}

template <class Mode>
void TeamLobbyFrame<Mode>::closePHB(engine::Ref*) {
    closePopup(kRankingTag);
}

// At most kMaxRankingRows rows of the server's list are read.
template <class Mode>
void TeamLobbyFrame<Mode>::toNetShowPHBCallBack(const NetPayload& reply) {
    Tool::playSoundEffect("a_UiTC", false);
    std::vector<RankingRow> rows;
    const engine::JsonValue* child = CurlHttp::payloadJson(reply);
    const engine::JsonValue* list = child ? engine::JsonReader::getArray(*child, Mode::kRankingArray) : nullptr;
    if (list) {
        size_t beyond = 0;
        for (const engine::JsonValue* row : engine::JsonReader::elements(*list, kMaxRankingRows, &beyond))
            rows.push_back(Mode::readRankingRow(*row));
        if (beyond > 0)
            PLOG_W(teamlobby::kTag, "ranking of %zu rows: the first %zu shown", rows.size() + beyond, kMaxRankingRows);
    }
    if (engine::Node* open = getChildByTag(kRankingTag)) open->removeFromParent();  // a second reply
    blackNTouchIn();
    engine::Layer* popup = engine::Layer::create();
    popup->setTag(kRankingTag);
    addChild(popup, kRankingZ);
    engine::Sprite* bg = ScenePictures::frame(Mode::kRankingBackground);
    bg->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
    popup->addChild(bg, 1);
    const engine::Vec2 b = bg->getPosition();
    const engine::Size bs = bg->getContentSize();
    if (UI_TV* list = UI_TV::create(engine::Size(Mode::kRankingWidth, 426), engine::Size(Mode::kRankingWidth, 71))) {
        Mode::fillRanking(list, rows);
        list->setPosition(engine::Vec2(b.x - bs.width / 2 + Mode::kRankingX, b.y - bs.height / 2 + 36));
        popup->addChild(list, 2);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    popup->addChild(menu, 100);
    engine::MenuItemSprite* close =
        ScenePictures::button("menu_close", "menu_close_t", [this](engine::Ref* r) { closePHB(r); });
    close->setPosition(engine::Vec2(b.x + bs.width / 2 - 20, b.y + bs.height / 2 - 65));
    menu->addChild(close);
    popIn(popup);
}

// ---------------------------------------------------------------- name

template <class Mode>
void TeamLobbyFrame<Mode>::toEditName(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC", false);
    blackNTouchIn();
    initEditNameLayer();
}

template <class Mode>
void TeamLobbyFrame<Mode>::initEditNameLayer() {
    engine::Layer* popup = engine::Layer::create();
    popup->setTag(kNameEditorTag);
    addChild(popup, kNameEditorZ);
    engine::Sprite* bg = ScenePictures::frame("a_edit_name_bg.png");
    bg->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
    popup->addChild(bg, 1);
    const engine::Vec2 b = bg->getPosition();
    const engine::Size bs = bg->getContentSize();
    const std::string placeholder = Tool::getString("STR_PVP_EDIT_NAME");
    GameEditBox* box = GameEditBox::createEditBox(
        "a_edit_name_eb_bg.png", engine::Size(300, 60), "", 32, teamlobby::kWhite, 30, placeholder.c_str(),
        engine::EditBox::InputMode::SINGLE_LINE, engine::EditBox::InputFlag::SENSITIVE,
        engine::EditBox::KeyboardReturnType::DONE, engine::Vec2(b.x, b.y + 30));
    if (box) {
        box->setTag(kNameBoxTag);
        popup->addChild(box, kNameBoxZ);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    popup->addChild(menu, 100);
    engine::MenuItemSprite* close =
        ScenePictures::button("menu_close", "menu_close_t", [this](engine::Ref* r) { closeEditName(r); });
    close->setPosition(engine::Vec2(b.x + bs.width / 2 - 20, b.y + bs.height / 2 - 45));
    menu->addChild(close);
    engine::MenuItemSprite* ok =
        ScenePictures::button("a_menu_qd", "a_menu_qd_t", [this](engine::Ref* r) { editNameSubmit(r); });
    ok->setPosition(engine::Vec2(b.x, b.y - 65));
    menu->addChild(ok);
    popIn(popup);
}

template <class Mode>
void TeamLobbyFrame<Mode>::closeEditName(engine::Ref*) {
    closePopup(kNameEditorTag);
}

// The typed text goes as it is; the server judges it.
template <class Mode>
void TeamLobbyFrame<Mode>::editNameSubmit(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    engine::Node* popup = getChildByTag(kNameEditorTag);
    auto* box = popup ? dynamic_cast<GameEditBox*>(popup->getChildByTag(kNameBoxTag)) : nullptr;
    if (!box) return;
    const std::string name = box->getText();
    sendAct(Mode::kNameAct, 0, name.c_str());
}

// The server's text is shown as label text only.
template <class Mode>
void TeamLobbyFrame<Mode>::toNetEditNameCallBack(const NetPayload& reply) {
    const engine::JsonValue* child = CurlHttp::payloadJson(reply);
    const int status = child ? engine::JsonReader::getInt(*child, "status", 0) : 0;
    const std::string msg = child ? engine::JsonReader::getString(*child, "msg", "") : "";
    if (status == 1) {
        if (Mode::kStoresAcceptedName) Mode::cardName() = msg;
        if (nameLabel) nameLabel->setString(Mode::cardName());
        closeEditName(nullptr);
        return;
    }
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentNoEvent(msg, engine::TextHAlignment::CENTER);
    addChild(box, kBoxZ);
}

// ---------------------------------------------------------------- portrait

template <class Mode>
void TeamLobbyFrame<Mode>::toEditHead(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC", false);
    blackNTouchIn();
    engine::Layer* popup = engine::Layer::create();
    popup->setTag(kHeadEditorTag);
    addChild(popup, kHeadEditorZ);
    engine::Sprite* bg = ScenePictures::frame("a_edit_header_bg.png");
    bg->setPosition(engine::Vec2(winSize.width / 2, winSize.height / 2));
    popup->addChild(bg, 1);
    const engine::Vec2 b = bg->getPosition();
    const engine::Size bs = bg->getContentSize();
    LobbyScreen* screen = modeScreen();
    if (UI_TV* list = UI_TV::create(engine::Size(480, 325), engine::Size(120, 94))) {
        std::vector<FIGHT_NPC_INFO> none;
        list->initEditHead(screen ? screen->ownedHeroes() : none, [this](int i) { return touchEditHeadIdx(i); });
        list->setPosition(engine::Vec2(b.x - bs.width / 2 + 40, b.y - bs.height / 2 + 36));
        popup->addChild(list, 2);
    }
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    popup->addChild(menu, 100);
    engine::MenuItemSprite* close =
        ScenePictures::button("menu_close", "menu_close_t", [this](engine::Ref* r) { closeEditHead(r); });
    close->setPosition(engine::Vec2(b.x + bs.width / 2 - 20, b.y + bs.height / 2 - 45));
    menu->addChild(close);
    popIn(popup);
}

template <class Mode>
void TeamLobbyFrame<Mode>::closeEditHead(engine::Ref*) {
    closePopup(kHeadEditorTag);
}

template <class Mode>
bool TeamLobbyFrame<Mode>::touchEditHeadIdx(int index) {
    LobbyScreen* screen = modeScreen();
    int heroId = 0;
    if (screen && index >= 0 && static_cast<size_t>(index) < screen->ownedHeroes().size()) {
        const FIGHT_NPC_INFO& hero = screen->ownedHeroes()[static_cast<size_t>(index)];
        heroId = hero.npc ? hero.npc->id : 0;
    }
    if (heroId > 0) sendAct(Mode::kHeadAct, heroId, nullptr);
    return true;
}

template <class Mode>
void TeamLobbyFrame<Mode>::toNetEditHeadCallBack(const NetPayload&) {
    initUserHead();
    closeEditHead(nullptr);
}

// ---------------------------------------------------------------- help, back, music

template <class Mode>
void TeamLobbyFrame<Mode>::toHelp(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC", false);
    UI_Show_Help* help = UI_Show_Help::createHelp(std::string(Mode::kHelpPicture) + languageSuffix + ".png", 1);
    if (!help) return;
    addChild(help, kHelpZ);
    help->scheduleOnce([help](float dt) { help->showHelp(dt); }, 0.01f, "showHelp");
}

template <class Mode>
void TeamLobbyFrame<Mode>::toWorld(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton", false);
    Tool::stopBackGroundMusic();
    engine::Director::getInstance()->replaceScene(Scene_Loading::scene(Scene_Loading::kWorldId, 0, 0));
}

template <class Mode>
void TeamLobbyFrame<Mode>::playBackGroundMusic(float) {
    Tool::playBackGroundMusic("huobanBG");
}
