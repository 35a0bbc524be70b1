/*
 * Builds and updates the bar above a PVP fight. initLayer places the pictures once and records the
 * full texture rectangle of each HP bar and trail; later updates cut the sprites down from those
 * rectangles. showTop resets the bar for a new fight, and updateTime writes the time left from
 * fightTime, which has to be advanced from outside. Pictures and labels may be missing, so they
 * are checked before use.
 */
#include "pvp/UI_PVP_TopLayer.h"

#include <cstdio>

#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/Sprite.h"

#include "data/GameGlobal.h"
#include "fight/FightTargetRules.h"
#include "tool/Tool.h"

namespace {

// Adds the picture without placing it; a null result means there is no such picture and nothing
// was added.
engine::Sprite* placed(engine::Node* parent, const char* frame, int z) {
    engine::Sprite* s = Tool::getPNG(frame);
    if (s) parent->addChild(s, z);
    return s;
}

// A missing picture counts as size 0 by 0, so the positions worked out from it remain usable.
engine::Size sizeOf(const engine::Sprite* s) { return s ? s->getContentSize() : engine::Size(); }

}  // namespace

UI_PVP_TopLayer* UI_PVP_TopLayer::createLayer() {
    return engine::createWith<UI_PVP_TopLayer>([](UI_PVP_TopLayer& bar) { return bar.initLayer(); });
}

UI_PVP_TopLayer::~UI_PVP_TopLayer() = default;

bool UI_PVP_TopLayer::initLayer() {
    if (!Layer::init()) return false;
    winSize = engine::Director::getInstance()->getWinSize();
    const float w = winSize.width, h = winSize.height;
    speedNormal = placed(this, "menu_kj", 1);
    speedFast = placed(this, "menu_kj_t", 1);
    const engine::Size speed = sizeOf(speedNormal);
    // Both speed pictures share one place, worked out from the normal one, so switching between
    // them is only a matter of visibility.
    const engine::Vec2 speedAt(w - speed.width / 2 - 24, h - speed.height / 2);
    if (speedNormal) speedNormal->setPosition(speedAt);
    if (speedFast) {
        speedFast->setPosition(speedAt);
        speedFast->setVisible(false);
    }
    engine::Sprite* plate = placed(this, "c_map_p_time_bg", 10);
    const engine::Size ps = sizeOf(plate);
    const engine::Vec2 plateAt(ps.width / 2 + 24, h - ps.height / 2 + 3);
    if (plate) plate->setPosition(plateAt);
    timeLabel = Tool::getTxtLable("0:00", 36, engine::Color3B(255, 255, 255), engine::TextHAlignment::CENTER,
                                  engine::TextVAlignment::CENTER);
    if (timeLabel) {
        timeLabel->setPosition(plateAt - engine::Vec2(0, 7));
        addChild(timeLabel, 11);
    }
    engine::Sprite* frame = placed(this, "c_map_p_h_bg", 30);
    const engine::Vec2 frameAt(w / 2, h - sizeOf(frame).height / 2 - 3);
    if (frame) frame->setPosition(frameAt);
    if (engine::Sprite* back = placed(this, "c_map_p_h_dbg", 10)) back->setPosition(frameAt);
    const engine::Vec2 myAt(frameAt.x - 18, frameAt.y - 0.8f), enAt(frameAt.x + 18, frameAt.y - 0.8f);
    // The player's pieces are anchored at their right end and the opponent's at their left, 18
    // units either side of the centre, so a shortened bar keeps its inner end in place. The order
    // values put trails (20) below bars (25) and both below the frame (30).
    struct Piece {
        engine::Sprite** bar;
        engine::Rect* rect;
        const char* frame;
        engine::Vec2 at, anchor;
        int z;
    } pieces[] = {{&myBar, &myBarRect, "c_map_p_h_mhp", myAt, {1, 0.5f}, 25},
                  {&myTrail, &myTrailRect, "c_map_p_h_mhp_d", myAt, {1, 0.5f}, 20},
                  {&enBar, &enBarRect, "c_map_p_h_ehp", enAt, {0, 0.5f}, 25},
                  {&enTrail, &enTrailRect, "c_map_p_h_ehp_d", enAt, {0, 0.5f}, 20}};
    for (const Piece& p : pieces) {
        *p.bar = placed(this, p.frame, p.z);
        // The full rectangle has to be recorded now, as crop later overwrites the sprite's own. A
        // missing piece keeps a null pointer, which crop skips.
        if (!*p.bar) continue;
        (*p.bar)->setAnchorPoint(p.anchor);
        (*p.bar)->setPosition(p.at);
        *p.rect = (*p.bar)->getTextureRect();
    }
    const engine::Color3B nameColour(255, 250, 210);
    myNameLabel = Tool::getTxtLable("Player1", 25, nameColour, engine::TextHAlignment::RIGHT,
                                    engine::TextVAlignment::CENTER);
    enNameLabel = Tool::getTxtLable("Player2", 25, nameColour, engine::TextHAlignment::LEFT,
                                    engine::TextVAlignment::CENTER);
    if (myNameLabel) {
        myNameLabel->setAnchorPoint(engine::Vec2(1, 0.5f));
        myNameLabel->setPosition(engine::Vec2(frameAt.x - 36, frameAt.y - 28));
        addChild(myNameLabel, 35);
    }
    if (enNameLabel) {
        enNameLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
        enNameLabel->setPosition(engine::Vec2(frameAt.x + 36, frameAt.y - 28));
        addChild(enNameLabel, 35);
    }
    return true;
}

