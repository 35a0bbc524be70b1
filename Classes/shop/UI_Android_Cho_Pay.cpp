/*
 * Slides up a panel with two payment channels over a dimmed screen and, for the card channel,
 * swaps it for a form that collects a card number and password. The order channel asks the network
 * worker for an order and then closes the panel; the card channel sends the form through cardGuard
 * and waits for toNetPayYiBaoCallBack. choiceLayer and cardLayer, both children of dimLayer, tell
 * which stage is up: a null pointer means that stage is gone or not built. Closing slides a layer
 * out first and takes the panel down in that action's callback.
 */
#include "shop/UI_Android_Cho_Pay.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/JsonReader.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RefPtr.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "data/GameGlobal.h"
#include "data/GameRecords.h"
#include "net/CurlHttp.h"
#include "net/Data_OCCB.h"
#include "net/NetPayload.h"
#include "net/UI_Net_Main_Thread.h"
#include "shop/ShopArt.h"
#include "tool/GameEditBox.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_MsgBox.h"

namespace {

const char* const kTag = "UI_Android_Cho_Pay";

// Derives both pictures from one base name: "a_yibao_pay_menu" gives "a_yibao_pay_menu.png" and,
// for the second state, "a_yibao_pay_menu_t.png". Both must exist under that pattern.
engine::MenuItemSprite* button(const std::string& picture, std::function<void(engine::Ref*)> handler) {
    return ShopArt::button(picture + ".png", picture + "_t.png", std::move(handler));
}

// The order of an accepted card: present, not "0" and not stored before.
bool isNewOrder(const std::string& order) {
    // The lookup uses find, not the index operator, so testing an order does not add it to the
    // map.
    return !order.empty() && order != "0" && userClientPLogMap.find(order) == userClientPLogMap.end();
}

} // namespace

// Indexed by cardType. Areas are 60 wide, so the offsets give 20 to 80 for kind 0 and 222 to 282
// for kind 1, which leaves a gap between them; an x changed here must keep them apart, or the
// later test in onTouchBeganTouchYiBao wins.
const UI_Android_Cho_Pay::CardKind UI_Android_Cho_Pay::kCardKinds[2] = {{17, 18, 20}, {15, 19, 222}};

// ---------------------------------------------------------------- building

UI_Android_Cho_Pay::UI_Android_Cho_Pay() : cardGuard(NetAct::kCardPay) {
    // The handler captures this, so its registration has to end with the panel; the destructor
    // removes it under the same act number.
    cardListener = CurlHttp::addEventListener(NetAct::kCardPay, [this](const NetPayload& p) { toNetPayYiBaoCallBack(p); });
}

UI_Android_Cho_Pay::~UI_Android_Cho_Pay() {
    // The closing paths already remove the touch listeners. They are removed here as well for a
    // panel that is destroyed without having been closed, for instance along with its parent.
    CurlHttp::removeEventListener(NetAct::kCardPay, cardListener);
    TouchListeners::remove(choiceTouchListener);
    TouchListeners::remove(cardTouchListener);
}

UI_Android_Cho_Pay* UI_Android_Cho_Pay::createChoPay(PAY_INFO* product) {
    return engine::createWith<UI_Android_Cho_Pay>([product](UI_Android_Cho_Pay& p) {
        // The window size has to be known before the layer is initialised and before initChoPay,
        // which places its parts from it. A null product is accepted here: the panel still builds,
        // and both payment handlers refuse to send without one.
        p.winSize = engine::Director::getInstance()->getWinSize();
        if (!p.initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), p.winSize.width, p.winSize.height)) return false;
        p.product = product;
        p.initChoPay();
        return true;
    });
}

