// Member definitions of FightSkillPause; included by the battle screen's
// .cpp that instantiates it.
#include <algorithm>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scheduler.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "fight/FightGeometry.h"
#include "fight/FightSkillPause.h"
#include "fight/FightStageRules.h"
#include "fight/FighterCodes.h"
#include "tool/Tool.h"

template <class Fighter, class Column>
FightSkillPause<Fighter, Column>::FightSkillPause(Screen screen) : screen_(std::move(screen)) {}

template <class Fighter, class Column>
engine::Sprite* FightSkillPause<Fighter, Column>::addBlackMask(engine::Node* mapLayer, float width, float height) {
    blackMask = engine::Sprite::create();
    if (!blackMask) return nullptr;
    blackMask->setTextureRect(engine::Rect(0, 0, width + 40, height + 40));
    blackMask->setPosition(engine::Vec2(width / 2, height / 2));
    blackMask->setVisible(false);
    blackMask->setColor(engine::Color3B(1, 1, 1));
    blackMask->setOpacity(180);
    mapLayer->addChild(blackMask, 10);
    return blackMask;
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::initFlash() {
    jnFlashArm.reset(engine::Armature::create("ShanGuang_jn"));
    if (jnFlashArm) jnFlashArm->setVisible(false);
}

// ---- the skill pause

template <class Fighter, class Column>
bool FightSkillPause<Fighter, Column>::isInJNNPCMap(const Fighter* unit) const {
    for (const auto& u : jnNPCMap) {
        if (u.get() == unit) return true;
    }
    return false;
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::runCasters(float dt) {
    const int ms = static_cast<int>(dt * 1000.0f);
    const Units casters = jnNPCMap;
    for (const auto& unit : casters) {
        if (!isInJNNPCMap(unit.get())) continue;
        unit->checkRedTime(ms);
        unit->doBSAct(ms);
    }
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::scaleBody(Fighter* unit, float scale, bool thenFace) {
    engine::Armature* body = unit->npcArmature;
    if (!body) return;
    const float sx = body->getScaleX() < 0 ? -scale : scale;
    const float sy = body->getScaleY() < 0 ? -scale : scale;
    if (!thenFace) {
        body->runAction(engine::ScaleTo::create(0.1f, sx, sy));
        return;
    }
    body->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, sx, sy),
                                             engine::CallFunc::create([unit] { unit->bsScaleToCallBack(); }),
                                             nullptr));
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::touchJN(Fighter* unit) {
    if (!unit || isInJNNPCMap(unit)) return;
    engine::RefPtr<Fighter> keep(unit);
    if (jnFlashArm) {
        jnFlashArm->removeFromParentAndCleanup(false);  // it plays again on the next caster
        jnFlashArm->setVisible(false);
    }
    unit->nq = 0;
    unit->comboIdx = 0;
    jnNPCMap.push_back(keep);
    JNPause();
    unit->updateVisNodeInBS(false);
    if (Column::scalesCaster(unit->npcType)) scaleBody(unit, FightNPCBSScale, false);
    else if (screen_.dropUserActions) screen_.dropUserActions();
    unit->isJN = true;
    unit->setNPCArmatureID(FighterMove::kSkillWindUp, 0);
    updateGameScaleTime(FightStageRules::kSlowOff);
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::touchJNEnd(Fighter* unit) {
    if (!isInJNNPCMap(unit)) return;
    engine::RefPtr<Fighter> keep(unit);
    unit->updateVisNodeInBS(true);
    if (Column::scalesCaster(unit->npcType)) scaleBody(unit, FightNPCScale, true);
    jnNPCMap.erase(std::remove(jnNPCMap.begin(), jnNPCMap.end(), keep), jnNPCMap.end());
    if (JNResume(0)) return;
    // Another skill still plays: this unit waits, dark and still, with it.
    const engine::Color3B colour = blackColor();
    addColor3B(unit, colour, true);
    screen_.pause(unit, true);
    engine::Armature* extra = unit->bsArmature.get();
    if (Column::kPausesSkillAnimation && unit->isBSTimeAtk && extra && extra->getParent()) {
        addColor3B(extra, colour, true);
        screen_.pause(extra, true);
    }
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::JNPause() {
    if (!isJNPause) {
        setBlack(true, jnNPCMap);
        isJNPause = true;
        screen_.pause(screen_.field->getFightLayer(), true);
    }
    JNResumeNPC();
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::JNResumeNPC() {
    const engine::Color3B colour = blackColor();
    const Units casters = jnNPCMap;
    for (const auto& unit : casters) {
        const bool dark = std::any_of(colorNodeList.begin(), colorNodeList.end(),
                                      [&](const engine::RefPtr<engine::Node>& n) { return n.get() == unit.get(); });
        if (dark) removeColor3BAndClearArray(unit.get(), colour, true);
        screen_.resume(unit.get(), true);
    }
}

template <class Fighter, class Column>
bool FightSkillPause<Fighter, Column>::JNResume(int) {
    if (!jnNPCMap.empty()) return false;
    isJNPause = false;
    setBlack(false, jnNPCMap);
    screen_.resume(screen_.field->getFightLayer(), true);
    if (Column::kPausesSkillAnimation) {
        // A skill animation paused with its unit (touchJNEnd) is on the
        // effect layer: it runs again too, or its skill would never end.
        for (const Units* list : {&screen_.field->myUnits(), &screen_.field->enemyUnits()}) {
            for (const auto& unit : *list) {
                engine::Armature* extra = unit->bsArmature.get();
                if (extra && extra->getParent()) screen_.resume(extra, true);
            }
        }
    }
    return true;
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::restoreSkillPause() {
    if (jnNPCMap.empty()) return;
    screen_.pause(screen_.field->getFightLayer(), true);
    const Units casters = jnNPCMap;
    for (const auto& unit : casters) screen_.resume(unit.get(), true);
}

// ---- tints

template <class Fighter, class Column>
engine::Color3B FightSkillPause<Fighter, Column>::blackColor() const {
    if (!blackMask) return engine::Color3B(255, 255, 255);
    return Tool::getOpaColor3B(blackMask->getColor(), blackMask->getOpacity());
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::setBlack(bool on, const Units& keep) {
    if (!blackMask || blackMask->isVisible() == on) return;
    const engine::Color3B colour = blackColor();
    if (on) {
        blackMask->setVisible(true);
        const std::vector<engine::Node*>& now = screen_.field->getFightLayer()->getChildren();
        const std::vector<engine::RefPtr<engine::Node>> children(now.begin(), now.end());
        for (const auto& child : children) {
            const bool kept = std::any_of(keep.begin(), keep.end(),
                                          [&](const engine::RefPtr<Fighter>& u) { return u.get() == child.get(); });
            if (!kept) addColor3B(child.get(), colour, true);
        }
        if (screen_.alsoDark) {
            for (engine::Node* node : screen_.alsoDark()) addColor3B(node, colour, true);
        }
        if (mapFront) addColor3B(mapFront, colour, true);
        return;
    }
    blackMask->setVisible(false);
    const std::vector<engine::RefPtr<engine::Node>> dark = std::move(colorNodeList);
    colorNodeList.clear();
    for (const auto& node : dark) removeColor3B(node.get(), colour, false);
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::addColor3B(engine::Node* node, const engine::Color3B& colour, bool recursive) {
    if (!node) return;
    colorNodeList.emplace_back(node);
    Tool::addColor3B(node, colour);
    if (!recursive) return;
    const std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) addColor3B(child, colour, true);
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::removeColor3B(engine::Node* node, const engine::Color3B& colour,
                                                     bool recursive) {
    if (!node) return;
    Tool::removeColor3B(node, colour);
    if (!recursive) return;
    const std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) removeColor3B(child, colour, true);
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::removeColor3BAndClearArray(engine::Node* node, const engine::Color3B& colour,
                                                                  bool recursive) {
    if (!node) return;
    auto it = std::find_if(colorNodeList.begin(), colorNodeList.end(),
                           [node](const engine::RefPtr<engine::Node>& n) { return n.get() == node; });
    if (it != colorNodeList.end()) colorNodeList.erase(it);
    Tool::removeColor3B(node, colour);
    if (!recursive) return;
    const std::vector<engine::Node*> children = node->getChildren();
    for (engine::Node* child : children) removeColor3BAndClearArray(child, colour, true);
}

// ---- time scale, slow motion and shake

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::updateGameScaleTime(int type) {
    const int next = FightStageRules::nextScaleFlag(scaleFlag, type);
    if (next == scaleFlag) return;
    scaleFlag = next;
    applyTimeScale();
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::applyTimeScale() {
    engine::Director::getInstance()->getScheduler()->setTimeScale(FightStageRules::timeScale(scaleFlag));
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::setGameToJSScale(int ms) {
    if (!Column::kSlowMotion) return;
    jsScaleTime = ms;
    updateGameScaleTime(FightStageRules::kSlowOn);
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::countSlowMotion(float dt) {
    if (jsScaleTime <= 0) return;
    jsScaleTime -= static_cast<int>(dt * 1000.0f);
    if (jsScaleTime > 0) return;
    jsScaleTime = 0;
    updateGameScaleTime(FightStageRules::kSlowOff);
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::resetTimeScale() {
    jsScaleTime = 0;
    scaleFlag = FightStageRules::kScaleStart;
    applyTimeScale();
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::windowShock(int direction, bool mirror) {
    engine::Layer* map = screen_.field->getMapLayer();
    if (!map) return;
    map->stopAllActions();
    map->setPosition(engine::Vec2(0.0f, 0.0f));
    const engine::Vec2 offset = FightGeometry::shockOffset(direction, mirror);
    map->runAction(engine::Sequence::create(engine::MoveTo::create(0.02f, offset),
                                            engine::MoveTo::create(0.02f, -offset),
                                            engine::MoveTo::create(0.02f, engine::Vec2(0.0f, 0.0f)), nullptr));
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::clear() {
    jnNPCMap.clear();
    colorNodeList.clear();
}

template <class Fighter, class Column>
void FightSkillPause<Fighter, Column>::releaseFlash() {
    jnFlashArm.reset();
}
