/*
 * Runs the egg festival panel: choosing how many eggs to open, claiming milestone rewards from a
 * scrolling log, and showing the prizes won. Buttons share btnAction, which tells them apart by
 * tag and sends through openGuard or claimGuard. Answers to both requests meet in creditAnswer,
 * which redraws the counters and log and then grants the prizes; updateData redraws from a plain
 * record without granting anything. eggsLeft, taken from the latest record, bounds the count the
 * player can pick. Each redraw rebuilds the log, so pointers to its lines do not outlive it.
 */
#include "shop/UI_Egg.h"

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdlib>

#include "engine/ActionTransform.h"
#include "engine/Armature.h"
#include "engine/ArmatureAnimation.h"
#include "engine/ActionInterval.h"
#include "engine/AutoreleasePool.h"
#include "globals/GlobalReset.h"
#include "engine/JsonReader.h"
#include "engine/Label.h"
#include "engine/Menu.h"
#include "engine/MenuItemSprite.h"
#include "log/PlatformLog.h"
#include "engine/ScrollView.h"
#include "engine/Sequence.h"
#include "engine/Sprite.h"
#include "engine/StaticInstance.h"
#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "net/CurlHttp.h"
#include "net/NetPayload.h"
#include "shop/EggPrizes.h"
#include "shop/ShopArt.h"
#include "shop/UI_PrizesForEggs.h"
#include "tool/Countdown_Label.h"
#include "tool/TDCCItem.h"
#include "tool/Tool.h"
#include "tool/TouchListeners.h"

namespace {

const char* const kTag = "UI_Egg";
const char* const kEggAnimation = "FHJ_Egg";

engine::StaticInstance<UI_Egg> currentPanel;
ZAMO_RESET_TO_START(currentPanel);

// The visible part of the log. fillLog also uses its height as the least content height and for
// the scroll offset.
const engine::Size kLogView(320, 320);

// A milestone number a claim button's tag (kTagClaim + number) can carry.
bool isMilestoneNumber(int type) { return type >= 0 && type <= INT_MAX - UI_Egg::kTagClaim; }
constexpr float kStripDelay = 0.76666665f;

// White text, centred on its position unless the caller passes another anchor.
engine::Label* text(const std::string& value, float size, float ax = 0.5f, float ay = 0.5f) {
    return ShopArt::label(value, size, engine::Color3B::WHITE, true, ax, ay);
}

// Takes the two picture names separately so that fillLog can use the pressed picture for both
// states of a button that cannot be claimed.
engine::MenuItemSprite* button(const std::string& normal, const std::string& pressed,
                               std::function<void(engine::Ref*)> handler) {
    return ShopArt::button(normal + ".png", pressed + ".png", std::move(handler));
}

void caption(engine::MenuItemSprite* item, const char* key) {
    // The text is a child of the button, so half the button's size is its centre and it moves with
    // the button.
    const engine::Size s = item->getContentSize();
    ShopArt::addAt(item, text(Tool::getString(key), 22), s.width / 2, s.height / 2, 1);
}

// "countdown": a text (or a number) of milliseconds left; a time already
// past is none left.
long secondsLeft(const engine::JsonValue& record) {
    long long ms = 0;
    const engine::JsonValue* v = engine::JsonReader::getMember(record, "countdown");
    if (v && v->IsString()) {
        // strtoll reports a number too large through errno but does not clear it on success, so an
        // old error has to be wiped first. An overflowing text then counts as no time left; a text
        // without a leading number parses as 0 as well.
        errno = 0;
        char* end = nullptr;
        ms = std::strtoll(v->GetString(), &end, 10);
        if (errno != 0) ms = 0;
    } else if (v) {
        ms = engine::JsonReader::asInt64(*v);
    }
    // Whole seconds, rounded down: 90500 ms gives 90, and 999 ms gives 0. Negative values end up
    // as 0 too.
    const long long seconds = ms / 1000;
    return seconds > 0 ? static_cast<long>(seconds) : 0;
}

} // namespace

