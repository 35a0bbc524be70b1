#pragma once
// What a team lobby reads of the mode screen it lies over (the endless and
// the PVP battle screen implement it): the lineup on the field, the owned
// heroes, the field's sites and the request node every lobby request goes
// through. The card record is the mode's own (its traits name it).
#include <vector>

#include "engine/Vec2.h"
#include "data/GameRecords.h"

class CurlHttp;

class LobbyScreen {
public:
    virtual ~LobbyScreen() = default;

    // The records of the player-side fighters on the field, in the order
    // they were placed.
    virtual std::vector<FIGHT_NPC_INFO> lineupRecords() const = 0;
    // The screen's list of owned heroes (copies with computed attributes).
    virtual std::vector<FIGHT_NPC_INFO>& ownedHeroes() = 0;
    // Where a fighter of that site (lane x 3 + column) stands; false when
    // the field has no such site.
    virtual bool siteStandPoint(int site, engine::Vec2* point) const = 0;
    // The screen's request node; null when it has none.
    virtual CurlHttp* requestNode() const = 0;
};
