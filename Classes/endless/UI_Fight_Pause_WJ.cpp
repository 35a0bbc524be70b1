/*
 * Builds and runs the pause panel, whose button and caption sit on a child layer, content, so that
 * the animations scale them while the dimmed background keeps its size. showPause pops the content
 * in. A press of the button goes to fightResumeGame, which shrinks the content and ends in
 * closePause, where the scene thaws and the panel removes itself. The touch listener exists just
 * between onEnter and onExit.
 */
#include "endless/UI_Fight_Pause_WJ.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerTouchOneByOne.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "copy/UI_Fight_Pause.h"
#include "endless/UI_WJ.h"
#include "tool/Tool.h"

void UI_Fight_Pause_WJ::pause(engine::Node* node, bool recursive) { UI_Fight_Pause::pause(node, recursive); }

void UI_Fight_Pause_WJ::resume(engine::Node* node, bool recursive) { UI_Fight_Pause::resume(node, recursive); }

void UI_Fight_Pause_WJ::gamePause() { UI_Fight_Pause::gamePause(); }

void UI_Fight_Pause_WJ::gameResume() { UI_Fight_Pause::gameResume(); }

UI_Fight_Pause_WJ* UI_Fight_Pause_WJ::createPause() {
    return engine::createWith<UI_Fight_Pause_WJ>([](UI_Fight_Pause_WJ& p) { return p.initPause(); });
}

UI_Fight_Pause_WJ::~UI_Fight_Pause_WJ() = default;

bool UI_Fight_Pause_WJ::initPause() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, UI_Fight_Pause::kBlackLayerNum), win.width, win.height)) return false;
    content = engine::Layer::create();
    addChild(content, 1);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(engine::Vec2(0.0f, 0.0f));
    content->addChild(menu, 1);
    const engine::Vec2 at(win.width / 2, win.height / 2 + 60.0f);
    engine::Sprite* normal = Tool::getPNG("menu_resume");
    engine::Sprite* pressed = Tool::getPNG("menu_resume_t");
    if (normal && pressed) {
        engine::MenuItemSprite* item = engine::MenuItemSprite::create(
            normal, pressed, [this](engine::Ref* sender) { fightResumeGame(sender); });
        item->setPosition(at);
        item->setName("menu_resume");
        menu->addChild(item);
    }
    // The caption hangs 170 below the button, so 110 below the window's middle: in a window 640
    // high the button is at 380 and the caption at 210.
    if (engine::Label* caption = Tool::getTxtLable(Tool::getString("STR_WUJIN_JXYX"), 30, engine::Color3B(255, 255, 255),
                                                   engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER)) {
        caption->setPosition(at - engine::Vec2(0.0f, 170.0f));
        content->addChild(caption, 2);
    }
    return true;
}

void UI_Fight_Pause_WJ::onEnter() {
    // The reference keeps the listener while the panel is on stage; onExit drops it, so a panel
    // that enters again gets a fresh one.
    touchListener.reset(engine::EventListenerTouchOneByOne::create());
    touchListener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touchListener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touchListener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener.get(), this);
    LayerColor::onEnter();
}

void UI_Fight_Pause_WJ::onExit() {
    if (touchListener) getEventDispatcher()->removeEventListener(touchListener.get());
    touchListener.reset();
    LayerColor::onExit();
}

bool UI_Fight_Pause_WJ::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void UI_Fight_Pause_WJ::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_Fight_Pause_WJ::onTouchEnded(engine::Touch*, engine::Event*) {}

void UI_Fight_Pause_WJ::showPause(int noAnim) {
    // An animation still running would go on changing the scale set below.
    content->stopAllActions();
    if (noAnim != 0) {
        content->setScale(1.0f);
        return;
    }
    content->setScale(0.0f);
    content->runAction(
        engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.15f), engine::ScaleTo::create(0.08f, 1.0f), nullptr));
}

void UI_Fight_Pause_WJ::fightResumeGame(engine::Ref*) {
    // The flag is never lowered here, so a second press during the 0.23 s shrink cannot start it
    // again, and a closed panel is not used twice.
    if (isClosing_) return;
    isClosing_ = true;
    content->stopAllActions();
    // closePause is the last step of the sequence, so the fight stays frozen until the panel has
    // shrunk to nothing.
    content->runAction(engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.15f), engine::ScaleTo::create(0.15f, 0.0f),
                                                engine::CallFuncN::create([this](engine::Node* n) { closePause(n); }),
                                                nullptr));
}

// The scene runs again; a skill that was playing keeps the rest of the
// fight layer still.
void UI_Fight_Pause_WJ::closePause(engine::Node*) {
    // Leaving the parent may drop the last reference while this method and the action that called
    // it still run; keep holds the panel until the end.
    engine::RefPtr<UI_Fight_Pause_WJ> keep(this);
    // The whole scene thaws first and the skill's pause is laid over it after; in the other order
    // the thaw would undo the skill's pause.
    gameResume();
    if (UI_WJ* screen = UI_WJ::getInstance()) screen->skillPause.restoreSkillPause();
    removeFromParentAndCleanup(true);
}
