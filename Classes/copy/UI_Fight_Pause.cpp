/*
 * Freezes and releases node trees, and runs the pause menu that sits over a battle. There are two
 * separate kinds of freeze: a scene-wide one, remembered in pauseflag, and the battle's own, kept
 * by UI_Copy. Resuming shrinks the menu away and then thaws the battle; leaving and restarting
 * turn a scene-wide pause into the battle's own before they hand over to CopyWorldSeam. The three
 * buttons share isClosing_, so only the first accepted press takes effect.
 */
#include "copy/UI_Fight_Pause.h"

#include <string>
#include <vector>

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "globals/GlobalReset.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Node.h"
#include "engine/RefPtr.h"
#include "engine/Scene.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "copy/CopyWorldSeam.h"
#include "copy/UI_Copy.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {

// Shared by the whole program, not held per menu. It records only gamePause and gameResume;
// pausing a single node or the battle does not change it.
bool pauseflag = false;
ZAMO_RESET_TO_START(pauseflag);

// Visits a node before its children. A null node is ignored, and without the recursive flag only
// the node itself is visited.
template <class Step>
void eachDepthFirst(engine::Node* node, bool recursive, Step step) {
    if (!node) return;
    step(node);
    if (!recursive) return;
    const std::vector<engine::Node*>& now = node->getChildren();
    // Walks a copy that holds references, so a step that adds or removes children cannot upset the
    // loop or free a child still to be visited.
    const std::vector<engine::RefPtr<engine::Node>> children(now.begin(), now.end());
    for (const auto& child : children) eachDepthFirst(child.get(), true, step);
}

} // namespace

void UI_Fight_Pause::pause(engine::Node* node, bool recursive) {
    eachDepthFirst(node, recursive, [](engine::Node* n) { n->pause(); });
}

void UI_Fight_Pause::resume(engine::Node* node, bool recursive) {
    eachDepthFirst(node, recursive, [](engine::Node* n) { n->resume(); });
}

// A second call while paused does nothing, so nodes added to the scene since the first call are
// not paused by it.
void UI_Fight_Pause::gamePause() {
    if (pauseflag) return;
    pause(engine::Director::getInstance()->getRunningScene(), true);
    pauseflag = true;
}

// Does not look at the flag first: it resumes every node in the running scene, including those
// that were paused one by one through pause.
void UI_Fight_Pause::gameResume() {
    resume(engine::Director::getInstance()->getRunningScene(), true);
    pauseflag = false;
}

bool UI_Fight_Pause::isGamePaused() { return pauseflag; }

UI_Fight_Pause* UI_Fight_Pause::createPause() {
    return engine::createWith<UI_Fight_Pause>([](UI_Fight_Pause& p) { return p.initPause(); });
}

UI_Fight_Pause::~UI_Fight_Pause() = default;

// The menu's content starts at scale 0 and stays invisible until showPause is called. The buttons
// stand at a half, a quarter and three quarters of the width: 480, 240 and 720 on a screen 960
// wide.
bool UI_Fight_Pause::initPause() {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, kBlackLayerNum), win.width, win.height)) return false;
    pauseLayer = engine::Layer::create();
    pauseLayer->setScale(0.0f);
    addChild(pauseLayer, 1);
    addButton("menu_resume", win.width / 2, "STR_JXYX", nullptr, &UI_Fight_Pause::fightResumeGame);
    addButton("menu_exit_fight", win.width * 0.25f, "STR_TCZD", "ZanTing", &UI_Fight_Pause::fightExitGame);
    addButton("menu_resert_f", win.width * 0.75f, "STR_CXKS", "ZanTing_1", &UI_Fight_Pause::fightResertGame);
    return true;
}

