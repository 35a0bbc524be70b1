// The members of TeamPickPanel<Mode>; a mode's traits file includes this
// (after TeamLobbyFrame.ipp and its fighter's header) and instantiates the
// panel for its lobby.
#include "endless/TeamPickPanel.h"

#include <algorithm>
#include <cmath>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"
#include "log/PlatformLog.h"

#include "copy/PickRules.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "data/TeamList.h"
#include "data/TextFormat.h"
#include "endless/TeamPickScreen.h"
#include "fight/UnitHitTest.h"
#include "scene/ScenePictures.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"
#include "tool/UI_TV.h"

namespace teampick {
constexpr const char* kTag = "TeamPickPanel";
const engine::Color3B kCountColour(255, 212, 95);
const engine::Color3B kWhite(255, 255, 255);
constexpr int kTabs = 4;
constexpr int kHintOpacity = 150;

inline float signOf(float v) { return v < 0.0f ? -1.0f : 1.0f; }

// Live panels of one mode: the chooser's field heroes are registered while
// there is one.
template <class Mode>
int& livePanels() {
    static int count = 0;
    return count;
}
} // namespace teampick

template <class Mode>
TeamPickPanel<Mode>::TeamPickPanel() : resources_{{Tool::getResNameWithLanguage("choPlist")}, {}, {}, {}, {}} {
    resources_.load();
    if (teampick::livePanels<Mode>()++ > 0) return;
    UI_TV::setFieldHeroSource(Mode::kFieldKind, [] {
        std::vector<int> ids;
        if (BattleField<Fighter>* field = pickField())
            for (const auto& f : field->myUnits()) ids.push_back(f->npcInfo.id);
        return ids;
    });
}

template <class Mode>
TeamPickPanel<Mode>::~TeamPickPanel() {
    TouchListeners::remove(this->choTouchListener);
    if (--teampick::livePanels<Mode>() == 0) UI_TV::setFieldHeroSource(Mode::kFieldKind, nullptr);
    resources_.release();
}

template <class Mode>
BattleField<typename Mode::Fighter>* TeamPickPanel<Mode>::pickField() {
    return Fighter::currentField();
}

template <class Mode>
TeamPickScreen* TeamPickPanel<Mode>::pickScreen() {
    return dynamic_cast<TeamPickScreen*>(pickField());
}

// ---------------------------------------------------------------- the stored team

template <class Mode>
void TeamPickPanel<Mode>::setLastJoinNPC(bool defenceTeam) {
    if (!pickScreen()) {
        PLOG_E(teampick::kTag, "no mode screen to put the stored team on");
        return;
    }
    if (restoreTeam(Mode::storedTeam(defenceTeam)) > 0) return;
    if (userSetting.f_n_list.size() < 2) {
        userSetting.f_n_list = "3,5";
        Game_Unpack::tbUserSetting();
    }
    if (!Mode::storeTeam(userSetting.f_n_list)) PLOG_E(teampick::kTag, "the campaign team could not be stored");
    restoreTeam(userSetting.f_n_list);
}

template <class Mode>
int TeamPickPanel<Mode>::restoreTeam(const std::string& team) {
    TeamPickScreen* screen = pickScreen();
    BattleField<Fighter>* field = pickField();
    if (!screen || !field) return 0;
    std::vector<FIGHT_NPC_INFO>& owned = screen->ownedHeroes();
    auto ownedHero = [&owned](int id) -> const FIGHT_NPC_INFO* {
        for (const FIGHT_NPC_INFO& h : owned)
            if (h.id == id) return &h;
        return nullptr;
    };
    // Sites are lane x 3 + column: the player's side of any field.
    engine::Vec2 at;
    const int room = std::max(0, teamLimit() - static_cast<int>(field->myUnits().size()));
    const TeamList::Stored stored = TeamList::readStored(
        team, TeamList::entriesRead(), room, [&](int id) { return ownedHero(id) != nullptr; },
        [&](int site) { return site >= 0 && site < 9 && screen->siteStandPoint(site, &at); });
    // A new player's "0" holds no entry; anything else skipped is told once.
    const std::string skipped = TeamList::skippedText(stored.skipped);
    if (!skipped.empty())
        PLOG_W(teampick::kTag, "stored team: skipped (bad, not owned, no site, taken or over %d) %s", room,
               skipped.c_str());
    int placed = 0;
    for (const TeamList::Seat& seat : stored.seats) {
        Fighter* f = placeHero(*ownedHero(seat.npcId), seat.siteId);
        if (!f) continue;
        Mode::playRestoredIdle(f);
        ++placed;
    }
    return placed;
}

