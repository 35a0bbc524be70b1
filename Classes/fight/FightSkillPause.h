#pragma once
// What gives a battle screen's fight its rhythm, owned by the screen: the
// skill pause (while fighters cast their special skill everything else on
// the fight layer stops and darkens, the casters grow to their skill scale
// and keep moving; when the last caster is done the field runs again), the
// tints that darken nodes and take the darkening off, the time-scale flags
// (slow motion and the speed-up), the screen shake of a critical hit and
// slow motion's countdown. Fighter is the battle's fighter, Column the
// screen's own rules where the battle screens differ:
//   static bool scalesCaster(int kind)      a caster of that kind grows to
//       its skill scale (else the screen drops the player's drag)
//   static constexpr bool kPausesSkillAnimation   a caster that waits for
//       another one stops its running skill animation too
//   static constexpr bool kSlowMotion       setGameToJSScale slows the game
// Definitions in FightSkillPause.ipp, included by the screen's .cpp.
#include <functional>
#include <map>
#include <vector>

#include "engine/Colors.h"
#include "engine/RefPtr.h"

#include "fight/BattleField.h"

namespace engine {
class Armature;
class Node;
class Sprite;
}

template <class Fighter, class Column>
class FightSkillPause {
public:
    using Units = std::vector<engine::RefPtr<Fighter>>;

    // What the screen lends the pause.
    struct Screen {
        // Its battle field: the lists, the fight layer and the map layer.
        BattleField<Fighter>* field = nullptr;
        // Its pause panel's freeze and thaw of a node (recursive or not).
        void (*pause)(engine::Node*, bool) = nullptr;
        void (*resume)(engine::Node*, bool) = nullptr;
        // Nodes outside the fight layer that darken with it (the caves'
        // animations), in the order they are tinted.
        std::function<std::vector<engine::Node*>()> alsoDark;
        // A caster whose kind does not grow: the screen drops the player's
        // drag line and markers.
        std::function<void()> dropUserActions;
    };
    // The caves' animations that darken with the field (Screen::alsoDark):
    // each cave's seal, then its cave animation.
    template <class Door>
    static std::vector<engine::Node*> caveAnimations(const std::map<int, Door*>& doors) {
        std::vector<engine::Node*> nodes;
        for (const auto& entry : doors) {
            if (entry.second->fyArmature) nodes.push_back(entry.second->fyArmature.get());
            if (entry.second->psArmature) nodes.push_back(entry.second->psArmature);
        }
        return nodes;
    }

    explicit FightSkillPause(Screen screen);
    FightSkillPause(const FightSkillPause&) = delete;
    FightSkillPause& operator=(const FightSkillPause&) = delete;

    // The darkening cover (in the map layer, hidden) and the field's
    // foreground picture, which is tinted instead of covered.
    engine::Sprite* blackMask = nullptr;
    engine::Sprite* mapFront = nullptr;
    // Makes the cover, hidden, 20 px wider than the map on each side, at z 10
    // of the map layer, and keeps it as blackMask.
    engine::Sprite* addBlackMask(engine::Node* mapLayer, float width, float height);

    // ---- the skill pause
    // The unit starts its special skill (the caller has tested it may).
    void touchJN(Fighter* unit);
    // The unit's skill pause is over; nothing for a unit not casting.
    void touchJNEnd(Fighter* unit);
    bool isInJNNPCMap(const Fighter* unit) const;
    // One frame of the casters, in the order their skills started: their
    // hit tint and their skill's steps (a caster whose skill another's hit
    // ended is skipped from then on).
    void runCasters(float dt);
    // Darkens and stops the fight layer but the units playing their skill.
    void JNPause();
    // The casters lose the dark tint and move again.
    void JNResumeNPC();
    // Light and running again once no skill plays; false while one does.
    bool JNResume(int unused);
    // After a hold of the whole screen (a pause panel, an intro) the pause
    // is put back: the fight layer stops, the casters run.
    void restoreSkillPause();
    // Makes the flash put on a caster when its wind-up ends ("ShanGuang_jn",
    // once the screen's animations are loaded), and lets it go.
    void initFlash();
    void releaseFlash();
    engine::Armature* flash() const { return jnFlashArm.get(); }

    // ---- tints
    // Darkening of the field: every child of the fight layer that keep does
    // not hold, the screen's other dark nodes and the front picture.
    void setBlack(bool on, const Units& keep);
    void addColor3B(engine::Node* node, const engine::Color3B& colour, bool recursive);
    void removeColor3B(engine::Node* node, const engine::Color3B& colour, bool recursive);
    void removeColor3BAndClearArray(engine::Node* node, const engine::Color3B& colour, bool recursive);
    // The dark colour: the mask's colour under its opacity.
    engine::Color3B blackColor() const;

    // ---- time scale, slow motion and shake
    // The battle speed: 1 slow motion on, 2 off, 4 speed-up on, 8 off. The
    // scale is computed from the bits each time.
    void updateGameScaleTime(int type);
    // Slow motion for ms milliseconds (again: the count restarts).
    void setGameToJSScale(int ms);
    // One frame of slow motion's count (the frame's scaled seconds).
    void countSlowMotion(float dt);
    // Speed and slow motion back to normal (a fight's end).
    void resetTimeScale();
    // Shakes the map layer by direction 0..5, mirrored in x.
    void windowShock(int direction, bool mirror);

    // Forgets the casters and the tinted nodes (the screen's tear-down).
    void clear();

    // ---- state (names the battle rules use)
    // Units playing their special skill, in the order they started it.
    Units jnNPCMap;
    // Nodes darkened for the skill pause, once per tint; held, so a node
    // that goes in the meantime is never touched after its end.
    std::vector<engine::RefPtr<engine::Node>> colorNodeList;
    bool isJNPause = false;
    int scaleFlag = 10;
    int jsScaleTime = 0;
    // Held: it is put on whichever fighter fires its special skill.
    engine::RefPtr<engine::Armature> jnFlashArm;

private:
    void applyTimeScale();
    void scaleBody(Fighter* unit, float scale, bool thenFace);

    Screen screen_;
};
