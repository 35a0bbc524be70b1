#pragma once
// The step rules of the guided tutorial: for a step's tutorial type, the
// trigger and the step cursor, where the target of the step lies on the
// screen and where the text panel goes.
#include "data/GameRecords.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

namespace engine {
class Node;
}

class UI_HelpTarget;
class UI_TV;

class UI_HelpRules {
public:
    enum class Outcome {
        NotFound,   // no target: the next record is looked at
        Return,     // target found: checkHelp returns this record
        Continue,   // target found: a later record may still replace it
        CheckAgain  // the cursor moved: checkHelp starts over
    };

    UI_HelpRules(int trigger, engine::Node* screen, const engine::Size& win);
    // Applies the rule of (u.help->type, trigger, u.lvl) to u.
    Outcome apply(USER_HELP_INFO& u);

private:
    Outcome world(USER_HELP_INFO& u, int type);
    Outcome achievements(USER_HELP_INFO& u);
    Outcome hall(USER_HELP_INFO& u, int type);
    Outcome heroPage(USER_HELP_INFO& u, int type);
    Outcome itemPage(USER_HELP_INFO& u);
    Outcome summon(USER_HELP_INFO& u);
    Outcome pick(USER_HELP_INFO& u, int type);
    Outcome battle(USER_HELP_INFO& u, int type);

    // hand := p; panel := p + (dx, dy) on the side dir.
    static void place(USER_HELP_INFO& u, engine::Vec2 p, float dx, float dy, int dir);
    // Panel on the far side of the window's middle, dy from the hand.
    void placeSide(USER_HELP_INFO& u, engine::Vec2 p, float dy) const;
    Outcome placeNode(USER_HELP_INFO& u, engine::Node* node, float dx, float dy, int dir, Outcome found);
    // Scrolls a horizontal scroll view so that p is in the window's middle;
    // the point on screen.
    engine::Vec2 centre(engine::Node* scroll, engine::Vec2 p) const;
    // Scrolls a vertical list so that the cell with tag k shows; false when
    // the cell is missing.
    static bool reveal(UI_TV* list, int k, engine::Vec2* onScreen);
    // The pick list's cell of the first offered hero whose type is not on
    // the field.
    bool unplacedHeroCell(engine::Vec2* onScreen);
    int heroesOnField();
    void hideShown(USER_HELP_INFO& u);

    int trigger_;
    engine::Node* screen_;
    UI_HelpTarget* target_ = nullptr;  // the screen as a help target, looked up at the first step asked
    bool targetKnown_ = false;
    engine::Size win_;
};
