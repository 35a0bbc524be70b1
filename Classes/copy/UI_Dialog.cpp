/*
 * Shows a stage's opening dialogue over the battle screen, with its stars and possible drops, and
 * then clears itself away. initDialog builds the scene with the first line already shown, and each
 * tap brings the next line until none is left. The following tap starts a chain in which each step
 * begins when the one before has ended: the text sprite shrinks, the storyteller bows, the table
 * slides down, the backdrop lifts, and the screen's fightCho is shown. isClose and closingTable_
 * make sure that the chain starts only once.
 */
#include "copy/UI_Dialog.h"

#include <cstdio>

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/ActionTint.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "log/PlatformLog.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Spawn.h"
#include "engine/Sprite.h"
#include "engine/Touch.h"

#include "copy/LayerResources.h"
#include "copy/PickRules.h"
#include "copy/UI_Copy.h"
#include "copy/UI_Fight_Cho.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {

const char* kTag = "UI_Dialog";
// Name of the bow movement. dhRemove plays it and npcCheck recognises it by this same name.
const char* kClosing = "ShuoShuRen_e";

engine::Sprite* picture(const std::string& name) { return LayerResources::picture(kTag, name); }

bool hasMovement(engine::Armature* a, const std::string& name) {
    return a->getAnimation()->hasMovement(name);
}

} // namespace

// Loaded in the constructor because init already needs the pictures. initDialog picks armatures by
// index, 0 the storyteller, 1 JuQingJiXu, 2 the glow, so the order of the second list must be
// kept.
UI_Dialog::UI_Dialog() : res_({"dPlist"}, {"ShuoShuRen", "JuQingJiXu", "F_Dialog_Guang"}) { res_.load(); }

UI_Dialog* UI_Dialog::createDialog(CK_INFO* stage, bool hard) {
    return engine::createWith<UI_Dialog>([&](UI_Dialog& d) { return d.init(stage, hard); });
}

// onExit releases too, but a dialogue whose init failed never enters a scene and would otherwise
// keep its resources.
UI_Dialog::~UI_Dialog() { removeResCache(); }

void UI_Dialog::initResCache() { res_.load(); }

void UI_Dialog::removeResCache() { res_.release(); }

std::string UI_Dialog::describe() const {
    char text[64];
    std::snprintf(text, sizeof(text), "line=%d/%zu%s", dialogIndex, dialogList.size(), isClose ? " closing" : "");
    return text;
}

// Fails on a null stage. The pointer is kept, not the data, and touches read it later, so the
// stage must outlive this layer.
bool UI_Dialog::init(CK_INFO* stage, bool hard) {
    if (!Layer::init() || !stage) return false;
    ckInfo = stage;
    isHard = hard;
    winSize = engine::Director::getInstance()->getWinSize();
    dialogIndex = 0;
    isClose = false;
    starNeedIndex = -1;
    initDialog();
    return true;
}

// One second up to full opacity and one second down, without end. A label that already blinks must
// have its actions stopped first, or two fades would fight over its opacity.
void UI_Dialog::blink(engine::Label* label) {
    label->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeTo::create(1.0f, 255), engine::FadeTo::create(1.0f, 0), nullptr)));
}