void UI_Android_Cho_Pay::initChoPay() {
    choiceLayer = cardLayer = nullptr;
    numberBox = passwordBox = nullptr;
    cardType = 0;
    const float w = winSize.width, h = winSize.height;
    choiceTouchListener = TouchListeners::addOwn(this, true);
    // The content hangs under this layer rather than directly under the panel, so removing
    // dimLayer alone takes down whichever stage is showing.
    dimLayer = engine::LayerColor::create(engine::Color4B(0, 0, 0, blackLayerNum), w, h);
    addChild(dimLayer);
    choiceLayer = engine::Layer::create();
    dimLayer->addChild(choiceLayer, 1);
    engine::Sprite* bg = ShopArt::frame("a_opay_cho_menu_bg.png");
    const engine::Size b = bg->getContentSize();
    // Stretches the background across the window: a picture 640 wide in a window of 960 gets a
    // scale of 1.5. Its height stays as it is, which is why b.height can be used unscaled below.
    // The test avoids a division by zero for a picture without a size.
    if (b.width > 0) bg->setScaleX(w / b.width);
    ShopArt::addAt(choiceLayer, bg, w / 2, b.height / 2, 1);
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(choiceLayer, menu, 0, 0, 2);
    alipayItem = button("a_opay_zfb_menu", [this](engine::Ref* s) { touchToAndroidZhiFuBao(s); });
    ShopArt::addAt(menu, alipayItem, w / 2 - 200, bg->getPositionY() + 35);
    cardItem = button("a_opay_yibao_menu", [this](engine::Ref* s) { touchToAndroidYiBao(s); });
    ShopArt::addAt(menu, cardItem, w / 2 + 200, bg->getPositionY() + 35);
    choiceCloseItem = button("a_opay_menu_close", [this](engine::Ref* s) { removeAndroidChoPayUI(s); });
    const engine::Size c = choiceCloseItem->getContentSize();
    // Leaves a margin of 10 to the right edge and 15 to the top of the background. With a window
    // 960 wide and a button 60 wide the centre lands at 960 - 30 - 10 = 920.
    ShopArt::addAt(menu, choiceCloseItem, w - c.width / 2 - 10, b.height - c.height / 2 - 15);
    const std::pair<engine::MenuItemSprite*, const char*> captions[] = {{alipayItem, "TS_USER_PAY_ZFB_CONT"},
                                                                       {cardItem, "TS_USER_PAY_YIBAO_CONT"}};
    // Captions take their place from the finished buttons, 125 below each centre, so this loop has
    // to follow the placing of the buttons.
    for (const auto& entry : captions) {
        ShopArt::addAt(choiceLayer,
                       ShopArt::label(Tool::getString(entry.second), 30, engine::Color3B::WHITE, true, 0.5f, 0.5f),
                       entry.first->getPositionX(), entry.first->getPositionY() - 125, 3);
    }
    // Starts half a window lower and slides to the origin, so the child positions above are the
    // resting ones.
    choiceLayer->setPosition(0, -h / 2);
    choiceLayer->runAction(engine::MoveTo::create(0.15f, engine::Vec2(0, 0)));
}

// Returning true claims the touch, and the empty handlers below then do nothing with it: a tap
// beside the buttons does not close the panel.
bool UI_Android_Cho_Pay::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void UI_Android_Cho_Pay::onTouchMoved(engine::Touch*, engine::Event*) {}
void UI_Android_Cho_Pay::onTouchEnded(engine::Touch*, engine::Event*) {}

// ---------------------------------------------------------------- the order channel

void UI_Android_Cho_Pay::touchToAndroidZhiFuBao(engine::Ref*) {
    UI_Net_Main_Thread* worker = UI_Net_Main_Thread::getInstance();
    // Without a worker or a product the panel stays open and nothing is requested.
    if (!worker || !product) {
        PLOG_W(kTag, "no network worker: the order is not asked for");
        return;
    }
    // A request that is not taken leaves the panel up, so the player can tap again or choose the
    // card. The panel closes once the request is taken, without waiting for the payment's result.
    if (!worker->requestPayOrder(product->id, product->price, product->name)) return;
    removeAndroidChoPayUI(nullptr);
}

// ---------------------------------------------------------------- the card channel

