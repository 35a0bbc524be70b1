/*
 * Runs the summon dialog in two modes, chosen by the id given to showUnlockNPC. A nonzero id plays
 * the summon for that hero at once; 0 waits for a touch on the middle of the screen, and later
 * summons come from the again button, both taking the hero's id from summonCallBack. Each way
 * leads through playSummoning to showNPC, normally when the animation ends and unlockCheck hears
 * of it. removeThis hides and resets the dialog without destroying it, so it can be shown again.
 * Gold is only read here, not changed.
 */
#include "hero/UI_Unlock_NPC.h"

#include <algorithm>

#include "engine/ActionTint.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/HeroButton.h"
#include "hero/HeroMovement.h"
#include "net/QuickPayTool.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_Help.h"

namespace {

const char* kTag = "UI_Unlock_NPC";
const char* const kPlists[] = {"zhPlist"};
const char* const kXmls[] = {"ZhaoHuan"};
constexpr int kHelpTrigger = 13;
// Heroes a summon gives first, whatever their kind and weight.
constexpr int kFirstSummons[] = {4, 6};

engine::Label* whiteText(const std::string& text, float size) {
    return Tool::getTxtLable(text, size, engine::Color3B(255, 255, 255), engine::TextHAlignment::CENTER,
                             engine::TextVAlignment::TOP);
}

// hasSummonable at the end repeats this pair of values, so a change here must be made there too.
bool summonable(const NPC_INFO& type) { return type.un_t == 2 || type.un_t == 4; }

} // namespace

UI_Unlock_NPC* UI_Unlock_NPC::createUnlockNPC() {
    return engine::createWith<UI_Unlock_NPC>([](UI_Unlock_NPC& dialog) { return dialog.initUnlockNPC(); });
}

UI_Unlock_NPC::UI_Unlock_NPC()
    : plists(std::begin(kPlists), std::end(kPlists)), xmls(std::begin(kXmls), std::end(kXmls)) {
    // The names are copied into members and passed through setArrayLanguage before anything is
    // loaded, so that loading, building the armature and removing from the cache use the same
    // strings.
    Tool::setArrayLanguage(plists.data(), static_cast<int>(plists.size()));
    Tool::setArrayLanguage(xmls.data(), static_cast<int>(xmls.size()));
    initResCache();
}

// The listener is still there if the dialog is destroyed while open. The cached resources are held
// for the dialog's whole life, not per showing.
UI_Unlock_NPC::~UI_Unlock_NPC() {
    TouchListeners::remove(touchListener);
    removeResCache();
}

void UI_Unlock_NPC::initResCache() {
    for (std::string& name : plists) Tool::initPlistCache(name, -1);
    for (std::string& name : xmls) Tool::initXMLCache(name, -1);
}

void UI_Unlock_NPC::removeResCache() {
    for (std::string& name : plists) Tool::removePlistCache(name, 0);
    for (std::string& name : xmls) Tool::removeXMLCache(name, 0);
}