void UI_Dialog::initDialog() {
    const float w = winSize.width;
    const float h = winSize.height;
    coverSprite = engine::Sprite::create();
    coverSprite->setTextureRect(engine::Rect(0, 0, w, h));
    // White and opaque at the lowest order, it hides the battle screen behind the dialogue until
    // zuoziClose fades it out.
    coverSprite->setOpacity(255);
    coverSprite->setColor(engine::Color3B(255, 255, 255));
    coverSprite->setPosition(engine::Vec2(w / 2, h / 2));
    addChild(coverSprite, 0);
    for (const engine::Value& line : Game_Unpack::getCKDialog(ckInfo->id)) dialogList.push_back(line.asString());
    mubuSprite = picture("d_mubu");
    mubuSprite->setPosition(engine::Vec2(w / 2, h - mubuSprite->getContentSize().height / 2));
    addChild(mubuSprite, 1);
    zuoziSprite = picture("d_zuozi");
    zuoziSprite->setPosition(engine::Vec2(w / 2, h / 2));
    addChild(zuoziSprite, 2);
    const engine::Size table = zuoziSprite->getContentSize();
    djjxLabel = Tool::getTxtLable(Tool::getString("STR_DJJX"), 30, engine::Color3B(255, 255, 255),
                                  engine::TextHAlignment::CENTER, engine::TextVAlignment::CENTER);
    // An empty label replaces a failed one, so the lines below can use it unchecked.
    if (!djjxLabel) djjxLabel = engine::Label::create();
    djjxLabel->setPosition(engine::Vec2(w / 2, h * 0.1f));
    // Starts invisible because the first half of the blink fades it in.
    djjxLabel->setOpacity(0);
    addChild(djjxLabel, 3);
    if (engine::Armature* glow = engine::Armature::create(res_.xml(2))) {
        glow->setPosition(engine::Vec2(table.width / 2 + 424, table.height / 2 - 178));
        glow->getAnimation()->playWithIndex(0);
        zuoziSprite->addChild(glow, 3);
    }
    // A stage without lines shows a book in place of the storyteller. dialogIndex stays 0, equal
    // to the list's size, so the first tap outside a star goes straight to closing.
    if (dialogList.empty()) {
        engine::Sprite* book = picture("d_book");
        book->setPosition(engine::Vec2(table.width / 2 - 145, table.height / 2 - 12));
        zuoziSprite->addChild(book, 1);
        blink(djjxLabel);
    } else {
        djjxLabel->setVisible(false);
        shuoShuRenArm = engine::Armature::create(res_.xml(0));
        if (shuoShuRenArm) {
            shuoShuRenArm->setPosition(engine::Vec2(table.width / 2, table.height / 2 - 58));
            // Set before the movement is played, so that its events already reach npcCheck; the
            // end of the bow is reported the same way.
            shuoShuRenArm->getAnimation()->setMovementEventCallFunc(
                [this](engine::Armature* a, engine::MovementEventType e, const std::string& m) { npcCheck(a, e, m); });
            shuoShuRenArm->getAnimation()->play("ShuoShuRen_b");
            zuoziSprite->addChild(shuoShuRenArm);
        }
        dhSprite = picture("d_dh");
        dhSprite->setAnchorPoint(engine::Vec2(0, 0));
        dhSprite->setPosition(engine::Vec2(table.width / 2 - 54, table.height / 2 + 41));
        zuoziSprite->addChild(dhSprite);
        dialogLabel = Tool::getTxtLableNoShaDow(dialogList[0], 26, engine::Color3B(58, 56, 85),
                                                engine::TextHAlignment::LEFT, engine::TextVAlignment::TOP);
        if (dialogLabel) {
            dialogLabel->setAnchorPoint(engine::Vec2(0, 1));
            dialogLabel->setPosition(engine::Vec2(55, dhSprite->getContentSize().height / 2 + 85));
            // Wraps long lines at this width, and the top left anchor lets further rows grow
            // downwards.
            dialogLabel->setMaxLineWidth(246);
            dhSprite->addChild(dialogLabel, 1);
        }
        dialogIndex = 1;
        if (dialogList.size() > 1) {
            juQingJiXuArm = engine::Armature::create(res_.xml(1));
            if (juQingJiXuArm) {
                juQingJiXuArm->setPosition(engine::Vec2(table.width / 2 + 233, table.height / 2 + 65));
                juQingJiXuArm->getAnimation()->playWithIndex(0);
                zuoziSprite->addChild(juQingJiXuArm, 3);
            }
        }
        // Does nothing while lines remain; with a single line it brings up the blinking label
        // right away.
        showDJJX();
    }
    // Each star is two pictures on one spot, the lit one hidden. Star k uses k - 1 on top of both
    // tag bases, which is how the touch code finds the pair again.
    for (int k = 1; k <= ckInfo->max_star; ++k) {
        const engine::Vec2 at(table.width / 2 - 6 + 78 * (k - 1), h / 2 - 37);
        engine::Sprite* plain = picture("d_x_" + std::to_string(k));
        engine::Sprite* lit = picture("d_x_t_" + std::to_string(k));
        plain->setPosition(at);
        lit->setPosition(at);
        lit->setVisible(false);
        zuoziSprite->addChild(plain, 1, kStarTag + k - 1);
        zuoziSprite->addChild(lit, 1, kStarLitTag + k - 1);
    }
    int x = static_cast<int>(table.width / 2 - 128);
    const int y = static_cast<int>(table.height / 2 - 157);
    bool anyDrop = false;
    // Hard mode has its own drop list. A drop whose id is not in the goods map is skipped without
    // moving x, so no gap appears: with a table 800 wide the icons stand at 272, 360, 448.
    for (const DROP_ARMING_INFO& drop : isHard ? ckInfo->kd_arm_list : ckInfo->d_arm_list) {
        auto it = npcGoodsInfoMap.find(drop.gid);
        if (it == npcGoodsInfoMap.end()) continue;
        engine::Sprite* icon = picture("gItem_tb_" + std::to_string(it->second.pid));
        icon->setPosition(engine::Vec2(static_cast<float>(x), static_cast<float>(y)));
        icon->setScale(0.9f);
        zuoziSprite->addChild(icon, 1);
        x += 88;
        anyDrop = true;
    }
    if (anyDrop) {
        engine::Sprite* tip = picture("d_drop_ts");
        tip->setPosition(engine::Vec2(table.width / 2 - 182, table.height / 2 - 139));
        zuoziSprite->addChild(tip, 1);
    }
    starNeedLabel = Tool::getTxtLable("", 30, engine::Color3B(255, 255, 255), engine::TextHAlignment::CENTER,
                                      engine::TextVAlignment::CENTER);
    // The touch code uses this label unchecked, so it must exist even if the text could not be
    // made.
    if (!starNeedLabel) starNeedLabel = engine::Label::create();
    starNeedLabel->setPosition(engine::Vec2(w / 2, h * 0.95f));
    starNeedLabel->setVisible(false);
    addChild(starNeedLabel, 100, kStarTextTag);
    scheduleOnce([this](float dt) { showDialog(dt); }, 0.2f, "showDialog");
}

