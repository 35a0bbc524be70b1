/*
 * Acts as the test's finger and eyes: free functions read what the running scene shows, and
 * TouchPlayer passes taps, drags and waits to the play driver. Alongside, it writes the same
 * actions as a replayable script, plus a readable log. The script's timing hangs on
 * recordedFrame_, the frame up to which the script accounts for the play: record turns the gap
 * since then into a wait, and the action moves the mark on once it has run.
 */
#include "TouchPlayer.h"

#include <cctype>
#include <cmath>

#include "engine/Label.h"
#include "engine/MenuItemSprite.h"
#include "engine/Node.h"

#include "ReportValue.h"
#include "ScriptTokens.h"
#include "data/GameReport.h"

namespace testsupport {

using ::testing::AssertionFailure;
using ::testing::AssertionResult;
using ::testing::AssertionSuccess;

engine::Scene* runningScene() { return engine::Director::getInstance()->getRunningScene(); }

// A node is shown only if it and all its ancestors are visible, since a hidden parent hides its
// children; null is not shown.
bool shown(const engine::Node* node) {
    for (const engine::Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    return node != nullptr;
}

// Cuts the name out of the node's describe text, between frame=" and the next quote; a null node
// or one without a frame gives an empty string.
std::string frameOf(const engine::Node* node) {
    const std::string d = node ? node->describe() : std::string();
    const std::string key = "frame=\"";
    const size_t at = d.find(key);
    if (at == std::string::npos) return "";
    const size_t end = d.find('"', at + key.size());
    return d.substr(at + key.size(), end == std::string::npos ? std::string::npos : end - at - key.size());
}

engine::Node* frontCloseButton() {
    engine::Node* front = nullptr;
    for (engine::MenuItemSprite* item : shownOf<engine::MenuItemSprite>()) {
        if (!item->isEnabled()) continue;
        const std::string frame = frameOf(item);
        // No break here: a later match replaces an earlier one, so the last in shownOf's order
        // wins.
        if (frame == "menu_close.png" || frame == "menu_zh_back.png") front = item;
    }
    return front;
}

engine::Node* offerCloseButton(const engine::Node* own) {
    engine::Node* close = frontCloseButton();
    return close != own ? close : nullptr;
}

// Reads only the first run of digits: "3/5" gives 3, "1,200" gives 1, and a sign is skipped. No
// digits, or a node that is not a label, gives 0.
int numberShown(const engine::Node* label) {
    const auto* text = dynamic_cast<const engine::Label*>(label);
    const std::string s = text ? text->getString() : std::string();
    size_t at = 0;
    while (at < s.size() && !std::isdigit(static_cast<unsigned char>(s[at]))) ++at;
    int n = 0;
    for (; at < s.size() && std::isdigit(static_cast<unsigned char>(s[at])); ++at) n = n * 10 + (s[at] - '0');
    return n;
}

engine::Vec2 windowMiddle() {
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    return engine::Vec2(w.width / 2, w.height / 2);
}

bool takesTap(const engine::MenuItemSprite* item) { return item && shown(item) && item->isEnabled(); }

namespace {

std::string pointText(engine::Vec2 p) {
    return std::to_string(static_cast<int>(std::lround(p.x))) + " " + std::to_string(static_cast<int>(std::lround(p.y)));
}

// Whole design points, as a script writes them.
engine::Vec2 whole(engine::Vec2 p) {
    return engine::Vec2(static_cast<float>(std::lround(p.x)), static_cast<float>(std::lround(p.y)));
}

} // namespace

TouchPlayer::TouchPlayer(PlayDriver& play, std::function<void()> watch) : play_(play), watch_(std::move(watch)) {}

engine::Vec2 TouchPlayer::centreOf(const engine::Node* node) {
    const engine::Size s = node->getContentSize();
    return node->convertToWorldSpace(engine::Vec2(s.width / 2, s.height / 2));
}

// Keeps 40 points clear of the window's edges: x 39 is refused, x 40 accepted.
bool TouchPlayer::onScreen(engine::Vec2 p) {
    const engine::Size w = engine::Director::getInstance()->getWinSize();
    return p.x >= 40 && p.x <= w.width - 40 && p.y >= 40 && p.y <= w.height - 40;
}

void TouchPlayer::note(const std::string& line) {
    log_ += "[frame " + std::to_string(play_.framesRun()) + "] " + line + "\n";
}

AssertionResult TouchPlayer::step(long frames) {
    AssertionResult r = play_.waitFrames(frames);
    // Runs after a failed wait too, and once per call: step(30) gives the watcher one look,
    // waitUntil one per frame.
    if (watch_) watch_();
    return r;
}

// Leaves recordedFrame_ to its callers. With the mark at 100 and the play at frame 130 it writes
// "wait 30" before the line.
void TouchPlayer::record(const std::string& line) {
    const long now = play_.framesRun();
    if (now > recordedFrame_) script_ += "wait " + std::to_string(now - recordedFrame_) + "\n";
    script_ += line + "\n";
}

AssertionResult TouchPlayer::check(const std::string& query) {
    if (!play_.find(query))
        return AssertionFailure() << "the player does not see " << query << "\n" << play::TouchDriver::sceneDump();
    record("check " + query);
    recordedFrame_ = play_.framesRun();
    return AssertionSuccess();
}

// The value as the host's report gives it: the game's members are the same.
AssertionResult TouchPlayer::checkReport(const std::string& path) {
    std::string value, error;
    // The members come without their enclosing braces, which are added so the text parses as one
    // object.
    if (!play::ReportValue::at("{" + GameReport::gameReportJsonMembers() + "}", path, value, error))
        return AssertionFailure() << error;
    record("check report " + path + " " + play::scriptWord(value));
    recordedFrame_ = play_.framesRun();
    return AssertionSuccess();
}

void TouchPlayer::endScript() {
    const long now = play_.framesRun();
    if (now > recordedFrame_) script_ += "wait " + std::to_string(now - recordedFrame_) + "\n";
    // Moving the mark makes a second call at the same frame add nothing.
    recordedFrame_ = now;
}

AssertionResult TouchPlayer::tap(engine::Vec2 at) {
    // Rounded before both uses, so the point played is exactly the point written in the script.
    const engine::Vec2 p = whole(at);
    record("tap " + pointText(p));
    AssertionResult r = play_.tap(Where(p));
    // Set after the tap, so frames the tap itself ran are not counted again in the next wait.
    recordedFrame_ = play_.framesRun();
    return r;
}

AssertionResult TouchPlayer::tap(const std::string& query) {
    record("tap " + query);
    AssertionResult r = play_.tap(Where(query));
    recordedFrame_ = play_.framesRun();
    return r;
}

AssertionResult TouchPlayer::drag(engine::Vec2 from, engine::Vec2 to, long frames) {
    const engine::Vec2 a = whole(from);
    const engine::Vec2 b = whole(to);
    record("drag " + pointText(a) + " to " + pointText(b) + " frames " + std::to_string(frames));
    AssertionResult r = play_.drag(Where(a), Where(b), frames);
    recordedFrame_ = play_.framesRun();
    return r;
}

// The condition is tested before each frame and once more after the last: a limit of 3 runs at
// most 3 frames with 4 tests, and a limit of 0 still tests once.
AssertionResult TouchPlayer::waitUntil(const std::function<bool()>& done, long limit, const std::string& what) {
    for (long i = 0; i < limit; ++i) {
        if (done()) return AssertionSuccess();
        AssertionResult r = step(1);
        if (!r) return r;
    }
    if (done()) return AssertionSuccess();
    return AssertionFailure() << "waited " << limit << " frames for " << what << "\n"
                              << play::TouchDriver::sceneDump();
}

} // namespace testsupport