bool UI_Unlock_NPC::initUnlockNPC() {
    if (!engine::Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    // A square of 400 around the window's centre: in a window of 960 by 640 it covers x from 280
    // to 680 and y from 120 to 520.
    summonRect = engine::Rect(winSize.width / 2 - 200, winSize.height / 2 - 200, 400, 400);
    summonList = Game_Unpack::getRanGetNPCList();
    buildLayout();
    setVisible(false);
    return true;
}

void UI_Unlock_NPC::buildLayout() {
    const float w = winSize.width, h = winSize.height;
    if (engine::Sprite* bg = Tool::getPNG("zh_bg")) {
        bg->setPosition(w / 2, h / 2);
        addChild(bg, 0);
    }
    summonArm = engine::Armature::create(xmls[0]);
    if (summonArm) {
        summonArm->setPosition(w / 2, h / 2);
        // The end of a movement drives the dialog onwards, through unlockCheck.
        summonArm->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { unlockCheck(a, e, m); });
        addChild(summonArm, 1);
    }
    priceText = whiteText(Tool::getStringFormat("STR_QOV_RANDOM_UNLOCK_NEED", {randomUnlockGold}), 30);
    priceText->setPosition(w / 2, h / 2 - 200);
    priceText->setVisible(false);
    addChild(priceText, 2);
    // Shares its place with priceText; showUnlockNPC makes just one of the two visible.
    noneText = whiteText(Tool::getString("STR_QOV_RANDOM_UNLOCK_NO"), 30);
    noneText->setPosition(w / 2, h / 2 - 200);
    noneText->setVisible(false);
    addChild(noneText, 2);

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu, 10);
    closeButton = HeroButton::make("menu_close", [this](engine::Ref* s) { removeThis(s); });
    const engine::Size close = closeButton->getContentSize();
    closeButton->setPosition(w - close.width / 2 - 5, h - close.height / 2 - 5);
    againButton = HeroButton::make("menu_zh_ran", [this](engine::Ref* s) { touchRandomUnlockNPC(s); });
    againButton->setPosition(w / 2 - 200, h / 2 - 200);
    backButton = HeroButton::make("menu_zh_back", [this](engine::Ref* s) { removeThis(s); });
    // Starts in the middle, where it stands alone; showNPC moves it to the right when another
    // summon is offered beside it.
    backButton->setPosition(w / 2, h / 2 - 200);
    for (engine::MenuItemSprite* item : {closeButton, againButton, backButton}) {
        HeroButton::showEnabled(item, false);
        menu->addChild(item);
    }

    // This plate and the title may be null when their image is missing, so later uses check them.
    pricePlate = Tool::getPNG("zh_ran_menu_bg");
    if (pricePlate) {
        const float plateW = pricePlate->getContentSize().width;
        // Tucks the plate's right end 60 units under the again button. With the button at 280 and
        // 200 wide, a plate of 160 is centred at 160: it ends at 240, while the button begins at
        // 180. The menu's higher z keeps the button on top.
        pricePlate->setPosition(againButton->getPositionX() - againButton->getContentSize().width / 2 - plateW / 2 + 60,
                                againButton->getPositionY());
        pricePlate->setVisible(false);
        addChild(pricePlate, 9);
        engine::Label* price = whiteText(Tool::int2str(randomUnlockGold), 22);
        // Anchored on the left, so a longer price grows to the right and its start stays put.
        price->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
        price->setPosition(plateW / 2 - 18, pricePlate->getContentSize().height / 2);
        pricePlate->addChild(price, 1);
    }
    title = Tool::getPNG("zh_title");
    if (title) {
        title->setPosition(w / 2, h - title->getContentSize().height / 2);
        title->setVisible(false);
        addChild(title, 298);
    }
    premiumLabel = whiteText(Tool::int2str(Game_Unpack::getGold()), 25);
    premiumLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    // Without the title image the gold amount falls back to the middle of the top edge.
    premiumLabel->setPosition(title ? title->getPositionX() - 26 : w / 2, title ? title->getPositionY() : h - 30);
    premiumLabel->setVisible(false);
    addChild(premiumLabel, 300);
    resultText = whiteText("", 25);
    resultText->setPosition(w / 2, h / 2 - 100);
    resultText->setVisible(false);
    addChild(resultText, 300);
}

// ---------------------------------------------------------------- choosing

FIGHT_NPC_INFO* UI_Unlock_NPC::getRandomUnlockNPC(std::vector<FIGHT_NPC_INFO>& heroes) {
    // Chooses a hero without marking it owned or charging gold. The result is null when the gold
    // does not cover the price or nobody is left to summon.
    if (Game_Unpack::getGold() < randomUnlockGold) return nullptr;
    // The order of heroes decides, not that of kFirstSummons: if 6 stands before 4 in the list and
    // neither is owned, 6 comes first. These heroes need not be in summonList.
    for (FIGHT_NPC_INFO& hero : heroes) {
        if (hero.owned) continue;
        if (std::find(std::begin(kFirstSummons), std::end(kFirstSummons), hero.id) != std::end(kFirstSummons))
            return &hero;
    }
    std::vector<FIGHT_NPC_INFO*> candidates;
    // The kind is read from the summon list's entry, the ownership from the player's hero. An id
    // listed twice there would enter the candidates twice.
    for (const NPC_INFO& entry : summonList) {
        if (!summonable(entry)) continue;
        for (FIGHT_NPC_INFO& hero : heroes)
            if (!hero.owned && hero.id == entry.id) candidates.push_back(&hero);
    }
    // Equal weights keep the summon list's order.
    std::stable_sort(candidates.begin(), candidates.end(), [](const FIGHT_NPC_INFO* a, const FIGHT_NPC_INFO* b) {
        return Game_Unpack::unlockNPCSortJX(a, b);
    });
    // The draw is between the first two after sorting: five candidates give k = 2, a single one
    // gives k = 1 and is certain. The random value serves as an index, so it has to lie from 0 to
    // k - 1.
    const int k = std::min(2, static_cast<int>(candidates.size()));
    if (k < 1) return nullptr;
    return candidates[static_cast<size_t>(Tool::random(k))];
}

// Without a callback the answer is no, so the dialog then offers no random summon.
bool UI_Unlock_NPC::askCanSummon() const { return canSummonCallBack && canSummonCallBack(); }

// ---------------------------------------------------------------- showing

