// Member definitions of FightSiteCore; included by the concrete site's .cpp.
#include <cstdio>

#include "engine/ActionInstant.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"

#include "fight/FightSiteCore.h"
#include "fight/FighterCodes.h"
#include "tool/Tool.h"

template <class Self, class Fighter>
Self* FightSiteCore<Self, Fighter>::createFightSite(int index, const engine::Rect& rect) {
    return engine::createWith<Self>([&](Self& s) {
        if (!s.initWithSpriteFrameName(Self::frameName())) return false;
        s.siteIdx = index;
        s.siteRect = rect;
        s.setVisible(false);
        return s.initSite();
    });
}

template <class Self, class Fighter>
bool FightSiteCore<Self, Fighter>::initSite() { return true; }

template <class Self, class Fighter>
std::string FightSiteCore<Self, Fighter>::describe() const {
    char text[64];
    std::snprintf(text, sizeof(text), "site=%d%s", siteIdx, isPulse ? " pulse" : "");
    return Sprite::describe() + " " + text;
}

template <class Self, class Fighter>
void FightSiteCore<Self, Fighter>::show() {
    if (walkNPC || isVisible()) return;
    stopAllActions();
    setScale(0.0f);
    engine::Action* grow = engine::ScaleTo::create(0.1f, 1.0f);
    grow->setTag(kGrowTag);
    runAction(grow);
    setVisible(true);
    Tool::playSoundEffect("f_LockNPC");
}

template <class Self, class Fighter>
void FightSiteCore<Self, Fighter>::showOnce() {
    if (walkNPC || isVisible()) return;
    stopAllActions();
    setScale(1.0f);
    setVisible(true);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([this] {
                                           if (!isPulse) setVisible(false);
                                       }),
                                       nullptr));
}

template <class Self, class Fighter>
void FightSiteCore<Self, Fighter>::hidden() {
    if (walkNPC || !isVisible()) return;
    setVisible(false);
}

template <class Self, class Fighter>
void FightSiteCore<Self, Fighter>::pushNPC(Fighter* hero) {
    if (!hero || walkNPC == hero) return;
    walkNPC.reset(hero);
    setVisible(true);
    stopActionByTag(kPulseTag);
    setOpacity(0);
    engine::Action* pulse = engine::RepeatForever::create(engine::Sequence::create(
        engine::FadeTo::create(0.5f, 255), engine::FadeTo::create(0.5f, 0), nullptr));
    pulse->setTag(kPulseTag);
    runAction(pulse);
    isPulse = true;
}

template <class Self, class Fighter>
void FightSiteCore<Self, Fighter>::checkTS() {
    if (!walkNPC) return;
    Fighter* h = walkNPC.get();
    if (Fighter::checkLive(h) && h->siteId < 0 && h->orderId == siteIdx && h->npcState == FighterState::kToOrderedSite)
        return;
    releaseWalker();
}

template <class Self, class Fighter>
void FightSiteCore<Self, Fighter>::releaseWalker() {
    stopAllActions();
    isPulse = false;
    setVisible(false);
    setOpacity(255);
    walkNPC.reset();
}