void UI_Android_Cho_Pay::touchToAndroidYiBao(engine::Ref*) {
    // cardLayer is built within this same call while choiceLayer lives on until its slide ends.
    // Testing both makes a second tap during those 0.15 seconds do nothing; otherwise a second
    // form and a second touch listener would replace the pointers to the first.
    if (!choiceLayer || cardLayer) return;
    // A slide-in may still be running. Two moves on one layer would fight over its position, so
    // the old one is dropped first.
    choiceLayer->stopAllActions();
    // Ends in closePayMenuLayer, not in removeAndroidChoPayUICallBack: the choice goes away but
    // the panel must stay as the parent of the card form.
    choiceLayer->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.15f, engine::Vec2(0, -winSize.height / 2)),
        engine::CallFuncN::create([this](engine::Node* n) { closePayMenuLayer(n); }), nullptr));
    buildCardPanel();
}

void UI_Android_Cho_Pay::buildCardPanel() {
    const float w = winSize.width, h = winSize.height;
    // The form gets a listener of its own because its touches select the card kind. The choice
    // listener stays registered until closePayMenuLayer runs.
    cardTouchListener = TouchListeners::add(
        this, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBeganTouchYiBao(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchMovedTouchYiBao(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchEndedTouchYiBao(t, e); });
    cardLayer = engine::Layer::create();
    dimLayer->addChild(cardLayer, 1);
    engine::Sprite* bg = ShopArt::frame("a_yibao_bg.png");
    ShopArt::addAt(cardLayer, bg, w / 2, h / 2 + 40);
    const engine::Vec2 at = bg->getPosition();
    const engine::Size b = bg->getContentSize();
    engine::Label* title = ShopArt::label(Tool::getStringFormat("TS_USER_PAY_YIBAO", {product ? product->price : 0}), 30,
                                          engine::Color3B(223, 200, 152), true, 0.5f, 0.5f);
    title->setOpacity(200);
    ShopArt::addAt(cardLayer, title, at.x, at.y + 107, 10);
    // Both boxes share this setup and differ just in position; their placeholder and length limit
    // are filled in per card kind by resertChoPayYiBaoType.
    const auto makeBox = [](const engine::Vec2& position) {
        return GameEditBox::createEditBox("a_yibao_srk.png", engine::Size(382, 43), "", 26,
                                          engine::Color3B(101, 255, 134), 12, "",
                                          engine::EditBox::InputMode::SINGLE_LINE, engine::EditBox::InputFlag::SENSITIVE,
                                          engine::EditBox::KeyboardReturnType::DONE, position);
    };
    numberBox = makeBox(engine::Vec2(at.x + 83, at.y - 56));
    // A box that could not be made is left out and the form still opens, but submitYiBaoPay then
    // sends nothing.
    if (numberBox) cardLayer->addChild(numberBox, 10);
    passwordBox = makeBox(engine::Vec2(at.x + 83, at.y - 136));
    if (passwordBox) cardLayer->addChild(passwordBox, 10);
    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(cardLayer, menu, 0, 0, 1);
    cardCloseItem = ShopArt::button("menu_close.png", "menu_close_t.png", [this](engine::Ref* s) { removeAndroidYiBaoPayUI(s); });
    ShopArt::addAt(menu, cardCloseItem, at.x + b.width / 2 - 20, at.y + b.height / 2 - 60);
    cardPayItem = button("a_yibao_pay_menu", [this](engine::Ref* s) { submitYiBaoPay(s); });
    ShopArt::addAt(menu, cardPayItem, at.x, at.y - 270);
    cardType = 0;
    tick = ShopArt::frame("a_yibao_dh.png");
    cardLayer->addChild(tick, 12);
    // The areas are in cardLayer's coordinates. With the background at x 480 they begin at 500 and
    // 702. They, the tick and both boxes must be in place before the call below, which reads them.
    for (int i = 0; i < 2; ++i) cardRects[i] = engine::Rect(at.x + kCardKinds[i].x, at.y, 60, 56);
    resertChoPayYiBaoType(0);
    // The form waits a full window height below and rises in 0.2 seconds, while the choice is
    // still sliding out.
    cardLayer->setPosition(0, -h);
    cardLayer->runAction(engine::MoveTo::create(0.2f, engine::Vec2(0, 0)));
}

// Brings the tick, the placeholders and the length limits in line with cardType. Passing 1 adds a
// short bounce of the tick, for a choice made by the player; the first setup passes 0.
void UI_Android_Cho_Pay::resertChoPayYiBaoType(int animate) {
    if (!tick) return;
    // A bounce cut short would leave the tick enlarged, so the scale is put back after the stop.
    tick->stopAllActions();
    tick->setScale(1.0f);
    // Any type other than 1 counts as kind 0, which keeps the index inside both two-element
    // arrays.
    const CardKind& kind = kCardKinds[cardType == 1 ? 1 : 0];
    const engine::Rect& r = cardRects[cardType == 1 ? 1 : 0];
    tick->setPosition(r.getMidX() + 3, r.getMidY() + 8);
    // Ties each box to its text key and its limit: kind 0 asks for 17 and 18 characters, kind 1
    // for 15 and 19. The same number goes into the placeholder and the limit, so the two cannot
    // disagree.
    const std::pair<GameEditBox*, std::pair<const char*, int>> boxes[] = {
        {numberBox, {"TS_USER_PAY_YIBAO_EDIT_BOX_NUM", kind.numberLength}},
        {passwordBox, {"TS_USER_PAY_YIBAO_EDIT_BOX_PWD", kind.passwordLength}}};
    for (const auto& entry : boxes) {
        if (!entry.first) continue;
        entry.first->updatePlaceHolder(Tool::getStringFormat(entry.second.first, {entry.second.second}));
        entry.first->updateMaxLength(entry.second.second);
    }
    if (animate == 1)
        tick->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.2f), engine::ScaleTo::create(0.08f, 1.0f),
                                                 nullptr));
}

