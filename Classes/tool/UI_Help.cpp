/*
 * Runs the tutorial as a cycle of finding, showing and ending steps. checkHelp walks
 * userHelpInfoList, has UI_HelpRules work out the positions and hands back a record; showHelp
 * draws it and starts listening for touches. onTouchBegan decides whether a touch reaches what
 * lies below and whether it may end the step; onTouchEnded then hides the step, advances the
 * record through helpToNext and may show the following one. Positions, level and showing count
 * live in the shared records, and showInfo points at the one shown last.
 */
#include "tool/UI_Help.h"

#include "engine/ActionInterval.h"
#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/AutoreleasePool.h"
#include "engine/Director.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "engine/Label.h"
#include "engine/RefPtr.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "tool/Tool.h"
#include "engine/Touch.h"
#include "tool/TouchListeners.h"
#include "tool/UI_HelpRules.h"

#include "globals/GlobalReset.h"

namespace {

// Rules may move a cursor and ask again; a script that keeps bending the
// cursor back and forth ends after this many checks.
constexpr int kMaxChecks = 16;
// Nesting level of checkHelp. Each call that raises it lowers it again before returning, so the
// count is back at 0 between checks.
int checkDepth = 0;
ZAMO_RESET_TO_START(checkDepth);

// Falls back to an empty sprite when the frame is missing, so helpBg, helpHeader and tsQuan are
// used without null checks, unlike jiaoXueArm and helpTxt.
engine::Sprite* framePicture(const char* frame) {
    engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frame);
    return sprite ? sprite : engine::Sprite::create();
}

}  // namespace

UI_Help* UI_Help::createHelp() {
    return engine::createWith<UI_Help>([](UI_Help& help) {
        if (!help.engine::Layer::init()) return false;
        help.initHelp();
        return true;
    });
}

UI_Help::~UI_Help() {
    // The listener's handlers hold a plain pointer to this layer, so it must not outlive the
    // layer.
    TouchListeners::remove(touchListener);
}

void UI_Help::initHelp() {
    touchListener = nullptr;
    showInfo = nullptr;
    isShowing = false;
    isTouchNext = false;
    winSize = engine::Director::getInstance()->getWinSize();
    touchBoxWidth = 96.0f;
    touchBoxHeight = 68.0f;

    helpBgLayer = engine::Layer::create();
    addChild(helpBgLayer);
    helpBg = framePicture("help_bg.png");
    helpBgLayer->addChild(helpBg);

    jiaoXueArm = engine::Armature::create("JiaoXue");
    if (jiaoXueArm) {
        jiaoXueArm->setVisible(false);
        addChild(jiaoXueArm, 1);
    }

    helpTxt = Tool::getTxtLableNoShaDow("", 22, engine::Color3B(48, 48, 48), engine::TextHAlignment::LEFT,
                                        engine::TextVAlignment::TOP);
    if (helpTxt) {
        // Anchored at its top left corner, so longer text grows downwards from a fixed first line.
        helpTxt->setAnchorPoint(engine::Vec2(0.0f, 1.0f));
        helpTxt->setMaxLineWidth(276);
        helpTxt->setPosition(20, helpBg->getContentSize().height / 2 + 36);
        helpBg->addChild(helpTxt, 1);
    }
    helpHeader = framePicture("help_header.png");
    helpBgLayer->addChild(helpHeader, 1);
    tsQuan = framePicture("help_ts_quan.png");
    tsQuan->setVisible(false);
    addChild(tsQuan);
    helpBgLayer->setVisible(false);
}

// ---------------------------------------------------------------- finding the step

