/*
 * Builds a row from a label picture and one sprite per digit, then animates it through calls to
 * doAct. Those calls first use up the delay, then show the number and start the pop-in action,
 * whose last step calls stateTo1. Only from then on does doAct raise the row, fade it near the top
 * and finally remove it.
 */
#include "tool/MakeFightNumber.h"

#include <climits>
#include <cstdlib>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "data/GameGlobal.h"
#include "engine/Sequence.h"

MakeFightNumber* MakeFightNumber::createMakeFightNumber(int value, int kind,
                                                        const engine::Vec2& start, float delay) {
    return engine::createWith<MakeFightNumber>(
        [&](MakeFightNumber& number) { return number.initFightNumber(value, kind, start, delay); });
}

bool MakeFightNumber::initFightNumber(int value, int kind, const engine::Vec2& start, float delay) {
    // Magnitudes above the int range's top wrap in the C form; keep them positive.
    num = value == INT_MIN ? INT_MAX : std::abs(value);
    if (value > 0) {
        labelName = numName = kind == 0 ? "f_hp_a" : "f_b_hp_a";
    } else if (kind == 1) {
        labelName = "f_b_hp_d_bj";
        numName = "f_b_hp_d";
    } else if (kind == 2) {
        labelName = "f_b_hp_d_zs";
        // Zero makes initNum add no digits, so the label stands alone.
        num = 0;
    } else if (kind == 3) {
        labelName = "f_hp_d_miss";
        num = 0;
    } else {
        labelName = numName = "f_hp_d";
    }
    type = kind;
    startPoint = start;
    delayTime = delay;
    if (!initWithSpriteFrameName(labelName + ".png")) return false;
    moveH = 0.0f;
    waitTime = 0.0f;
    state = 0;
    initNum();
    return true;
}

void MakeFightNumber::initNum() {
    if (num < 1) {
        setPosition(startPoint);
    } else {
        const engine::Size labelSize = getContentSize();
        // Digits are laid out from the label's right edge, each starting where the last one ended.
        // A digit without a picture is skipped and leaves no gap.
        float x = labelSize.width;
        std::string digits = std::to_string(num);
        for (char d : digits) {
            engine::Sprite* digit =
                engine::Sprite::createWithSpriteFrameName(numName + "_" + std::string(1, d) + ".png");
            if (!digit) continue;
            digit->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            digit->setPosition(engine::Vec2(x, labelSize.height / 2.0f));
            addChild(digit);
            x += digit->getContentSize().width;
        }
        float total = x;
        // Shifts the label left so that the whole row, not just the label, is centred on the start
        // point. A label 40 wide with 60 of digits has total 100 and moves left by 50 - 20 = 30.
        setPosition(engine::Vec2(startPoint.x - (total / 2.0f - labelSize.width / 2.0f), startPoint.y));
    }
    setVisible(false);
}

float MakeFightNumber::riseSpeed() const {
    return type == 0 ? HPMoveUpSp : BJHPMoveUpSp;
}

float MakeFightNumber::riseHeight() const {
    return type == 0 ? HPMoveUpMaxH : BJHPMoveUpMaxH;
}

int MakeFightNumber::doAct(float dt) {
    if (waitTime < delayTime) {
        waitTime += dt;
        return 1;
    }
    // Being hidden doubles as the mark that the pop-in has not started, so the action is created
    // once.
    if (!isVisible()) {
        setVisible(true);
        setScale(0.0f);
        runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 1.0f),
                                           engine::DelayTime::create(0.3f),
                                           engine::CallFunc::create([this] { stateTo1(); }), nullptr));
        return 1;
    }
    // The number stays in place while it pops in and pauses, about 0.4 seconds.
    if (state != 1) return 1;
    const float height = riseHeight();
    moveH += riseSpeed() * dt;
    if (moveH >= height) {
        moveH = height;
        setPositionY(startPoint.y + height);
        updateOpa(0);
        stopAllActions();
        // This may release the last reference to the number, so no member is used after it.
        removeFromParentAndCleanup(true);
        return 0;
    }
    setPositionY(startPoint.y + moveH);
    // Opacity falls evenly from 255 at HPMoveUpOpaH to 0 at full height. With a fade start of 20
    // and a height of 60, a rise of 40 gives 127. The divisor is positive here because moveH is
    // below height and not below HPMoveUpOpaH.
    if (moveH >= HPMoveUpOpaH)
        updateOpa(static_cast<int>((1.0f - (moveH - HPMoveUpOpaH) / (height - HPMoveUpOpaH)) * 255.0f));
    return 1;
}

void MakeFightNumber::updateOpa(int opacity) {
    setOpacity(static_cast<uint8_t>(opacity));
    // The digits are child sprites, so each gets the same opacity as the label.
    for (engine::Node* child : getChildren()) child->setOpacity(static_cast<uint8_t>(opacity));
}

void MakeFightNumber::stateTo1() {
    state = 1;
}
