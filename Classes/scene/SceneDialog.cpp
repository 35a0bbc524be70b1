/*
 * Puts a panel, a button menu and texts on a dim layer that claims touches, and takes the dialog
 * down again. initDialog comes first, then buildPanel, and addText only after that, because texts
 * hang on the background. Closing goes from closeUI or the close event to closeUICallBack, with
 * beginClosing as the guard against a second start. Both listeners belong to the dialog and are
 * detached through removeListeners.
 */
#include "scene/SceneDialog.h"

#include "engine/Colors.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/EventListenerCustom.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "log/PlatformLog.h"
#include "engine/Sprite.h"
#include "data/GameGlobal.h"
#include "scene/ScenePictures.h"
#include "tool/TouchListeners.h"
#include "tool/Tool.h"

namespace {
const char* kTag = "SceneDialog";
}

SceneDialog::~SceneDialog() { removeListeners(); }

void SceneDialog::onExit() {
    removeListeners();
    engine::LayerColor::onExit();
}

bool SceneDialog::initDialog() {
    winSize = engine::Director::getInstance()->getWinSize();
    if (!initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), winSize.width, winSize.height)) return false;
    engine::EventDispatcher* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    touchListener = TouchListeners::addOwn(this, true);
    // The lambda holds a bare this, so the listener must be detached before the dialog is
    // destroyed; onExit and the destructor both do it.
    closeListener = engine::EventListenerCustom::create(kCloseEvent, [this](engine::EventCustom*) { onCloseEvent(); });
    dispatcher->addEventListenerWithFixedPriority(closeListener.get(), 1);
    return true;
}

void SceneDialog::buildPanel(const std::string& backgroundFrame, float x, float y) {
    contentLayer = engine::Layer::create();
    addChild(contentLayer);
    bgSprite = ScenePictures::frame(backgroundFrame);
    // Used without a null check because ScenePictures::frame stands in an empty sprite for a
    // picture that is not loaded.
    bgSprite->setPosition(x, y);
    contentLayer->addChild(bgSprite, 0);
    menu = engine::Menu::create();
    menu->setPosition(0.0f, 0.0f);
    bgSprite->addChild(menu, 2);
}

bool SceneDialog::beginClosing() {
    if (closing_) return false;
    closing_ = true;
    // A button pressed during the closing animation would sign in or report
    // a second time.
    if (menu) menu->setEnabled(false);
    Tool::playSoundEffect("a_TouchButton");
    return true;
}

void SceneDialog::closeUICallBack() {
    removeListeners();
    // Stays the last statement: leaving the parent may destroy the dialog, so no member may be
    // touched after it.
    removeFromParentAndCleanup(true);
}

void SceneDialog::onCloseEvent() {
    PLOG_D(kTag, "%s", "close LoginUI event received, ");
    // Only the close listener goes here. The touch listener stays, so the layer can go on claiming
    // touches while the closing animation runs.
    if (closeListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(closeListener.get());
        closeListener = nullptr;
    }
    closeUI(nullptr);
}

engine::Label* SceneDialog::addText(const std::string& text, float size, const engine::Color3B& colour, float x,
                                    float y, bool outlined) {
    engine::Label* label =
        Tool::getTxtLableNoShaDow(text, size, colour, engine::TextHAlignment::CENTER, engine::TextVAlignment::TOP);
    // Without a label nothing is added and the caller gets null, so it must check before using the
    // result.
    if (!label) return nullptr;
    if (outlined) label->enableOutline(engine::Color4B(137, 96, 66, 255), 2);
    label->setPosition(x, y);
    bgSprite->addChild(label, 4);
    return label;
}

void SceneDialog::removeListeners() {
    TouchListeners::remove(touchListener);
    // The null check and the reset below let onExit, closeUICallBack and the destructor run one
    // after another without removing this listener twice.
    if (closeListener) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(closeListener.get());
        closeListener = nullptr;
    }
}

bool SceneDialog::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void SceneDialog::onTouchMoved(engine::Touch*, engine::Event*) {}

void SceneDialog::onTouchEnded(engine::Touch*, engine::Event*) {}

void SceneDialog::onTouchCancelled(engine::Touch*, engine::Event*) {}