USER_HELP_INFO* UI_Help::checkHelp(int trigger, engine::Node* screen) {
    if (checkDepth >= kMaxChecks) return nullptr;
    ++checkDepth;
    UI_HelpRules rules(trigger, screen, engine::Director::getInstance()->getWinSize());
    USER_HELP_INFO* result = nullptr;
    bool again = false;
    for (USER_HELP_INFO& u : userHelpInfoList) {
        if (u.state == 1) continue;
        HELP_INFO* step = Game_Unpack::getHelpInfo(u.id, u.lvl);
        // No step data for this level: the tutorial is closed in memory and in its saved record,
        // and later checks skip it.
        if (!step) {
            u.state = 1;
            Game_Unpack::updateUserHelpInfo(u.id, 1, u.ts_num);
            continue;
        }
        if (step->ptype != trigger) continue;
        // Must be set before apply, which reads the step through u.help; showHelp uses the same
        // pointer afterwards.
        u.help = step;
        const UI_HelpRules::Outcome outcome = rules.apply(u);
        if (outcome == UI_HelpRules::Outcome::Return) {
            result = &u;
            break;
        }
        // Only a candidate: the walk goes on, and a later Continue or Return replaces it. If two
        // tutorials both answer Continue, the second is returned.
        if (outcome == UI_HelpRules::Outcome::Continue) result = &u;
        if (outcome == UI_HelpRules::Outcome::CheckAgain) {
            again = true;
            break;
        }
    }
    // A rule changed a level, so the list is walked from the start to fetch the step of the new
    // level. A candidate found before is dropped.
    if (again) result = checkHelp(trigger, screen);
    --checkDepth;
    return result;
}

// ---------------------------------------------------------------- showing

void UI_Help::showHelp(USER_HELP_INFO* info, int trigger, engine::Node* screen, ShowCallBack callBack) {
    if (isShowing || !info || !info->help) return;
    showInfo = info;
    showType = trigger;
    showNode = screen;
    isShowing = true;
    showCallBack = std::move(callBack);
    const HELP_INFO* step = info->help;

    // With s_cont 2 the panel stays hidden, with 0 it slides in, and with another value it appears
    // in place.
    if (step->s_cont != 2) {
        helpBg->setPosition(info->bg_x, info->bg_y);
        if (helpTxt) helpTxt->setString(step->cont);
        helpBgLayer->setVisible(true);
        const float panelW = helpBg->getContentSize().width;
        const bool right = info->bg_dir == 1;
        if (helpTxt) helpTxt->setPositionX(right ? 30.0f : 60.0f);
        // The header sits 10 beyond the panel's right edge when bg_dir is 1, otherwise 10 beyond
        // its left edge.
        helpHeader->setPosition(right ? info->bg_x + panelW / 2 + 10 : info->bg_x - panelW / 2 - 10, info->bg_y + 36);
        helpBgLayer->stopAllActions();
        if (step->s_cont == 0) {
            // Slides the whole layer and not the panel, whose own position is the final one: with
            // bg_dir 1 the layer goes from 80 to -10, then settles at 0.
            helpBgLayer->setPosition(right ? 80.0f : -80.0f, 0.0f);
            helpBgLayer->runAction(engine::Sequence::create(
                engine::MoveTo::create(0.2f, engine::Vec2(right ? -10.0f : 10.0f, 0.0f)),
                engine::MoveTo::create(0.05f, engine::Vec2(0.0f, 0.0f)), nullptr));
        } else {
            helpBgLayer->setPosition(0.0f, 0.0f);
        }
    }
    if (jiaoXueArm) {
        jiaoXueArm->setPosition(info->hand_x, info->hand_y);
        // A rotation set for an earlier step does not carry over; the battle
        // screen sets it again after showing a step that needs one.
        jiaoXueArm->setRotation(0.0f);
        jiaoXueArm->setVisible(true);
        jiaoXueArm->getAnimation()->playWithIndex(step->st);
    }
    if (step->t_d != 2) {
        tsQuan->setPosition(info->hand_x, info->hand_y);
        tsQuan->setVisible(true);
        setHelpTSPAction();
    }
    // The box is centred on the hand and kept in this layer's space, where onTouchBegan tests it.
    // With scale 1 and the hand at (400, 300) it starts at (352, 266) and measures 96 by 68.
    const float w = touchBoxWidth * step->scale, h = touchBoxHeight * step->scale;
    touchRect = engine::Rect(info->hand_x - w / 2, info->hand_y - h / 2, w, h);
    if (!touchListener) {
        touchListener = TouchListeners::addOwn(this, false);
    }
    // Called last, when the hand, ring and touch box are already set, so the callback can adjust
    // them.
    if (showCallBack) showCallBack(true);
}

