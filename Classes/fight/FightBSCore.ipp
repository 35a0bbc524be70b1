// Member definitions of FightBSCore; included by the concrete button's .cpp.
#include <algorithm>
#include <cstdio>

#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "log/PlatformLog.h"
#include "engine/ProgressTimer.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "data/GameRecords.h"
#include "fight/FightBSCore.h"
#include "fight/FighterCodes.h"
#include "tool/Tool.h"

namespace fightbs {

inline constexpr const char* kTag = "FightBS";

} // namespace fightbs

template <class Self, class Fighter>
Self* FightBSCore<Self, Fighter>::createFightBS(Fighter* hero, engine::Vec2 position) {
    return engine::createWith<Self>([&](Self& b) {
        if (!b.Node::init()) return false;
        b.bsPos = position;
        b.bsNPC.reset(hero);
        b.showNQ = hero ? hero->nq : 0;
        b.nqStep = 2;
        b.isTouch = b.isDie = b.isNQ = false;
        if (hero && hero->npcInfo.npc) b.pic_ = hero->npcInfo.npc->pic;
        return b.initBS();
    });
}

template <class Self, class Fighter>
bool FightBSCore<Self, Fighter>::initBS() {
    engine::Vec2 f = bsPos;
    bkSprite = Tool::getPNG("f_npc_bk");
    if (bkSprite) {
        bkSprite->setPosition(f);
        addChild(bkSprite, 10);
        const engine::Size s = bkSprite->getContentSize();
        bsRect = engine::Rect(f.x - s.width / 2, f.y - s.height / 2, s.width, s.height);
    } else {
        PLOG_W(fightbs::kTag, "no frame picture f_npc_bk; the button cannot be tapped");
    }
    const engine::Vec2 barAt(f.x, f.y - 37.0f);
    if (engine::Sprite* bg = Tool::getPNG("f_npc_nq_bg")) {
        bg->setPosition(barAt);
        addChild(bg, 5);
    }
    if (engine::Sprite* fill = Tool::getPNG("f_npc_nq")) {
        nqBar = engine::ProgressTimer::create(fill);
        nqBar->setType(engine::ProgressTimer::Type::BAR);
        nqBar->setMidpoint(engine::Vec2(0.0f, 1.0f));
        nqBar->setBarChangeRate(engine::Vec2(1.0f, 0.0f));
        nqBar->setPosition(barAt);
        nqBar->setPercentage(static_cast<float>(showNQ));
        addChild(nqBar, 6);
    }
    nqArmature = engine::Armature::create("F_TXBS_Guang");
    if (nqArmature) {
        nqArmature->setPosition(f);
        nqArmature->setVisible(false);
        nqArmature->getAnimation()->setMovementEventCallFunc(
            [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { hiddenNQArmCheck(a, e, m); });
        addChild(nqArmature, 15);
    }
    nqTSSprite = Tool::getPNG("f_nq_ts");
    if (nqTSSprite) {
        nqTSSprite->setPosition(f + engine::Vec2(0.0f, 8.0f));
        nqTSSprite->setVisible(false);
        addChild(nqTSSprite, 11);
    }
    addPortrait(false);
    isDie = false;
    return true;
}

template <class Self, class Fighter>
void FightBSCore<Self, Fighter>::addPortrait(bool grey) {
    if (pic_.empty()) return;
    engine::Sprite* portrait = Tool::getPNG(pic_ + "_STH");
    if (!portrait) return;
    if (grey) Tool::setGreyShaderForNode(portrait);
    portrait->setScale(0.9f);
    portrait->setPosition(bsPos + engine::Vec2(0.0f, 21.0f));
    addChild(portrait, 12, kPortraitTag);
}

template <class Self, class Fighter>
void FightBSCore<Self, Fighter>::check(float) {
    followForm();
    checkFall();
    Fighter* hero = bsNPC.get();
    if (hero) {
        if (hero->checkFightNPCCanBS()) {
            if (!isNQ) {
                if (nqArmature) {
                    nqArmature->setVisible(true);
                    nqArmature->getAnimation()->playWithIndex(0);
                }
                isNQ = true;
                setNQTS();
                self().skillReadyLit();
            }
        } else if (isNQ) {
            hideReady();
        }
    } else if (isNQ) {
        hideReady();
    }
    easeBar(hero ? hero->nq : 0);
}

template <class Self, class Fighter>
void FightBSCore<Self, Fighter>::followForm() {
    Fighter* hero = bsNPC.get();
    if (!hero || hero->dealState < FighterLife::kTransforming) return;
    for (const auto& u : hero->getTargetArray(true)) {
        if (u.get() != hero && u->npcInfo.id == hero->npcInfo.id && u->dealState != FighterLife::kDying) {
            bsNPC = u;
            return;
        }
    }
}

template <class Self, class Fighter>
void FightBSCore<Self, Fighter>::checkFall() {
    Fighter* hero = bsNPC.get();
    // Reviving (2) and turning into its form (3) are not a fall.
    const bool between =
        hero && (hero->dealState == FighterLife::kReviving || hero->dealState == FighterLife::kTransforming);
    if (!isDie && !Fighter::checkLive(hero) && !between) {
        isDie = true;
        removeChildByTag(kPortraitTag);
        addPortrait(true);
    }
    if (isDie) bsNPC.reset();
}

template <class Self, class Fighter>
void FightBSCore<Self, Fighter>::hideReady() {
    if (nqArmature && !isTouch) nqArmature->setVisible(false);
    isNQ = false;
    if (nqTSSprite) {
        nqTSSprite->stopAllActions();
        nqTSSprite->setVisible(false);
    }
}

template <class Self, class Fighter>
void FightBSCore<Self, Fighter>::easeBar(int rage) {
    if (showNQ > rage) {
        showNQ = std::max(rage, showNQ - nqStep);
        nqStep += 2;
    } else if (showNQ < rage) {
        showNQ = std::min(rage, showNQ + nqStep);
        nqStep += 2;
    } else {
        nqStep = 2;
        return;
    }
    if (nqBar) nqBar->setPercentage(static_cast<float>(showNQ));
}

template <class Self, class Fighter>
void FightBSCore<Self, Fighter>::setNQTS() {
    if (!nqTSSprite) return;
    nqTSSprite->stopAllActions();
    nqTSSprite->setVisible(true);
    nqTSSprite->setScale(1.0f);
    nqTSSprite->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(0.5f, 0.9f), engine::ScaleTo::create(0.5f, 1.0f), nullptr)));
}

