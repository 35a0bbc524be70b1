/*
 * Lays out a modal box, fills it for one kind and carries it through the answer and the closing.
 * initBox must run first, since the initialisers place their text relative to the frame it
 * creates. An initialiser records the kind, a callback if there is one and, when currency is
 * short, the shop target in payCurrency. touchSubmit reads these to choose between the shop, the
 * callback and a plain close, while the close button goes straight to bkSH. The closing animation
 * ends in removeThis, which releases the loaded armatures, runs the callbacks that wait for the
 * end and detaches the box.
 */
#include "tool/UI_MsgBoxBase.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "tool/TouchListeners.h"
#include "tool/UiKitSeams.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "tool/Tool.h"

namespace {

const engine::Color3B kBrown(52, 37, 20);
const engine::Color3B kRed(233, 72, 52);
const engine::Color3B kGreen(26, 153, 26);
// Half of this width is the 220 that left-aligned texts subtract from frameX(), so a full line of
// 440 sits centred on the frame.
constexpr float kMaxLineWidth = 440.0f;
constexpr float kTextMaxLineWidth = 480.0f;
constexpr float kTallTextHeight = 168.0f;

// A sprite of the loaded frame, or an empty sprite so the layout still works.
engine::Sprite* framePicture(const std::string& name) {
    engine::Sprite* sprite = Tool::getPNG(name);
    return sprite ? sprite : engine::Sprite::create();
}

std::string formatText(const char* key, const std::vector<TextFormat::Arg>& args) {
    return Tool::getStringFormat(key, args);
}

}  // namespace

UI_MsgBoxBase::UI_MsgBoxBase() {
    // The listener exists from construction on, so the destructor has to remove it even when
    // initBox failed or the box went away without bkSH.
    touchListener = TouchListeners::addOwn(this, true);
}

UI_MsgBoxBase::~UI_MsgBoxBase() {
    TouchListeners::remove(touchListener);
}

bool UI_MsgBoxBase::initBox() {
    winSize = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height)) return false;

    // The frame, texts and buttons hang under rootLayer and not under the box itself, so the open
    // and close animations scale them while the dimming keeps its full size.
    rootLayer = engine::Layer::create();
    addChild(rootLayer, 1);
    contentLayer = engine::Layer::create();
    rootLayer->addChild(contentLayer, 100);

    frameSprite = framePicture(frameName());
    frameSprite->setPosition(winSize.width / 2, winSize.height / 2);
    rootLayer->addChild(frameSprite, 1);
    // Runs after the frame is positioned, so an override can rely on frameX() to frameH().
    decorateFrame();

    const float x = frameX(), y = frameY(), w = frameW(), h = frameH();
    // The monk stands on the middle of the frame's top edge. A box whose armature cannot be
    // created goes without him.
    if (engine::Armature* monk = engine::Armature::create("HeShang")) {
        monk->setPosition(x, y + h / 2);
        monk->getAnimation()->playWithIndex(0, -1, 1);
        rootLayer->addChild(monk, 2);
    }

    menu = engine::Menu::create();
    // With the menu at the origin, button positions use the same coordinates as the frame. The
    // menu must exist before the first makeButton call, which adds to it.
    menu->setPosition(0, 0);
    rootLayer->addChild(menu, 100);

    closeItem = makeButton("menu_close", "menu_close_t", [this](engine::Ref* sender) { bkSH(sender); });
    // Measured from the frame's top right corner: a 600 by 400 frame centred at (480, 320) puts
    // the button at (480 + 300 - 10, 320 + 200 - 38) = (770, 482).
    closeItem->setPosition(x + w / 2 - 10, y + h / 2 - 38);
    addAnswerButtons();
    return true;
}

engine::MenuItemSprite* UI_MsgBoxBase::makeButton(const std::string& normal, const std::string& selected,
                                                  std::function<void(engine::Ref*)> handler) {
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(framePicture(normal), framePicture(selected), std::move(handler));
    menu->addChild(item);
    return item;
}

void UI_MsgBoxBase::addAnswerButtons() {
    okItem = makeButton("menu_msg_sub", "menu_msg_sub_t", [this](engine::Ref* sender) { touchSubmit(sender); });
    okItem->setPosition(frameX(), frameY() - frameH() / 2 + 13);
}

