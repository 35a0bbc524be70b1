#pragma once
// The PVP fighter's battle screen for tests of the PVP engine: a FakeField
// of FightNPC_PVP on the PVP grid (sites 0-8 and 100-108, the PVP site
// area) with both gates, which the driver advances every frame. A gate's
// fall and the gates' bars are written down: "fightOver 1" in `calls`, the
// last bar and trail values by side. A fight over once (state 3) is not
// over again.
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "FakeField.h"
#include "pvp/FightDoor_PVP.h"
#include "pvp/FightNPC_PVP.h"
#include "pvp/FightPieces_PVP.h"
#include "pvp/PvpField.h"

namespace testsupport {

class PvpTestField : public FakeField<FightNPC_PVP, PvpField> {
public:
    PvpTestField();
    ~PvpTestField() override;

    // A fighter of that record on a PVP site: kind 1 for the player's
    // sites, 0 for the opponent's.
    FightNPC_PVP* onSite(const FIGHT_NPC_INFO& info, int site);

    // ---- PvpField
    FightDoor_PVP* getDoor(bool playerSide) const override { return playerSide ? myDoor : enDoor; }
    void fightOver(bool win) override;
    void updateHPSprite(int side, int value, int max) override { bars[side] = {value, max}; }
    void updateHPMark(int side, int value, int max) override { marks[side] = {value, max}; }

    FightDoor_PVP* myDoor = nullptr;  // children of mapLayer
    FightDoor_PVP* enDoor = nullptr;
    std::map<int, std::pair<int, int>> bars;
    std::map<int, std::pair<int, int>> marks;

private:
    std::vector<std::string> xmls_ = {"P_F_Jz",   "P_F_Jzt",    "XC_QingShi", "XC_QiLin",
                                      "XC_TianGou", "XC_HouZi", "XC_WuGui",   "XC_BaiHu"};
    std::vector<std::string> plists_ = {"pvpPlist", "xcPlist"};
};

} // namespace testsupport