bool UI_Android_Cho_Pay::onTouchBeganTouchYiBao(engine::Touch* touch, engine::Event*) {
    if (!touch || !cardLayer) return true;
    // Converting into the layer's own space keeps the areas right even while the form is still
    // sliding.
    const engine::Vec2 at = cardLayer->convertTouchToNodeSpace(touch);
    // Starts from the current kind, so a touch outside both areas changes nothing.
    int chosen = cardType;
    if (cardRects[0].containsPoint(at)) chosen = 0;
    if (cardRects[1].containsPoint(at)) chosen = 1;
    // Touching the kind already chosen does not replay the bounce or rewrite the boxes.
    if (chosen != cardType) {
        cardType = chosen;
        resertChoPayYiBaoType(1);
    }
    return true;
}

void UI_Android_Cho_Pay::onTouchMovedTouchYiBao(engine::Touch*, engine::Event*) {}
void UI_Android_Cho_Pay::onTouchEndedTouchYiBao(engine::Touch*, engine::Event*) {}

void UI_Android_Cho_Pay::submitYiBaoPay(engine::Ref*) {
    UI_Net_Main_Thread* worker = UI_Net_Main_Thread::getInstance();
    if (!worker || !product || !numberBox || !passwordBox) return;
    // The texts are copied into locals so that the character pointers passed below remain valid
    // for the whole call.
    const std::string number = numberBox->getText();
    const std::string password = passwordBox->getText();
    // The request goes out through the same guard that toNetPayYiBaoCallBack asks about the
    // answer, so the two must keep using one guard.
    cardGuard.send(worker->getRequestLayer(), NetMode::kModal, product->id, kPayTypeCard, cardType, 0, 0,
                   number.c_str(), password.c_str(), "");
}

