#include "endless/UI_WJ_Result.h"

#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "endless/UI_Loading_WJ.h"
#include "endless/UI_WJ.h"
#include "tool/Tool.h"

namespace {

engine::MenuItemSprite* resultButton(engine::Menu* menu, const char* picture,
                                     const std::function<void(engine::Ref*)>& action) {
    engine::Sprite* normal = Tool::getPNG(picture);
    engine::Sprite* pressed = Tool::getPNG(std::string(picture) + "_t");
    if (!menu || !normal || !pressed) return nullptr;
    engine::MenuItemSprite* item = engine::MenuItemSprite::create(normal, pressed, action);
    item->setName(picture);
    menu->addChild(item);
    return item;
}

} // namespace

UI_WJ_Result* UI_WJ_Result::createCopyResult() {
    return engine::createWith<UI_WJ_Result>([](UI_WJ_Result& r) { return r.initResultLayer() && r.initBG(); });
}

UI_WJ_Result::~UI_WJ_Result() = default;

bool UI_WJ_Result::initBG() {
    initFrameChildren(0);
    backButton = resultButton(menu, "wj_menu_r_bctc", [this](engine::Ref* b) { backToWJ(b); });
    nextButton = resultButton(menu, "wj_menu_r_jxzd", [this](engine::Ref* b) { nextToWJ(b); });
    placeButtonsOut();
    return true;
}

// Both off the screen's sides, hidden and disabled.
void UI_WJ_Result::placeButtonsOut() {
    if (backButton) {
        const engine::Size s = backButton->getContentSize();
        backButton->stopAllActions();
        backButton->setPosition(engine::Vec2(-s.width / 2, s.height / 2 + 90));
        backButton->setVisible(false);
        backButton->setEnabled(false);
    }
    if (nextButton) {
        const engine::Size s = nextButton->getContentSize();
        nextButton->stopAllActions();
        nextButton->setPosition(engine::Vec2(winSize.width + s.width / 2, s.height / 2 + 90));
        nextButton->setVisible(false);
        nextButton->setEnabled(false);
    }
}

void UI_WJ_Result::initResult(bool win, int fightRating) {
    rating = fightRating;
    enterResult(win);
}

void UI_WJ_Result::showBG(engine::Node*) {
    if (!isWin) fightLoseTSGetLBNum += 1;
    scheduleOnce([this](float dt) { touchContinue_TS(dt); }, kWaitAfterPanel, "touchContinue_TS");
}

void UI_WJ_Result::touchContinue_TS(float) {
    if (!isWin) {
        startTapHint();
        return;
    }
    for (engine::MenuItemSprite* item : {backButton, nextButton}) {
        if (!item) continue;
        item->setVisible(true);
        item->setEnabled(true);
    }
    if (backButton)
        backButton->runAction(engine::MoveTo::create(kButtonsIn, engine::Vec2(winSize.width / 2 - 260, backButton->getPositionY())));
    if (nextButton)
        nextButton->runAction(engine::MoveTo::create(kButtonsIn, engine::Vec2(winSize.width / 2 + 260, nextButton->getPositionY())));
}

void UI_WJ_Result::leaveBy(int mode) {
    Tool::stopBackGroundMusic();
    UI_WJ* screen = UI_WJ::getInstance();
    if (!screen) return;
    screen->unschedule("mainThread");
    if (screen->loadingLayer) screen->loadingLayer->loading(mode);
}

void UI_WJ_Result::backToWJ(engine::Ref*) { leaveBy(2); }

void UI_WJ_Result::nextToWJ(engine::Ref*) { leaveBy(isWin ? 3 : 2); }

void UI_WJ_Result::leaveResult() { leaveBy(2); }

void UI_WJ_Result::closeResult() {
    unschedule("touchContinue_TS");
    placeButtonsOut();
    closeFrame();
}
