#pragma once
// The PVP battlefield measured from the window size: the 3 x 6 grid of
// sites (the player's half 0-8 on the left, the opponent's 100-108 on the
// right, each counted from its outer edge), the site area and the two gates
// at its ends.
#include <vector>

#include "engine/Rect.h"
#include "engine/Size.h"
#include "engine/Vec2.h"

struct PvpGeometry {
    explicit PvpGeometry(const engine::Size& window);

    // Site id of a cell: lane 0 the top, column 0..5 from the left; the
    // cell of a site id (false for an id of no cell).
    static int siteId(int lane, int column);
    static bool cellOf(int id, int& lane, int& column);
    // Every site id, lane by lane from the top, each lane left to right.
    static std::vector<int> siteIds();

    engine::Rect siteRect(int id) const;
    engine::Vec2 siteCentre(int id) const;
    engine::Vec2 standPoint(int id) const;

    engine::Size window;
    float left = 0.0f;  // the grid's left edge
    float top = 0.0f;   // the bottom of the top lane
    engine::Rect fightRect;
    // The player's gate (left of the grid) and the opponent's (right).
    engine::Rect myGateRect, enGateRect;
    engine::Vec2 myGatePos, enGatePos;
};
