#pragma once
// The door curtain of a mode screen (endless, PVP): two doors slide shut
// from the screen's edges, a dust cloud plays over them, the screen change
// asked for runs once while the screen is covered, and 0.1 s later the doors
// slide open again. While a cycle runs the curtain claims and swallows every
// touch. The two modes' curtains differ only in their table of screen
// changes, which the mode screen installs (setModeTable); a mode the table
// has no entry for changes nothing and the doors still open.
//
// A dust cloud that is missing or loops does not hold the doors: the change
// runs at once (one log line). A call of loading() while a cycle runs takes
// its mode in place of the pending one and closes the doors from where they
// stand; the change then runs once, behind closed doors.
#include <array>
#include <functional>
#include <string>

#include "engine/ArmatureAnimation.h"
#include "scene/CurtainDoors.h"

namespace engine {
class Armature;
class Event;
class EventListenerTouchOneByOne;
class Touch;
}

class ModeCurtain : public CurtainDoors {
public:
    static constexpr int kCurtainZ = 110000;      // on its mode screen
    static constexpr int kModes = 4;
    static constexpr float kOpenDelay = 0.1f;

    // The screen change of each mode 0..3; an empty entry changes nothing.
    using ModeTable = std::array<std::function<void()>, kModes>;

    ~ModeCurtain() override;
    bool init() override;
    std::string describe() const override;

    void setModeTable(ModeTable table) { modes_ = std::move(table); }

    // Starts a cycle that runs the change of `mode` behind closed doors.
    void loading(int mode);

    // The steps of a cycle, scheduled by the curtain itself.
    void close(float dt);
    void armatureCheck(engine::Armature* armature, engine::MovementEventType event, const std::string& movement);
    void checkLoading(float dt);
    void toOpen(float dt);
    void open(float dt);

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);

    // Exists from the first loading() of a cycle until the doors are open.
    engine::EventListenerTouchOneByOne* touchListener = nullptr;
    // -1 after init, the mode asked for during a cycle, 0 after every cycle.
    int mode = -1;
    engine::Armature* dustArm = nullptr;    // child; null when "HuiChen" is not loaded

protected:
    // Loads the door sheet and the dust animation of these names; `tag`
    // names the curtain in its log lines.
    ModeCurtain(std::string sheet, std::string dust, const char* tag);

private:
    void initResCache();
    void removeResCache();
    void afterDust();
    void removeTouchListener();

    std::string sheetName_;
    std::string dustName_;
    const char* tag_;
    ModeTable modes_;
    // The change of the last loading() has not run yet.
    bool changePending_ = false;
};
