/*
 * Builds a pop-up panel with one button for each sign-in way and hands the picked way's number to
 * Tool::thirdPartybind. createLoginUI must get through initDialog before initUI fills the panel,
 * places everything from the panel's size and starts the pop-in. Closing passes the beginClosing
 * gate, shrinks the content and ends in closeUICallBack; taps on the ways are ignored once
 * closing_ is set.
 */
#include "scene/UI_Login.h"

#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/AutoreleasePool.h"
#include "engine/Colors.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "data/GameGlobal.h"
#include "net/ToolBridge.h"
#include "scene/ScenePictures.h"
#include "tool/Tool.h"

UI_Login* UI_Login::createLoginUI(int kind) {
    return engine::createWith<UI_Login>([kind](UI_Login& dialog) {
        if (!dialog.initDialog()) return false;
        dialog.initUI(kind);
        return true;
    });
}

std::string UI_Login::lastWayName() const {
    // The numbers match the way passed by the buttons; any value other than 1 or 2 reads as quick
    // start.
    if (game_pc.uniquetype == 1) return "Facebook";
    if (game_pc.uniquetype == 2) return "Google";
    return Tool::getString("GAME_LOGIN_TYPE_QUICKSTART");
}

void UI_Login::initUI(int kind) {
    loginType = kind;
    buildPanel("l_menu_bg.png", winSize.width / 2, winSize.height / 2);
    const engine::Size B = bgSprite->getContentSize();

    engine::MenuItemSprite* close =
        ScenePictures::button("menu_close", "menu_close_t", [this](engine::Ref* sender) { closeUI(sender); });
    const engine::Size closeSize = close->getContentSize();
    // A 60 wide button gets its centre at B.width - 12, so its right edge reaches 18 past the
    // panel's corner.
    close->setPosition(B.width - closeSize.width / 2 + 18, B.height - closeSize.height / 2 + 18);
    menu->addChild(close);

    engine::Sprite* title = ScenePictures::frame("logo_title.png");
    title->setPosition(B.width / 2, B.height);
    bgSprite->addChild(title);

    addText(Tool::getString(kind == kKindSignIn ? "GAME_LOGIN_TYPE_CHOOSE" : "GAME_BIND_TYPE_CHOOSE"), 24,
            engine::Color3B::WHITE, B.width / 2, B.height - 105, true);
    engine::Label* last =
        addText(Tool::getString("GAME_LOGIN_TYPE_LAST"), 18, engine::Color3B::WHITE, B.width / 2 - 40, B.height - 145,
                true);
    // The right edge of the caption, measured because its width changes with the language; without
    // a caption the panel's middle serves.
    const float lastX = last ? last->getPositionX() + last->getContentSize().width / 2 : B.width / 2;
    // Anchored at its left edge, the name grows rightwards from the caption and cannot run into
    // it.
    if (engine::Label* way = addText(lastWayName(), 18, engine::Color3B(0, 105, 217), lastX, B.height - 145, false))
        way->setAnchorPoint(engine::Vec2(0.0f, 0.5f));

    const float y = B.height / 2 - 35;
    if (kind == kKindSignIn) {
        addWayButton("l_quick", 0, 110, y, "GAME_LOGIN_TYPE_QUICKSTART", 90);
        addWayButton("facebook", 1, B.width / 2, y, "GAME_LOGIN_TYPE_FACEBOOK", 90);
        addWayButton("google_play", 2, B.width - 110, y, "GAME_LOGIN_TYPE_GOOGLEPLAY", 150);
    } else {
        // Mirrored about the middle: a 600 wide panel gives 188 and 412.
        addWayButton("facebook", 1, B.width / 3 - 12, y, "GAME_LOGIN_TYPE_FACEBOOK", 90);
        addWayButton("google_play", 2, 2 * B.width / 3 + 12, y, "GAME_LOGIN_TYPE_GOOGLEPLAY", 150);
    }
    showUI();
}

void UI_Login::addWayButton(const std::string& picture, int way, float x, float y, const char* textKey,
                            float boxWidth) {
    engine::MenuItemSprite* button = ScenePictures::button(
        picture, picture + "_t", [this, way](engine::Ref* sender) { touchLogin(sender, way); });
    button->setPosition(x, y);
    menu->addChild(button);
    // The fixed box makes a long translation wrap instead of running under the neighbouring
    // button.
    if (engine::Label* text = addText(Tool::getString(textKey), 17, engine::Color3B::WHITE, x, y - 80, true))
        text->setDimensions(boxWidth, 60);
}

void UI_Login::showUI() {
    Tool::playSoundEffect("a_UiTC");
    contentLayer->stopAllActions();
    contentLayer->runAction(engine::Sequence::create(engine::ScaleTo::create(0.15f, 1.15f),
                                                     engine::ScaleTo::create(0.08f, 1.0f), nullptr));
}

void UI_Login::closeUI(engine::Ref*) {
    // A second tap during the shrink stops here, so the closing callback is not queued twice.
    if (!beginClosing()) return;
    if (!contentLayer) return;
    // Ends a pop-in still running, which would otherwise scale the layer against the shrink.
    contentLayer->stopAllActions();
    contentLayer->runAction(engine::Sequence::create(engine::ScaleTo::create(0.08f, 1.15f),
                                                     engine::ScaleTo::create(0.15f, 0.0f),
                                                     engine::CallFunc::create([this] { closeUICallBack(); }),
                                                     nullptr));
}

void UI_Login::touchLogin(engine::Ref*, int way) {
    if (closing_) return;
    Tool::thirdPartybind(way);
}
