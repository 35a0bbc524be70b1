#pragma once
// A stand-in for the partner hall behind a hero page: its own hero list and
// level cap, and a record of what the page asked of it. It loads what the
// hall loads for its pages.
#include <map>
#include <string>
#include <vector>

#include "data/GameRecords.h"
#include "hero/HuoBanHallHost.h"

class FakeHallHost : public HuoBanHallHost {
public:
    explicit FakeHallHost(int cap);
    ~FakeHallHost() override;

    std::vector<FIGHT_NPC_INFO>& getHeroList() override { return heroes; }
    int getLevelCap() const override { return cap; }
    void setCurrentHero(int heroId) override { current = heroId; }
    int getUserStateNPCInfoNum(int owned) override;
    FIGHT_NPC_INFO* getNextNPCInfo(FIGHT_NPC_INFO* hero, bool forward) override;
    bool hasNPCResCache(const std::string& name) const override { return files.count(name) != 0; }
    void addNPCResCache(const std::string& name) override;
    void toRandomUnlock() override { ++randomUnlocks; }
    void updateNPC(bool) override { ++figureUpdates; }
    void updateNPCById(int, bool) override { ++figureUpdates; }
    void checkHelp() override { ++helpChecks; }
    void updateHelpStateTouch(bool) override {}
    UI_Help* getHelpOverlay() override { return nullptr; }
    CurlHttp* getRequestLayer() override { return nullptr; }
    UI_Unlock_NPC* getSummonDialog() override { return nullptr; }
    void showHeroPage(FIGHT_NPC_INFO*, USER_GOODS_INFO*) override {}

    FIGHT_NPC_INFO* hero(int id);

    std::vector<FIGHT_NPC_INFO> heroes;
    int cap = 0;
    int current = -1;
    int randomUnlocks = 0;
    int figureUpdates = 0;
    int helpChecks = 0;
    std::map<std::string, int> files;

private:
    std::vector<std::string> loaded_;
};