bool UI_MsgBoxBase::submitOwnKind(engine::Ref*) { return false; }

void UI_MsgBoxBase::disableButtons() {
    // okItem may be null because a subclass can override addAnswerButtons without setting it;
    // closeItem is made by initBox itself. Disabling both keeps a second tap from starting another
    // close or running OK twice.
    if (okItem) okItem->setEnabled(false);
    closeItem->setEnabled(false);
}

float UI_MsgBoxBase::frameX() const { return frameSprite->getPositionX(); }
float UI_MsgBoxBase::frameY() const { return frameSprite->getPositionY(); }
float UI_MsgBoxBase::frameW() const { return frameSprite->getContentSize().width; }
float UI_MsgBoxBase::frameH() const { return frameSprite->getContentSize().height; }

engine::Label* UI_MsgBoxBase::addLabel(const std::string& text, float size, const engine::Color3B& colour, float x,
                                   float y, int z, engine::TextHAlignment hAlign) {
    engine::Label* label = Tool::getTxtLableNoShaDow(text, size, colour, hAlign, engine::TextVAlignment::TOP);
    // Callers that change the anchor afterwards have to check for this null.
    if (!label) return nullptr;
    label->setMaxLineWidth(kMaxLineWidth);
    label->setPosition(x, y);
    contentLayer->addChild(label, z);
    return label;
}

// ---------------------------------------------------------------- touches

bool UI_MsgBoxBase::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void UI_MsgBoxBase::onTouchMoved(engine::Touch*, engine::Event*) {}
void UI_MsgBoxBase::onTouchEnded(engine::Touch*, engine::Event*) {}

// ---------------------------------------------------------------- text kinds

void UI_MsgBoxBase::initShowContentNoEvent(const std::string& text, engine::TextHAlignment hAlign) {
    kind = KIND_CONTENT;
    engine::Label* label = Tool::getTxtLableNoShaDow(text, 28, kBrown, hAlign, engine::TextVAlignment::TOP);
    if (label) {
        // The width limit comes before the height is read, because wrapping decides how tall the
        // text is.
        label->setMaxLineWidth(kTextMaxLineWidth);
        label->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        // The anchor is the top edge, so text grows downwards and tall text starts higher. A
        // height of 170 spans from 95 above the frame's middle to 75 below it; a height of 160
        // spans from 65 above to 95 below.
        const float top = label->getContentSize().height >= kTallTextHeight ? 95.0f : 65.0f;
        label->setPosition(frameX(), frameY() + top);
        contentLayer->addChild(label, 1);
    }
    bkTC();
}

void UI_MsgBoxBase::initShowContentUseEvent(const std::string& text, Callback cb, engine::TextHAlignment hAlign) {
    initShowContentNoEvent(text, hAlign);
    // Set after the shared initialiser, which has just stored KIND_CONTENT. With this kind the
    // callback belongs to OK; the close button drops it.
    kind = KIND_CONTENT_EVENT;
    callback = std::move(cb);
}

void UI_MsgBoxBase::initShowContentUseEvent2(const std::string& text, Callback cb, engine::TextHAlignment hAlign) {
    initShowContentUseEvent(text, std::move(cb), hAlign);
    // Here removeThis runs the callback, so it comes after either button, OK or close.
    kind = KIND_CONTENT_EVENT2;
}

// ---------------------------------------------------------------- prompts

void UI_MsgBoxBase::initPJBox(int variant) {
    kind = KIND_PJ;
    // Variant 2, for example, reads the text TS_PJ_CONTENT_2.
    const std::string key = TextFormat::format("TS_PJ_CONTENT_%i", {variant});
    if (engine::Label* label = addLabel(Tool::getString(key.c_str()), 30, kBrown, frameX() - 220, frameY() + 65, 1,
                                        engine::TextHAlignment::LEFT))
        label->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    bkTC();
}