void UI_Dialog::showDialog(float) { Tool::playSoundEffect("f_ShuoShuRen"); }

// Called after every line. With three lines the index is 1 at the start, 2 and 3 after two taps,
// and only at 3, with the last line on show, does the blinking label replace the juQingJiXuArm
// animation.
void UI_Dialog::showDJJX() {
    if (dialogIndex < static_cast<int>(dialogList.size())) return;
    if (juQingJiXuArm) juQingJiXuArm->setVisible(false);
    if (!djjxLabel) return;
    djjxLabel->setVisible(true);
    djjxLabel->stopAllActions();
    blink(djjxLabel);
}

// ---- scene and touches

void UI_Dialog::onEnter() {
    Layer::onEnter();
    touchListener = TouchListeners::addOwn(this, true);
}

void UI_Dialog::onExit() {
    // The listener goes first, so no touch can arrive once the resources are released.
    TouchListeners::remove(touchListener);
    removeResCache();
    Layer::onExit();
}

// A press on a star lights it and shows its requirement until the finger lifts. It returns true
// for every touch, star or not, because onTouchEnded is only delivered for a touch that was
// accepted here.
bool UI_Dialog::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // The stars are children of the table and their bounding boxes are in its coordinates, so the
    // touch point has to be converted before the test.
    const engine::Vec2 at = zuoziSprite->convertToNodeSpace(touch->getLocation());
    for (int k = 1; k <= ckInfo->max_star; ++k) {
        engine::Node* star = zuoziSprite->getChildByTag(kStarTag + k - 1);
        if (!star || !star->getBoundingBox().containsPoint(at)) continue;
        starNeedLabel->setString(Tool::getString(PickRules::starNeedKey(ckInfo->gtype, k).c_str()));
        starNeedLabel->setVisible(true);
        if (engine::Node* lit = zuoziSprite->getChildByTag(kStarLitTag + k - 1)) lit->setVisible(true);
        star->setVisible(false);
        starNeedIndex = k - 1;
        break;
    }
    return true;
}

void UI_Dialog::onTouchMoved(engine::Touch*, engine::Event*) {}

// Callers check that starNeedIndex is 0 or more. The pair is looked up before the index goes back
// to -1, which means no star is held.
void UI_Dialog::hideStarText() {
    engine::Node* plain = zuoziSprite->getChildByTag(kStarTag + starNeedIndex);
    engine::Node* lit = zuoziSprite->getChildByTag(kStarLitTag + starNeedIndex);
    if (plain && lit) {
        lit->setVisible(false);
        plain->setVisible(true);
    }
    starNeedIndex = -1;
    starNeedLabel->setVisible(false);
}