// Builds one column of the menu. The button needs both its normal picture and the one with "_t"
// added to the name; if either is missing the button is left out, while the caption and the
// decoration are still placed.
void UI_Fight_Pause::addButton(const char* picture, float x, const char* caption, const char* decoration,
                               void (UI_Fight_Pause::*action)(engine::Ref*)) {
    const float y = engine::Director::getInstance()->getWinSize().height / 2;
    engine::Sprite* normal = Tool::getPNG(picture);
    engine::Sprite* pressed = Tool::getPNG(std::string(picture) + "_t");
    if (normal && pressed) {
        engine::MenuItemSprite* item =
            engine::MenuItemSprite::create(normal, pressed, [this, action](engine::Ref* sender) { (this->*action)(sender); });
        item->setPosition(engine::Vec2(x, y));
        item->setName(picture);
        engine::Menu* menu = engine::Menu::createWithItem(item);
        // With the menu at the origin, the item's position counts directly in pauseLayer's
        // coordinates, the same ones the caption and decoration use.
        menu->setPosition(engine::Vec2(0.0f, 0.0f));
        pauseLayer->addChild(menu, 1);
    }
    if (engine::Label* label = Tool::getTxtLable(Tool::getString(caption), 27, engine::Color3B(255, 255, 255),
                                                 engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER)) {
        label->setPosition(engine::Vec2(x, y - 120.0f));
        pauseLayer->addChild(label, 2);
    }
    if (!decoration) return;
    if (engine::Armature* arm = engine::Armature::create(decoration)) {
        arm->setPosition(engine::Vec2(x, y));
        arm->getAnimation()->playWithIndex(0);
        pauseLayer->addChild(arm, 2);
    }
}

// The listener is made anew on each entry and taken off in onExit, so the two have to stay paired.
void UI_Fight_Pause::onEnter() {
    LayerColor::onEnter();
    touchListener = TouchListeners::blocker(this);
}

void UI_Fight_Pause::onExit() {
    TouchListeners::remove(touchListener);
    LayerColor::onExit();
}

// Grows the content slightly past full size and settles back within 0.23 seconds, or shows it at
// once with noAnim. Running actions are stopped first, since an unfinished scale action would
// overwrite the size set here.
void UI_Fight_Pause::showPause(bool noAnim) {
    pauseLayer->stopAllActions();
    if (noAnim) {
        pauseLayer->setScale(1.0f);
        return;
    }
    pauseLayer->setScale(0.0f);
    pauseLayer->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.15f),
                                                   engine::ScaleTo::create(0.08f, 1.0f), nullptr));
}

// The thaw comes only at the end of the shrinking, through closePause, so the battle stands still
// until the menu is gone.
void UI_Fight_Pause::fightResumeGame(engine::Ref*) {
    if (isClosing_) return;
    isClosing_ = true;
    pauseLayer->stopAllActions();
    pauseLayer->runAction(engine::Sequence::create(
        engine::ScaleTo::create(0.08f, 1.15f), engine::ScaleTo::create(0.15f, 0.0f),
        engine::CallFuncN::create([this](engine::Node* n) { closePause(n); }), nullptr));
}

void UI_Fight_Pause::closePause(engine::Node*) {
    // Removal may drop the last other reference to this layer, so this one keeps it alive until
    // the method returns.
    engine::RefPtr<UI_Fight_Pause> keep(this);
    // The battle runs again with every hold it had (bonus intro, skill
    // pause) put back.
    if (UI_Copy* screen = UI_Copy::getInstance()) screen->thawBattle();
    removeFromParentAndCleanup(true);
}

// The battle stays frozen under the curtain, which must run: a scene-wide
// pause (the bonus intro's) is turned into the battle's own.
void UI_Fight_Pause::freezeOnlyBattle() {
    // Without a scene-wide pause there is nothing to convert, and the battle keeps whatever hold
    // it already has.
    if (!pauseflag) return;
    // Must come before freezeBattle, because it resumes the whole scene, battle included, and
    // would undo a freeze made earlier.
    gameResume();
    if (UI_Copy* screen = UI_Copy::getInstance()) screen->freezeBattle();
}

// Closes without the shrinking animation. The battle is not thawed on this path; it stays held
// while the world screen takes over.
void UI_Fight_Pause::fightExitGame(engine::Ref*) {
    if (isClosing_) return;
    isClosing_ = true;
    engine::RefPtr<UI_Fight_Pause> keep(this);
    freezeOnlyBattle();
    Tool::stopBackGroundMusic();
    CopyWorldSeam::leaveToWorld();
    removeFromParentAndCleanup(true);
}

void UI_Fight_Pause::fightResertGame(engine::Ref*) {
    if (isClosing_) return;
    // A restart needs the stamina of a stage entry, like a replay from the result.
    if (!CopyWorldSeam::checkReplayStamina(this)) return;
    isClosing_ = true;
    engine::RefPtr<UI_Fight_Pause> keep(this);
    freezeOnlyBattle();
    Tool::stopBackGroundMusic();
    UI_Copy* screen = UI_Copy::getInstance();
    // The stage record is read from the running battle screen; without a screen, null is passed
    // on.
    CopyWorldSeam::replayStage(screen ? screen->ckInfo : nullptr, false);
    removeFromParentAndCleanup(true);
}
