/*
 * Lets the player pick the heroes for a stage on top of the battle screen, then hands over to the
 * fight. The team itself lives in the screen's myNPCList, which this layer reads and edits through
 * copy(), so counts and free sites are worked out from that list each time. Building seats the
 * saved formation first and then lays out the panel; show() enables the tips button and starts the
 * tutorial check. A tap on a list cell goes through touchIdx to addNPCInfo or removeNPCInfo, and a
 * tap on a fielded hero goes straight to removeNPCInfo. The start button locks the input,
 * checkMoveEnd waits until the heroes have stopped walking, and callFunRemove saves the team,
 * starts the fight and removes the layer.
 */
#include "copy/UI_Fight_Cho.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "copy/LayerResources.h"
#include "copy/PickRules.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Copy_DownLayer.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "fight/FightNPC.h"
#include "fight/FightSite.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_Help.h"
#include "tool/UI_MsgBox.h"
#include "tool/UI_TV.h"
#include "engine/ScrollView.h"

namespace {

const char* kTag = "UI_Fight_Cho";
const engine::Color3B kGold(255, 212, 95);
const engine::Color3B kWhite(255, 255, 255);

engine::Sprite* picture(const std::string& name) { return LayerResources::picture(kTag, name); }

engine::Label* label(const std::string& text, float size, const engine::Color3B& colour) {
    // Falls back to an empty label, because buildLayout sets positions and opacity on the result
    // without a null check.
    engine::Label* l = Tool::getTxtLable(text, size, colour, engine::TextHAlignment::CENTER,
                                         engine::TextVAlignment::CENTER);
    return l ? l : engine::Label::create();
}

// Keeps only the direction of a scale, so a mirrored body stays mirrored when its size is set
// anew. Zero counts as positive, so the result can't wipe out the scale.
float signOf(float v) { return v < 0 ? -1.0f : 1.0f; }

} // namespace

UI_Fight_Cho::UI_Fight_Cho()
    : res_({"choPlist" + languageSuffix, "jbPlist" + languageSuffix}, {"kaishiguang", "UL_Five"}) {
    // The pictures are needed before onEnter: initCho builds its sprites by name while the layer
    // has no parent yet. buildLayout picks the animations by position, 0 for the glow on the start
    // button and 1 for the hero slot unlock, so their order in the list above matters.
    res_.load();
}

UI_Fight_Cho* UI_Fight_Cho::createCho() {
    return engine::createWith<UI_Fight_Cho>([](UI_Fight_Cho& c) {
        // These values have to stand before initCho runs. tvTouchIdx is -1 while no tab is
        // pressed, and isNPCChange starts false so that a team merely restored from the settings
        // is not saved again.
        c.isSiteMoving = false;
        c.isNPCChange = false;
        c.fettersIdx = 0;
        c.tvTouchIdx = -1;
        c.isTouchEnable = true;
        return c.initCho();
    });
}

UI_Fight_Cho::~UI_Fight_Cho() { removeResCache(); }

std::string UI_Fight_Cho::describe() const {
    char text[80];
    std::snprintf(text, sizeof(text), "%s tab=%d heroes=%d", shown_ ? "shown" : "waiting", tvIdx, heroCount());
    return text;
}

UI_Copy* UI_Fight_Cho::copy() const {
    // While the layer is being built it has no parent, so the screen comes from getInstance().
    // Once it has a parent, only that parent counts: under any other kind of node the result is
    // null, and callers have to cope with that.
    if (auto* screen = dynamic_cast<UI_Copy*>(getParent())) return screen;
    return getParent() ? nullptr : UI_Copy::getInstance();
}

// ---- resources

void UI_Fight_Cho::initResCache() { res_.load(); }

// Runs from onExit and again from the destructor, so a layer that was created but never entered
// also gives back what its constructor loaded.
void UI_Fight_Cho::removeResCache() { res_.release(); }

// ---- construction

bool UI_Fight_Cho::initCho() {
    if (!Layer::init()) return false;
    UI_Copy* s = copy();
    if (!s) {
        PLOG_E(kTag, "no battle screen to pick a team on");
        return false;
    }
    winSize = s->winSize;
    tvSize = engine::Size(428, 320);
    // A third of the view each way, so three columns and three rows of heroes fit in it at once.
    tvCellSize = engine::Size(428.0f / 3, 320.0f / 3);
    // Seats the heroes before checkShowBeginMenu counts them at the end, so a restored team has
    // its number and the start button right away.
    setLastJoinNPC();
    buildLayout();
    showTVIdx(1, 0, true);
    tvIdx = 1;
    checkShowBeginMenu();
    return true;
}