void UI_PVP_TopLayer::showTop(const std::string& myName, const std::string& enName) {
    if (speedNormal) speedNormal->setVisible(true);
    if (speedFast) speedFast->setVisible(false);
    // Value 1 of maximum 1 stands for a full bar, whatever HP the last fight ended with.
    crop(myBar, myBarRect, 1, 1);
    crop(myTrail, myTrailRect, 1, 1);
    crop(enBar, enBarRect, 1, 1);
    crop(enTrail, enTrailRect, 1, 1);
    if (myNameLabel) myNameLabel->setString(myName);
    if (enNameLabel) enNameLabel->setString(enName);
    fightTime = 0;
    updateTime();
}

std::string UI_PVP_TopLayer::timeText(int elapsed) {
    // Whole seconds are rounded down: 64500 ms left gives 64 and so "1:04", while 900 ms left
    // gives 0 and "0:00".
    const int s = (PVP_MAX_TIME - elapsed) / 1000;
    if (s <= 0) return "0:00";
    char text[16];
    std::snprintf(text, sizeof(text), s % 60 <= 9 ? "%i:0%i" : "%i:%i", s / 60, s % 60);
    return text;
}

bool UI_PVP_TopLayer::updateTime() {
    if (timeLabel) timeLabel->setString(timeText(fightTime));
    // Uses the same rounding as timeText, so it turns false just when the text reaches "0:00", up
    // to a second before the limit itself.
    return (PVP_MAX_TIME - fightTime) / 1000 > 0;
}

void UI_PVP_TopLayer::crop(engine::Sprite* bar, const engine::Rect& full, int value, int max) {
    if (!bar) return;
    // The share is taken of the full width, not the current one, so cuts do not add up: a 200 wide
    // bar at a half is 100 wide, then at a quarter 50.
    const float share = FightTargetRules::barShare(value, max);
    const engine::Rect r(full.origin.x, full.origin.y, full.size.width * share, full.size.height);
    // Passing the size along shrinks the sprite with its texture, and the rotation flag must be
    // kept for a frame stored turned in its atlas.
    bar->setTextureRect(r, bar->isTextureRectRotated(), r.size);
}

void UI_PVP_TopLayer::updateHPSprite(int side, int value, int max) {
    // Any side other than 1 means the opponent.
    if (side == 1) crop(myBar, myBarRect, value, max);
    else crop(enBar, enBarRect, value, max);
}

// The trail is set apart from the bar, so a caller can let it follow later.
void UI_PVP_TopLayer::updateHPMark(int side, int value, int max) {
    if (side == 1) crop(myTrail, myTrailRect, value, max);
    else crop(enTrail, enTrailRect, value, max);
}

engine::Rect UI_PVP_TopLayer::speedRect() const {
    // Without the picture the box is empty. Otherwise it runs from the centre less half the size,
    // which relies on the sprite keeping its centre anchor.
    if (!speedNormal) return engine::Rect();
    const engine::Size s = speedNormal->getContentSize();
    return engine::Rect(speedNormal->getPositionX() - s.width / 2, speedNormal->getPositionY() - s.height / 2, s.width,
                        s.height);
}