template <class Mode>
typename Mode::Fighter* TeamPickPanel<Mode>::placeHero(const FIGHT_NPC_INFO& hero, int site) {
    TeamPickScreen* screen = pickScreen();
    BattleField<Fighter>* field = pickField();
    engine::Vec2 at;
    if (!screen || !field || !screen->siteStandPoint(site, &at)) return nullptr;
    FIGHT_NPC_INFO record = hero;
    Tool::initFightNPCResCache(&record, screen->armatureNames(), std::map<std::string, int>(screen->soundNames()),
                               true, 0, true, -1);
    Fighter* f = Fighter::createFightNPC(record, site, at, -1);
    if (!f) return nullptr;
    if (f->hpBg) f->hpBg->setVisible(false);
    field->myUnits().emplace_back(f);
    field->getFightLayer()->addChild(f);
    return f;
}

template <class Mode>
void TeamPickPanel<Mode>::pushResCache() {
    if (BattleField<Fighter>* field = pickField()) {
        for (Units* side : {&field->myUnits(), &field->enemyUnits()}) {
            const Units units = *side;
            side->clear();
            for (const auto& f : units) {
                f->removeNPCInfo(true, true);
                f->leaveField();
            }
        }
    }
    setLastJoinNPC(this->showsDefenceTeam());
    resertResCache();
}

template <class Mode>
void TeamPickPanel<Mode>::resertResCache() {
    TeamPickScreen* screen = pickScreen();
    BattleField<Fighter>* field = pickField();
    if (!screen || !field) return;
    std::map<std::string, int> keep;
    std::map<std::string, int> keepSounds;
    for (const auto& f : field->myUnits())
        Tool::initFightNPCResCache(&f->npcInfo, keep, std::map<std::string, int>(keepSounds), false, 0, true, -1);
    Tool::removeMainCacheOfNoUse(screen->armatureNames(), screen->soundNames(), keep, keepSounds, 0, 0);
}

// ---------------------------------------------------------------- bonds

template <class Mode>
void TeamPickPanel<Mode>::initNPCFetters(Units& list) {
    std::vector<int> present;
    for (const auto& f : list) present.push_back(f->npcInfo.id);
    for (int id : PickRules::activeBonds(npcFetterList, present)) {
        const NPC_FETTERS_INFO* bond = Game_Unpack::getNPCFetter(id);
        if (!bond) continue;
        for (int member : {bond->nid_1, bond->nid_2, bond->nid_3, bond->nid_4, bond->nid_5, bond->nid_6})
            addFettersPro(list, member, *bond);
    }
}

template <class Mode>
void TeamPickPanel<Mode>::addFettersPro(Units& list, int npcId, const NPC_FETTERS_INFO& bond) {
    if (npcId <= 0) return;
    for (const auto& f : list) {
        if (f->npcInfo.id != npcId) continue;
        f->hpRateB += bond.b_hp;
        f->apRateB += bond.b_ap;
        f->defRateB += bond.b_def;
        f->gsRateB += bond.b_gs;
        f->txRateB += bond.b_tx;
        f->spRateB += bond.b_sp;
        f->npcInfo.hp = f->getMaxHP();
        f->showHP = f->npcInfo.hp;
        return;
    }
}

// ---------------------------------------------------------------- the panel

