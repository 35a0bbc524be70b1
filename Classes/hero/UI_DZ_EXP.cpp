/*
 * Animates forge experience by moving a shown pair (showLvl, showExpValue) toward a target pair
 * (tmpLvl, tmpExp). showExp sets both pairs from the item, addTmpExpNum moves the target, and a
 * scheduled tick closes the gap: tbTmpExp for the preview, tbDSExp for the master fill. The ticks
 * share the shown pair and the growing step, so only one may run at a time. Effect movements
 * report their end to expArmCheck, which updates the bars or stars and plays the closing movement.
 */
#include "hero/UI_DZ_EXP.h"

#include <algorithm>
#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/ProgressTimer.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"

#include "data/GameRecords.h"
#include "data/Game_Unpack.h"
#include "data/TextFormat.h"
#include "hero/ForgeHost.h"
#include "hero/HeroButton.h"
#include "hero/HeroMovement.h"
#include "tool/Tool.h"

namespace {

const char* const kPreviewKey = "tbTmpExp";
const char* const kFillKey = "tbDSExp";
const engine::Color3B kWhite(255, 255, 255);
const engine::Color3B kGain(0, 255, 34);

engine::ProgressTimer* makeBar(const char* picture) {
    engine::ProgressTimer* bar = engine::ProgressTimer::create(HeroButton::frame(picture));
    if (!bar) return nullptr;
    bar->setType(engine::ProgressTimer::Type::BAR);
    // A midpoint at the left edge with change on the x axis only makes the bar grow from left to
    // right.
    bar->setMidpoint(engine::Vec2(0.0f, 0.5f));
    bar->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
    return bar;
}

float percentOf(int exp, int need) {
    // A need of zero or less counts as full, which also avoids dividing by zero; 25 of 200 gives
    // 12.5.
    return need > 0 ? static_cast<float>(exp) * 100.0f / static_cast<float>(need) : 100.0f;
}

} // namespace

UI_DZ_EXP* UI_DZ_EXP::createDZEXP(const engine::Vec2& position, ForgeHost* host) {
    return engine::createWith<UI_DZ_EXP>([&](UI_DZ_EXP& bar) {
        if (!bar.engine::Layer::init()) return false;
        bar.position = position;
        bar.host = host;
        return bar.initDZExp();
    });
}

bool UI_DZ_EXP::initDZExp() {
    winSize = engine::Director::getInstance()->getWinSize();
    itemBar = makeBar("dz_exp_bk");
    tmpBar = makeBar("dz_tmp_exp_bk");
    if (!itemBar || !tmpBar) return false;
    itemBar->setPosition(position);
    tmpBar->setPosition(position);
    // The item's bar lies above the preview bar, so the preview shows only where it reaches beyond
    // the item's own fill.
    addChild(itemBar, 2);
    addChild(tmpBar, 1);
    countLabel = Tool::getTxtLable("", 26, kWhite, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    countLabel->setPosition(position);
    countLabel->setVisible(false);
    addChild(countLabel, 4);
    maxPicture = HeroButton::frame("dz_exp_max");
    maxPicture->setPosition(position);
    maxPicture->setVisible(false);
    addChild(maxPicture, 6);
    effect = engine::Armature::create("DZ_SJ_1");
    if (effect) {
        effect->setPosition(position);
        effect->setVisible(false);
        effect->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { expArmCheck(a, e, m); });
        addChild(effect, 3);
    }
    setVisible(false);
    return true;
}

int UI_DZ_EXP::quality() const { return item && item->goods_info ? item->goods_info->pz : -1; }

int UI_DZ_EXP::need(int level) const { return Game_Unpack::getDZGoodsNextLvlExp(quality(), level); }

bool UI_DZ_EXP::isPreviewing() const { return isScheduled(kPreviewKey); }

bool UI_DZ_EXP::isFilling() const { return isScheduled(kFillKey); }

void UI_DZ_EXP::setBars(float itemPercent, float tmpPercent) {
    itemBar->setPercentage(itemPercent);
    tmpBar->setPercentage(tmpPercent);
}

void UI_DZ_EXP::initExpCountFont(int level, int exp, int needed) {
    if (level >= kMaxLevel) {
        countLabel->setVisible(false);
        maxPicture->setVisible(true);
        return;
    }
    maxPicture->setVisible(false);
    // The first number is capped at the need, so 130 of 100 reads 100/100.
    countLabel->setString(TextFormat::format("%i/%i", {std::min(exp, needed), needed}));
    countLabel->setVisible(true);
}

// ---------------------------------------------------------------- the item's own state

