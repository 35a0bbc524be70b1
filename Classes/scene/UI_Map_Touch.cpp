// The chapter map's scrolling, touches and stage entry: the scroll limits
// (never past the lock chapter's right edge), flings from the drag node, the
// tutorial's hold, the rain's lightning, taps on map characters and stages,
// and the decision that starts a battle (stamina, then the team's level).
#include "scene/UI_Map.h"

#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/Animate.h"
#include "engine/Armature.h"
#include "engine/LayerColor.h"
#include "engine/Rect.h"
#include "engine/ScrollView.h"
#include "engine/Sequence.h"
#include "engine/SpriteBatchNode.h"
#include "engine/Touch.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "scene/MapHost.h"
#include "tool/AnimatePacker.h"
#include "tool/AwaitedMovement.h"
#include "tool/DragNode.h"
#include "tool/TouchListeners.h"
#include "tool/Singleton.h"
#include "tool/Tool.h"

namespace {

const char* kTag = "UI_Map";

// The node's rectangle around its position (the map's nodes are centred).
bool nodeHit(const engine::Node* node, const engine::Vec2& p) {
    // The position is in the parent's coordinates, so p must be in that space too; the callers
    // pass map-layer points. A node of 80 by 60 at (200, 100) covers x 160 to 240 and y 70 to 130.
    const engine::Size& s = node->getContentSize();
    const engine::Vec2& c = node->getPosition();
    return engine::Rect(c.x - s.width / 2, c.y - s.height / 2, s.width, s.height).containsPoint(p);
}

} // namespace

// ---------------------------------------------------------------- entering and leaving the scene

void UI_Map::onEnter() {
    engine::Layer::onEnter();
    // The test keeps one listener per map, so a press is not handled twice.
    if (!touchListener) touchListener = TouchListeners::addOwn(this, true);
}

void UI_Map::onExit() {
    unscheduleAllCallbacks();
    TouchListeners::remove(touchListener);
    // A press cut off by leaving must not keep its stage for a later touch.
    resetTouch();
    engine::Layer::onExit();
}

// ---------------------------------------------------------------- scrolling

void UI_Map::scrollViewDidScroll(engine::ScrollView* view) {
    if (!view || view != scrollView) return;
    const engine::Vec2 o = view->getContentOffset();
    bool corrected = true;
    // Offsets run from minScrollX, which is zero or below, up to 0. At x 15 the map would show a
    // gap on its left and is put back to 0; a corrected offset passes these tests when it comes
    // round again.
    if (o.x < minScrollX)
        view->setContentOffset(engine::Vec2(minScrollX, o.y), false);
    else if (o.x > 0.0f || o.y > 0.0f)
        view->setContentOffset(engine::Vec2(std::min(o.x, 0.0f), std::min(o.y, 0.0f)), false);
    else
        corrected = false;
    // A fling still running would push against the limit again on its next step.
    if (corrected && dragNode) dragNode->stopAutoScrollChildren();
}

void UI_Map::scrollViewMove(float dx, float dy) {
    if (!scrollView) return;
    // The step is not limited here; scrollViewDidScroll holds the limits.
    scrollView->setContentOffset(scrollView->getContentOffset() + engine::Vec2(dx, dy), false);
}

void UI_Map::updateHelpStateTouch(bool held) {
    // Both the scroll view and the drag node can move the map, so both are locked. The touch
    // handlers do not read this flag, so stages can still be tapped.
    heldByHelp_ = held;
    if (scrollView) scrollView->setTouchEnabled(!held);
    if (dragNode) dragNode->isLock = held;
}

// ---------------------------------------------------------------- lightning

void UI_Map::knmsSD(float dt) {
    if (sdTimeCount < sdTime) {
        // dt is in seconds and the counter in whole milliseconds: 0.5 adds 500. The tick that
        // reaches sdTime falls through and flashes at once.
        sdTimeCount += static_cast<int>(dt * 1000);
        if (sdTimeCount < sdTime) return;
    }
    if (weatherLayer) {
        // A sequence stopped halfway can leave any opacity, so the layer returns to weatherAlpha
        // before the new flash, which takes 3.44 seconds in all.
        weatherLayer->stopAllActions();
        weatherLayer->setOpacity(static_cast<uint8_t>(weatherAlpha));
        weatherLayer->runAction(engine::Sequence::create(
            engine::FadeTo::create(0.02f, 25), engine::DelayTime::create(0.4f), engine::FadeTo::create(0.2f, 50),
            engine::FadeTo::create(0.02f, 0), engine::DelayTime::create(0.8f), engine::FadeTo::create(2.0f, 50),
            nullptr));
    }
    // A new wait is rolled after each flash: a roll of 3 gives 15000 ms.
    sdTime = 12000 + Tool::random(10) * 1000;
    sdTimeCount = 0;
}

// ---------------------------------------------------------------- touches

bool UI_Map::onTouchBegan(engine::Touch* touch, engine::Event*) {
    touchBeginPos = touch->getLocation();
    isTouchMoved = false;
    touchCkInfo = nullptr;
    if (dragNode) dragNode->handlePressLogic(touchBeginPos);
    // The map layer moves with scrolling, so the window point is converted before it is compared
    // with nodes. Characters come first: one that takes the tap keeps the stage under it from
    // being picked.
    const engine::Vec2 p = mapLayer->convertToNodeSpace(touchBeginPos);
    if (!touchMapNPC(p)) touchStage(p);
    return true;
}

