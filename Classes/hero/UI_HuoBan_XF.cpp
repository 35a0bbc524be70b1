/*
 * Builds and runs a page that spends coins to replace a hero's xf_goods with a drawn item. initXF
 * lays the page out once and leaves it hidden; showUI binds a hero, refreshes the labels and
 * slides the page in, and closeUI slides it out until closeUICallBack unbinds the hero. A press of
 * the reroll button passes through mayReroll, the price check, the draw and a grant, and
 * applyReroll redraws the page only after the grant succeeded. The reroll count lives in
 * userSetting, so updateCZInfo reads it afresh instead of keeping a copy.
 */
#include "hero/UI_HuoBan_XF.h"

#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionTint.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelAlignment.h"
#include "engine/LayerColor.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/GameRecords.h"
#include "data/Game_Unpack.h"
#include "data/TextFormat.h"
#include "hero/FifthItemRules.h"
#include "hero/HeroActions.h"
#include "hero/HeroButton.h"
#include "hero/HeroItemPanel.h"
#include "hero/HuoBanHallHost.h"
#include "hero/HuoBanProHost.h"
#include "net/QuickPayTool.h"
#include "scene/SceneIds.h"
#include "tool/Tool.h"
#include "tool/UI_TV.h"

namespace {

const char* kTag = "UI_HuoBan_XF";
const engine::Color3B kWhite(255, 255, 255);

} // namespace

UI_HuoBan_XF* UI_HuoBan_XF::createHuoBanXF(HuoBanProHost* owner, HuoBanHallHost* host) {
    return engine::createWith<UI_HuoBan_XF>([owner, host](UI_HuoBan_XF& xf) {
        // Layer::init has to succeed before initXF adds children, and both owner pointers are set
        // by then.
        if (!xf.engine::Layer::init()) return false;
        xf.page = owner;
        xf.hall = host;
        return xf.initXF();
    });
}

// Covers a page destroyed while still shown, when closeUICallBack has not yet removed the blocker.
UI_HuoBan_XF::~UI_HuoBan_XF() { TouchListeners::remove(touchListener); }

// ---------------------------------------------------------------- building

bool UI_HuoBan_XF::initXF() {
    winSize = engine::Director::getInstance()->getWinSize();
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height), 0);
    panelLayer = engine::Layer::create();
    // The panel waits one window height below the screen; showUI slides it to (0, 0) and closeUI
    // sends it back here.
    panelLayer->setPosition(0, -winSize.height);
    addChild(panelLayer, 10);
    engine::Sprite* bar = nullptr;
    topLayer = HeroItemPanel::topBar(this, winSize, 11, &bar);

    engine::Sprite* bg = HeroButton::frame("huoban_xf_bg");
    bg->setPosition(winSize.width / 2, winSize.height / 2 - 10);
    panelLayer->addChild(bg, 0);
    // The buttons, labels, item layer and flash below are placed from this centre, so moving the
    // background moves them too.
    const engine::Vec2 at = bg->getPosition();
    const engine::Size bs = bg->getContentSize();

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    panelLayer->addChild(menu, 5);
    closeButton = HeroButton::make("menu_close", [this](engine::Ref* s) { closeUI(s); });
    closeButton->setPosition(at + engine::Vec2(bs.width / 2 - 20, bs.height / 2 - 20));
    rerollButton = HeroButton::make("huoban_xf_cz", [this](engine::Ref* s) { czXF(s); });
    rerollButton->setPosition(at + engine::Vec2(-170, 203.5f));
    menu->addChild(closeButton);
    menu->addChild(rerollButton);

    costLabel = Tool::getTxtLable("", 18, kWhite, engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
    // Anchored at its left edge, so a longer price grows away from the button; the count label is
    // anchored at its right edge and grows to the left.
    costLabel->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
    costLabel->setPosition(rerollButton->getPosition() + engine::Vec2(43, -2));
    panelLayer->addChild(costLabel, 6);
    countLabel = Tool::getTxtLableNoShaDow("", 25, engine::Color3B(255, 231, 133), engine::TextHAlignment::RIGHT,
                                           engine::TextVAlignment::TOP);
    countLabel->enableOutline(engine::Color4B(255, 0, 0, 255), 2);
    countLabel->setAnchorPoint(engine::Vec2(1.0f, 0.5f));
    countLabel->setPosition(at + engine::Vec2(272, 200));
    panelLayer->addChild(countLabel, 6);

    currentLayer = engine::Layer::create();
    currentLayer->setPosition(at + engine::Vec2(-262, 80.5f));
    panelLayer->addChild(currentLayer, 12);
    flash = HeroButton::frame("huoban_xf_dhsg");
    flash->setPosition(at + engine::Vec2(-1, 122));
    flash->setVisible(false);
    panelLayer->addChild(flash, 15);

    // The list holds pointers into npcGoodsInfoMap, not copies, so those entries must stay in
    // place as long as the page exists.
    for (auto& entry : npcGoodsInfoMap)
        if (entry.second.type == FifthItemRules::kFifthItemType) catalogueItems.push_back(&entry.second);
    std::sort(catalogueItems.begin(), catalogueItems.end(), Game_Unpack::npcGoodsSortByPZAndOtype);
    catalogue = UI_TV::create(engine::Size(535, 249), engine::Size(535, 72));
    if (catalogue) {
        catalogue->initNPCXFList(catalogueItems);
        catalogue->setPosition(at.x - 267.5f, bs.height / 2 - 202);
        // Paused because the page starts hidden; showUI resumes the list's touches and closeUI
        // pauses them again.
        catalogue->pauseTouch();
        panelLayer->addChild(catalogue, 10);
    }

    shownCoins = Game_Unpack::getMoney();
    coinStep = 10;
    coinLabel = HeroItemPanel::coinCount(topLayer, bar, shownCoins);
    // Stays disabled until showUI calls updateCZInfo, which decides from the current count.
    HeroButton::showEnabled(rerollButton, false);
    setVisible(false);
    return true;
}