// npcBg is placed by its centre, half its width in from the right edge, so this comes to the
// screen width minus the panel width. It can only be called once buildLayout has created npcBg.
float UI_Fight_Cho::panelLeft() const { return npcBg->getPositionX() - npcBg->getContentSize().width / 2; }

float UI_Fight_Cho::panelTop() const { return npcBg->getPositionY() + npcBg->getContentSize().height / 2; }

engine::MenuItemSprite* UI_Fight_Cho::makeButton(const std::string& name, void (UI_Fight_Cho::*handler)(engine::Ref*)) {
    // The pressed picture is the same name with "_t" added, so both must exist in the loaded
    // sheets. choMenu has to be created before the first call.
    engine::MenuItemSprite* item =
        engine::MenuItemSprite::create(picture(name), picture(name + "_t"), [this, handler](engine::Ref* sender) {
            (this->*handler)(sender);
        });
    item->setName(name);
    choMenu->addChild(item);
    return item;
}

void UI_Fight_Cho::buildLayout() {
    UI_Copy* s = copy();
    const float W = winSize.width;
    const float H = winSize.height;
    npcLayer = engine::Layer::create();
    npcLayer->setPosition(engine::Vec2(0, 0));
    addChild(npcLayer, 0);
    npcBg = picture("c_cho_s_bg");
    npcBg->setPosition(engine::Vec2(W - npcBg->getContentSize().width / 2, H / 2 + 20));
    npcLayer->addChild(npcBg);
    choMenu = engine::Menu::create();
    choMenu->setPosition(engine::Vec2(0, 0));
    addChild(choMenu, 101);

    // The greyed picture and the real start button share one position, and checkShowBeginMenu
    // shows one or the other. The skip button is put there too, hidden and disabled.
    beginOffSprite = picture("menu_f_sub_n");
    const engine::Size off = beginOffSprite->getContentSize();
    beginOffSprite->setPosition(engine::Vec2(W - off.width / 2 - 20, off.height / 2 + 20));
    beginOffSprite->setVisible(false);
    addChild(beginOffSprite, 101);
    beginItem = makeButton("menu_f_sub", &UI_Fight_Cho::touchBeginFight);
    beginItem->setPosition(beginOffSprite->getPosition());
    beginItem->setVisible(false);
    if (engine::Armature* glow = engine::Armature::create(res_.xml(0))) {
        const engine::Size b = beginItem->getContentSize();
        glow->setPosition(engine::Vec2(b.width / 2, b.height / 2));
        glow->getAnimation()->playWithIndex(0);
        // As a child of the button the glow hides and shows with it, and the negative order draws
        // it behind the button picture.
        beginItem->addChild(glow, -1);
    }
    skipItem = makeButton("skip", &UI_Fight_Cho::touchSkip);
    skipItem->setPosition(beginOffSprite->getPosition());
    skipItem->setVisible(false);
    skipItem->setEnabled(false);
    tsItem = makeButton("c_cho_mts", &UI_Fight_Cho::touchTS);
    tsItem->setPosition(engine::Vec2(0.95f * W, H - tsItem->getContentSize().height / 2));
    // Stays disabled until show() is called, so it can't be pressed while the layer is still
    // waiting.
    tsItem->setEnabled(false);
    shItem = makeButton("c_cho_msh", &UI_Fight_Cho::touchSH);
    shItem->setPosition(tsItem->getPosition());
    shItem->setVisible(false);
    shItem->setEnabled(false);

    init_TS();
    // Fills the list with type -1, which is what tab 1 stands for in initChoNPCByIdx and the tab
    // that initCho lights afterwards.
    showTV(-1);
    for (int i = 1; i <= 4; ++i) {
        engine::Sprite* mark = picture("c_cho_s_v_" + std::to_string(i));
        // Tabs are 85.5 apart: tab 1 is centred 119 from the panel's left edge and tab 4 at 375.5.
        // The marks are the lit pictures of the tabs, found again later by kTabTag plus the tab
        // number.
        mark->setPosition(engine::Vec2(panelLeft() + 33.5f + 85.5f * i, panelTop() - 27));
        mark->setVisible(false);
        npcLayer->addChild(mark, 102, kTabTag + i);
    }
    fettersTitle = picture("c_cho_jp_tit");
    // Parked just above the top edge, half its own height beyond it, so it starts out of sight
    // without being hidden.
    fettersTitle->setPosition(engine::Vec2(W / 2, H + fettersTitle->getContentSize().height / 2));
    addChild(fettersTitle, 101);
    fettersPic = engine::Sprite::create();
    fettersPic->setPosition(engine::Vec2(W / 2 + 220, H / 2 + 110));
    fettersPic->setVisible(false);
    addChild(fettersPic, 101);
    fettersLabel = label("", 30, kWhite);
    fettersLabel->setPosition(fettersPic->getPosition() + engine::Vec2(0, -140));
    fettersLabel->setVisible(false);
    addChild(fettersLabel, 101);

    ckTitle = picture("c_cho_ck_tit");
    ckTitle->setPosition(engine::Vec2(W / 2 - 240, 0.95f * H));
    addChild(ckTitle, 0);
    ckNameLabel = label(s->ckInfo ? s->ckInfo->name : "", 30, kGold);
    ckNameLabel->setPosition(ckTitle->getPosition());
    addChild(ckNameLabel, 1);
    inNumSprite = picture("c_cho_in_num");
    inNumSprite->setPosition(engine::Vec2(panelLeft() + 170, beginOffSprite->getPositionY()));
    addChild(inNumSprite, 1);
    maxNumLabel = label(std::to_string(heroCap()), 30, kGold);
    maxNumLabel->setPosition(inNumSprite->getPosition() + engine::Vec2(82, 0));
    addChild(maxNumLabel, 10);
    // The unlock animation is only built while the extra slot is still locked; it lies over the
    // cap number and reports its movement ends to ulFiveCheck.
    if (userSetting.u_in_f_n == 0) {
        unlockArm = engine::Armature::create(res_.xml(1));
        if (unlockArm) {
            unlockArm->setPosition(maxNumLabel->getPosition());
            unlockArm->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { ulFiveCheck(a, e, m); });
            unlockArm->getAnimation()->playWithIndex(0);
            addChild(unlockArm, 20);
        }
    }
    inNumLabel = label("", 30, kGold);
    inNumLabel->setPosition(engine::Vec2(inNumSprite->getPositionX() + 22, maxNumLabel->getPositionY()));
    addChild(inNumLabel, 10);
    resertLabel = label(Tool::getString("STR_CHO_RESERT_NPC"), 20, kWhite);
    resertLabel->setOpacity(150);
    resertLabel->setPosition(engine::Vec2(W / 2 - 240, inNumLabel->getPositionY()));
    addChild(resertLabel, 0);
    // The star hint appears only for stages of gtype 0 with three stars, 22 above the reset text.
    if (s->ckInfo && s->ckInfo->gtype == 0 && s->ckInfo->max_star == 3) {
        engine::Label* hint = label(Tool::getString("STR_QOV_STAR_NEED_TIPS"), 22, kWhite);
        hint->setOpacity(150);
        hint->setPosition(engine::Vec2(W / 2 - 240, inNumLabel->getPositionY() + 22));
        addChild(hint, 0);
    }
}

