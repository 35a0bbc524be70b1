#pragma once
// The endless fighter's field without the endless screen: FakeField over
// EndlessField, the current endless field while it lives, with a real
// endless top bar on its UI layer (the kill scores add up in its `fen`).
// The endless extras are recorded calls too ("initPlayer"); it has no
// caves and no boons unless a test puts them there.
#include <map>

#include "FakeField.h"

#include "endless/EndlessField.h"
#include "endless/FightNPC_WJ.h"
#include "endless/FightPieces_WJ.h"

class UI_WJ_TopLayer;

namespace testsupport {

class FakeEndlessField : public FakeField<FightNPC_WJ, EndlessField> {
public:
    FakeEndlessField();
    ~FakeEndlessField() override;

    FightDoor_WJ* getFightDoor(int lane) const override;
    UI_WJ_TopLayer* getTopLayer() const override { return topLayer; }
    void initPlayer() override;
    SXGoodsList& getSXGoodsList() override { return goods; }

    // The fight's score on the top bar.
    int score() const;

    UI_WJ_TopLayer* topLayer = nullptr;  // child of uiLayer
    std::map<int, FightDoor_WJ*> doors;  // children of mapLayer
    SXGoodsList goods;
};

} // namespace testsupport