// The count is taken before the reroll: 0 to 4 cost 5000, 5 to 9 cost 8000, 10 to 14 cost 12000,
// and 15 upward 20000. The fifth reroll (count 4) thus still costs 5000 and the sixth 8000.
int UI_HuoBan_XF::getCZMoney(int count) {
    if (count < 5) return 5000;
    if (count < 10) return 8000;
    if (count < 15) return 12000;
    return 20000;
}

// ---------------------------------------------------------------- showing

void UI_HuoBan_XF::showUI(FIGHT_NPC_INFO* shown) {
    if (!shown) return;
    hero = shown;
    // Covers one showing: applyReroll sets it and closeUICallBack reads it.
    changed = false;
    closing = false;
    Tool::playSoundEffect("a_UiTC");
    // The test keeps a second call on a page already shown from adding another blocker.
    if (!touchListener) touchListener = TouchListeners::blocker(this);
    shownCoins = Game_Unpack::getMoney();
    coinLabel->setString(Tool::int2str(shownCoins));
    // A fade still running from an earlier showing would otherwise play over the new hero's item.
    flash->stopAllActions();
    flash->setVisible(false);
    updateCZInfo();
    if (catalogue) catalogue->resumeTouch();
    setVisible(true);
    inputPro(currentLayer, hero->xf_goods);
    HeroActions::slide(topLayer, engine::Vec2(0, 0), kSlideTime);
    HeroActions::slide(panelLayer, engine::Vec2(0, 0), kSlideTime);
}

// At the maximum the price is hidden and the button disabled. czXF tests the limit again through
// mayReroll, so the rule does not rest on the button's state.
void UI_HuoBan_XF::updateCZInfo() {
    countLabel->setString(TextFormat::format("%i/%i", {userSetting.xf_num, MAX_HUOBAN_XF_NUM}));
    const bool more = userSetting.xf_num < MAX_HUOBAN_XF_NUM;
    costLabel->setString(Tool::int2str(getCZMoney(userSetting.xf_num)));
    costLabel->setVisible(more);
    HeroButton::showEnabled(rerollButton, more);
}