void UI_Fight_Cho::show() {
    shown_ = true;
    // touchBeginFight removes this button and sets the pointer to null, hence the test.
    if (tsItem && tsItem->getParent()) tsItem->setEnabled(true);
    checkHelp();
}

// ---- scene and touches

void UI_Fight_Cho::onEnter() {
    Layer::onEnter();
    // Loads again what onExit released, in case the layer is taken off the scene and put back.
    initResCache();
    touchListener = TouchListeners::addOwn(this, true);
}

void UI_Fight_Cho::onExit() {
    TouchListeners::remove(touchListener);
    // Once the pick has gone nothing reaches it through the screen.
    if (auto* screen = dynamic_cast<UI_Copy*>(getParent())) {
        // Compared first, so a screen that already points to another pick keeps that one.
        if (screen->fightCho == this) screen->fightCho = nullptr;
    }
    removeResCache();
    Layer::onExit();
}

bool UI_Fight_Cho::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // Only before the fight: a battle started without the pick leaves it idle.
    UI_Copy* screen = copy();
    if (!isTouchEnable || !screen || screen->gameState != BattleState::kBefore) return false;
    const engine::Vec2 at = touch->getLocation();
    // While the extra slot is locked, a tap on the hero counter offers to buy it. Returning false
    // ends the touch here, so its end can't also take a hero off the field.
    if (unlockArm && userSetting.u_in_f_n == 0 && inNumSprite &&
        inNumSprite->getBoundingBox().containsPoint(convertToNodeSpace(at))) {
        initTSFinMsgBox();
        return false;
    }
    // The tab marks are children of npcLayer, so the point is converted to that layer's space; the
    // counter above is a child of this layer and needs this layer's own space.
    const engine::Vec2 inPanel = npcLayer->convertToNodeSpace(at);
    for (int i = 1; i <= 4; ++i) {
        engine::Node* mark = npcLayer->getChildByTag(kTabTag + i);
        // A hidden mark still has a bounding box, so unlit tabs can be hit. The current tab is
        // passed over, since choosing it again would only rebuild the same list.
        if (i == tvIdx || !mark || !mark->getBoundingBox().containsPoint(inPanel)) continue;
        tvTouchIdx = i;
        if (!mark->isVisible()) mark->setVisible(true);
        break;
    }
    // Claims the touch even when no tab was hit, because onTouchEnded has to look for a hero on
    // the field.
    return true;
}

