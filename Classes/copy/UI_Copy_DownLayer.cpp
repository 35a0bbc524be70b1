/*
 * Fills the bottom bar with hero buttons and keeps them running. initLayer sizes the layer and
 * adds the strip once; initPlayer turns the player's units into buttons kept in bsList, and
 * updateJNH ticks those. initPlayer empties the bar through removeButtons first, so it can be
 * called again.
 */
#include "copy/UI_Copy_DownLayer.h"

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/RefPtr.h"
#include "engine/Sprite.h"

#include "copy/UI_Copy.h"
#include "fight/FightBS.h"
#include "fight/FightNPC.h"
#include "tool/Tool.h"

UI_Copy_DownLayer* UI_Copy_DownLayer::createLayer() {
    return engine::createWith<UI_Copy_DownLayer>([](UI_Copy_DownLayer& layer) { return layer.initLayer(); });
}

UI_Copy_DownLayer::~UI_Copy_DownLayer() = default;

bool UI_Copy_DownLayer::initLayer() {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    nqBgSprite = Tool::getPNG("f_all_npc_nq_bg");
    if (nqBgSprite) {
        nqBgSprite->setPosition(engine::Vec2(winSize.width / 2, nqBgSprite->getContentSize().height / 2));
        addChild(nqBgSprite, 1);
    }
    return true;
}

void UI_Copy_DownLayer::removeButtons() {
    for (FightBS* button : bsList) {
        // Released while the button surely still exists; leaving the parent may drop its last
        // reference.
        button->releaseHero();
        button->removeFromParentAndCleanup(true);
    }
    bsList.clear();
}

void UI_Copy_DownLayer::initPlayer() {
    removeButtons();
    std::vector<FightNPC*> heroes;
    const CampaignField::Units units = UI_Copy::getMyNPC();
    for (int rtype : {1, 2, 0}) {
        for (const auto& u : units) {
            if ((u->npcType == FighterKind::kHero || u->npcType == FighterKind::kAssist) && u->npcInfo.npc &&
                u->npcInfo.npc->rtype == rtype)
                heroes.push_back(u.get());
        }
    }
    const float n = static_cast<float>(heroes.size());
    // Left edge of the centred row: three heroes need 420, so on a 960 wide screen it starts at
    // 270 and the first centre is 340.
    float x = winSize.width / 2 - n * kButtonStep / 2;
    if (nqBgSprite) {
        const engine::Rect b = nqBgSprite->getBoundingBox();
        x = b.getMinX() + (b.size.width - n * kButtonStep) / 2;
    }
    for (FightNPC* hero : heroes) {
        if (FightBS* button = FightBS::createFightBS(hero, engine::Vec2(x + kButtonStep / 2, kButtonY))) {
            addChild(button, 1);
            bsList.push_back(button);
        }
        // Advances even when no button was made, which leaves a gap.
        x += kButtonStep;
    }
}

void UI_Copy_DownLayer::updateJNH(float dt) {
    // The copy holds references, so a check that changes bsList cannot upset this loop.
    const std::vector<engine::RefPtr<FightBS>> buttons(bsList.begin(), bsList.end());
    for (const auto& button : buttons) button->check(dt);
}