// shownCoins is a display value that may lag behind the purse, which is why czXF compares the
// price with getMoney instead.
void UI_HuoBan_XF::rollLabels() { Tool::tbNumberData(shownCoins, coinStep, 20, 5, Game_Unpack::getMoney(), coinLabel, -1); }

// ---------------------------------------------------------------- rerolling

bool UI_HuoBan_XF::mayReroll() const {
    if (!hero || userSetting.xf_num >= MAX_HUOBAN_XF_NUM) return false;
    // The cap must exceed kChaptersAbove: 5 still refuses, 6 passes. A missing hall refuses as
    // well.
    if (!hall || hall->getLevelCap() <= kChaptersAbove) return false;
    if (hero->hp_lvl < kTopLevel || hero->atk_lvl < kTopLevel || hero->def_lvl < kTopLevel ||
        hero->tx_lvl < kTopLevel)
        return false;
    // Without any fifth item there is nothing to draw, and nothing is paid.
    return FifthItemRules::drawRange(FifthItemRules::stockedGrades()) > 0;
}

void UI_HuoBan_XF::czXF(engine::Ref*) {
    if (!mayReroll()) return;
    Tool::playSoundEffect("a_TouchButton");
    // Read before the order raises xf_num: with 4 rerolls done this one costs 5000, and the label
    // shows 8000 afterwards.
    const int cost = getCZMoney(userSetting.xf_num);
    if (Game_Unpack::getMoney() < cost) {
        Tool::showQuickPayUI(this, 0, SceneId::kPartnerHall, -1, -1);
        return;
    }
    // Drawing comes before any charge, so a draw that yields nothing ends here with no coins
    // taken.
    NPC_GOODS_INFO* drawn = FifthItemRules::draw();
    if (!drawn) return;
    Game_Unpack::GrantOrder order("fifth-item reroll");
    order.charge(Game_Unpack::GrantCoins, cost);
    order.settings([](USER_SETTING& s) { s.xf_num += 1; });
    // The marker gets plain ids and the commit step its own record pointer, so neither depends on
    // the hero member, which closeUICallBack sets to null.
    const int heroId = hero->id;
    const int goodsId = drawn->id;
    order.marker([heroId, goodsId] { return Game_Unpack::updateUserXF(heroId, goodsId); });
    FIGHT_NPC_INFO* record = hero;
    // The hero in memory changes only in the commit step, so a failed grant leaves the old item
    // showing. xf_arm and xf_goods must change together, as one is the id of the other.
    order.onCommit([record, drawn] {
        record->xf_arm = drawn->id;
        record->xf_goods = drawn;
    });
    const Game_Unpack::GrantOutcome outcome = Game_Unpack::grant(order);
    // The grant makes its own decision about the coins, so a shortage can be reported here despite
    // the check above; both lead to the same top-up.
    if (outcome == Game_Unpack::GrantOutcome::Short) {
        Tool::showQuickPayUI(this, 0, SceneId::kPartnerHall, -1, -1);
        return;
    }
    if (outcome != Game_Unpack::GrantOutcome::Granted) {
        PLOG_E(kTag, "the reroll of hero %i was not saved; nothing paid", heroId);
        return;
    }
    applyReroll(drawn);
}

void UI_HuoBan_XF::applyReroll(NPC_GOODS_INFO* drawn) {
    changed = true;
    updateCZInfo();
    inputPro(currentLayer, drawn);
    playFlash();
}

void UI_HuoBan_XF::playFlash() {
    // Stopping the old fade first keeps its final callback from hiding a flash that has just been
    // restarted.
    flash->stopAllActions();
    flash->setVisible(true);
    flash->setOpacity(255);
    flash->runAction(engine::Sequence::create(engine::FadeTo::create(kFlashTime, 0),
                                              engine::CallFuncN::create([this](engine::Node* n) { displayDHSP(n); }),
                                              nullptr));
}

void UI_HuoBan_XF::displayDHSP(engine::Node* node) {
    if (!node) return;
    node->setVisible(false);
    // The fade ended at opacity 0; restoring it leaves the hidden sprite ready to be shown again.
    node->setOpacity(255);
}

// ---------------------------------------------------------------- closing

