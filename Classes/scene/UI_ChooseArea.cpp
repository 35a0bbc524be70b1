/*
 * Slides a panel with two area buttons in from above and back out. createAreaUI builds everything
 * and starts the slide; the creator can then set its callback. A button goes through touchSelect,
 * which reports the area first, while a tap outside goes through the touch handlers. Both ways end
 * in closeUI, which slides the panel out and then calls closeUICallBack.
 */
#include "scene/UI_ChooseArea.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Colors.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Rect.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "scene/ScenePictures.h"
#include "tool/Tool.h"

UI_ChooseArea* UI_ChooseArea::createAreaUI() {
    return engine::createWith<UI_ChooseArea>([](UI_ChooseArea& dialog) {
        if (!dialog.initDialog()) return false;
        dialog.initUI();
        return true;
    });
}

void UI_ChooseArea::initUI() {
    // A callback that does nothing stands in until setCallbackFunc is called, since calling an
    // empty std::function throws.
    callbackFunc = [](int) {};
    buildPanel("l_server_bg.png", winSize.width / 2, winSize.height / 2 + 40);
    const engine::Size B = bgSprite->getContentSize();
    engine::Sprite* title = ScenePictures::frame("l_server_choose.png");
    title->setPosition(B.width / 2, B.height - 125);
    bgSprite->addChild(title);
    // The buttons stand equally far from the middle: on a panel 600 wide, x is 180 and 420, each
    // 120 from 300.
    addAreaButton(AREA_CHINA, "China", "l_server_smooth.png", true, B.width / 4 + 30, B.height / 2 - 5);
    addAreaButton(AREA_INTERNATIONAL, "International", "l_server_busy.png", false, B.width * 0.75f - 30,
                  B.height / 2 - 5);
    showUI();
}

void UI_ChooseArea::addAreaButton(AREA_ID area, const char* text, const char* statusPicture, bool newFlag, float x,
                                  float y) {
    engine::MenuItemSprite* button = ScenePictures::button(
        "l_server_button_t", "l_server_button", [this, area](engine::Ref* sender) { touchSelect(sender, area); });
    // Both buttons share their pictures; the area tells them apart.
    button->setName("l_server_button_t_" + std::to_string(area));
    button->setPosition(x, y);
    menu->addChild(button);
    const engine::Size Q = button->getContentSize();
    if (engine::Label* label = Tool::getTxtLableNoShaDow(text, 20, engine::Color3B(75, 22, 2),
                                                         engine::TextHAlignment::CENTER,
                                                         engine::TextVAlignment::TOP)) {
        label->setPosition(Q.width / 2 - 36, Q.height / 2);
        button->addChild(label, 4);
    }
    if (newFlag) {
        engine::Sprite* flag = ScenePictures::frame("l_server_flag_new.png");
        const engine::Size size = flag->getContentSize();
        flag->setPosition(size.width / 2 + 10, Q.height - size.height / 2 - 15);
        button->addChild(flag, 4);
    }
    engine::Sprite* status = ScenePictures::frame(statusPicture);
    status->setPosition(Q.width - 90, Q.height / 2);
    button->addChild(status, 4);
}

void UI_ChooseArea::setCallbackFunc(Callback callback) {
    callbackFunc = callback ? std::move(callback) : Callback([](int) {});
}

// Once the dialog is closing, further taps are dropped, so the callback gets one area. It runs
// before the slide out begins.
void UI_ChooseArea::touchSelect(engine::Ref* sender, AREA_ID area) {
    if (closing_) return;
    callbackFunc(area);
    closeUI(sender);
}

// Starts one window height up, drops to 20 below the resting place in 0.12 s and settles at 0 in
// another 0.08 s.
void UI_ChooseArea::showUI() {
    Tool::playSoundEffect("a_UiTC");
    contentLayer->stopAllActions();
    contentLayer->setPosition(0.0f, winSize.height);
    contentLayer->runAction(engine::Sequence::create(engine::MoveTo::create(0.12f, engine::Vec2(0.0f, -20.0f)),
                                                     engine::MoveTo::create(0.08f, engine::Vec2(0.0f, 0.0f)),
                                                     nullptr));
}

void UI_ChooseArea::closeUI(engine::Ref*) {
    if (!beginClosing()) return;
    // Stops a slide in that is still running; otherwise two actions would set the position at
    // once.
    contentLayer->stopAllActions();
    contentLayer->runAction(engine::Sequence::create(
        engine::MoveTo::create(0.08f, engine::Vec2(0.0f, -20.0f)),
        engine::MoveTo::create(0.1f, engine::Vec2(0.0f, winSize.height)),
        engine::CallFunc::create([this] { closeUICallBack(); }), nullptr));
}

// Converts the touch into contentLayer's space, because a bounding box is given in the space of
// the sprite's parent; the test thus follows the panel while it slides.
bool UI_ChooseArea::inPanel(engine::Touch* touch) const {
    return bgSprite->getBoundingBox().containsPoint(contentLayer->convertTouchToNodeSpace(touch));
}

// Returning true claims the touch, so its end or cancel is reported here as well.
bool UI_ChooseArea::onTouchBegan(engine::Touch* touch, engine::Event*) {
    isTouchInBg = inPanel(touch);
    return true;
}

void UI_ChooseArea::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const bool beganOutside = !isTouchInBg;
    isTouchInBg = false;
    // Both ends must lie outside: a drag from the panel to the outside, or the other way, leaves
    // the dialog open.
    if (beganOutside && !inPanel(touch)) closeUI(nullptr);
}

void UI_ChooseArea::onTouchCancelled(engine::Touch*, engine::Event*) { isTouchInBg = false; }
