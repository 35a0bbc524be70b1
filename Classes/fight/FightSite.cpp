#include "fight/FightSite.h"

#include <cstdio>

#include "ActionInstant.h"
#include "ActionTint.h"
#include "ActionTransform.h"
#include "AutoreleasePool.h"
#include "Repeat.h"
#include "Sequence.h"

#include "fight/FightNPC.h"
#include "tool/Tool.h"

FightSite* FightSite::createFightSite(int index, const engine::Rect& rect) {
    return engine::createWith<FightSite>([&](FightSite& s) {
        if (!s.initWithSpriteFrameName("f_site_bg.png")) return false;
        s.siteIdx = index;
        s.siteRect = rect;
        s.setVisible(false);
        return s.initSite();
    });
}

FightSite::~FightSite() = default;

bool FightSite::initSite() { return true; }

std::string FightSite::describe() const {
    char text[64];
    std::snprintf(text, sizeof(text), "site=%d%s", siteIdx, isPulse ? " pulse" : "");
    return Sprite::describe() + " " + text;
}

void FightSite::show() {
    if (walkNPC || isVisible()) return;
    stopAllActions();
    setScale(0.0f);
    engine::Action* grow = engine::ScaleTo::create(0.1f, 1.0f);
    grow->setTag(kGrowTag);
    runAction(grow);
    setVisible(true);
    Tool::playSoundEffect("f_LockNPC");
}

void FightSite::showOnce() {
    if (walkNPC || isVisible()) return;
    stopAllActions();
    setScale(1.0f);
    setVisible(true);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::CallFunc::create([this] {
                                           if (!isPulse) setVisible(false);
                                       }),
                                       nullptr));
}

void FightSite::hidden() {
    if (walkNPC || !isVisible()) return;
    setVisible(false);
}

void FightSite::pushNPC(FightNPC* hero) {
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

void FightSite::checkTS() {
    if (!walkNPC) return;
    FightNPC* h = walkNPC.get();
    if (FightNPC::checkLive(h) && h->siteId < 0 && h->orderId == siteIdx && h->npcState == 12) return;
    stopAllActions();
    isPulse = false;
    setVisible(false);
    setOpacity(255);
    walkNPC.reset();
}

void FightSite::releaseWalker() {
    stopAllActions();
    isPulse = false;
    setVisible(false);
    setOpacity(255);
    walkNPC.reset();
}