void UI_HuoBan_XF::closeUI(engine::Ref*) {
    // Further presses during the slide are ignored, so the sound and the callback are not started
    // twice.
    if (!isVisible() || closing) return;
    closing = true;
    Tool::playSoundEffect("a_TouchButton");
    if (catalogue) catalogue->pauseTouch();
    HeroActions::slide(topLayer, engine::Vec2(0, 100), kSlideTime);
    // Only this slide carries the callback, so the closing work runs once although two layers
    // move.
    HeroActions::slide(panelLayer, engine::Vec2(0, -winSize.height), kSlideTime, [this] { closeUICallBack(); });
}

void UI_HuoBan_XF::closeUICallBack() {
    // Without a hero mayReroll refuses, so czXF does nothing until a hero is set again.
    hero = nullptr;
    TouchListeners::remove(touchListener);
    if (changed) {
        // Cleared before the call, so one closing refreshes the property page at most once, and a
        // showing without a reroll skips it.
        changed = false;
        if (page) page->changeNPCContent();
    }
    setVisible(false);
    closing = false;
}

engine::Color3B UI_HuoBan_XF::getColor(int grade) {
    switch (grade) {
    case 0: return engine::Color3B(255, 255, 255);
    case 1: return engine::Color3B(42, 255, 0);
    case 2: return engine::Color3B(0, 127, 255);
    case 3: return engine::Color3B(255, 0, 230);
    case 4: return engine::Color3B(255, 132, 0);
    case 5: return engine::Color3B(255, 255, 0);
    default: return engine::Color3B(145, 145, 145);
    }
}

// Depends only on its arguments, so any layer can be filled. Null goods still produce a full row:
// the placeholder name in grey, since grade -1 falls to getColor's default, and four zero values.
engine::Layer* UI_HuoBan_XF::inputPro(engine::Layer* layer, NPC_GOODS_INFO* goods) {
    if (!layer) return nullptr;
    layer->removeAllChildrenWithCleanup(true);
    std::string name = Tool::getString("STR_TS_XF_NULL");
    int grade = -1;
    int values[4] = {0, 0, 0, 0};
    if (goods) {
        name = goods->name;
        grade = goods->pz;
        // Fractions become whole percentages, cut and not rounded: 0.125 gives 12.5 and is written
        // as 12.
        values[0] = static_cast<int>(goods->hp_b * 100.0f);
        values[1] = static_cast<int>(goods->ap_b * 100.0f);
        values[2] = static_cast<int>(goods->def_b * 100.0f);
        values[3] = static_cast<int>(goods->tx_b * 100.0f);
    }
    const float nameY = 29.0f;
    if (engine::Label* label = Tool::getTxtLableNoShaDow(name, 25, getColor(grade), engine::TextHAlignment::CENTER,
                                                         engine::TextVAlignment::TOP)) {
        label->setPosition(65, nameY);
        layer->addChild(label);
    }
    const char* keys[4] = {"XF_INFO_TS_HP", "XF_INFO_TS_AP", "XF_INFO_TS_DEF", "XF_INFO_TS_TX"};
    for (int i = 0; i < 4; ++i) {
        // Four columns 97 apart, at x 180, 277, 374 and 471.
        const engine::Vec2 at(180.0f + 97.0f * i, nameY + 1);
        const std::string text = Tool::getStringFormat(keys[i], {values[i]});
        if (engine::Label* line = Tool::getTxtLableNoShaDow(text, 22, engine::Color3B(56, 35, 23),
                                                            engine::TextHAlignment::CENTER,
                                                            engine::TextVAlignment::TOP)) {
            line->enableShadow(engine::Color4B(47, 24, 56, 155), engine::Size(0, -1));
            line->setPosition(at);
            layer->addChild(line);
        }
        // A value below one percent gets a plate at z-order 2, over its text at 0. A fraction of
        // 0.005 is cut to 0 and is covered too.
        if (values[i] < 1) {
            if (engine::Sprite* plate = engine::Sprite::createWithSpriteFrameName("huoban_xf_p_bg.png")) {
                plate->setPosition(at.x, at.y - 0.25f);
                layer->addChild(plate, 2);
            }
        }
    }
    return layer;
}
