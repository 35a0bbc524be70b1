/*
 * Runs the enemy cave's hit points, payouts and damage display. Each hit in atkDoor lowers hp,
 * credits the money due to the campaign field at once, and then either shatters the cave or shakes
 * it and updates its cracks. The coin pictures are only queued in dropMoneyNum, and checkDropMoney
 * releases them one per call. dropPro carries the payout progress from one hit to the next.
 */
#include "fight/FightDoor.h"

#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "fight/CampaignField.h"
#include "fight/FightDoorCore.ipp"
#include "fight/FightDoorRules.h"
#include "fight/FightNPC.h"
#include "tool/Tool.h"

template class FightDoorCore<FightDoor, FightNPC>;

FightDoor* FightDoor::createFightDoor(int lane, int map, const engine::Rect& rect, const engine::Vec2& out, int hitPoints,
                                      int money) {
    return engine::createWith<FightDoor>([&](FightDoor& d) {
        d.hp = d.maxHP = hitPoints;
        d.dropMoney = money;
        return d.initDoorCore(lane, map, rect, out);
    });
}

FightDoor::~FightDoor() = default;

std::string FightDoor::describe() const {
    char text[96];
    std::snprintf(text, sizeof(text), "cave=%d hp=%d/%d crack=%d", doorIdx, hp, maxHP, psIdx);
    return text;
}

bool FightDoor::atkDoor(int damage) {
    if (doorSprite) {
        // A hit during the shake would otherwise leave the sprite off its place. Stopping the
        // actions also cancels the pending removeColor, so isAddColor guards against adding the
        // tint twice.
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
    // Paid before the check for breaking, so the last hit can still earn coins. dropPro moves on
    // only when something was paid.
    const FightDoorRules::Payout paid = FightDoorRules::pay(dropPro, left, dropMoney);
    if (paid.coins > 0) {
        if (CampaignField* field = fightField()) field->updateMoney(paid.coins);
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
        // Leaves before the shake and crack steps, which would otherwise act on a hidden sprite
        // and replace the shatter movement.
        return false;
    }
    Tool::playSoundEffect("f_AtkShanDong");
    if (doorSprite) {
        doorSprite->runAction(engine::Sequence::create(
            engine::MoveTo::create(0.04f, doorPos + engine::Vec2(8.0f, 0.0f)), engine::MoveTo::create(0.04f, doorPos),
            engine::CallFuncN::create([this](engine::Node* n) { removeColor(n); }), nullptr));
    }
    const int stage = FightDoorRules::crackStage(left);
    // Replays the crack only when the stage changes, so repeated hits within one stage do not
    // restart it; a negative stage shows nothing.
    if (stage >= 0 && stage != psIdx && psArmature) {
        if (!psArmature->isVisible()) psArmature->setVisible(true);
        psArmature->getAnimation()->playWithIndex(stage);
        psIdx = stage;
    }
    return true;
}

void FightDoor::checkDropMoney(float) {
    if (dropMoneyNum <= 0) return;
    if (CampaignField* field = fightField()) field->dropCoin(outPoint);
    // Counts down even without a field, so that coin's picture is dropped from the queue. Five
    // pending pieces take five calls.
    dropMoneyNum -= 1;
}