void UI_Unlock_NPC::showUnlockNPC(int id, ClosedCallBack closed) {
    setVisible(true);
    closedCallBack = std::move(closed);
    heroId = id;
    // Both buttons stay off until showNPC has presented a hero.
    HeroButton::showEnabled(againButton, false);
    HeroButton::showEnabled(backButton, false);
    if (pricePlate) pricePlate->setVisible(false);
    // With a given hero the close button is not switched on, and randomMode false makes
    // onTouchEnded ignore touches, so the player leaves by the back button once the hero is shown.
    if (id != 0) {
        Tool::playSoundEffect("a_UnlockNPC");
        randomMode = false;
        playSummoning();
    } else {
        randomMode = true;
        // Kept for onTouchEnded to test; showNPC asks again, since the summon in between may have
        // changed the answer.
        canSummon = askCanSummon();
        priceText->setVisible(canSummon);
        noneText->setVisible(!canSummon);
        if (title) title->setVisible(true);
        setPremiumText(Game_Unpack::getGold());
        premiumLabel->setVisible(true);
        HeroButton::showEnabled(closeButton, true);
        // The end of this movement is not among those unlockCheck acts on, so the dialog waits for
        // the player.
        if (summonArm) summonArm->getAnimation()->play("b");
    }
    if (!touchListener) touchListener = TouchListeners::addOwn(this, true);
    checkHelp();
}

void UI_Unlock_NPC::setPremiumText(int amount) {
    if (premiumLabel) premiumLabel->setString(Tool::int2str(amount));
}

void UI_Unlock_NPC::playSummoning() {
    // When playToEnd returns false the hero is shown right here. Waiting for the end of b_1 in
    // unlockCheck would leave the dialog without its back button.
    if (!HeroMovement::playToEnd(summonArm, "b_1")) {
        showNPC();
        if (summonArm) summonArm->getAnimation()->play("e_1");
    }
}

// ---------------------------------------------------------------- summons

bool UI_Unlock_NPC::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void UI_Unlock_NPC::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_Unlock_NPC::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The area serves the first summon of a showing only; after that the again button takes over.
    if (!canSummon || !randomMode || firstSummonDone || !summonCallBack) return;
    if (!summonRect.containsPoint(convertToNodeSpace(touch->getLocation()))) return;
    touchFristRanUnlock();
}

void UI_Unlock_NPC::touchFristRanUnlock() {
    // Zero stands for no hero, whether the callback refused or is not set.
    const int id = summonCallBack ? summonCallBack() : 0;
    if (id == 0) {
        summonRefused();
        return;
    }
    Tool::playSoundEffect("a_UnlockNPC");
    // Read again after the callback, which may have changed the amount.
    setPremiumText(Game_Unpack::getGold());
    heroId = id;
    priceText->setVisible(false);
    // Closing is switched off while the summon plays; the back button takes its place in showNPC.
    HeroButton::showEnabled(closeButton, false);
    // Set only after a summon that gave a hero, so a refused one leaves the area working for
    // another try.
    firstSummonDone = true;
    playSummoning();
}

void UI_Unlock_NPC::touchRandomUnlockNPC(engine::Ref*) {
    if (!summonCallBack) return;
    const int id = summonCallBack();
    if (id == 0) {
        summonRefused();
        return;
    }
    Tool::playSoundEffect("a_UnlockNPC");
    // Done after the refusal check, so a refused summon leaves the previous hero and the buttons
    // on screen. Without it the new figure and stars would be added over the old ones.
    removeShownHero();
    setPremiumText(Game_Unpack::getGold());
    heroId = id;
    HeroButton::showEnabled(againButton, false);
    HeroButton::showEnabled(backButton, false);
    if (pricePlate) pricePlate->setVisible(false);
    resultText->setVisible(false);
    playSummoning();
}

void UI_Unlock_NPC::summonRefused() {
    // Too little gold opens the payment dialog; any other refusal is just logged and the dialog
    // stays as it is.
    if (Game_Unpack::getGold() < randomUnlockGold) {
        Tool::showQuickPayUI(this, 1, backSceneId, -1, -1);
        return;
    }
    PLOG_W(kTag, "the summon gave no hero; nothing was charged");
}

void UI_Unlock_NPC::unlockCheck(engine::Armature* armature, engine::MovementEventType event,
                                const std::string& movement) {
    // Other events, such as a movement starting, must not advance the dialog.
    if (event != engine::MovementEventType::COMPLETE) return;
    if (movement == "e") {
        playSummoning();
    } else if (movement == "b_1") {
        showNPC();
        if (armature) armature->getAnimation()->play("e_1");
    }
}