void UI_MsgBoxBase::initTSLvlUPOutMsgBox(int cap, int value, Callback cb) {
    kind = KIND_LVL_UP_OUT;
    // Kept in a member because touchSubmit hands the callback a pointer to it; cap appears in the
    // text and is not passed on.
    extraValue = value;
    callback = std::move(cb);
    const std::string text = formatText("TS_LIMIT_NPC_PRO_LVL_BY_USER_LVLUP", {cap});
    if (engine::Label* label =
            addLabel(text, 30, kBrown, frameX() - 220, frameY() + 65, 1, engine::TextHAlignment::LEFT))
        label->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    bkTC();
}

void UI_MsgBoxBase::initNoDataMsgBox(int currency, int backScene) {
    kind = KIND_NO_DATA;
    // Storing the currency is what turns OK into the shop jump, so touchSubmit needs no case for
    // this kind.
    payCurrency = currency;
    payBackScene = backScene;
    std::string text;
    if (currency == 0) text = Tool::getString("STR_QOV_NO_MONEY");
    if (currency == 1) text = Tool::getString("STR_QOV_NO_GOLD");
    addLabel(text, 28, kBrown, frameX(), frameY() + 30, 1);
    bkTC();
}

void UI_MsgBoxBase::initOneMaxUpMsgBox(FIGHT_NPC_INFO* hero, Callback cb) {
    kind = KIND_ONE_MAX_UP;
    callback = std::move(cb);
    // A null hero or a cost list with fewer than two entries leaves both at 0, and the box still
    // opens.
    int steps = 0, price = 0;
    if (hero) {
        const std::vector<int> cost = Game_Unpack::getOneUPLvlNedGold(hero);
        if (cost.size() >= 2) {
            steps = cost[0];
            price = cost[1];
        }
    }
    const std::string name = hero && hero->npc ? hero->npc->name : std::string();
    addLabel(formatText("STR_QOV_ONE_MAX_LVL", {name, price}), 25, kBrown, frameX(), frameY() + 50, 1);
    // The extra green line appears from two steps upwards.
    if (steps > 1) addLabel(Tool::getString("STR_QOV_ONE_MAX_LVL_YH"), 28, kGreen, frameX(), frameY() - 5, 1);
    // May redirect OK: with a price of 500 and 300 gold, payCurrency becomes 1 and OK opens the
    // shop without running the callback. With 500 gold it stays -1 and the callback runs.
    initDataNoFull(1, price, 11);
    bkTC();
}

void UI_MsgBoxBase::initUnlockInFightNum(Callback cb, int currency, int price) {
    kind = KIND_UNLOCK_IN_FIGHT;
    callback = std::move(cb);
    const std::string text =
        formatText("TS_UNLOCK_IN_FIGHT_NUM", {UNLOCK_IN_FIGHT_NPC_NUM_GOLD, MAX_IN_FIGHT_NPC_NUM});
    // Language 1 gets more height for the text: it starts at +80 and the shortage line sits at
    // -60, 140 apart, against 65 + 50 = 115 for the others.
    const float top = languageType == 1 ? 80.0f : 65.0f;
    if (engine::Label* label =
            addLabel(text, 30, kBrown, frameX() - 220, frameY() + top, 1, engine::TextHAlignment::LEFT))
        label->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
    initDataNoFull(currency, price, 10);
    bkTC();
}

void UI_MsgBoxBase::initDataNoFull(int currency, int need, int backScene) {
    // Having exactly the needed amount counts as enough. In that case payCurrency is left alone,
    // so OK keeps the meaning its kind gives it.
    const bool enough = (currency == 0 && Game_Unpack::getMoney() >= need) ||
                        (currency == 1 && Game_Unpack::getGold() >= need);
    if (enough) {
        addLabel(Tool::getString("STR_QOV_DJQR_JX"), 20, kBrown, frameX(), frameY() - 60, 2);
        return;
    }
    const int have = currency == 0 ? game_pc.money : game_pc.gold;
    payCurrency = currency;
    payBackScene = backScene;
    const std::string word = Tool::getString(currency == 0 ? "MONEY_STR" : "GOLD_STR");
    const float y = languageType == 1 ? frameY() - 60 : frameY() - 50;
    addLabel(formatText("TS_DATA_NO_FULL", {word, have, need}), 20, kBrown, frameX(), y, 2);
}