void UI_DZ_EXP::showExp(USER_GOODS_INFO* shown) {
    // Both ticks stop before the item changes. A null item ends here and leaves the display as it
    // was.
    unschedule(kPreviewKey);
    unschedule(kFillKey);
    item = shown;
    if (!item) return;
    // Shown and target values start equal, so nothing moves until experience is added or the forge
    // sets them apart.
    tmpExp = showExpValue = item->exp;
    tmpLvl = showLvl = item->lvl;
    step = 1;
    addExp = 0;
    itemBar->setVisible(true);
    tmpBar->setVisible(true);
    int needed = 0;
    if (item->lvl < kMaxLevel) {
        needed = need(item->lvl);
        const float p = percentOf(item->exp, needed);
        setBars(p, p);
    } else {
        setBars(100.0f, 100.0f);
    }
    initExpCountFont(item->lvl, item->exp, needed);
    setVisible(true);
}

// ---------------------------------------------------------------- the preview

void UI_DZ_EXP::floatAmount(int amount) {
    const std::string text = TextFormat::format(amount >= 0 ? "+%i" : "%i", {amount});
    engine::Label* label =
        Tool::getTxtLableNoShaDow(text, 26, kGain, engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    label->enableOutline(engine::Color4B(0, 0, 0, 255), 2);
    label->setPosition(position + engine::Vec2(0, 15));
    label->setOpacity(0);
    addChild(label, 5);
    // Fades in for 0.18 s, holds for 0.25 s, fades out for 0.3 s and then removes itself; quick
    // selections can have several labels on screen at once.
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::MoveTo::create(0.18f, position + engine::Vec2(0, 30)),
                              engine::FadeTo::create(0.18f, 255), nullptr),
        engine::DelayTime::create(0.25f),
        engine::Spawn::create(engine::MoveTo::create(0.3f, position + engine::Vec2(0, 75)),
                              engine::FadeTo::create(0.3f, 0), nullptr),
        engine::RemoveSelf::create(), nullptr));
}

void UI_DZ_EXP::addTmpExpNum(int amount) {
    if (!item) return;
    floatAmount(amount);
    unschedule(kPreviewKey);
    // The target jumps at once and only the shown pair is animated. The step is not reset, so an
    // amount added during a running preview goes on at the speed already reached.
    tmpExp += amount;
    addExp += amount;
    // Say level 1 needs 100 and level 2 needs 150. An item at level 1 with 60 that gains 230 holds
    // 290, pays 100, then 150, and ends at level 3 with 40.
    if (amount >= 1) {
        // The level is checked before its need: past the last level there
        // is no need to pay, and the surplus stays with the preview.
        while (tmpLvl < kMaxLevel) {
            const int n = need(tmpLvl);
            if (tmpExp < n) break;
            tmpExp -= n;
            tmpLvl += 1;
        }
    } else {
        // The same steps backwards: taking 230 from level 3 with 40 gives -190, then -40 at level
        // 2, then 60 at level 1. Level 0 is the floor.
        while (tmpExp < 0 && tmpLvl > 0) {
            tmpExp += need(tmpLvl - 1);
            tmpLvl -= 1;
        }
    }
    // With nothing selected any more, the target returns exactly to the item's own values,
    // whatever the loops left.
    if (addExp == 0) {
        tmpExp = item->exp;
        tmpLvl = item->lvl;
    }
    schedule([this](float dt) { tbTmpExp(dt); }, kPreviewKey);
}

// Fills the levels one by one and counts what they take. At level 4 with 60 of 100, an added 70
// yields 40, because the other 30 would pass the last level. An item already at the last level
// skips the loop and gets 1.
int UI_DZ_EXP::usefulExp(int q, int level, int exp, int added) {
    if (added <= 0) return 0;
    int useful = 0;
    int a = exp;
    int b = added;
    for (int l = level; l <= kMaxLevel - 1; ++l) {
        const int n = Game_Unpack::getDZGoodsNextLvlExp(q, l);
        if (a + b < n) {
            useful += b;
            break;
        }
        b -= n - a;
        useful += n - a;
        // Only the first level starts with experience already in it; later ones start empty.
        a = 0;
    }
    return useful == 0 ? 1 : useful;
}

int UI_DZ_EXP::getUserChoGoodsYXExp() const {
    if (!item) return 0;
    return usefulExp(quality(), item->lvl, item->exp, addExp);
}

bool UI_DZ_EXP::stepTowardTarget() {
    bool done = false;
    // Equal values come this way too: they step below the target, are set back to it and finish in
    // a single frame.
    if (showExpValue >= tmpExp) {
        showExpValue -= step;
        if (showExpValue <= tmpExp) done = true;
    } else {
        showExpValue += step;
        if (showExpValue >= tmpExp) done = true;
    }
    if (done) showExpValue = tmpExp;
    return done;
}

float UI_DZ_EXP::fillUpStep(bool& crossed) {
    const int before = showLvl;
    const int n = need(showLvl);
    showExpValue += step;
    int shown = showExpValue;
    crossed = showExpValue >= n;
    // The finished level is shown full for this frame while the state already stands at the next
    // level with 0. With a need of 100, 96 plus a step of 6 shows 100/100, and the extra 2 is
    // dropped.
    if (crossed) {
        shown = n;
        showExpValue = 0;
        showLvl += 1;
    }
    // The step grows by one each frame, so the fill speeds up: ten frames from a step of 1 add 55.
    step += 1;
    initExpCountFont(before, shown, n);
    return percentOf(shown, n);
}

