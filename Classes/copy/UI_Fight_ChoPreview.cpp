// The pick's enemy preview: the stage's enemy types side by side, and the
// two buttons that swap it with the hero panel.
#include "copy/UI_Fight_Cho.h"

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ClippingNode.h"
#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"

#include "copy/PickRules.h"
#include "copy/UI_Copy.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "tool/Tool.h"

namespace {

// The window that clips the preview, and the height inside it at which the enemies stand.
constexpr float kClipWidth = 442.0f;
constexpr float kClipHeight = 324.0f;
constexpr float kRowY = 65.0f;

} // namespace

// Builds the preview once and leaves it parked off to the side. npcBg has to exist already, since
// its position places the background and its width gives the parking distance.
void UI_Fight_Cho::init_TS() {
    UI_Copy* s = copy();
    tsLayer = engine::Layer::create();
    addChild(tsLayer, 101);
    tsBg = Tool::getPNG("c_cho_s_ebg");
    // An empty sprite stands in for a missing picture, so the position and size reads below still
    // have an object to work on.
    if (!tsBg) tsBg = engine::Sprite::create();
    tsBg->setName("c_cho_s_ebg");
    tsBg->setPosition(npcBg->getPosition());
    tsLayer->addChild(tsBg);
    // The stencil is a filled white rectangle of the clip's size.
    engine::Sprite* stencil = engine::Sprite::create();
    stencil->setTextureRect(engine::Rect(0, 0, kClipWidth, kClipHeight));
    stencil->setAnchorPoint(engine::Vec2(0, 0));
    stencil->setColor(engine::Color3B(255, 255, 255));
    engine::ClippingNode* clip = engine::ClippingNode::create(stencil);
    clip->setContentSize(engine::Size(kClipWidth, kClipHeight));
    clip->setAnchorPoint(engine::Vec2(0, 0));
    const engine::Size bg = tsBg->getContentSize();
    // Works out the background's lower left corner from its centre, then moves 50 right and 15 up.
    // A 540 by 360 background centred at (700, 300) puts the clip at (480, 135).
    clip->setPosition(engine::Vec2(tsBg->getPositionX() - bg.width / 2 + 50, tsBg->getPositionY() - bg.height / 2 + 15));
    tsLayer->addChild(clip, 1);

    const std::vector<PickRules::PreviewEntry> listed = PickRules::previewList(
        s->ckpList, [](int id) -> const NPC_INFO* { return Game_Unpack::getNPCInfo(id); });
    // Each listed type gets an equal share of the width. With four types a share is 442 / 4 =
    // 110.5, and the centres fall at 55.25, 165.75, 276.25 and 386.75. The test for an empty list
    // avoids a division by zero.
    const float cw = listed.empty() ? kClipWidth : kClipWidth / static_cast<float>(listed.size());
    for (size_t i = 0; i < listed.size(); ++i) {
        const PickRules::PreviewEntry& entry = listed[i];
        const NPC_INFO* type = Game_Unpack::getNPCInfo(entry.npcid);
        const float x = static_cast<float>(i) * cw + cw / 2;
        // Boss is tested before elite, here and for the name colour, so an entry with both marks
        // is drawn as a boss.
        const float scale = entry.boss ? 1.0f : entry.elite ? 0.85f : FightNPCScale;
        float height = 0.0f;
        if (engine::Armature* body = engine::Armature::create(type->pic)) {
            body->setPosition(engine::Vec2(x, kRowY));
            // The negative horizontal scale mirrors the figure.
            body->setScale(-scale, scale);
            body->getAnimation()->playWithIndex(0);
            height = body->getContentSize().height;
            clip->addChild(body);
        }
        const engine::Color3B colour = entry.boss ? engine::Color3B(231, 32, 255)
                                       : entry.elite ? engine::Color3B(183, 112, 70)
                                                     : engine::Color3B(214, 214, 214);
        if (engine::Label* name = Tool::getTxtLable(type->name, 20, colour, engine::TextHAlignment::CENTER,
                                                    engine::TextVAlignment::CENTER)) {
            name->setPosition(engine::Vec2(x, kRowY - 30));
            // The label is built for every language and merely hidden when languageType is 1.
            name->setVisible(languageType != 1);
            clip->addChild(name, 1);
        }
        if (entry.boss) {
            if (engine::Sprite* badge = Tool::getPNG("c_cho_s_boss")) {
                badge->setName("c_cho_s_boss");
                // Puts the badge's lower edge 20 below the top of the scaled body. With a body 200
                // high at scale 1 and a badge 40 high, the centre is at 65 + 200 + 20 - 20 = 265.
                // If no body could be made, height is 0 and the badge sits near the row.
                badge->setPosition(engine::Vec2(x, kRowY + height * scale + badge->getContentSize().height / 2 - 20));
                clip->addChild(badge, 1);
            }
        }
    }
    // Parked one panel width to the right, which is the same offset touchSH sends it back to.
    tsLayer->setPosition(engine::Vec2(npcBg->getContentSize().width, 0));
}

namespace {

// Old actions are stopped first, so that quick presses on the two buttons cannot leave two moves
// pulling the panel to different places.
void slide(engine::Layer* panel, const engine::Vec2& to, float wait) {
    if (!panel) return;
    panel->stopAllActions();
    engine::FiniteTimeAction* move = engine::EaseExponentialOut::create(engine::MoveTo::create(0.2f, to));
    if (wait > 0) {
        panel->runAction(engine::Sequence::create(engine::DelayTime::create(wait), move, nullptr));
    } else {
        panel->runAction(move);
    }
}

// The pressed button is disabled as well as hidden, so exactly one of the two can be used at a
// time.
void swapButtons(engine::MenuItemSprite* pressed, engine::MenuItemSprite* other) {
    if (pressed) {
        pressed->setEnabled(false);
        pressed->setVisible(false);
    }
    if (other) {
        other->setEnabled(true);
        other->setVisible(true);
    }
}

} // namespace

// The hero panel leaves at once and takes 0.2 seconds; the preview waits 0.3 seconds before it
// comes in, so the two never cross.
void UI_Fight_Cho::touchTS(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    slide(npcLayer, engine::Vec2(npcBg->getContentSize().width, 0), 0);
    slide(tsLayer, engine::Vec2(0, 0), 0.3f);
    swapButtons(tsItem, shItem);
}

// The same exchange the other way round, with the same delay for the panel that comes in.
void UI_Fight_Cho::touchSH(engine::Ref*) {
    Tool::playSoundEffect("a_TouchButton");
    slide(tsLayer, engine::Vec2(npcBg->getContentSize().width, 0), 0);
    slide(npcLayer, engine::Vec2(0, 0), 0.3f);
    swapButtons(shItem, tsItem);
}