void UI_Fight_Cho::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_Fight_Cho::onTouchEnded(engine::Touch* touch, engine::Event*) {
    if (tvTouchIdx != -1) {
        // Wherever it ends, the pressed tab is taken.
        const int pending = tvTouchIdx;
        Tool::playSoundEffect("a_TouchButton");
        // The pressed mark was already lit when the touch began, so only the others need putting
        // out: for tab 3 this hides marks 1, 2 and 4.
        showTVIdx(pending, 1, false);
        initChoNPCByIdx(pending);
        tvIdx = pending;
        tvTouchIdx = -1;
        return;
    }
    UI_Copy* s = copy();
    // Checked again at the end of the touch, as the start button may have closed the pick since it
    // began.
    if (!s || !isTouchEnable) return;
    // Only the player's own heroes come off the field.
    FightNPC* unit = UI_Copy::checkTouchNPC(s->myNPCList, UI_Copy::getTouchRect(touch->getLocation()),
                                            [](const FightNPC* u) { return u->npcType == FighterKind::kHero; });
    if (!unit) return;
    Tool::playSoundEffect("f_NpcInFight");
    removeNPCInfo(unit, unit->npcInfo.id);
}

void UI_Fight_Cho::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (tvTouchIdx == -1) return;
    // Puts out the mark that onTouchBegan lit; the list and tvIdx were not touched yet, so the old
    // tab simply stays current.
    if (engine::Node* mark = npcLayer->getChildByTag(kTabTag + tvTouchIdx)) mark->setVisible(false);
    tvTouchIdx = -1;
}

// ---- the list and its tabs

void UI_Fight_Cho::initChoNPCByIdx(int tab) {
    // Hero type for each tab, in tab order. The last two are crossed: tab 2 lists type 0, tab 3
    // lists type 2 and tab 4 lists type 1.
    static const int kRtypes[] = {-1, 0, 2, 1};
    if (tab < 1 || tab > 4) return;
    showTV(kRtypes[tab - 1]);
}

void UI_Fight_Cho::showTV(int rtype) {
    UI_Copy* s = copy();
    if (!s || !npcLayer) return;
    npcLayer->removeChildByTag(kListTag, true);
    // touchIdx and removeNPCInfo use a cell's index as a position in this list, so it must stay
    // the same list that the cells are built from.
    showNPCList = Game_Unpack::unpackFightNPCInfoList(s->myNPCInfoList, rtype);
    UI_TV* list = UI_TV::create(tvSize, tvCellSize);
    if (!list) return;
    list->setPosition(engine::Vec2(panelLeft() + 58, npcBg->getPositionY() - npcBg->getContentSize().height / 2 + 18));
    list->initChoNPC(showNPCList, [this](int index) { return touchIdx(index); });
    npcLayer->addChild(list, 101, kListTag);
}

void UI_Fight_Cho::showTVIdx(int tab, int mode, bool visible) {
    if (!npcLayer) return;
    for (int i = 1; i <= 4; ++i) {
        // Mode 0 acts on the given tab alone, any other mode on all tabs except it. So (1, 0,
        // true) lights tab 1, and (1, 1, false) puts out tabs 2 to 4.
        const bool mine = mode == 0 ? i == tab : i != tab;
        if (!mine) continue;
        engine::Node* mark = npcLayer->getChildByTag(kTabTag + i);
        if (mark && mark->isVisible() != visible) mark->setVisible(visible);
    }
}

UI_TV* UI_Fight_Cho::helpPickTV() {
    // Looked up by tag each time, because showTV replaces the list on every tab change and a kept
    // pointer would go stale.
    return npcLayer ? dynamic_cast<UI_TV*>(npcLayer->getChildByTag(kListTag)) : nullptr;
}

