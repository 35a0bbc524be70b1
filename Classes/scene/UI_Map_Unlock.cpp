// The chapter map's presentations of what a won battle opened: a chapter
// behind the lock cloud (cloud away, the view moves on, the chapter becomes
// active), then the stage (its effect or its boss waking, the figure's walk,
// the stage saved as current) and the hints the hub shows for some stages
// and chapter counts. The hub's blocker is up from the start of a sequence
// to its end; a movement that is missing or loops is logged and skipped, so
// every sequence ends.
#include "scene/UI_Map.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "log/PlatformLog.h"
#include "engine/ScrollView.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/SpriteBatchNode.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/ToolBridge.h"
#include "scene/MapHost.h"
#include "tool/AwaitedMovement.h"
#include "tool/Tool.h"

namespace {

const char* kTag = "UI_Map";

bool isIconStage(const CK_INFO* stage) { return stage->type >= 0 && stage->type <= 2; }

const char* openingMovement(int type) {
    switch (type) {
    case 1: return "e";
    case 2: return "e_1";
    default: return "e_2";
    }
}

const char* iconFrameFile(int type) {
    switch (type) {
    case 1: return "m_ck_ts_tb.png";
    case 2: return "m_ck_w_tb.png";
    default: return "m_ck_nor_tb.png";
    }
}

bool completed(engine::MovementEventType event) { return event == engine::MovementEventType::COMPLETE; }

} // namespace

// ---------------------------------------------------------------- the scan

void UI_Map::updatePassCk(float) {
    // After an arrival bonus the blocker is down before the walk ends: the
    // next presentation waits for the figure.
    if (walking_) return;
    CK_INFO* found = nullptr;
    for (const USER_CK_INFO& row : game_pc.userCKList) {
        const int s = isHard ? row.kstate : row.state;
        if (s != 0) continue;
        found = Game_Unpack::getCKInfo(row.id);
        if (found && !canOpenChapterOf(found)) found = nullptr;
        if (found) break;
    }
    if (found) {
        const USER_MAP_INFO* chapter = Game_Unpack::getUserMapInfo(found->map_id);
        if (chapter && chapter->state != 0)
            presentStage(found);
        else
            openChapter(found, chapter != nullptr);
    }
    if (isMapJH && host_ && !host_->isNoTouchLayerOn()) {
        updateWorldUnlockMenu();
        isMapJH = false;
    }
}

void UI_Map::presentStage(CK_INFO* stage) {
    if (!isIconStage(stage) && stage->type != 20) {
        // Nothing shows the opening of such a stage: it becomes current at once.
        PLOG_W(kTag, "stage %d of type %d has no presentation; it is made current", stage->id, stage->type);
        saveCurrent(stage);
        return;
    }
    jhCkInfo = stage;
    walking_ = false;
    if (host_) host_->updateNoTouchLayer(true);
    if (stage->type == 20) {
        Tool::playSoundEffect("w_BossCKUnlock");
        auto* boss = dynamic_cast<engine::Armature*>(stageNode(stage));
        if (!AwaitedMovement::play(boss, "b", kTag)) startWalk(stage);
        return;
    }
    engine::Node* icon = stageNode(stage);
    if (icon) icon->setVisible(false);
    Tool::playSoundEffect("w_CKUnlock");
    if (judianArm) {
        judianArm->setPosition(icon ? icon->getPosition() : getCKPoint(stage));
        judianArm->setVisible(true);
    }
    if (!AwaitedMovement::playFirst(judianArm, kTag)) finishIconOpening();
}

void UI_Map::openChapter(const CK_INFO* stage, bool hasRow) {
    if (!hasRow) Game_Unpack::insertUserMap(stage->map_id);
    if (host_) host_->updateNoTouchLayer(true);
    Tool::playSoundEffect("w_MapUnlock");
    if (AwaitedMovement::play(cloudLockArm, "b_2", kTag)) return;
    if (cloudLockArm) cloudLockArm->setVisible(false);
    cloudMoveToNewMap();
}

// A stage whose chapter is not active yet is presented after the cloud has
// left that chapter's picture: without a picture on the strip it never can.
bool UI_Map::canOpenChapterOf(const CK_INFO* stage) {
    const USER_MAP_INFO* chapter = Game_Unpack::getUserMapInfo(stage->map_id);
    if (chapter && chapter->state != 0) return true;
    if (mapLayer && mapLayer->getChildByTag(stage->map_id + kChapterTagBase)) return true;
    if (unplaceable_.insert(stage->id).second)
        PLOG_W(kTag, "stage %d lies in chapter %d, which is not on the map; it is not presented", stage->id,
               stage->map_id);
    return false;
}