void UI_Android_Cho_Pay::toNetPayYiBaoCallBack(const NetPayload& payload) {
    const engine::JsonValue* reply = cardGuard.accept(payload);
    // A payload the guard does not accept, or one that is not an object, is dropped without a
    // message.
    if (!reply || !reply->IsObject()) return;
    const std::string message = engine::JsonReader::getString(*reply, "msg", "");
    // A missing status reads as 0 and therefore counts as a refusal. The form stays open with its
    // texts, so the player can correct them.
    if (engine::JsonReader::getInt(*reply, "status", 0) != 1) {
        showRefusal(message);
        return;
    }
    const std::string order = engine::JsonReader::getString(*reply, "savePOrder", "");
    // Status 1 is not enough: an order that is empty, "0" or already in the log map would
    // otherwise be logged as a payment again.
    if (!isNewOrder(order)) {
        PLOG_W(kTag, "an accepted card without a new order logs no pay");
        showRefusal(message);
        return;
    }
    // The pay log is stored before the closing slide begins, so it does not depend on that
    // animation finishing.
    Data_OCCB::insertPLog(order, kPayTypeCard);
    removeAndroidYiBaoPayUI(nullptr);
}

void UI_Android_Cho_Pay::showRefusal(const std::string& message) {
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!box) return;
    box->initShowContentNoEvent(message, engine::TextHAlignment::CENTER);
    // Added to the panel itself, above dimLayer, so the box does not move with the sliding form.
    addChild(box, kBoxZ);
}

// ---------------------------------------------------------------- closing

void UI_Android_Cho_Pay::removeAndroidChoPayUI(engine::Ref*) {
    if (!choiceLayer) return;
    // A repeated call cancels the running slide together with its pending callback and starts a
    // new one, so the panel is taken down once.
    choiceLayer->stopAllActions();
    choiceLayer->runAction(engine::Sequence::create(engine::MoveTo::create(0.15f, engine::Vec2(0, -winSize.height / 2)),
                                                    engine::CallFunc::create([this] { removeAndroidChoPayUICallBack(); }),
                                                    nullptr));
}

void UI_Android_Cho_Pay::removeAndroidChoPayUICallBack() {
    closePayMenuLayer(choiceLayer);
    engine::RefPtr<UI_Android_Cho_Pay> keep(this);  // runs inside its own child's action
    if (getParent()) removeFromParent();
}

void UI_Android_Cho_Pay::closePayMenuLayer(engine::Node*) {
    // Reached both from the switch to the card form and from closing the panel. The pointer is
    // cleared along with the layer, so a later call just repeats the listener removal.
    if (choiceLayer) {
        engine::RefPtr<engine::Node> keep(choiceLayer);  // may run inside the layer's own action
        choiceLayer->removeFromParent();
        choiceLayer = nullptr;
    }
    TouchListeners::remove(choiceTouchListener);
}

void UI_Android_Cho_Pay::removeAndroidYiBaoPayUI(engine::Ref*) {
    if (!cardLayer) return;
    // The form stays visible while it slides out. Disabling both buttons keeps a late tap from
    // sending the card again or restarting the close.
    if (cardPayItem) cardPayItem->setEnabled(false);
    if (cardCloseItem) cardCloseItem->setEnabled(false);
    cardLayer->stopAllActions();
    cardLayer->runAction(engine::Sequence::create(engine::MoveTo::create(0.15f, engine::Vec2(0, -winSize.height / 2)),
                                                  engine::CallFunc::create([this] { removeAndroidYiBaoPayCallBack(); }),
                                                  nullptr));
}

void UI_Android_Cho_Pay::removeAndroidYiBaoPayCallBack() {
    engine::RefPtr<UI_Android_Cho_Pay> keep(this);  // runs inside its own child's action
    if (dimLayer) {
        // Takes both stages with it as its children, so their pointers are cleared together and
        // later calls see them as gone.
        dimLayer->removeFromParent();
        dimLayer = nullptr;
        cardLayer = nullptr;
        choiceLayer = nullptr;
    }
    TouchListeners::remove(cardTouchListener);
    if (getParent()) removeFromParent();
}