// ---------------------------------------------------------------- rewards

void UI_MsgBoxBase::initACHMsgBox(USER_ACH_INFO* userAch, Callback cb) {
    kind = KIND_ACH;
    callback = std::move(cb);
    // A missing record or a type outside 0 to 4 leaves the box without a reward display, but it
    // still opens and its callback still runs on closing.
    if (userAch && userAch->ach) {
        const int type = userAch->ach->btype;
        if (type >= 0 && type <= 4) initMsgBoxShowBonus(type, userAch->ach->bnum);
    }
    bkTC();
}

void UI_MsgBoxBase::initGetBonusMsgBox(int type, int amount, Callback cb) {
    kind = KIND_GET_BONUS;
    callback = std::move(cb);
    // Type 4 is accepted for achievements but not here.
    if (type >= 0 && type <= 3) initMsgBoxShowBonus(type, amount);
    bkTC();
}

void UI_MsgBoxBase::initGiveNPCMsgBox(int heroId) {
    kind = KIND_GIVE_NPC;
    addHeroGift(heroId, "STR_FRIST_PAY_GIVE_NPC");
}

// The meaning of value depends on type: an amount for 0, 1 and 4, a hero id for 2, a key of
// npcGoodsInfoMap for 3.
void UI_MsgBoxBase::initMsgBoxShowBonus(int type, int value) {
    const float x = frameX(), y = frameY();
    if (type == 0 || type == 1 || type == 4) {
        addLabel(Tool::getString("STR_QOV_GXNHD"), 40, kBrown, x, y + 40, 1);
        const char* icon = type == 0 ? "tb_money" : type == 1 ? "tb_gold" : "tb_tlz";
        engine::Sprite* sprite = Tool::getPNG(icon);
        const float iconY = y - 25;
        if (sprite) {
            // Icon and number meet at the frame's middle: with x = 480, an icon 60 wide is centred
            // at 450 and ends at 480, where the left-anchored number begins. If the icon is
            // missing, the number is still shown.
            sprite->setPosition(x - sprite->getContentSize().width / 2, iconY);
            contentLayer->addChild(sprite, 1);
        }
        const std::string amount = TextFormat::format("+%i", {value});
        if (engine::Label* label =
                Tool::getTxtLable(amount, 30, kRed, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP)) {
            label->setMaxLineWidth(kMaxLineWidth);
            label->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            label->setPosition(x, iconY);
            contentLayer->addChild(label, 1);
        }
        return;
    }
    if (type == 2) {
        addHeroGift(value, "STR_QOV_UNLOCK_END");
        return;
    }
    if (type == 3) {
        auto it = npcGoodsInfoMap.find(value);
        // An unknown id shows neither picture nor text.
        if (it == npcGoodsInfoMap.end()) return;
        const NPC_GOODS_INFO& goods = it->second;
        const std::string frame = TextFormat::format("gItem_tb_%i.png", {goods.pid});
        if (engine::Sprite* icon = engine::Sprite::createWithSpriteFrameName(frame)) {
            icon->setPosition(x, y + 28);
            contentLayer->addChild(icon, 0);
        }
        addLabel(formatText("STR_QOV_GET_GOODS", {goods.name}), 27, kBrown, x, y - 45, 1);
        addLabel(Tool::getString("STR_QOV_TS_TOUCH_BG"), 22, kRed, x, y - 82, 2);
    }
}

void UI_MsgBoxBase::addHeroGift(int heroId, const char* textKey) {
    NPC_INFO* type = Game_Unpack::getNPCInfo(heroId);
    // An unknown hero id adds nothing to the box.
    if (!type) return;
    const float x = frameX(), y = frameY();
    std::string name = TextFormat::format("%s_HB", {type->pic});
    Tool::initXMLCache(name, -1);
    // Noted before the armature is created, so removeThis releases the cache entry even if the
    // creation fails.
    loadedArmatures[name] = 1;
    if (engine::Armature* hero = engine::Armature::create(name)) {
        hero->setScale(0.65f);
        hero->setPosition(x, y - 20);
        hero->getAnimation()->playWithIndex(0, -1, 1);
        contentLayer->addChild(hero, 0);
    }
    addLabel(formatText(textKey, {type->name}), 25, kBrown, x, y - 45, 1);
    addLabel(Tool::getString("STR_QOV_TS_TOUCH_HUOBAN"), 20, kRed, x, y - 82, 2);
}