void UI_Map::onTouchMoved(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 at = touch->getLocation();
    // The flag stays set until the touch ends, so a finger that returns to its start still counts
    // as a drag.
    if (std::fabs(at.x - touchBeginPos.x) >= kTapSlop || std::fabs(at.y - touchBeginPos.y) >= kTapSlop)
        isTouchMoved = true;
}

void UI_Map::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The stage is copied out so that the touch state can be cleared before decideEntry runs. A
    // drag drops it; a tap revokes the press, so the drag node gets no release to fling from.
    CK_INFO* stage = touchCkInfo;
    if (isTouchMoved) {
        if (dragNode) dragNode->handleReleaseLogic(touch->getLocation());
        stage = nullptr;
    } else if (dragNode) {
        dragNode->revokePressLogic();
    }
    isTouchMoved = false;
    touchCkInfo = nullptr;
    if (stage) decideEntry(stage);
}

void UI_Map::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (dragNode) dragNode->revokePressLogic();
    resetTouch();
}

void UI_Map::resetTouch() {
    isTouchMoved = false;
    touchCkInfo = nullptr;
}

bool UI_Map::touchMapNPC(const engine::Vec2& p) {
    if (!npcBatchNode) return false;
    for (engine::Node* child : npcBatchNode->getChildren()) {
        if (!nodeHit(child, p)) continue;
        const MAP_NPC_ARMATURE* record = nullptr;
        for (const MAP_NPC_ARMATURE& npc : mapNPCArmatureList)
            if (npc.id == child->getTag()) {
                record = &npc;
                break;
            }
        // A character that takes no touches does not stop the search: others under the finger, and
        // then the stages, still get their turn.
        if (!record || record->touch == 0) continue;
        child->stopAllActions();
        char name[32];
        std::snprintf(name, sizeof(name), "m_ck_na_%i", record->pid);
        if (engine::Animate* animate = Singleton<AnimatePacker>::getInstance()->getAnimate(name, false))
            child->runAction(animate);
        // The tap is used up even when no animation was found for the name.
        return true;
    }
    return false;
}

bool UI_Map::touchStage(const engine::Vec2& p) {
    for (CK_INFO& stage : ckInfoList) {
        const engine::Vec2 point = getCKPoint(&stage);
        // This cheap distance test spares the node lookup for stages far from the finger.
        if (std::fabs(point.x - p.x) > kStageReach || std::fabs(point.y - p.y) > kStageReach) continue;
        engine::Node* node = stageNode(&stage);
        if (!node || !nodeHit(node, p)) continue;
        Tool::playSoundEffect("a_TouchButton");
        // The pointer leads into ckInfoList, so that list must not be rebuilt while a touch is
        // pending.
        touchCkInfo = &stage;
        if (touchArm) {
            touchArm->setPosition(point);
            touchArm->setVisible(true);
            // Without a movement no COMPLETE event would reach touchArmCheck to hide the figure,
            // so it is hidden here.
            if (!AwaitedMovement::playFirst(touchArm, kTag)) touchArm->setVisible(false);
        }
        return true;
    }
    return false;
}

void UI_Map::touchArmCheck(engine::Armature*, engine::MovementEventType event, const std::string&) {
    if (event == engine::MovementEventType::COMPLETE && touchArm) touchArm->setVisible(false);
}

// ---------------------------------------------------------------- stage entry

void UI_Map::decideEntry(CK_INFO* stage) {
    if (!host_) return;
    const USER_CK_INFO* row = Game_Unpack::getUserCKInfo(stage->id);
    // The mode picks which state counts, and -1 stands for a missing row. Only 1 and 2 let the
    // player in; in hard mode a missing row brings a hint, while state 0 is refused silently.
    const int s = row ? (isHard ? row->kstate : row->state) : -1;
    if (s != 1 && s != 2) {
        if (isHard && s == -1) host_->addWorldMenuTS(0, 3);
        return;
    }
    // Stamina equal to the cost is enough.
    if (Game_Unpack::getTLZ() < ATK_CK_NED_TLZ) {
        host_->showTLZNoFull();
        return;
    }
    // The level warning holds the player back once per stage: the mark set below lets the next tap
    // through. Hard mode has no such check.
    if (!isHard && stage->tz_ned_lvl_num >= 1 && !ckLvlTSMap.count(stage->id)) {
        std::vector<FIGHT_NPC_INFO> owned;
        for (const FIGHT_NPC_INFO& hero : host_->getNPCList())
            if (hero.owned) owned.push_back(hero);
        if (!Game_Unpack::checkTZCkInfoNedLvl(host_->getMaxProLvl(), stage, owned)) {
            ckLvlTSMap[stage->id] = true;
            host_->tsTZCkNedLvlUp(stage->tz_ned_lvl_num);
            return;
        }
    }
    Tool::stopBackGroundMusic();
    (isHard ? userSetting.touch_kck_id : userSetting.touch_ck_id) = stage->id;
    Game_Unpack::tbUserSetting();
    host_->enterStage(stage);
}