engine::Node* UI_Fight_Cho::helpStartButton() { return beginItem; }

std::vector<UI_HelpTarget::Unit> UI_Fight_Cho::helpOwnUnits() {
    UI_Copy* s = copy();
    return s ? s->helpOwnUnits() : std::vector<Unit>();
}

int UI_Fight_Cho::helpOwnedHeroCount() {
    UI_Copy* s = copy();
    // Counts the heroes the player owns, whether or not they are on the field; heroCount gives the
    // fielded ones.
    return s ? static_cast<int>(s->myNPCInfoList.size()) : 0;
}

UI_Help* UI_Fight_Cho::helpLayer() {
    UI_Copy* s = copy();
    return s ? s->help : nullptr;
}

// ---- seating

int UI_Fight_Cho::heroCount() const {
    UI_Copy* s = copy();
    if (!s) return 0;
    // Other kinds of fighter can stand in the same list, so only heroes are counted against the
    // cap.
    return static_cast<int>(
        std::count_if(s->myNPCList.begin(), s->myNPCList.end(),
                      [](const engine::RefPtr<FightNPC>& u) { return u->npcType == FighterKind::kHero; }));
}

int UI_Fight_Cho::heroCap() const {
    // One place fewer than the maximum until the extra slot is bought. It is read from the setting
    // on each call, so a purchase counts from the very next tap.
    return userSetting.u_in_f_n == 1 ? MAX_IN_FIGHT_NPC_NUM : MAX_IN_FIGHT_NPC_NUM - 1;
}

FightNPC* UI_Fight_Cho::seatHero(FIGHT_NPC_INFO& hero, int siteId) {
    // Creates the unit and enters it in the screen's list, but leaves adding it to fightLayer to
    // the caller. Null means the site is unknown or the unit could not be made, and then the list
    // is unchanged.
    UI_Copy* s = copy();
    FightSite* site = s ? s->getFightSite(siteId) : nullptr;
    if (!site) return nullptr;
    // Loads the hero's animations and effects and notes them in the screen's resource maps, before
    // the unit that uses them is created.
    Tool::initFightNPCResCache(&hero, s->armResMap, s->effResMap, true, 0, true, 0);
    FightNPC* unit = FightNPC::createFightNPC(hero, siteId, site->standPoint, -1);
    if (!unit) return nullptr;
    if (unit->hpBg) unit->hpBg->setVisible(false);
    s->myNPCList.emplace_back(unit);
    if (unit->npcArmature) unit->npcArmature->getAnimation()->play(ARMATURE_DAIJI);
    return unit;
}

void UI_Fight_Cho::setLastJoinNPC() {
    UI_Copy* s = copy();
    for (const PickRules::Seat& seat : PickRules::readFormation(userSetting.f_n_list, heroCap())) {
        // An id written twice fields its hero once.
        const bool fielded = std::any_of(s->myNPCList.begin(), s->myNPCList.end(),
                                         [&](const engine::RefPtr<FightNPC>& u) { return u->npcInfo.id == seat.npcId; });
        if (fielded) continue;
        // A saved id that matches no owned hero is skipped and its site stays empty.
        for (FIGHT_NPC_INFO& hero : s->myNPCInfoList) {
            if (hero.id != seat.npcId) continue;
            if (FightNPC* unit = seatHero(hero, seat.siteId)) s->fightLayer->addChild(unit);
            break;
        }
    }
}

bool UI_Fight_Cho::touchIdx(int index) {
    UI_Copy* s = copy();
    // Returns true only when a hero was put on the field. A removal, a full team, no free site and
    // a bad index all give false, and the list gets that answer back from its callback.
    if (!s || index < 0 || index >= static_cast<int>(showNPCList.size())) return false;
    FIGHT_NPC_INFO& hero = showNPCList[index];
    bool result = false;
    FightNPC* fielded = nullptr;
    for (const auto& u : s->myNPCList) {
        // Heroes are matched by id, since the entry in the shown list and the unit's own info are
        // separate objects.
        if (u->npcType == FighterKind::kHero && u->npcInfo.id == hero.id) fielded = u.get();
    }
    if (fielded) {
        Tool::playSoundEffect("f_NpcInFight");
        removeNPCInfo(fielded, hero.id);
    } else if (heroCount() < heroCap()) {
        Tool::playSoundEffect("f_NpcInFight");
        result = addNPCInfo(hero);
    } else {
        Tool::playSoundEffect("f_InFightNumMax");
        // Quick taps would otherwise shrink the number for good. The bounce scales by 0.8 and back
        // relative to the current size, so one started at 0.9 would end at 0.9 instead of 1.
        inNumLabel->stopAllActions();
        inNumLabel->setScale(1.0f);
        engine::ScaleBy* bounce = engine::ScaleBy::create(0.1f, 0.8f);
        inNumLabel->runAction(engine::Sequence::create(bounce, bounce->reverse(), nullptr));
        if (userSetting.u_in_f_n == 0) initTSFinMsgBox();
    }
    checkHelp();
    return result;
}