// ---------------------------------------------------------------- building

UI_Egg::UI_Egg() : openGuard(NetAct::kEggOpen, NetAct::kEggInfo), claimGuard(NetAct::kEggPrize, NetAct::kEggInfo) {}

UI_Egg* UI_Egg::create() {
    UI_Egg* panel = engine::createWith<UI_Egg>([](UI_Egg& p) { return p.createUI(); });
    // Only a panel that was built is registered, so getInstance does not return a half-made one.
    if (panel) currentPanel.set(panel);
    return panel;
}

UI_Egg* UI_Egg::getInstance() { return currentPanel.get(); }

UI_Egg::~UI_Egg() {
    // Removing the network listeners matters most: their handlers capture this and would be called
    // on a destroyed panel.
    removePanelListeners();
    removeListener();
    currentPanel.clearIf(this);
}

bool UI_Egg::createUI() {
    if (!initPanel(engine::Color4B(0, 0, 0, 0))) return false;
    frame = ShopArt::frame("egg_bg.png");
    // Anchored at its lower left corner on the screen; the positions of the parts below are
    // relative to the frame.
    frame->setAnchorPoint(engine::Vec2(0, 0));
    ShopArt::addAt(this, frame, 231, 25);
    ShopArt::addAt(frame, ShopArt::frame("egg_coin.png"), 179, 319);
    std::string arm = kEggAnimation;
    eggArm = engine::Armature::create(arm);
    // The animation is optional: without it the panel still opens, and showPrizes tests the
    // pointer before playing.
    if (eggArm)
        ShopArt::addAt(frame, eggArm, 178, 315, 10);
    else
        PLOG_W(kTag, "animation %s is not loaded", kEggAnimation);
    ShopArt::addAt(frame, ShopArt::frame("egg_charge_tip.png"), 531, 378);
    ruyiLabel = text("0", 25);
    ShopArt::addAt(frame, ruyiLabel, gamePackageVersion == 1 ? 610 : 575, 378);
    countdown = Countdown_Label::create(1000);
    if (countdown) ShopArt::addAt(frame, countdown, 526, 346);
    eggsLeftLabel = text("", 20, 1.0f, 0.5f);
    ShopArt::addAt(frame, eggsLeftLabel, 243, 248);
    countLabel = text("0", 20);
    ShopArt::addAt(frame, countLabel, 150, 107);
    logList = engine::ScrollView::create(kLogView);
    logList->setDirection(engine::ScrollView::Direction::VERTICAL);
    // Being the delegate is why the panel has the two empty scroll methods.
    logList->setDelegate(this);
    ShopArt::addAt(frame, logList, 370, 0);

    engine::Menu* menu = engine::Menu::create();
    ShopArt::addAt(frame, menu, 0, 0, 1);
    struct Spec {
        const char* picture;
        int tag;
        float x, y;
    };
    // The order is relied on below: the open button comes fourth and receives the caption as
    // buttons[3].
    const Spec specs[] = {{"egg_button_sub", kTagMinus, 61, 108},
                          {"egg_button_plus", kTagPlus, 240, 108},
                          {"egg_button_max", kTagMax, 306, 108},
                          {"egg_button_open", kTagOpen, 170, 47}};
    for (size_t i = 0; i < 4; ++i) {
        const Spec& s = specs[i];
        // One handler serves the four buttons, so the tag set on the next line is what decides the
        // action.
        buttons[i] = button(s.picture, std::string(s.picture) + "_t", [this](engine::Ref* r) { btnAction(r); });
        buttons[i]->setTag(s.tag);
        ShopArt::addAt(menu, buttons[i], s.x, s.y);
    }
    caption(buttons[3], "BTN_ACT_OPEN");
    eggsLeft = 0;
    strip = nullptr;
    openListener = CurlHttp::addEventListener(NetAct::kEggOpen, [this](const NetPayload& p) { toNetEasterCallBack(p); });
    claimListener = CurlHttp::addEventListener(NetAct::kEggPrize, [this](const NetPayload& p) { toNetGotCallBack(p); });
    return true;
}

