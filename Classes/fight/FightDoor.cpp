#include "fight/FightDoor.h"

#include <cstdio>

#include "ActionInstant.h"
#include "ActionTransform.h"
#include "Armature.h"
#include "AutoreleasePool.h"
#include "Layer.h"
#include "PlatformLog.h"
#include "Sequence.h"
#include "Sprite.h"

#include "fight/CampaignField.h"
#include "fight/FightDoorRules.h"
#include "fight/FightNPC.h"
#include "tool/MakeNumArmature.h"
#include "tool/Tool.h"

namespace {
const char* kTag = "FightDoor";
}

FightDoor* FightDoor::createFightDoor(int lane, int map, const engine::Rect& rect, const engine::Vec2& out, int hitPoints,
                                      int money) {
    return engine::createWith<FightDoor>([&](FightDoor& d) {
        if (!d.init()) return false;
        d.field_ = CampaignField::current();
        d.doorIdx = lane;
        d.mapId = map;
        d.doorRect = rect;
        d.outPoint = out;
        d.hp = d.maxHP = hitPoints;
        d.dropMoney = money;
        d.initDoor();
        return true;
    });
}

FightDoor::~FightDoor() = default;

std::string FightDoor::describe() const {
    char text[96];
    std::snprintf(text, sizeof(text), "cave=%d hp=%d/%d crack=%d", doorIdx, hp, maxHP, psIdx);
    return text;
}

void FightDoor::initDoor() {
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
        PLOG_W(kTag, "cave %d: picture %s not loaded", doorIdx, frame);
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

bool FightDoor::atkDoor(int damage) {
    if (doorSprite) {
        doorSprite->stopAllActions();
        doorSprite->setPosition(doorPos);
        if (!isAddColor) {
            Tool::addColor3B(doorSprite, atkColor);
            isAddColor = true;
        }
    }
    hp -= damage;
    if (hp < 0) hp = 0;
    const float left = maxHP > 0 ? static_cast<float>(hp) / static_cast<float>(maxHP) : 0.0f;
    const FightDoorRules::Payout paid = FightDoorRules::pay(dropPro, left, dropMoney);
    if (paid.coins > 0) {
        if (field_) field_->updateMoney(paid.coins);
        Tool::playSoundEffect("f_DropGoods");
        dropMoneyNum += paid.pieces;
        dropPro = paid.dropPro;
    }
    if (hp <= 0) {
        if (fyArmature) fyArmature->setVisible(false);
        if (doorSprite) doorSprite->setVisible(false);
        Tool::playSoundEffect("f_ShanDongPoSui");
        if (psArmature) {
            psArmature->setVisible(true);
            psArmature->getAnimation()->playWithIndex(3);
        }
        return false;
    }
    Tool::playSoundEffect("f_AtkShanDong");
    if (doorSprite) {
        doorSprite->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.04f, doorPos + engine::Vec2(8.0f, 0.0f)), engine::MoveTo::create(0.04f, doorPos),
            engine::CallFuncN::create([this](engine::Node* n) { removeColor(n); }), nullptr));
    }
    const int stage = FightDoorRules::crackStage(left);
    if (stage >= 0 && stage != psIdx && psArmature) {
        if (!psArmature->isVisible()) psArmature->setVisible(true);
        psArmature->getAnimation()->playWithIndex(stage);
        psIdx = stage;
    }
    return true;
}

void FightDoor::removeColor(engine::Node* picture) {
    Tool::removeColor3B(picture, atkColor);
    isAddColor = false;
}

void FightDoor::checkDropMoney(float) {
    if (dropMoneyNum <= 0) return;
    if (field_) field_->dropCoin(outPoint);
    dropMoneyNum -= 1;
}

void FightDoor::showTS() {
    if (doorTSSprite) doorTSSprite->setVisible(true);
    isShowTS = true;
    Tool::playSoundEffect("f_LockNPC");
}

void FightDoor::hiddenTS() {
    if (doorTSSprite) doorTSSprite->setVisible(false);
    isShowTS = false;
}

void FightDoor::showOnceTS() {
    stopActionByTag(kBriefTag);
    if (doorTSSprite) doorTSSprite->setVisible(true);
    engine::Action* brief = engine::Sequence::create(engine::DelayTime::create(0.2f),
                                                     engine::CallFunc::create([this] { showOnceTSCallBack(); }), nullptr);
    brief->setTag(kBriefTag);
    runAction(brief);
}

void FightDoor::showOnceTSCallBack() {
    if (!isShowTS && doorTSSprite) doorTSSprite->setVisible(false);
}

engine::Vec2 FightDoor::getDefPoint(const engine::Rect& body, int id) const {
    return FightDoorRules::attackPoint(doorRect, outPoint, body.size.width, id);
}

std::vector<int> FightDoor::getShortestFX(FightNPC* fighter, const std::vector<int>& ids) const {
    const engine::Rect body = fighter->getBodyRaidRect();
    std::vector<float> distances;
    distances.reserve(ids.size());
    for (int id : ids) distances.push_back(Tool::getToPointDistance(fighter->getPosition(), getDefPoint(body, id)));
    return FightDoorRules::byDistance(ids, distances);
}

int FightDoor::getDefPointIdx(FightNPC* fighter, int current) const {
    if (current == -1) return getShortestFX(fighter, {6, 8, 7, 9, 10}).front();
    int taken = 0;
    if (field_) {
        for (const auto& u : field_->myUnits()) {
            if (u.get() == fighter || u->dealState != 0 || u->orderId != doorIdx || u->npcState != 11) continue;
            const int point = u->isAtkPoint ? u->atkPointFx : u->defPointFx;
            if (point >= 0 && point < 31 && !(taken & Tool::Calc(2, point))) taken += Tool::Calc(2, point);
        }
    }
    for (int id : getShortestFX(fighter, {current, 6, 8, 7, 9, 10})) {
        if (id >= 0 && id < 31 && !(taken & Tool::Calc(2, id))) return id;
    }
    return current;
}
