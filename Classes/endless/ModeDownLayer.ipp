// Member definitions of ModeDownLayer; included by the mode's bar's .cpp.
#include "engine/Director.h"
#include "engine/Sprite.h"

#include "endless/ModeDownLayer.h"
#include "tool/Tool.h"

template <class Mode>
ModeDownLayer<Mode>::~ModeDownLayer() = default;

template <class Mode>
bool ModeDownLayer<Mode>::initLayer() {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    barBg = Tool::getPNG("f_all_npc_nq_bg");
    if (barBg) {
        barBg->setPosition(engine::Vec2(winSize.width / 2, barBg->getContentSize().height / 2));
        addChild(barBg, 1);
    }
    return true;
}

template <class Mode>
void ModeDownLayer<Mode>::removeButtons() {
    const std::vector<engine::RefPtr<Button>> buttons = std::move(bsList);
    bsList.clear();
    for (const auto& button : buttons) {
        button->releaseHero();
        button->removeFromParentAndCleanup(true);
    }
}

template <class Mode>
void ModeDownLayer<Mode>::initPlayer() {
    removeButtons();
    std::vector<Fighter*> heroes;
    const auto units = Mode::ownUnits();
    for (int rtype : {1, 2, 0}) {
        for (const auto& u : units) {
            if (Mode::hasButton(u->npcType) && u->npcInfo.npc && u->npcInfo.npc->rtype == rtype) heroes.push_back(u.get());
        }
    }
    const float n = static_cast<float>(heroes.size());
    float x = winSize.width / 2 - n * kButtonStep / 2;
    if (barBg) {
        const float width = barBg->getContentSize().width;
        x = barBg->getPositionX() - width / 2 + (width - n * kButtonStep) / 2;
    }
    for (Fighter* hero : heroes) {
        if (Button* button = Button::createFightBS(hero, engine::Vec2(x + kButtonStep / 2, kButtonY))) {
            addChild(button, 1);
            bsList.emplace_back(button);
        }
        x += kButtonStep;
    }
}

template <class Mode>
void ModeDownLayer<Mode>::updateJNH(float dt) {
    const std::vector<engine::RefPtr<Button>> buttons = bsList;
    for (const auto& button : buttons) button->check(dt);
}
