// Forging on the forge screen: the two ways of forging (each one grant of
// the user database, memory after its commit), the input blocker while the
// forging plays, the blacksmith's movements and the stars it awards.
#include "hero/Scene_DZ.h"

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Director.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "hero/HeroActions.h"
#include "scene/SceneIds.h"
#include "tool/TouchListeners.h"
#include "hero/HeroMovement.h"
#include "hero/UI_DZ_EXP.h"
#include "hero/UI_Goods_Content.h"
#include "net/QuickPayTool.h"
#include "tool/Tool.h"
#include "tool/UI_TV.h"

namespace {

const char* kTag = "Scene_DZ";
constexpr int kStars = 5;

// Movements whose end the forge waits for.
bool awaited(int id) {
    // The ids left out here, such as idle and SMITH_READY_END, are simply started by
    // setNPCArmatureID, and no step follows their end.
    return id == Scene_DZ::SMITH_SHAKE || id == Scene_DZ::SMITH_NOD || id == Scene_DZ::SMITH_NORMAL ||
           id == Scene_DZ::SMITH_MASTER || id == Scene_DZ::SMITH_READY;
}

// The item's row as it will be saved.
USER_GOODS_INFO forgedCopy(const USER_GOODS_INFO& item, int level, int exp) {
    USER_GOODS_INFO copy = item;
    copy.lvl = level;
    copy.exp = exp;
    return copy;
}

} // namespace

// Adds the item's row as the last marker of the caller's order, so the price, the melted materials
// and the new level are written together or not at all. It works on a copy: editGoods keeps its
// old values here, and both callers change it after this returns true. The currency goes on to the
// top-up dialog, 0 for coins and 1 for premium.
bool Scene_DZ::forge(Game_Unpack::GrantOrder& order, int currency, int level, int exp) {
    USER_GOODS_INFO saved = forgedCopy(*editGoods, level, exp);
    order.marker([saved]() mutable { return Game_Unpack::updateDZGoodsInfo(&saved); });
    const Game_Unpack::GrantOutcome outcome = Game_Unpack::grant(order);
    if (outcome == Game_Unpack::GrantOutcome::Short) Tool::showQuickPayUI(this, currency, SceneId::kForge, -1, -1);
    if (outcome == Game_Unpack::GrantOutcome::Granted) return true;
    PLOG_E(kTag, "item %i was not forged; nothing changed", editGoods->id);
    return false;
}

// ---------------------------------------------------------------- normal forging

void Scene_DZ::touchPTDZMenu(engine::Ref*) {
    const int price = ptPrice;
    if (price < 1 || !editGoods || !bar) return;
    if (Game_Unpack::getMoney() < price) {
        Tool::showQuickPayUI(this, 0, SceneId::kForge, -1, -1);
        return;
    }
    // The bar's provisional level and experience become the result. They are read before setAddExp
    // and setShown change the bar.
    const int level = bar->getTmpLvl();
    const int exp = bar->getTmpExp();
    const std::vector<int> ticked = tickedMaterials();
    Game_Unpack::GrantOrder order("normal forging");
    order.charge(Game_Unpack::GrantCoins, price);
    for (int index : ticked) {
        // The marker holds the bare id, so the removal does not depend on the materials list when
        // the order runs.
        const int id = materials[static_cast<size_t>(index)].goods->id;
        order.marker([id] { return Game_Unpack::removeUserGoods(id); });
    }
    if (!forge(order, 0, level, exp)) return;
    Tool::playSoundEffect("dz_PTDZ");
    editGoods->lvl = level;
    editGoods->exp = exp;
    bar->setAddExp(0);
    bar->setShown(exp, level);
    // Uses the indexes taken before the grant, so the cells hidden are those whose goods were just
    // removed.
    hiddenChoGoodsInfo(ticked);
    // The blocker must go on before the movement starts. A movement that cannot play counts as
    // ended inside setNPCArmatureID, and that path can reach removeLayerNoTouch at once; a blocker
    // added afterwards would stay on.
    addLayerNoTouch();
    setNPCArmatureID(SMITH_NORMAL);
}

void Scene_DZ::hiddenChoGoodsInfo(const std::vector<int>& ticked) {
    if (!materialList) return;
    for (int index : ticked) materialList->dzGoodsInfoHidden(materialList->getCell(index));
}

// ---------------------------------------------------------------- master forging

void Scene_DZ::touchDSDZMenu(engine::Ref*) {
    const int price = dsPrice;
    if (price < 1 || !editGoods || !bar || editGoods->lvl >= kMaxLevel) return;
    if (Game_Unpack::getGold() < price) {
        Tool::showQuickPayUI(this, 1, SceneId::kForge, -1, -1);
        return;
    }
    // Master forging gives exactly one level and drops the experience already gathered: level 2
    // with 70 experience becomes level 3 with 0. The old pair is kept for the bar, which has to
    // start from it.
    const int oldLevel = editGoods->lvl;
    const int oldExp = editGoods->exp;
    Game_Unpack::GrantOrder order("master forging");
    order.charge(Game_Unpack::GrantPremium, price);
    if (!forge(order, 1, oldLevel + 1, 0)) return;
    Tool::playSoundEffect("dz_DSDZ");
    // Ticked materials are not part of this order, so they are unticked rather than hidden and
    // stay available.
    if (materialList) {
        for (int index : tickedMaterials()) materialList->updateDZGoodsCho(materialList->getCell(index), 0);
    }
    updateDZTSFont(0, kNoMaterial);
    // The bar starts from the item's own state before it changes.
    bar->showExp(editGoods);
    // Experience comes first and level second in both calls: the target is the new level with 0,
    // the starting display is the old pair.
    bar->setTmp(0, oldLevel + 1);
    bar->setShown(oldExp, oldLevel);
    editGoods->lvl = oldLevel + 1;
    editGoods->exp = 0;
    bar->setDSWait(UI_DZ_EXP::kDSWaitMs);
    updateTmpEditGoodsInfoStar(oldLevel, oldLevel);
    // The old level is passed separately because editGoods already carries the new one.
    if (content) content->showStarCont(editGoods, oldLevel);
    addLayerNoTouch();
    setNPCArmatureID(SMITH_MASTER);
}