void UI_Egg::removePanelListeners() {
    if (openListener) CurlHttp::removeEventListener(NetAct::kEggOpen, openListener);
    if (claimListener) CurlHttp::removeEventListener(NetAct::kEggPrize, claimListener);
    // Cleared so that a second call, such as the one from the destructor, does not remove them
    // again.
    openListener = claimListener = nullptr;
}

void UI_Egg::onExit() {
    // From here on getInstance no longer returns this panel, even if something still holds a
    // reference to it.
    currentPanel.clearIf(this);
    FestivalPanel::onExit();
}

bool UI_Egg::onTouchBegan(engine::Touch*, engine::Event*) { return true; }
void UI_Egg::scrollViewDidScroll(engine::ScrollView*) {}
void UI_Egg::scrollViewDidZoom(engine::ScrollView*) {}

void UI_Egg::addListener() {
    // Keeps a repeated call from registering a second listener and losing the handle of the first.
    if (!touchListener) touchListener = TouchListeners::addOwn(this, true);
}

void UI_Egg::removeListener() { TouchListeners::remove(touchListener); }

void UI_Egg::removeAction() {}

engine::MenuItemSprite* UI_Egg::getButton(int tag) const {
    for (engine::MenuItemSprite* b : buttons)
        if (b && b->getTag() == tag) return b;
    return nullptr;
}

engine::MenuItemSprite* UI_Egg::getClaimButton(int type) const {
    // Rejects numbers for which adding kTagClaim would overflow or fall below the claim tags.
    if (!isMilestoneNumber(type)) return nullptr;
    // Follows the nesting that fillLog builds: container, holder, line, menu, button. Labels on a
    // line are visited too, but have no child with a claim tag. If two lines carry the same
    // number, the first one found is returned.
    for (engine::Node* holder : logList->getContainer()->getChildren())
        for (engine::Node* line : holder->getChildren())
            for (engine::Node* menu : line->getChildren())
                if (auto* item = dynamic_cast<engine::MenuItemSprite*>(menu->getChildByTag(kTagClaim + type)))
                    return item;
    return nullptr;
}

// ---------------------------------------------------------------- buttons

void UI_Egg::setCount(int value) {
    // Changes the number and its label together. It does not check the range, so callers pass a
    // value already limited to what eggsLeft allows.
    count = value;
    countLabel->setString(TextFormat::format("%d", {count}));
}

void UI_Egg::btnAction(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int tag = node->getTag();
    if (tag == kTagOpen) {
        openGuard.send(curlHttp, NetMode::kModal, count);
    } else if (tag == kTagMinus) {
        // Stops at 0.
        setCount(std::max(0, count - 1));
    } else if (tag == kTagPlus) {
        // Stops at the eggs left: with 3 left and 3 chosen, the smaller of 3 and 4 keeps it at 3.
        setCount(std::min(eggsLeft, count + 1));
    } else if (tag == kTagMax) {
        setCount(eggsLeft);
    } else if (tag >= kTagClaim) {
        // Recovers the milestone number that fillLog added to the tag, so tag kTagClaim + 5 claims
        // milestone 5.
        claimGuard.send(curlHttp, NetMode::kModal, kEggServerId, tag - kTagClaim);
    }
}

void UI_Egg::setDJSTime(long seconds) {
    if (countdown) countdown->setTime(static_cast<int>(seconds));
}

// ---------------------------------------------------------------- answers

void UI_Egg::toNetEasterCallBack(const NetPayload& payload) { creditAnswer(openGuard, payload); }

void UI_Egg::toNetGotCallBack(const NetPayload& payload) { creditAnswer(claimGuard, payload); }