bool UI_Fight_Cho::addNPCInfo(FIGHT_NPC_INFO& hero) {
    UI_Copy* s = copy();
    std::vector<int> occupied;
    // Uses the home site rather than siteId, which is -1 while a unit is still walking and would
    // make its place look free.
    for (const auto& u : s->myNPCList) occupied.push_back(u->homeSiteId);
    const int site = getNPCSite(occupied, hero.npc ? hero.npc->rtype : 0);
    // Leaves before anything has changed: -1 means the rule found no free site for this role.
    if (site == -1 || !s->getFightSite(site)) return false;
    FightNPC* unit = seatHero(hero, site);
    if (!unit) return false;
    isNPCChange = true;
    checkShowBeginMenu();
    // One flash animation belongs to the screen and is shared by both directions: movement 0 for
    // joining here, movement 1 for leaving in removeNPCInfo.
    if (engine::Armature* flash = s->npcInArm) {
        flash->setPosition(unit->getPosition());
        flash->setVisible(true);
        flash->getAnimation()->playWithIndex(0);
        flash->setLocalZOrder(2000);
    }
    if (engine::Armature* body = unit->npcArmature) {
        // The hero appears at 1.2 times its normal size and nearly transparent, then settles
        // within 0.2 seconds. The signs are taken first so that a body facing the other way isn't
        // flipped.
        const float sx = signOf(body->getScaleX());
        const float sy = signOf(body->getScaleY());
        body->setScale(sx * FightNPCScale * 1.2f, sy * FightNPCScale * 1.2f);
        body->setOpacity(50);
        body->getAnimation()->play(ARMATURE_DAIJI);
        body->runAction(engine::Spawn::create(engine::ScaleTo::create(0.2f, sx * FightNPCScale, sy * FightNPCScale),
                                              engine::FadeTo::create(0.2f, 255), nullptr));
    }
    s->fightLayer->addChild(unit);
    return true;
}

void UI_Fight_Cho::removeNPCInfo(FightNPC* unit, int npcId) {
    UI_Copy* s = copy();
    if (!s || !unit) return;
    // Holds the unit while it is being removed, because the erase below may drop the last
    // reference and the unit is still used after it.
    engine::RefPtr<FightNPC> keep(unit);
    s->myNPCList.erase(std::remove(s->myNPCList.begin(), s->myNPCList.end(), keep), s->myNPCList.end());
    if (engine::Armature* flash = s->npcInArm) {
        flash->setPosition(unit->getPosition());
        flash->setVisible(true);
        flash->getAnimation()->playWithIndex(1);
        flash->setLocalZOrder(2000);
    }
    isNPCChange = true;
    unit->removeNPCInfo(true, true);
    unit->leaveField();
    resertSite();
    // Clears the chosen mark on the hero's cell. If the current tab doesn't list this hero,
    // nothing matches and there is no cell to update.
    for (size_t i = 0; i < showNPCList.size(); ++i) {
        if (showNPCList[i].id != npcId) continue;
        if (UI_TV* list = helpPickTV()) list->updateChoInfoState(static_cast<int>(i), 0);
        break;
    }
    checkShowBeginMenu();
    // Gathers what the remaining units use, so that only resources nobody needs are dropped. This
    // must come after the erase, or the removed hero's own would count as used.
    std::map<std::string, int> used;
    std::map<std::string, int> usedSounds;
    for (const auto& u : s->myNPCList) Tool::initFightNPCResCache(&u->npcInfo, used, usedSounds, false, 0, true, -1);
    Tool::removeMainCacheOfNoUse(s->armResMap, s->effResMap, used, usedSounds, 0, 0);
}