engine::Node* UI_Map::stageNode(const CK_INFO* stage) const {
    const int tag = stage->id + kStageTagBase;
    if (isIconStage(stage)) return ckBatchNode ? ckBatchNode->getChildByTag(tag) : nullptr;
    return mapLayer ? mapLayer->getChildByTag(tag) : nullptr;
}

// ---------------------------------------------------------------- stage openings

void UI_Map::norCKArmCheck(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    if (!completed(event) || !jhCkInfo || walking_) return;
    if (movement == "b") {
        if (!AwaitedMovement::play(judianArm, openingMovement(jhCkInfo->type), kTag)) finishIconOpening();
        return;
    }
    finishIconOpening();
}

void UI_Map::finishIconOpening() {
    CK_INFO* stage = jhCkInfo;
    if (!stage || walking_) return;
    if (auto* icon = dynamic_cast<engine::Sprite*>(stageNode(stage))) {
        icon->setSpriteFrame(iconFrameFile(stage->type));
        icon->setVisible(true);
    }
    if (judianArm) judianArm->setVisible(false);
    startWalk(stage);
    drawCKStar(stage, 0, getCKPoint(stage), true);
}

// Only the figure of the stage being presented wakes, and only once.
void UI_Map::bossCKArmCheck(engine::Armature* armature, engine::MovementEventType event, const std::string&) {
    if (!completed(event) || !jhCkInfo || walking_) return;
    if (!armature || armature->getTag() != jhCkInfo->id + kStageTagBase) return;
    startWalk(jhCkInfo);
}

// ---------------------------------------------------------------- the walk

void UI_Map::startWalk(CK_INFO* stage) {
    walking_ = true;
    if (stage->type == 20) {
        if (auto* boss = dynamic_cast<engine::Armature*>(stageNode(stage))) boss->getAnimation()->play("e");
        drawCKStar(stage, 0, getCKPoint(stage), true);
    }
    const engine::Vec2 target = getCKPoint(stage);
    if (!headArm) {
        headMoveCallBack();
        return;
    }
    // A figure that stood nowhere starts on the stage itself.
    if (!isHeadSet) {
        headArm->setPosition(target);
        isHeadSet = true;
    }
    headArm->getAnimation()->playWithIndex(1);
    headArm->setScaleX(target.x < headArm->getPositionX() ? -1.0f : 1.0f);
    headArm->runAction(engine::Sequence::create(engine::MoveTo::create(headMoveTime, target),
                                                engine::CallFunc::create([this] { headMoveCallBack(); }), nullptr));
}

void UI_Map::headMoveCallBack() {
    if (headArm) headArm->setScaleX(1.0f);
    updateCKStateJH();
    if (headArm) headArm->getAnimation()->playWithIndex(0);
}

void UI_Map::updateCKStateJH() {
    CK_INFO* stage = jhCkInfo;
    // The presentation is over: nothing may act on it any more.
    jhCkInfo = nullptr;
    walking_ = false;
    if (!stage) return;
    saveCurrent(stage);
    if (isHard) return;
    if (host_) host_->checkHelp();
    Tool::tbEventToTalkingData(0, stage->id);
    stageHints(stage->id);
}

void UI_Map::saveCurrent(CK_INFO* stage) {
    if (USER_CK_INFO* row = Game_Unpack::getUserCKInfo(stage->id)) {
        (isHard ? row->kstate : row->state) = 1;
        Game_Unpack::updateUserCKState(row);
    }
    if (host_) host_->updateNoTouchLayer(false);
}

void UI_Map::stageHints(int stageId) {
    if (!host_) return;
    switch (stageId) {
    case 8:
        host_->setPVPUnlocked(true);
        host_->updateTCMenuRedTS();
        host_->addWorldMenuTS(1, 4);
        break;
    case 7: host_->addWorldMenuTS(1, 7); break;
    case 4: host_->addWorldNextGNTS(1); break;
    case 9: host_->addWorldNextGNTS(3); break;
    case 11: host_->addWorldNextGNTS(4); break;
    case 6:
        fightLoseTSGetLBNum = 0;
        if (userSetting.pay_b_lb == 0)
            host_->menuPayBLB(nullptr);
        else if (userSetting.pay_s_lb == 0)
            host_->menuPaySLB(nullptr);
        break;
    default: break;
    }
}