// The order of the tests matters: releasing a star only hides its text, then remaining lines are
// told, and only after the last one does a tap close the dialogue.
void UI_Dialog::onTouchEnded(engine::Touch*, engine::Event*) {
    if (starNeedIndex >= 0) {
        hideStarText();
        return;
    }
    if (dialogIndex < static_cast<int>(dialogList.size())) {
        if (dialogLabel) dialogLabel->setString(dialogList[dialogIndex]);
        dialogIndex += 1;
        showDJJX();
        return;
    }
    // Taps during the closing animation end here, so the sprites are not removed or animated a
    // second time.
    if (isClose) return;
    isClose = true;
    if (djjxLabel) {
        djjxLabel->removeFromParentAndCleanup(true);
        // Cleared because the removed label may be gone, and showDJJX tests this pointer.
        djjxLabel = nullptr;
    }
    if (dhSprite) {
        dhSprite->runAction(engine::Sequence::create(engine::ScaleTo::create(0.1f, 0.2f),
                                                     engine::CallFunc::create([this] { dhRemove(); }), nullptr));
    } else {
        // Without a text sprite there is nothing to shrink, so the end of the movement is reported
        // by hand and the table closes directly.
        npcCheck(shuoShuRenArm, engine::MovementEventType::COMPLETE, "");
    }
}

void UI_Dialog::onTouchCancelled(engine::Touch*, engine::Event*) {
    if (starNeedIndex >= 0) hideStarText();
}

// ---- closing

void UI_Dialog::dhRemove() {
    Tool::playSoundEffect("f_ShuoShuRen_Pai");
    if (dhSprite) {
        dhSprite->removeFromParentAndCleanup(true);
        dhSprite = nullptr;
        // The label is a child of the removed sprite and goes with it, so its pointer must be
        // cleared too.
        dialogLabel = nullptr;
    }
    if (!shuoShuRenArm || !hasMovement(shuoShuRenArm, kClosing)) {
        // Without the storyteller's bow the table closes at once.
        PLOG_W(kTag, "the storyteller has no %s; the dialogue closes", kClosing);
        npcCheck(shuoShuRenArm, engine::MovementEventType::COMPLETE, kClosing);
        return;
    }
    // Nothing more happens here; the armature's callback calls npcCheck when the bow ends.
    shuoShuRenArm->getAnimation()->play(kClosing);
}

// Reached from the armature's events and by direct call, where the armature may be null. COMPLETE
// closes the table whatever the movement's name, so the opening movement has to loop for the
// dialogue to stay open.
void UI_Dialog::npcCheck(engine::Armature* armature, engine::MovementEventType type, const std::string& movement) {
    if (type == engine::MovementEventType::LOOP_COMPLETE) {
        // The opening movement loops while lines are told; a looping bow is
        // taken as ended at its first loop.
        if (movement != kClosing) return;
        PLOG_W(kTag, "the storyteller's %s loops; the dialogue closes", kClosing);
        if (armature) armature->getAnimation()->stop();
    } else if (type != engine::MovementEventType::COMPLETE) {
        return;
    }
    // A further end event during the slide would otherwise start a second one and call zuoziClose
    // twice.
    if (closingTable_) return;
    closingTable_ = true;
    // The table's centre ends half its height below the screen's bottom edge, just out of sight: a
    // table 600 high stops at -300.
    zuoziSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f),
        engine::EaseExponentialOut::create(engine::MoveTo::create(
            0.8f, engine::Vec2(zuoziSprite->getPositionX(), -zuoziSprite->getContentSize().height / 2))),
        engine::CallFunc::create([this] { zuoziClose(); }), nullptr));
}

void UI_Dialog::zuoziClose() {
    // This move and the cover's fade run side by side and both take 0.2 + 1.4 = 1.6 seconds. Only
    // the cover carries the callback, so the two durations must stay equal or the layer could be
    // removed while mubuSprite still moves.
    mubuSprite->runAction(engine::Sequence::create(
        engine::DelayTime::create(0.2f),
        engine::EaseExponentialOut::create(engine::MoveTo::create(
            1.4f, engine::Vec2(mubuSprite->getPositionX(), winSize.height + mubuSprite->getContentSize().height / 2))),
        nullptr));
    coverSprite->runAction(engine::Sequence::create(engine::DelayTime::create(0.2f), engine::FadeTo::create(1.4f, 0),
                                                    engine::CallFunc::create([this] { blackOpen(); }), nullptr));
}

void UI_Dialog::blackOpen() {
    // The screen this dialogue belongs to, not whichever screen is newest.
    if (auto* screen = dynamic_cast<UI_Copy*>(getParent())) {
        // Shown before the removal below, since a removed layer no longer has a parent to ask.
        if (screen->fightCho) screen->fightCho->show();
    }
    // Must stay last: the removal may destroy this object, so no member can be used after it.
    removeFromParentAndCleanup(true);
}
