#pragma once
// What every test player shares: its finger (the in-process touch driver),
// the touches written down as a touch script for zamo --script (with the
// waits between them), the log of what it did, and the looks at the node
// tree a player's eye stands for (shown, the frame a sprite shows, the
// front-most close button). The campaign, endless and PVP players act only
// through these touches.
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/Director.h"
#include "engine/NodeDump.h"
#include "engine/Scene.h"
#include "engine/Vec2.h"

#include "PlayDriver.h"

namespace engine {
class MenuItemSprite;
class Node;
}

namespace testsupport {

// ---- what a player sees
engine::Scene* runningScene();
// Visible all the way up to the scene.
bool shown(const engine::Node* node);
// The frame name a sprite shows, as the tree dump names it.
std::string frameOf(const engine::Node* node);
// The front-most close button on the screen (the last drawn), or null; the
// summon's back button counts as one.
engine::Node* frontCloseButton();
// The front-most close button unless it is own (a screen's own way back).
engine::Node* offerCloseButton(const engine::Node* own);
// The first whole number a label shows, 0 without one.
int numberShown(const engine::Node* label);
// The middle of the window.
engine::Vec2 windowMiddle();
// Every node of that class in the running scene, in dump order.
template <typename T>
std::vector<T*> allOf() {
    engine::Scene* scene = runningScene();
    return scene ? engine::NodeDump::findAll<T>(scene) : std::vector<T*>();
}
// The ones shown (see shown()), in the same order; hidden branches are not walked.
template <typename T>
std::vector<T*> shownOf() {
    engine::Scene* scene = runningScene();
    return scene ? engine::NodeDump::findAllShown<T>(scene) : std::vector<T*>();
}
// A button that is shown and takes a tap.
bool takesTap(const engine::MenuItemSprite* item);

class TouchPlayer {
public:
    explicit TouchPlayer(PlayDriver& play, std::function<void()> watch = nullptr);
    virtual ~TouchPlayer() = default;

    // Every touch goes through these and is written down as a touch script.
    ::testing::AssertionResult tap(engine::Vec2 at);
    ::testing::AssertionResult tap(const std::string& query);
    ::testing::AssertionResult tap(const engine::Node* node) { return tap(centreOf(node)); }
    ::testing::AssertionResult drag(engine::Vec2 from, engine::Vec2 to, long frames);
    // What the script checks at this point (zamo --script fails there when it
    // does not hold); no frame runs. The node is there now (a failure when it
    // is not), or the state report's value at the path is what it is now.
    ::testing::AssertionResult check(const std::string& query);
    ::testing::AssertionResult checkReport(const std::string& path);
    // Frames without a touch.
    ::testing::AssertionResult step(long frames);
    // Frames until done() holds, at most limit; the failure names what.
    ::testing::AssertionResult waitUntil(const std::function<bool()>& done, long limit, const std::string& what);
    void note(const std::string& line);
    // The frames since the last touch join the script (its end).
    void endScript();

    const std::string& log() const { return log_; }
    // The touches so far as a script for zamo --script (waits between them).
    const std::string& script() const { return script_; }
    long framesRun() const { return play_.framesRun(); }
    PlayDriver& finger() { return play_; }

    static engine::Vec2 centreOf(const engine::Node* node);
    static bool onScreen(engine::Vec2 p);

protected:
    void record(const std::string& line);

    PlayDriver& play_;

private:
    std::function<void()> watch_;
    std::string log_;
    std::string script_;
    long recordedFrame_ = 0;
};

} // namespace testsupport