// ---------------------------------------------------------------- buttons

void UI_MsgBoxBase::runCallback(void* arg) {
    if (!callback) return;
    // The callback is moved out and the member cleared before the call, so it runs at most once
    // even if it leads back here. The local copy also stays valid whatever happens to the member
    // meanwhile. The callback's bool result is ignored.
    Callback once = std::move(callback);
    callback = nullptr;
    once(arg);
}

void UI_MsgBoxBase::touchSubmit(engine::Ref* sender) {
    // Checked before the kind, so a box that reported a shortage goes to the shop and its callback
    // is not run.
    if (payCurrency != -1) {
        Tool::stopBackGroundMusic();
        const int page = payCurrency == 0 ? 0 : 1;
        if (engine::Scene* next = UiKitSeams::shopScene(page, payBackScene))
            engine::Director::getInstance()->replaceScene(next);
        return;
    }
    switch (kind) {
    case KIND_ACH:
    case KIND_GIVE_NPC:
    case KIND_GET_BONUS:
    case KIND_CONTENT:
    case KIND_CONTENT_EVENT2:
        bkSH(sender);
        break;
    case KIND_LVL_UP_OUT:
        // The pointer leads into this box, so the callback should read the value during the call
        // and not keep the address.
        runCallback(&extraValue);
        bkSH(sender);
        break;
    case KIND_ONE_MAX_UP:
    case KIND_UNLOCK_IN_FIGHT:
    case KIND_CONTENT_EVENT:
        runCallback(nullptr);
        bkSH(sender);
        break;
    case KIND_PJ:
        // The first OK moves the state from 0 to 1, the value checkTCAutoPJCallBackMsgBox waits
        // for. In any other state, as in the follow-up box, OK just closes.
        if (userSetting.pj_state == 0) {
            userSetting.pj_state = 1;
            Game_Unpack::tbUserSetting();
            Tool::userTouchPJ();
        }
        bkSH(sender);
        break;
    default:
        // A box without a kind just closes.
        if (!submitOwnKind(sender)) bkSH(sender);
        break;
    }
}

void UI_MsgBoxBase::bkSH(engine::Ref*) {
    disableButtons();
    // From here on the box stops claiming touches, although the closing animation still runs for
    // 0.08 + 0.15 = 0.23 seconds.
    TouchListeners::remove(touchListener);
    // Stops an opening animation that is still running; otherwise both would change the scale at
    // once.
    rootLayer->stopAllActions();
    rootLayer->runAction(engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.15f),
                                                  engine::ScaleTo::create(0.15f, 0.0f),
                                                  engine::CallFuncN::create([this](engine::Node* n) { removeThis(n); }),
                                                  nullptr));
}

void UI_MsgBoxBase::bkTC() {
    // Starts small, overshoots to 1.15 and settles at 1.0 after 0.23 seconds, the same time as
    // closing takes.
    rootLayer->setScale(0.2f);
    rootLayer->stopAllActions();
    rootLayer->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.15f),
                                                  engine::ScaleTo::create(0.08f, 1.0f), nullptr));
    Tool::playSoundEffect("a_UiTC", false);
}

void UI_MsgBoxBase::removeThis(engine::Node*) {
    engine::RefPtr<UI_MsgBoxBase> keep(this);  // the late callback may drop the last other reference
    for (auto it = loadedArmatures.begin(); it != loadedArmatures.end();) {
        std::string name = it->first;
        Tool::removeXMLCache(name, 0);
        // erase returns the next entry, which keeps the loop valid while the map empties.
        it = loadedArmatures.erase(it);
    }
    // These kinds get their callback here, while the box is still attached to its parent. The
    // kinds served in touchSubmit are left out, so closing them with the close button runs
    // nothing.
    if (kind == KIND_ACH || kind == KIND_GET_BONUS || kind == KIND_CONTENT_EVENT2) runCallback(nullptr);
    removeFromParentAndCleanup(true);
}