template <class Mode>
void TeamPickPanel<Mode>::initChoNPCLayer() {
    using namespace teampick;
    engine::Layer* layer = this->choLayer;
    const float W = this->winSize.width;
    const float H = this->winSize.height;
    engine::Sprite* bg = ScenePictures::frame("c_cho_s_bg.png");
    const engine::Size bs = bg->getContentSize();
    bg->setPosition(engine::Vec2(W - bs.width / 2, H * 0.5f + 20));
    layer->addChild(bg, 0, kBackgroundTag);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0, 0));
    layer->addChild(menu, kPanelZ, kMenuTag);
    engine::Sprite* okOff = ScenePictures::frame("menu_f_sub_n.png");
    const engine::Size os = okOff->getContentSize();
    const engine::Vec2 okAt(W - os.width / 2 - 20, os.height / 2 + 20);
    okOff->setPosition(okAt);
    okOff->setVisible(false);
    layer->addChild(okOff, kPanelZ, kOkOffTag);
    engine::MenuItemSprite* ok =
        ScenePictures::button("menu_f_sub", "menu_f_sub_t", [this](engine::Ref* b) { addChoOK(b); });
    ok->setPosition(okAt);
    ok->setVisible(false);
    menu->addChild(ok, 1, kOkTag);
    showChoNPCTV(-1);
    const engine::Vec2 b = bg->getPosition();
    for (int i = 1; i <= kTabs; ++i) {
        engine::Sprite* tab = ScenePictures::frame(TextFormat::format("c_cho_s_v_%i.png", {i}));
        tab->setPosition(engine::Vec2(b.x - bs.width / 2 + 33.5f + 85.5f * i, b.y + bs.height / 2 - 27));
        tab->setVisible(false);
        layer->addChild(tab, 1, kTabTag + i);
    }
    showChoNPCTVIdx(1, false, true);
    this->choTabIdx = 1;
    this->choTabTouched = -1;
    engine::Node* slot = initSlotPicture(engine::Vec2(b.x - bs.width / 2 + 170, okAt.y));
    const engine::Vec2 s = slot ? slot->getPosition() : engine::Vec2(b.x - bs.width / 2 + 170, okAt.y);
    inNumLabel = Tool::getTxtLable(TextFormat::format("%i", {teamLimit()}), 30, kCountColour,
                                   engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    inNumLabel->setPosition(engine::Vec2(s.x + 82, s.y));
    layer->addChild(inNumLabel, kPanelZ);
    engine::Label* count =
        Tool::getTxtLable("", 30, kCountColour, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    count->setPosition(engine::Vec2(s.x + 22, inNumLabel->getPositionY()));
    layer->addChild(count, kPanelZ, kCountTag);
    this->choHintLabel = Tool::getTxtLable(Tool::getString("STR_CHO_RESERT_NPC"), 20, kWhite,
                                           engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    this->choHintLabel->setPosition(engine::Vec2(W / 2 - 240, count->getPositionY()));
    this->choHintLabel->setOpacity(kHintOpacity);
    layer->addChild(this->choHintLabel, kPanelZ);
    checkShowBeginMenu();
}

template <class Mode>
engine::Node* TeamPickPanel<Mode>::initSlotPicture(const engine::Vec2& at) {
    engine::Sprite* slot = ScenePictures::frame("c_cho_in_num.png");
    slot->setPosition(at);
    this->choLayer->addChild(slot, 1);
    return slot;
}

template <class Mode>
UI_TV* TeamPickPanel<Mode>::pickList() const {
    return this->choLayer ? dynamic_cast<UI_TV*>(this->choLayer->getChildByTag(kListTag)) : nullptr;
}

template <class Mode>
engine::Menu* TeamPickPanel<Mode>::pickMenu() const {
    return this->choLayer ? dynamic_cast<engine::Menu*>(this->choLayer->getChildByTag(kMenuTag)) : nullptr;
}

template <class Mode>
void TeamPickPanel<Mode>::touchEditChoRole(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC", false);
    if (engine::Label* hint = this->choHintLabel) {
        hint->stopAllActions();
        hint->setOpacity(0);
        hint->runAction(engine::Sequence::create({engine::DelayTime::create(0.2f), engine::FadeIn::create(0.5f)}));
    }
    pickOpening();
    if (engine::Node* panel = modePanel()) {
        panel->stopAllActions();
        panel->runAction(engine::MoveTo::create(kSlide, Mode::modePanelAside(this->winSize)));
    }
    this->choLayer->stopAllActions();
    this->choLayer->runAction(engine::MoveTo::create(kSlide, engine::Vec2(0, 0)));
    TouchListeners::remove(this->choTouchListener);
    this->choTouchListener = TouchListeners::add(
        this->choLayer, true, [this](engine::Touch* t, engine::Event* e) { return onTouchBegan_ChoNPC(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchMoved_ChoNPC(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchEnded_ChoNPC(t, e); },
        [this](engine::Touch* t, engine::Event* e) { onTouchCancelled_ChoNPC(t, e); });
}

template <class Mode>
void TeamPickPanel<Mode>::addChoOK(engine::Ref*) {
    Tool::playSoundEffect("a_UiTC", false);
    if (engine::Label* hint = this->choHintLabel) {
        hint->stopAllActions();
        hint->setOpacity(0);
    }
    this->choLayer->stopAllActions();
    this->choLayer->runAction(engine::MoveTo::create(kSlide, engine::Vec2(this->winSize.width / 2, 0)));
    if (engine::Node* panel = modePanel()) {
        panel->stopAllActions();
        panel->runAction(engine::MoveTo::create(kSlide, engine::Vec2(0, 0)));
    }
    TouchListeners::remove(this->choTouchListener);
    if (Mode::kStoresTeamOnClose && !Mode::storeTeam(lineupText()))
        PLOG_E(teampick::kTag, "the team could not be stored");
    pickClosed();
}

template <class Mode>
std::string TeamPickPanel<Mode>::lineupText() {
    std::vector<PickRules::Seat> seats;
    if (BattleField<Fighter>* field = pickField())
        for (const auto& f : field->myUnits()) seats.push_back({f->npcInfo.id, f->siteId >= 0 ? f->siteId : f->homeSiteId});
    return PickRules::writeFormation(seats);
}

// ---------------------------------------------------------------- list and tabs

template <class Mode>
void TeamPickPanel<Mode>::showChoNPCTV(int rtype) {
    engine::Layer* layer = this->choLayer;
    if (engine::Node* old = layer->getChildByTag(kListTag)) layer->removeChild(old, true);
    TeamPickScreen* screen = pickScreen();
    std::vector<FIGHT_NPC_INFO> none;
    this->choNPCList = Game_Unpack::unpackFightNPCInfoList(screen ? screen->ownedHeroes() : none, rtype);
    engine::Node* bg = layer->getChildByTag(kBackgroundTag);
    UI_TV* list = UI_TV::create(engine::Size(428, 320), engine::Size(428.0f / 3, 320.0f / 3));
    if (!list || !bg) return;
    Mode::fillPickList(list, this->choNPCList, [this](int i) { return touchChoNPCIdx(i); });
    const engine::Vec2 b = bg->getPosition();
    const engine::Size bs = bg->getContentSize();
    list->setPosition(engine::Vec2(b.x - bs.width / 2 + 58, b.y - bs.height / 2 + 18));
    layer->addChild(list, kPanelZ, kListTag);
}

template <class Mode>
void TeamPickPanel<Mode>::initChoNPCByIdx(int tab) {
    static const int kRtypes[teampick::kTabs] = {-1, 0, 2, 1};
    if (tab < 1 || tab > teampick::kTabs) return;
    showChoNPCTV(kRtypes[tab - 1]);
}

template <class Mode>
void TeamPickPanel<Mode>::showChoNPCTVIdx(int tab, bool others, bool visible) {
    for (int i = 1; i <= teampick::kTabs; ++i) {
        if ((i == tab) == others) continue;
        engine::Node* highlight = this->choLayer->getChildByTag(kTabTag + i);
        if (highlight && highlight->isVisible() != visible) highlight->setVisible(visible);
    }
}

template <class Mode>
int TeamPickPanel<Mode>::tabUnder(const engine::Vec2& location) const {
    const engine::Vec2 p = this->choLayer->convertToNodeSpace(location);
    for (int i = 1; i <= teampick::kTabs; ++i) {
        if (i == this->choTabIdx) continue;
        engine::Node* tab = this->choLayer->getChildByTag(kTabTag + i);
        if (!tab) continue;
        const engine::Vec2 c = tab->getPosition();
        const engine::Size s = tab->getContentSize();
        if (std::fabs(p.x - c.x) <= s.width / 2 && std::fabs(p.y - c.y) <= s.height / 2) return i;
    }
    return -1;
}

template <class Mode>
bool TeamPickPanel<Mode>::onTouchBegan_ChoNPC(engine::Touch* touch, engine::Event*) {
    const int tab = tabUnder(touch->getLocation());
    if (tab != -1) {
        this->choTabTouched = tab;
        showChoNPCTVIdx(tab, false, true);
    }
    return true;
}

template <class Mode>
void TeamPickPanel<Mode>::onTouchMoved_ChoNPC(engine::Touch*, engine::Event*) {}

template <class Mode>
void TeamPickPanel<Mode>::onTouchEnded_ChoNPC(engine::Touch* touch, engine::Event*) {
    if (this->choTabTouched == -1) {
        BattleField<Fighter>* field = pickField();
        if (!field) return;
        const engine::Vec2 p = field->getFightLayer()->convertToNodeSpace(touch->getLocation());
        Fighter* f = UnitHitTest::unitUnder(field->myUnits(), UnitHitTest::touchRect(p));
        if (!f) return;
        Tool::playSoundEffect("f_NpcInFight", false);
        removeNPCInfo(f, f->npcInfo.id);
        return;
    }
    const int tab = this->choTabTouched;
    Tool::playSoundEffect("a_TouchButton", false);
    showChoNPCTVIdx(tab, true, false);
    initChoNPCByIdx(tab);
    this->choTabIdx = tab;
    this->choTabTouched = -1;
}

template <class Mode>
void TeamPickPanel<Mode>::onTouchCancelled_ChoNPC(engine::Touch*, engine::Event*) {
    if (this->choTabTouched == -1) return;
    if (engine::Node* highlight = this->choLayer->getChildByTag(kTabTag + this->choTabTouched))
        highlight->setVisible(false);
    this->choTabTouched = -1;
}

// ---------------------------------------------------------------- on and off the field

template <class Mode>
bool TeamPickPanel<Mode>::touchChoNPCIdx(int index) {
    BattleField<Fighter>* field = pickField();
    if (!field || index < 0 || static_cast<size_t>(index) >= this->choNPCList.size()) return false;
    FIGHT_NPC_INFO hero = this->choNPCList[static_cast<size_t>(index)];
    const Units& lineup = field->myUnits();
    const auto fielded =
        std::find_if(lineup.begin(), lineup.end(), [&hero](const auto& f) { return f->npcInfo.id == hero.id; });
    if (fielded != lineup.end()) {
        Tool::playSoundEffect("f_NpcInFight", false);
        removeNPCInfo(fielded->get(), hero.id);
        return false;
    }
    if (static_cast<int>(field->myUnits().size()) < teamLimit()) {
        Tool::playSoundEffect("f_NpcInFight", false);
        return addNPCInfo(hero);
    }
    Tool::playSoundEffect("f_InFightNumMax", false);
    pulseCount();
    teamFull();
    return false;
}

template <class Mode>
void TeamPickPanel<Mode>::pulseCount() {
    engine::Node* count = this->choLayer->getChildByTag(kCountTag);
    if (!count) return;
    count->stopAllActions();
    count->setScale(1.0f);
    engine::ScaleBy* pulse = engine::ScaleBy::create(0.1f, 0.8f);
    count->runAction(engine::Sequence::create({pulse, pulse->reverse()}));
}

template <class Mode>
std::vector<int> TeamPickPanel<Mode>::takenSites() {
    std::vector<int> taken;
    if (BattleField<Fighter>* field = pickField())
        for (const auto& f : field->myUnits()) taken.push_back(f->siteId >= 0 ? f->siteId : f->homeSiteId);
    return taken;
}

template <class Mode>
bool TeamPickPanel<Mode>::addNPCInfo(FIGHT_NPC_INFO& hero) {
    std::map<int, bool> taken;
    for (int site : takenSites())
        if (site >= 0 && site < 9) taken[site] = true;
    const int site = addChoNPCGetNPCSite(taken, hero.npc ? hero.npc->rtype : 0);
    if (site == -1) return false;
    Fighter* f = placeHero(hero, site);
    if (!f) return false;
    checkShowBeginMenu();
    playHeroIn(f->getPosition(), 0);
    if (engine::Armature* body = f->npcArmature) {
        const float sx = teampick::signOf(body->getScaleX()) * FightNPCScale;
        const float sy = teampick::signOf(body->getScaleY()) * FightNPCScale;
        body->setScale(sx * 1.2f, sy * 1.2f);
        body->setOpacity(50);
        body->getAnimation()->play(ARMATURE_DAIJI);
        body->runAction(engine::Spawn::create({engine::ScaleTo::create(0.2f, sx, sy), engine::FadeTo::create(0.2f, 255)}));
    }
    this->updateUserPower();
    return true;
}

template <class Mode>
int TeamPickPanel<Mode>::addChoNPCGetNPCSite(const std::map<int, bool>& taken, int rtype) {
    std::vector<int> occupied;
    for (const auto& entry : taken)
        if (entry.second) occupied.push_back(entry.first);
    return PickRules::siteForRole(occupied, rtype);
}

template <class Mode>
int TeamPickPanel<Mode>::addChoNPCGetSite(const std::map<int, bool>& taken, int column) {
    std::vector<int> occupied;
    for (const auto& entry : taken)
        if (entry.second) occupied.push_back(entry.first);
    return PickRules::freeSiteInColumn(occupied, column);
}

template <class Mode>
void TeamPickPanel<Mode>::removeNPCInfo(Fighter* fighter, int npcId) {
    BattleField<Fighter>* field = pickField();
    if (!fighter || !field) return;
    const engine::RefPtr<Fighter> keep(fighter);
    Units& lineup = field->myUnits();
    lineup.erase(std::remove(lineup.begin(), lineup.end(), keep), lineup.end());
    playHeroIn(fighter->getPosition(), 1);
    fighter->removeNPCInfo(true, true);
    fighter->leaveField();
    for (size_t i = 0; i < this->choNPCList.size(); ++i) {
        if (this->choNPCList[i].id != npcId) continue;
        if (UI_TV* list = pickList()) list->updateChoInfoState(static_cast<int>(i), 0);
        break;
    }
    checkShowBeginMenu();
    resertResCache();
    this->updateUserPower();
}

template <class Mode>
void TeamPickPanel<Mode>::playHeroIn(const engine::Vec2& at, int clip) {
    TeamPickScreen* screen = pickScreen();
    engine::Armature* heroIn = screen ? screen->heroInArmature() : nullptr;
    if (!heroIn) return;
    heroIn->setPosition(at);
    heroIn->setVisible(true);
    heroIn->getAnimation()->playWithIndex(clip);
    heroIn->setLocalZOrder(kHeroInZ);
}

template <class Mode>
void TeamPickPanel<Mode>::checkShowBeginMenu() {
    if (!this->choLayer) return;
    BattleField<Fighter>* field = pickField();
    const int n = field ? static_cast<int>(field->myUnits().size()) : 0;
    if (auto* count = dynamic_cast<engine::Label*>(this->choLayer->getChildByTag(kCountTag)))
        count->setString(TextFormat::format("%i", {n}));
    engine::Node* okOff = this->choLayer->getChildByTag(kOkOffTag);
    engine::Menu* menu = pickMenu();
    engine::Node* ok = menu ? menu->getChildByTag(kOkTag) : nullptr;
    if (okOff && okOff->isVisible() != (n == 0)) okOff->setVisible(n == 0);
    if (ok) ok->setVisible(n > 0);
}