// The figure's guide movements: at the end of "TS_YiDong_3_b" the stage
// being presented is cleared and its boss figure fades away.
void UI_Map::headArmCheck(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    if (!completed(event) || !headArm) return;
    if (movement == "TS_YiDong_2") {
        headArm->getAnimation()->playWithIndex(2);
        return;
    }
    if (movement != "TS_YiDong_3_b") return;
    if (jhCkInfo) {
        if (engine::Node* boss = isIconStage(jhCkInfo) ? nullptr : stageNode(jhCkInfo)) {
            boss->runAction(engine::Sequence::create(engine::FadeTo::create(kBossFadeTime, 0),
                                                     engine::RemoveSelf::create(), nullptr));
        }
        ckTSBonus(jhCkInfo);
    }
    headArm->getAnimation()->play("TS_YiDong_3_e");
}

// The stage is cleared in normal mode without a battle (which opens the one
// after it) and the presentation is over.
void UI_Map::ckTSBonus(CK_INFO* stage) {
    if (!stage) return;
    Game_Unpack::updateUserCKEnd(stage, false);
    if (host_) host_->updateNoTouchLayer(false);
    jhCkInfo = nullptr;
}

// ---------------------------------------------------------------- chapter opening

void UI_Map::cloudLockArmCheck(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    if (!completed(event) || !cloudLockArm) return;
    if (movement == "b") {
        cloudLockArm->getAnimation()->play("b_1");
    } else if (movement == "b_2") {
        cloudLockArm->setVisible(false);
        cloudMoveToNewMap();
    }
}

// The chapter of the first row in state 0 is found by its id: the same
// chapter as the one at that row's place while the rows lie in chapter order.
void UI_Map::cloudMoveToNewMap() {
    const USER_MAP_INFO* row = nullptr;
    for (const USER_MAP_INFO& r : game_pc.userMapList)
        if (r.state == 0) {
            row = &r;
            break;
        }
    engine::Node* picture = row && mapLayer ? mapLayer->getChildByTag(row->id + kChapterTagBase) : nullptr;
    if (!picture) {
        PLOG_E(kTag, "no chapter to open behind the cloud; the map goes on");
        if (host_) host_->updateNoTouchLayer(false);
        return;
    }
    const float w = picture->getContentSize().width;
    const engine::Vec2 centre = picture->getPosition();
    lockMapId = row->id;
    minScrollX = std::min(winSize.width - (centre.x + w / 2), 0.0f);
    if (cloudLockArm) {
        cloudLockArm->setPosition(engine::Vec2(centre.x + w / 2, centre.y));
        cloudLockArm->setVisible(true);
    }
    // The new chapter's left edge to the window's left edge, within the limits.
    const float x = std::max(std::min(-(centre.x - w / 2), 0.0f), minScrollX);
    engine::Node* content = scrollView->getContainer();
    content->stopAllActions();
    content->runAction(engine::Sequence::create(
        engine::MoveTo::create(kCloudMoveTime, engine::Vec2(x, content->getPositionY())),
        engine::CallFuncN::create([this](engine::Node* node) { mapJH(node); }), nullptr));
    isMapJH = true;
}

void UI_Map::mapJH(engine::Node*) {
    if (cloudLockArm && !AwaitedMovement::play(cloudLockArm, "b", kTag) && cloudLockArm->getAnimation())
        cloudLockArm->getAnimation()->play("b_1");
    for (const USER_MAP_INFO& r : game_pc.userMapList)
        if (r.state == 0) {
            Game_Unpack::userMapJH(r.id, 1);
            break;
        }
    if (host_) host_->updateNoTouchLayer(false);
}

void UI_Map::updateWorldUnlockMenu() {
    if (isHard || !host_) return;
    const int n = Game_Unpack::getUserFightMaxProLvl();
    Tool::tbEventToTalkingData(1, n);
    host_->setMaxProLvl(n);
    switch (n) {
    case 2:
        host_->addWorldMenuTS(1, 1);
        host_->checkFDMenuPos(false);
        break;
    case 3:
        host_->setWJUnlocked(true);
        host_->updateTCMenuRedTS();
        host_->addWorldMenuTS(1, 5);
        host_->checkFDMenuPos(false);
        break;
    case 5: host_->addWorldMenuTS(1, 2); break;
    case 6: host_->addWorldMenuTS(1, 6); break;
    default: break;
    }
}