void UI_Fight_Cho::resertSite() {
    UI_Copy* s = copy();
    CampaignField::Units ordered;
    // Rebuilds the list in the order of the sites in siteMap, instead of the order in which the
    // heroes were picked.
    for (const auto& entry : s->siteMap) {
        for (const auto& u : s->myNPCList) {
            if (u->homeSiteId == entry.first) ordered.push_back(u);
        }
    }
    // Units without a home site keep their place after the seated ones.
    for (const auto& u : s->myNPCList) {
        if (std::find(ordered.begin(), ordered.end(), u) == ordered.end()) ordered.push_back(u);
    }
    s->myNPCList = ordered;
    // A second removal can come while the units still walk, so the old task is stopped before it
    // is started again. isSiteMoving is what checkMoveEnd waits on.
    unschedule("choThread");
    isSiteMoving = true;
    schedule([this](float dt) { choThread(dt); }, "choThread");
}

void UI_Fight_Cho::choThread(float dt) {
    UI_Copy* s = copy();
    if (!s) return;
    // Works on a copy, so the loop stays valid even if a step changes the screen's list.
    const CampaignField::Units units = s->myNPCList;
    // Each unit gets its step every frame, even after one was found still walking. An empty list
    // counts as seated, so the task also ends when the last hero has been removed.
    bool seated = true;
    for (const auto& u : units) {
        u->doChoSite(dt);
        if (u->siteId == -1) seated = false;
    }
    if (!seated) return;
    isSiteMoving = false;
    unschedule("choThread");
}

void UI_Fight_Cho::checkShowBeginMenu() {
    const int n = heroCount();
    if (inNumLabel) inNumLabel->setString(std::to_string(n));
    if (!beginItem || !beginOffSprite) return;
    // With no hero only the greyed picture shows, with one or more only the real button, so a
    // fight can't be started with an empty team.
    const bool any = n > 0;
    if (beginItem->isVisible() != any) beginItem->setVisible(any);
    if (beginOffSprite->isVisible() == any) beginOffSprite->setVisible(!any);
}

// ---- the fifth slot

void UI_Fight_Cho::initTSFinMsgBox() {
    UI_Copy* s = copy();
    UI_MsgBox* box = UI_MsgBox::createMsgBox();
    if (!s || !box) return;
    box->initUnlockInFightNum([this](void* data) { return unlockInGameNum(data); }, 1, UNLOCK_IN_FIGHT_NPC_NUM_GOLD);
    // Added to the screen and not to this layer, with its own draw order.
    s->addChild(box, kMsgBoxZ);
}

bool UI_Fight_Cho::unlockInGameNum(void*) {
    if (Game_Unpack::getGold() < UNLOCK_IN_FIGHT_NPC_NUM_GOLD) return false;
    // The jade and the setting are written together; memory follows the commit.
    Game_Unpack::GrantOrder order("fifth hero slot");
    order.charge(Game_Unpack::GrantPremium, UNLOCK_IN_FIGHT_NPC_NUM_GOLD)
        .settings([](USER_SETTING& setting) { setting.u_in_f_n = 1; });
    // Anything but Granted leaves the slot locked, and false goes back to the message box.
    if (Game_Unpack::grant(order) != Game_Unpack::GrantOutcome::Granted) {
        PLOG_W(kTag, "the fifth hero slot was not bought");
        return false;
    }
    if (unlockArm) {
        Tool::playSoundEffect("f_InFightNumUp");
        // The cap is already raised at this point; the number on screen follows when ulFiveCheck
        // sees the movement end.
        unlockArm->getAnimation()->playWithIndex(1);
    }
    return true;
}

void UI_Fight_Cho::ulFiveCheck(engine::Armature*, engine::MovementEventType type, const std::string& movement) {
    // Steps the unlock animation along: when "e" completes, the new cap is written and movement 2
    // starts, and when "e_1" completes, the animation is hidden.
    if (type != engine::MovementEventType::COMPLETE) return;
    if (movement == "e") {
        if (maxNumLabel) maxNumLabel->setString(std::to_string(MAX_IN_FIGHT_NPC_NUM));
        if (unlockArm) unlockArm->getAnimation()->playWithIndex(2);
    } else if (movement == "e_1") {
        if (unlockArm) unlockArm->setVisible(false);
    }
}

// ---- the start

