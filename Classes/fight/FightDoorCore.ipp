// Member definitions of FightDoorCore; included by the concrete cave's .cpp.
#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/Layer.h"
#include "log/PlatformLog.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "fight/FightDoorCore.h"
#include "fight/FightDoorRules.h"
#include "fight/FighterCodes.h"
#include "tool/MakeNumArmature.h"
#include "tool/Tool.h"

namespace fightdoor {
inline constexpr const char* kTag = "FightDoor";
} // namespace fightdoor

template <class Self, class Fighter>
bool FightDoorCore<Self, Fighter>::initDoorCore(int lane, int number, const engine::Rect& rect,
                                                const engine::Vec2& out) {
    if (!init()) return false;
    field_ = Fighter::currentField();
    doorIdx = lane;
    mapId = number;
    doorRect = rect;
    outPoint = out;
    initDoor();
    return true;
}

template <class Self, class Fighter>
std::string FightDoorCore<Self, Fighter>::describe() const {
    char text[64];
    std::snprintf(text, sizeof(text), "cave=%d crack=%d", doorIdx, psIdx);
    return text;
}

template <class Self, class Fighter>
void FightDoorCore<Self, Fighter>::initDoor() {
    const float x = doorRect.origin.x;
    const float midY = doorRect.origin.y + doorRect.size.height / 2;
    char frame[48];
    std::snprintf(frame, sizeof(frame), "c_map_cave_%i.png", doorIdx + 1);
    doorSprite = engine::Sprite::createWithSpriteFrameName(frame);
    if (doorSprite) {
        const engine::Size s = doorSprite->getContentSize();
        doorPos = engine::Vec2(x + s.width / 2 - 5, doorRect.origin.y + s.height / 2 - 25);
        doorSprite->setPosition(doorPos);
        addChild(doorSprite, 100);
        std::snprintf(frame, sizeof(frame), "c_map_cave_%i_t.png", doorIdx + 1);
        doorTSSprite = engine::Sprite::createWithSpriteFrameName(frame);
        if (doorTSSprite) {
            doorTSSprite->setPosition(engine::Vec2(s.width / 2, s.height / 2));
            doorTSSprite->setVisible(false);
            doorSprite->addChild(doorTSSprite);
        }
    } else {
        PLOG_W(fightdoor::kTag, "cave %d: picture %s not loaded", doorIdx, frame);
    }
    psArmature = engine::Armature::create("ShanDongPoSui");
    if (psArmature) {
        psArmature->setPosition(engine::Vec2(x, midY));
        psArmature->setVisible(false);
        psArmature->getAnimation()->setMovementEventCallFunc(
            [](engine::Armature* a, engine::MovementEventType event, const std::string& name) {
                if (event == engine::MovementEventType::COMPLETE && name == "4") a->setVisible(false);
            });
        addChild(psArmature, 110);
    }
    jtArmature = MakeNumArmature::createMakeNumArmature("ChuGuai_JT", 2);
    if (jtArmature) {
        const float w = jtArmature->getArmature()->getBoundingBox().size.width;
        jtArmature->setPosition(engine::Vec2(x - w / 2, midY));
        addChild(jtArmature, 90);
    }
    fyArmature.reset(engine::Armature::create("FengYin"));
    if (fyArmature) {
        fyArmature->setPosition(engine::Vec2(x, doorRect.origin.y));
        fyArmature->getAnimation()->setMovementEventCallFunc(
            [](engine::Armature* a, engine::MovementEventType event, const std::string& name) {
                if (event == engine::MovementEventType::COMPLETE && name == "b") a->getAnimation()->play("e");
            });
        fyArmature->getAnimation()->play("e");
        if (field_ && field_->getUILayer()) field_->getUILayer()->addChild(fyArmature.get(), 10);
    }
}

template <class Self, class Fighter>
void FightDoorCore<Self, Fighter>::removeColor(engine::Node* picture) {
    Tool::removeColor3B(picture, atkColor);
    isAddColor = false;
}

template <class Self, class Fighter>
void FightDoorCore<Self, Fighter>::showTS() {
    if (doorTSSprite) doorTSSprite->setVisible(true);
    isShowTS = true;
    Tool::playSoundEffect("f_LockNPC");
}

template <class Self, class Fighter>
void FightDoorCore<Self, Fighter>::hiddenTS() {
    if (doorTSSprite) doorTSSprite->setVisible(false);
    isShowTS = false;
}

template <class Self, class Fighter>
void FightDoorCore<Self, Fighter>::showOnceTS() {
    stopActionByTag(kBriefTag);
    if (doorTSSprite) doorTSSprite->setVisible(true);
    engine::Action* brief = engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                     engine::CallFunc::create([this] { showOnceTSCallBack(); }), nullptr);
    brief->setTag(kBriefTag);
    runAction(brief);
}

template <class Self, class Fighter>
void FightDoorCore<Self, Fighter>::showOnceTSCallBack() {
    if (!isShowTS && doorTSSprite) doorTSSprite->setVisible(false);
}

template <class Self, class Fighter>
engine::Vec2 FightDoorCore<Self, Fighter>::getDefPoint(const engine::Rect& body, int id) const {
    return FightDoorRules::attackPoint(doorRect, outPoint, body.size.width, id);
}

template <class Self, class Fighter>
std::vector<int> FightDoorCore<Self, Fighter>::getShortestFX(Fighter* fighter, const std::vector<int>& ids) const {
    const engine::Rect body = fighter->getBodyRaidRect();
    std::vector<float> distances;
    distances.reserve(ids.size());
    for (int id : ids) distances.push_back(Tool::getToPointDistance(fighter->getPosition(), getDefPoint(body, id)));
    return FightDoorRules::byDistance(ids, distances);
}

template <class Self, class Fighter>
int FightDoorCore<Self, Fighter>::getDefPointIdx(Fighter* fighter, int current) const {
    if (current == -1) return getShortestFX(fighter, {6, 8, 7, 9, 10}).front();
    int taken = 0;
    if (field_) {
        for (const auto& u : field_->myUnits()) {
            if (u.get() == fighter || u->dealState != FighterLife::kAlive || u->orderId != doorIdx ||
                u->npcState != FighterState::kOnStructure)
                continue;
            const int point = u->isAtkPoint ? u->atkPointFx : u->defPointFx;
            if (point >= 0 && point < 31 && !(taken & Tool::Calc(2, point))) taken += Tool::Calc(2, point);
        }
    }
    for (int id : getShortestFX(fighter, {current, 6, 8, 7, 9, 10})) {
        if (id >= 0 && id < 31 && !(taken & Tool::Calc(2, id))) return id;
    }
    return current;
}