void UI_Egg::creditAnswer(ReplyGuard& guard, const NetPayload& payload) {
    const engine::JsonValue* record = guard.accept(payload);
    // An answer the guard turns down changes neither the counters nor the prizes.
    if (!record || !record->IsObject()) return;
    lineUpRequestLayer();
    // The redraw replaces eggsLeft and the log before the prizes are handled, so a refused or
    // failed grant still leaves the panel with the server's current numbers.
    redraw(*record);
    showPrizes(*record);
    fadeInOnFirstData();
}

void UI_Egg::updateData(const engine::JsonValue* record) {
    // Done even when there is no record to draw.
    lineUpRequestLayer();
    if (!record || !record->IsObject()) return;
    redraw(*record);
    fadeInOnFirstData();
}

void UI_Egg::redraw(const engine::JsonValue& record) {
    ruyiLabel->setString(TextFormat::format("%d", {engine::JsonReader::getInt(record, "ruyicount", 0)}));
    // Kept so that the pulse below marks a real change in the number, not each refresh.
    const int before = eggsLeft;
    eggsLeft = engine::JsonReader::getInt(record, "remainegg", 0);
    eggsLeftLabel->setString(TextFormat::format("%d", {eggsLeft}));
    // The player's earlier choice is dropped: it goes back to one egg, or to none when nothing is
    // left, which keeps the count within the new eggsLeft.
    setCount(eggsLeft > 0 ? 1 : 0);
    if (eggsLeft != before) {
        // Ends a pulse still running from an earlier answer, so two do not scale the label at
        // once.
        eggsLeftLabel->stopAllActions();
        eggsLeftLabel->runAction(engine::Sequence::create(engine::ScaleTo::create(0.2f, 1.3f),
                                                          engine::ScaleTo::create(1.0f, 1.0f), nullptr));
    }
    setDJSTime(secondsLeft(record));
    fillLog(record);
}

void UI_Egg::showPrizes(const engine::JsonValue& record) {
    // The previous strip goes first, so an answer with refused, empty or ungranted prizes does not
    // leave old ones on show.
    if (strip) {
        strip->removeFromParent();
        strip = nullptr;
    }
    const EggPrizes prizes = EggPrizes::read(engine::JsonReader::getMember(record, "prizes"));
    if (prizes.refused()) {
        PLOG_W(kTag, "the prizes of an answer are refused: %s", prizes.refusal().c_str());
        return;
    }
    if (prizes.empty()) return;
    // The grant decides what follows: the purchase records and the strip come after it, so prizes
    // that were not credited are neither reported nor displayed.
    if (Game_Unpack::grant(prizes.grantOrder()) != Game_Unpack::GrantOutcome::Granted) {
        PLOG_W(kTag, "the prizes of an answer give nothing (the grant did not go through)");
        return;
    }
    for (const EggPrizes::Prize& p : prizes.prizes()) {
        const std::string name = EggPrizes::analyticsName(p);
        // A prize without an analytics name is skipped in the report but still appears in the
        // strip.
        if (!name.empty()) TDCCItem::onPurchase(name, p.num, 0.0);
    }
    strip = UI_PrizesForEggs::createUI(prizes.prizes());
    if (!strip) return;
    ShopArt::addAt(frame, strip, 175, 185, 0);
    if (eggArm) eggArm->getAnimation()->playWithIndex(0);
    strip->stopAllActions();
    // Nearly invisible while the egg animation starts; after about 0.77 seconds it grows to full
    // size in 0.1.
    strip->setScale(0.01f);
    strip->runAction(engine::Sequence::create(engine::DelayTime::create(kStripDelay), engine::ScaleTo::create(0.1f, 1.0f),
                                              nullptr));
}

