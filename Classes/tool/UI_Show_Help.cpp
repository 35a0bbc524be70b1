/*
 * Shows a single picture on a dark layer as large as the window and closes it when a touch is
 * lifted outside the picture. createHelp stores its arguments before initHelp, which registers the
 * touch listener and adds the picture at scale 0; showHelp must then run to make it visible.
 * closeUI shrinks the picture and ends in closeUICallBack, which drops the listener and takes the
 * popup off its parent.
 */
#include "tool/UI_Show_Help.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "data/GameGlobal.h"
#include "engine/Rect.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/Touch.h"
#include "tool/TouchListeners.h"

namespace {
constexpr const char* kPictureFolder = "DUV_QOV_RPG/PNG/";
}

UI_Show_Help* UI_Show_Help::createHelp(const std::string& name, int isFile) {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::createWith<UI_Show_Help>([&](UI_Show_Help& popup) {
        if (!popup.initWithColor(engine::Color4B(0, 0, 0, blackLayerNum), win.width, win.height)) return false;
        popup.isFile = isFile;
        popup.picName = name;
        popup.winSize = win;
        popup.initHelp();
        return true;
    });
}

UI_Show_Help::~UI_Show_Help() {
    TouchListeners::remove(touchListener);
    // Only pictures loaded from a file are recorded, so the textures behind sprite frames stay in
    // the cache.
    for (const auto& entry : loadedPictures)
        engine::TextureCache::getInstance()->removeTextureForKey(kPictureFolder + entry.first);
}

void UI_Show_Help::initHelp() {
    touchListener = TouchListeners::addOwn(this, true);

    if (isFile) {
        picture = engine::Sprite::create(kPictureFolder + picName);
        if (picture) loadedPictures[picName] = 1;
    } else {
        picture = engine::Sprite::createWithSpriteFrameName(picName);
    }
    // A picture that cannot be found still gives a popup that closes on a touch.
    if (!picture) picture = engine::Sprite::create();
    picture->setPosition(winSize.width / 2, winSize.height / 2);
    picture->setScale(0.0f);
    addChild(picture, 1);
}

void UI_Show_Help::showHelp(float) {
    // Stopping earlier actions first keeps two animations from driving the scale at once.
    picture->stopAllActions();
    picture->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.15f),
                                                engine::ScaleTo::create(0.08f, 1.0f), nullptr));
}

// Removal is the last step of the sequence, so the popup keeps its listener for the 0.23 seconds
// of shrinking, and another touch outside restarts the sequence.
void UI_Show_Help::closeUI() {
    picture->stopAllActions();
    picture->runAction(engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.15f),
                                                engine::ScaleTo::create(0.15f, 0.0f),
                                                engine::CallFunc::create([this] { closeUICallBack(); }), nullptr));
}

void UI_Show_Help::closeUICallBack() {
    TouchListeners::remove(touchListener);
    removeFromParentAndCleanup(true);
}

bool UI_Show_Help::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void UI_Show_Help::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_Show_Help::onTouchEnded(engine::Touch* touch, engine::Event*) {
    // The content size ignores the scale, so the full picture counts even while it is still
    // growing: 200 x 100 centred at (400, 300) covers x 300 to 500 and y 250 to 350.
    const engine::Size& size = picture->getContentSize();
    const engine::Rect area(picture->getPositionX() - size.width / 2, picture->getPositionY() - size.height / 2,
                            size.width, size.height);
    if (!area.containsPoint(convertTouchToNodeSpace(touch))) closeUI();
}