bool UI_DZ_EXP::lastLevelStep(float& percent) {
    // The last level has no need to count toward, so the bar is simply full and the animation ends
    // at once.
    if (tmpLvl >= kMaxLevel) {
        if (item->lvl >= kMaxLevel - 1) itemBar->setVisible(true);
        percent = 100.0f;
        initExpCountFont(tmpLvl, 0, 0);
        return true;
    }
    const bool done = stepTowardTarget();
    step += 1;
    const int n = need(tmpLvl);
    initExpCountFont(tmpLvl, showExpValue, n);
    percent = percentOf(showExpValue, n);
    return done;
}

void UI_DZ_EXP::tbTmpExp(float) {
    if (!item) {
        unschedule(kPreviewKey);
        return;
    }
    // The item's own bar measures its own level, so it is hidden while the preview shows another
    // one.
    itemBar->setVisible(showLvl == item->lvl);
    bool done = false;
    if (showLvl > tmpLvl) {
        const int before = showLvl;
        showExpValue -= step;
        // Going down, an emptied level hands over to the one below, which starts at its full need
        // and drains from there.
        if (showExpValue <= 0) {
            showLvl -= 1;
            if (host) host->updateTmpEditGoodsInfoStar(item->lvl, showLvl);
            showExpValue = need(showLvl);
        }
        step += 1;
        initExpCountFont(before, showExpValue, need(before));
        tmpBar->setPercentage(percentOf(showExpValue, need(before)));
    } else if (showLvl < tmpLvl) {
        bool crossed = false;
        tmpBar->setPercentage(fillUpStep(crossed));
        if (crossed && host) host->updateTmpEditGoodsInfoStar(item->lvl, showLvl);
    } else {
        float percent = 0.0f;
        done = lastLevelStep(percent);
        tmpBar->setPercentage(percent);
    }
    if (done) {
        step = 1;
        unschedule(kPreviewKey);
    }
}

// ---------------------------------------------------------------- forging

void UI_DZ_EXP::startDSExp() {
    // The preview would move the same shown pair, so it stops first. If shown and target pairs are
    // still equal, the fill ends on its first active frame; the forge sets them apart through
    // setShown and setTmp.
    unschedule(kPreviewKey);
    schedule([this](float dt) { tbDSExp(dt); }, kFillKey);
}

void UI_DZ_EXP::tbDSExp(float dt) {
    if (!item) {
        unschedule(kFillKey);
        return;
    }
    // dsWait starts at the limit, so the first fill begins without a pause unless setDSWait lowers
    // it. Whole milliseconds are added: a 1/60 s frame counts as 16, which makes the pause 50
    // frames.
    if (dsWait < kDSWaitMs) {
        dsWait += static_cast<int>(dt * 1000.0f);
        return;
    }
    bool done = false;
    float percent = 0.0f;
    if (showLvl < tmpLvl) {
        bool crossed = false;
        percent = fillUpStep(crossed);
        if (crossed) {
            if (showLvl <= kMaxLevel - 1) dsWait = 0;
            if (host) host->showStarCont(showLvl);
            playEffect("b_1");
        }
    } else if (showLvl == tmpLvl) {
        done = lastLevelStep(percent);
    } else {
        // This fill only rises; a shown level above the target just stops it.
        unschedule(kFillKey);
        return;
    }
    setBars(percent, percent);
    if (done) {
        step = 1;
        unschedule(kFillKey);
    }
}

void UI_DZ_EXP::playEffect(const std::string& movement) {
    // Completion is reported by hand when there is no armature, so the host still gets its star
    // updates. The chain is short: b leads to e, and e only hides the effect.
    if (!effect) {
        expArmCheck(nullptr, engine::MovementEventType::COMPLETE, movement);
        return;
    }
    effect->setVisible(true);
    if (!HeroMovement::playToEnd(effect, movement))
        expArmCheck(effect, engine::MovementEventType::COMPLETE, movement);
}

void UI_DZ_EXP::expArmCheck(engine::Armature*, engine::MovementEventType event, const std::string& movement) {
    if (event != engine::MovementEventType::COMPLETE) return;
    if (movement == "b") {
        const int percent = showLvl > kMaxLevel - 1 || !item ? 100 : tmpExp * 100 / need(tmpLvl);
        itemBar->setVisible(true);
        setBars(static_cast<float>(percent), static_cast<float>(percent));
        if (host) {
            host->showStarArmAndHiddenTmpStar(0, showLvl);
            host->setStarBaseLevel(showLvl);
        }
        // b_1 has no bar update like the one above because tbDSExp, which plays it, moves the bars
        // itself.
        playEffect("e");
    } else if (movement == "b_1") {
        if (host) {
            host->showStarArmAndHiddenTmpStar(1, showLvl);
            host->setStarBaseLevel(showLvl);
        }
        playEffect("e_1");
    } else if (movement == "e" || movement == "e_1") {
        if (effect) effect->setVisible(false);
    }
}