// ---------------------------------------------------------------- the end of a forging

void Scene_DZ::showStarArmAndHiddenTmpStar(int kind, int level) {
    // Stars light up one after another: with a base level of 2 and a new level of 4, index 2
    // starts at once and index 3 after 0.2 seconds. When the level has not risen above the base,
    // the loop does nothing and the rest still runs.
    int k = 0;
    for (int i = starBaseLvl; i < level && i < kStars; ++i, ++k) starArmRunToAction(i, 0.2f * static_cast<float>(k));
    for (int i = 0; i < kStars; ++i) showTSDZGoodsAction(getChildByTag(kTmpStarTag + i), false, true);
    // Kind 0 is normal forging, which used up materials, so the list is rebuilt. Master forging
    // passes 1 and keeps it.
    if (kind == 0) initChoTV(true);
    removeLayerNoTouch();
    showRestingPrices();
}

void Scene_DZ::starArmRunToAction(int index, float delay) {
    auto* effect = dynamic_cast<engine::Armature*>(getChildByTag(kStarArmTag + index));
    if (!effect) {
        // Without an effect the star is shown directly, so the awarded level is still visible.
        if (engine::Node* star = getChildByTag(kStarTag + index)) {
            star->setVisible(true);
            star->setOpacity(255);
        }
        return;
    }
    effect->setVisible(true);
    effect->stopAllActions();
    // If "b" cannot play, its end is reported by hand, because starArmCheck is what reveals the
    // star.
    effect->runAction(engine::Sequence::create(engine::DelayTime::create(delay), engine::CallFunc::create([this, effect] {
                                                   if (!HeroMovement::playToEnd(effect, "b"))
                                                       starArmCheck(effect, engine::MovementEventType::COMPLETE, "b");
                                               }),
                                               nullptr));
}

void Scene_DZ::starArmCheck(engine::Armature* effect, engine::MovementEventType event, const std::string& movement) {
    if (event != engine::MovementEventType::COMPLETE || !effect) return;
    if (movement == "b") {
        // Effect and star tags differ by 200, so effect 2203 belongs to star 2003. The star
        // appears between the opening movement "b" and the closing "e"; when "e" ends, the effect
        // is hidden by the last line.
        if (engine::Node* star = getChildByTag(effect->getTag() - (kStarArmTag - kStarTag))) {
            star->stopAllActions();
            star->setVisible(true);
            star->setOpacity(255);
        }
        if (!HeroMovement::playToEnd(effect, "e")) effect->setVisible(false);
        return;
    }
    effect->setVisible(false);
}

// ---------------------------------------------------------------- input blocker

void Scene_DZ::addLayerNoTouch() {
    // The handle doubles as the flag: while it is set, another call adds no second listener.
    if (!blockListener) blockListener = TouchListeners::blocker(blocker);
}

void Scene_DZ::removeLayerNoTouch() { TouchListeners::remove(blockListener); }

// ---------------------------------------------------------------- the blacksmith

void Scene_DZ::setNPCArmatureID(int id) {
    if (id == smithId) return;
    // Stored before playing, because a movement that cannot end re-enters this method through
    // tieJiangArmCheck. Storing it later would overwrite the id set by that inner call.
    smithId = id;
    const char* movement = smithMovement(id);
    if (!awaited(id)) {
        if (smith) smith->getAnimation()->play(movement);
        return;
    }
    // A movement that cannot end is taken as ended at once, so no flow
    // waits for it (and the input blocker always comes off).
    if (!HeroMovement::playToEnd(smith, movement))
        tieJiangArmCheck(smith, engine::MovementEventType::COMPLETE, movement);
}

void Scene_DZ::tieJiangArmCheck(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    if (event != engine::MovementEventType::COMPLETE) return;
    if (movement == "z_dt" || movement == "z_yt") {
        const int next = queuedSmith != 0 ? queuedSmith : SMITH_IDLE;
        // Cleared before the next movement starts, as that one may end at once and come back here,
        // where it would take the same entry again.
        queuedSmith = 0;
        setNPCArmatureID(next);
    } else if (movement == "z_zbdz_b") {
        setNPCArmatureID(SMITH_READY_END);
    } else if (movement == "z_ptdz_b") {
        // The bar takes over from here and the blacksmith goes idle. With no bar the stars are
        // awarded directly, which also lifts the blocker; editGoods already holds the new level by
        // then.
        if (bar)
            bar->playEffect("b");
        else
            showStarArmAndHiddenTmpStar(0, editGoods ? editGoods->lvl : 0);
        setNPCArmatureID(SMITH_IDLE);
    } else if (movement == "z_dsdz_b") {
        if (bar)
            bar->startDSExp();
        else
            showStarArmAndHiddenTmpStar(1, editGoods ? editGoods->lvl : 0);
        setNPCArmatureID(SMITH_IDLE);
    }
}