void UI_Unlock_NPC::showNPC() {
    const float w = winSize.width, h = winSize.height;
    // An id without a record gives no figure, stars or text, but the buttons below still appear,
    // so the dialog can be left.
    if (NPC_INFO* type = Game_Unpack::getNPCInfo(heroId)) {
        if (engine::Armature* figure = engine::Armature::create(type->pic + "_HB")) {
            figure->setPosition(w / 2, h / 2);
            figure->setOpacity(0);
            figure->getAnimation()->play(ARMATURE_DAIJI);
            // The figure and the stars carry tags because no member points to them;
            // removeShownHero finds them again that way. They share one z, and the stars, added
            // later, are drawn over the figure.
            addChild(figure, 2, kFigureTag);
            figure->runAction(engine::FadeTo::create(0.1f, 255));
        }
        if (engine::Sprite* stars = Tool::getPNG("zh_npc_star_" + std::to_string(type->init_star))) {
            stars->setPosition(w / 2, h / 2 - 25);
            addChild(stars, 2, kStarTag);
        }
        resultText->setString(Tool::getStringFormat("STR_QOV_UNLOCK_END", {type->name}));
        resultText->setVisible(true);
    }
    // Asked afresh, as the hero just gained may have been the last one or the gold may no longer
    // suffice.
    if (randomMode && askCanSummon()) {
        HeroButton::showEnabled(againButton, true);
        if (pricePlate) pricePlate->setVisible(true);
        backButton->setPositionX(w / 2 + 200);
        checkHelp();
    } else {
        // Needed as well as the branch above, because the button keeps its position from the
        // previous hero or showing.
        backButton->setPositionX(w / 2);
    }
    HeroButton::showEnabled(backButton, true);
}

void UI_Unlock_NPC::removeShownHero() {
    removeChildByTag(kFigureTag);
    removeChildByTag(kStarTag);
}

// The dialog stays a child of its parent. Everything showUnlockNPC does not reset itself must be
// put back here, such as the shown hero, the texts and firstSummonDone.
void UI_Unlock_NPC::removeThis(engine::Ref*) {
    // Goes with the hiding: the listener accepts every touch, so one left in place would still
    // take them for the hidden dialog.
    TouchListeners::remove(touchListener);
    setVisible(false);
    removeShownHero();
    for (engine::Node* n : {static_cast<engine::Node*>(resultText), static_cast<engine::Node*>(title),
                            static_cast<engine::Node*>(premiumLabel), static_cast<engine::Node*>(priceText),
                            static_cast<engine::Node*>(noneText), static_cast<engine::Node*>(pricePlate)})
        if (n) n->setVisible(false);
    for (engine::MenuItemSprite* item : {closeButton, againButton, backButton}) HeroButton::showEnabled(item, false);
    firstSummonDone = false;
    canSummon = false;
    if (closedCallBack) {
        // Called through a copy because the callback may open the dialog again, which assigns
        // closedCallBack while the old function is still running. It comes last so that it finds
        // the dialog fully reset.
        ClosedCallBack closed = closedCallBack;
        closed();
    }
}

// ---------------------------------------------------------------- tutorial (trigger 13)

void UI_Unlock_NPC::checkHelp() {
    USER_HELP_INFO* step = UI_Help::checkHelp(kHelpTrigger, this);
    if (!step) return;
    // The tutorial layer is made when a step first needs it and then kept for later ones. If it
    // cannot be made, the dialog goes on without help.
    if (!tutorialLayer) {
        tutorialLayer = UI_Help::createHelp();
        if (!tutorialLayer) return;
        addChild(tutorialLayer, UI_Help::LAYER_Z);
    }
    tutorialLayer->showHelp(step, kHelpTrigger, this, [this](bool shown) { updateHelpStateTouch(shown); });
}

void UI_Unlock_NPC::updateHelpStateTouch(bool) {}

// The rectangle is in the dialog's own coordinates, the same one onTouchEnded tests. A null out is
// accepted and the answer is true regardless.
bool UI_Unlock_NPC::helpSummonArea(engine::Rect* out) {
    if (out) *out = summonRect;
    return true;
}

engine::Node* UI_Unlock_NPC::helpRandomSummonButton() { return againButton; }

engine::Node* UI_Unlock_NPC::helpBackButton() { return backButton; }

// Looks at ownership and kind alone, not at gold, the summon list or kFirstSummons, so true here
// does not promise that getRandomUnlockNPC finds a hero. Heroes without an npc record are passed
// over.
bool UI_Unlock_NPC::hasSummonable(const std::vector<FIGHT_NPC_INFO>& heroes) {
    for (const FIGHT_NPC_INFO& hero : heroes)
        if (!hero.owned && hero.npc && (hero.npc->un_t == 2 || hero.npc->un_t == 4)) return true;
    return false;
}