void UI_Fight_Cho::touchBeginFight(engine::Ref*) {
    UI_Copy* s = copy();
    if (!s || !isTouchEnable) return;
    Tool::playSoundEffect("a_TouchButton");
    // Both locks are needed: this flag stops a second press and touches already under way, and the
    // new battle state makes onTouchBegan turn down new ones.
    isTouchEnable = false;
    s->gameState = BattleState::kStarting;
    const engine::Vec2 out(npcBg->getContentSize().width, 0);
    for (engine::Layer* panel : {npcLayer, tsLayer}) {
        if (!panel) continue;
        panel->stopAllActions();
        panel->runAction(engine::MoveTo::create(0.2f, out));
    }
    // Goes through the addresses of the members, so the members themselves become null and not
    // just loop copies; show() relies on that for tsItem.
    for (engine::MenuItemSprite** item : {&tsItem, &shItem}) {
        if (!*item) continue;
        (*item)->removeFromParentAndCleanup(true);
        *item = nullptr;
    }
    beginItem->setEnabled(false);
    beginItem->setVisible(false);
    for (engine::Node* node : {static_cast<engine::Node*>(ckNameLabel), static_cast<engine::Node*>(ckTitle),
                               static_cast<engine::Node*>(resertLabel), static_cast<engine::Node*>(inNumSprite),
                               static_cast<engine::Node*>(maxNumLabel), static_cast<engine::Node*>(inNumLabel),
                               static_cast<engine::Node*>(unlockArm)}) {
        if (node) node->setVisible(false);
    }
    npcFetters();
    s->removeChildByTag(UI_Copy::kBackMenuTag, true);
    s->initShenXianNPC();
    if (s->downLayer) s->downLayer->initPlayer();
    // Polls every 0.2 seconds, so the first check comes about when the panels have finished
    // sliding out.
    schedule([this](float dt) { checkMoveEnd(dt); }, 0.2f, "checkMoveEnd");
}

void UI_Fight_Cho::checkMoveEnd(float) {
    // Heroes may still be closing ranks after a late removal. choThread clears the flag once each
    // unit has a site again.
    if (isSiteMoving) return;
    unschedule("checkMoveEnd");
    if (fettersList.empty()) {
        scheduleOnce([this](float dt) { callFunRemove(dt); }, 0.3f, "callFunRemove");
    } else {
        fettersBegin();
    }
}

void UI_Fight_Cho::callFunRemove(float) {
    UI_Copy* s = copy();
    // handedOver_ lets the handover happen once, however often this is called.
    if (!s || handedOver_) return;
    handedOver_ = true;
    addFettersPro();
    if (isNPCChange) {
        std::vector<PickRules::Seat> seats;
        for (const auto& u : s->myNPCList) {
            // siteId is -1 while a unit walks, which is one reason checkMoveEnd holds the start
            // back until the walking is done.
            if (u->npcType == FighterKind::kHero) seats.push_back({u->npcInfo.id, u->siteId});
        }
        userSetting.f_n_list = PickRules::writeFormation(seats);
        // A failed save is only logged and the fight still begins.
        if (!Game_Unpack::tbUserSetting()) PLOG_W(kTag, "the formation was not saved");
    }
    // Cleared before readyFight, so the screen no longer points to this pick while it sets up the
    // fight.
    if (s->fightCho == this) s->fightCho = nullptr;
    // Keeps this object alive to the end of the method, since removing it from its parent may drop
    // the last reference.
    engine::RefPtr<UI_Fight_Cho> keep(this);
    s->readyFight();
    removeFromParentAndCleanup(true);
}

// ---- the site rule

int UI_Fight_Cho::getSite(const std::vector<int>& occupied, int column) {
    return PickRules::freeSiteInColumn(occupied, column);
}

int UI_Fight_Cho::getNPCSite(const std::vector<int>& occupied, int rtype) {
    // Gives -1 when no site can be had, which addNPCInfo tests for.
    return PickRules::siteForRole(occupied, rtype);
}

// ---- tutorial

void UI_Fight_Cho::checkHelp() {
    UI_Copy* s = copy();
    if (!s) return;
    // No entry means this step has nothing to show now. It is asked on show() and after each
    // handled cell tap, so the tutorial can move on as the team changes.
    USER_HELP_INFO* entry = UI_Help::checkHelp(7, this);
    if (!entry) return;
    // The help layer belongs to the screen and is created on first need, then reused by later
    // steps.
    if (!s->help) {
        s->help = UI_Help::createHelp();
        if (!s->help) return;
        s->addChild(s->help, UI_Help::LAYER_Z);
    }
    s->help->showHelp(entry, 7, this, [this](bool shown) { updateHelpStateTouch(shown); });
}

void UI_Fight_Cho::updateHelpStateTouch(bool shown) {
    // Only the scrolling stops: the step's own tap on a cell must get through.
    UI_TV* list = helpPickTV();
    if (list && list->getScrollView()) list->getScrollView()->setTouchEnabled(!shown);
}