// Pulses the ring once a second between the step's scale and three quarters of it: scale 2 shrinks
// to 1.5 and grows back. Old actions are stopped first, or two pulses would drive the same scale.
void UI_Help::setHelpTSPAction() {
    const float scale = showInfo && showInfo->help ? showInfo->help->scale : 1.0f;
    tsQuan->stopAllActions();
    tsQuan->setScale(scale);
    tsQuan->runAction(engine::RepeatForever::create(engine::Sequence::create(
        engine::ScaleTo::create(0.5f, 0.75f * scale), engine::ScaleTo::create(0.5f, scale), nullptr)));
}

void UI_Help::hiddenHelp() {
    if (!isShowing) return;
    // The callback runs before anything is taken down, so it still sees isShowing true. showInfo,
    // showType, showNode and the callback itself are kept, because updateHelpState needs them to
    // show the next step.
    if (showCallBack) showCallBack(false);
    TouchListeners::remove(touchListener);
    helpBgLayer->stopAllActions();
    helpBgLayer->setVisible(false);
    if (jiaoXueArm) {
        jiaoXueArm->getAnimation()->stop();
        jiaoXueArm->setVisible(false);
    }
    tsQuan->stopAllActions();
    tsQuan->setVisible(false);
    isShowing = false;
}

// ---------------------------------------------------------------- moving on

void UI_Help::helpToNext(USER_HELP_INFO* u) {
    if (!u) return;
    const HELP_INFO* finished = u->help;
    u->lvl += 1;
    // Only a finished step with ned_save 1 counts as a showing and is saved. With ts_max 2, the
    // first showing saves the old state with count 1, the second saves state 1 with count 2.
    if (finished && finished->ned_save == 1) {
        u->ts_num += 1;
        Game_Unpack::updateUserHelpInfo(u->id, u->ts_num < u->ts_max ? u->state : 1, u->ts_num);
    }
    const HELP_INFO* next = Game_Unpack::getHelpInfo(u->id, u->lvl);
    // Goes on to the next step if there is one, except that from the second showing a step with
    // ned_save 2 ends the run early. A run that ends starts over at level 1 while showings are
    // left; otherwise the tutorial is closed.
    if (next && (u->ts_num <= 1 || next->ned_save != 2)) return;
    if (u->ts_num < u->ts_max)
        u->lvl = 1;
    else
        u->state = 1;
}

void UI_Help::updateHelpState() {
    if (!isTouchNext || !showInfo || !showInfo->help || showInfo->help->act_ot == 2) return;
    // Held here because checkHelp below may put another step into info->help.
    const HELP_INFO* finished = showInfo->help;
    USER_HELP_INFO* info = showInfo;
    // Must come before showHelp, which ignores calls while a step is shown.
    hiddenHelp();
    helpToNext(info);
    // The next step is looked for at once only when ptype and pttype match; otherwise it waits for
    // a later check.
    if (finished->ptype != finished->pttype) return;
    if (USER_HELP_INFO* next = checkHelp(showType, showNode)) {
        ShowCallBack callBack = showCallBack;
        showHelp(next, showType, showNode, callBack);
    }
}

// ---------------------------------------------------------------- touches

bool UI_Help::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const int mode = showInfo && showInfo->help ? showInfo->help->t_d : 0;
    // Mode 0 lets every touch through, and mode 1 only those inside touchRect. Mode 2 swallows the
    // touch but still lets it end the step. A touch outside the box in mode 1 is swallowed and
    // changes nothing.
    const bool passes = mode == 0 || (mode == 1 && touchRect.containsPoint(convertTouchToNodeSpace(touch)));
    if (touchListener) touchListener->setSwallowTouches(!passes);
    isTouchNext = passes || mode == 2;
    return true;
}

void UI_Help::onTouchMoved(engine::Touch*, engine::Event*) {}

void UI_Help::onTouchEnded(engine::Touch*, engine::Event*) {
    engine::RefPtr<UI_Help> keep(this);  // a callback may remove the screen holding this layer
    updateHelpState();
    isTouchNext = false;
}

void UI_Help::onTouchCancelled(engine::Touch*, engine::Event*) { isTouchNext = false; }