void UI_Egg::fillLog(const engine::JsonValue& record) {
    // Clears the old lines; without this each refresh would stack another log on top.
    logList->getContainer()->removeAllChildren();
    engine::Node* holder = engine::Node::create();
    logList->getContainer()->addChild(holder);
    float y = -5;
    float firstClaimable = 0;
    bool found = false;
    const engine::JsonValue* log = engine::JsonReader::getArray(record, "actlog");
    size_t beyond = 0;
    // Reads at most kMaxLogLines entries and counts the rest in beyond, which bounds the nodes one
    // answer can create.
    const std::vector<const engine::JsonValue*> entries =
        log ? engine::JsonReader::elements(*log, kMaxLogLines, &beyond) : std::vector<const engine::JsonValue*>();
    if (beyond > 0) PLOG_W(kTag, "egg log: %zu lines beyond %zu left out", beyond, kMaxLogLines);
    for (const engine::JsonValue* entry : entries) {
        // Skipped before y moves, so an unusable entry leaves no gap.
        if (!entry->IsObject()) continue;
        engine::Sprite* line = ShopArt::frame("egg_line_bg.png");
        // Anchored at the middle of its top edge, to match y being the top of the line.
        line->setAnchorPoint(engine::Vec2(0.5f, 1.0f));
        ShopArt::addAt(holder, line, 0, y);
        ShopArt::addAt(line, text(engine::JsonReader::getString(*entry, "ruyi", ""), 15), 213, 80);
        ShopArt::addAt(line,
                       text(TextFormat::format("x%d", {engine::JsonReader::getInt(*entry, "eggnum", 0)}), 20, 1.0f, 0.5f),
                       87, 23);
        const int type = engine::JsonReader::getInt(*entry, "type", 0);
        const int status = engine::JsonReader::getInt(*entry, "status", 0);
        // A milestone number the button's tag cannot carry (below 0, or past
        // the top of the int range) is refused: its line cannot be claimed.
        const bool inRange = isMilestoneNumber(type);
        if (!inRange) PLOG_W(kTag, "egg log: a milestone number outside its range cannot be claimed");
        // The server's status and the range must both agree; the same flag picks the picture,
        // enables the button and decides where the list scrolls.
        const bool claimable = status == 1 && inRange;
        engine::MenuItemSprite* claim =
            claimable ? button("egg_button", "egg_button_t", [this](engine::Ref* r) { btnAction(r); })
                      : button("egg_button_t", "egg_button_t", nullptr);
        // A number out of range would overflow or collide with other tags, so it is replaced by 0;
        // the button is disabled in that case.
        claim->setTag(kTagClaim + (inRange ? type : 0));
        claim->setEnabled(claimable);
        engine::Menu* menu = engine::Menu::create();
        ShopArt::addAt(line, menu, 0, 0);
        ShopArt::addAt(menu, claim, 213, 36);
        // Status 0 shows the claim text on a disabled button, while values other than 0 and 1 read
        // as already claimed.
        caption(claim, status == 0 || status == 1 ? "BTN_ACT_CLAIM_ENABLE" : "BTN_ACT_CLAIM_ALREADY");
        // Remembers the topmost line that can be claimed; if there is none, firstClaimable stays
        // 0.
        if (claimable && !found) {
            found = true;
            firstClaimable = y;
        }
        y -= line->getContentSize().height + 15;
    }
    y -= 10;
    // A short log is padded to the view's height, so its lines start at the top: one line of 100
    // needs 130 but gets 320.
    const float height = std::max(-y, kLogView.height);
    logList->setContentSize(engine::Size(kLogView.width, height));
    // Puts the holder at the top of the content, from where the negative positions run down.
    holder->setPosition(kLogView.width / 2, height);
    // Brings the first claimable line to the top of the view. With ten lines of 100 the height is
    // 1165; the fifth starts at -465, so the offset is 320 - 1165 + 465 = -380. With nothing to
    // claim it shows the start of the log, and the limit of 0 keeps the list from scrolling past
    // its lower end.
    const float offset = std::min(0.0f, (kLogView.height - height) - firstClaimable);
    logList->setContentOffsetInDuration(engine::Vec2(0, offset), 1.0f);
}