template <class Self, class Fighter>
void FightBSCore<Self, Fighter>::touchBS() {
    engine::RefPtr<Fighter> hero = bsNPC;
    if (!hero || isDie || !hero->checkFightNPCCanBS()) return;
    Tool::playSoundEffect("a_TouchButton");
    isTouch = true;
    if (nqArmature) {
        nqArmature->setVisible(true);
        engine::ArmatureAnimation* glow = nqArmature->getAnimation();
        if (glow->getMovementCount() > 1) {
            glow->playWithIndex(1);
        } else {
            // No firing flash to wait for.
            nqArmature->setVisible(false);
            isTouch = false;
        }
    } else {
        isTouch = false;
    }
    if (auto* field = hero->fightField()) field->touchJN(hero.get());
}

template <class Self, class Fighter>
void FightBSCore<Self, Fighter>::hiddenNQArmCheck(engine::Armature* a, engine::MovementEventType event, const std::string& name) {
    // A firing flash that loops ends at its first loop.
    const bool flashLooped = event == engine::MovementEventType::LOOP_COMPLETE && name == "e";
    if (event != engine::MovementEventType::COMPLETE && !flashLooped) return;
    if (flashLooped) a->getAnimation()->stop();
    a->setVisible(false);
    if (name == "e") isTouch = false;
}

template <class Self, class Fighter>
std::string FightBSCore<Self, Fighter>::describe() const {
    char text[96];
    std::snprintf(text, sizeof(text), "hero=%d nq=%d%s%s%s", bsNPC ? bsNPC->npcInfo.id : 0, showNQ,
                  isNQ ? " ready" : "", isTouch ? " firing" : "", isDie ? " fallen" : "");
    return text;
}
