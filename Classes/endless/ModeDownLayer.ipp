// Member definitions of ModeDownLayer; included by the concrete bar's .cpp.
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Sprite.h"

#include "endless/ModeDownLayer.h"
#include "tool/Tool.h"

template <class Self, class Traits>
Self* ModeDownLayer<Self, Traits>::createLayer() {
    return engine::createWith<Self>([](Self& bar) { return bar.initLayer(); });
}

template <class Self, class Traits>
ModeDownLayer<Self, Traits>::~ModeDownLayer() {
    for (const auto& button : bsList) button->releaseHero();
}

template <class Self, class Traits>
bool ModeDownLayer<Self, Traits>::initLayer() {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    barBg = Tool::getPNG("f_all_npc_nq_bg");
    if (barBg) {
        barBg->setPosition(engine::Vec2(winSize.width / 2, barBg->getContentSize().height / 2));
        addChild(barBg, 1);
    }
    return true;
}

template <class Self, class Traits>
void ModeDownLayer<Self, Traits>::removeButtons() {
    const std::vector<engine::RefPtr<Button>> buttons = std::move(bsList);
    bsList.clear();
    for (const auto& button : buttons) {
        button->releaseHero();
        button->removeFromParentAndCleanup(true);
    }
}

template <class Self, class Traits>
void ModeDownLayer<Self, Traits>::initPlayer() {
    removeButtons();
    using Fighter = typename Traits::Fighter;
    std::vector<Fighter*> heroes;
    const auto units = Traits::units();
    for (int rtype : {1, 2, 0}) {
        for (const auto& u : units) {
            if (Traits::takes(u->npcType) && u->npcInfo.npc && u->npcInfo.npc->rtype == rtype) heroes.push_back(u.get());
        }
    }
    const float n = static_cast<float>(heroes.size());
    float x = winSize.width / 2 - n * kButtonStep / 2;
    if (barBg) {
        const float bw = barBg->getContentSize().width;
        x = barBg->getPositionX() - bw / 2 + (bw - n * kButtonStep) / 2;
    }
    for (Fighter* hero : heroes) {
        if (Button* button = Button::createFightBS(hero, engine::Vec2(x + kButtonStep / 2, kButtonY))) {
            addChild(button, 1);
            bsList.emplace_back(button);
        }
        x += kButtonStep;
    }
}

template <class Self, class Traits>
void ModeDownLayer<Self, Traits>::updateJNH(float dt) {
    const std::vector<engine::RefPtr<Button>> buttons = bsList;
    for (const auto& button : buttons) button->check(dt);
}
