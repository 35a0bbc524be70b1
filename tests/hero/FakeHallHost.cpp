/*
 * Stands in for the hall by loading the animations a hero page needs and releasing them when it
 * goes. The constructor reads the hero list and loads the page animations, keeping their
 * language-dependent names in loaded_. Files a page asks for later are noted in the files map,
 * which also answers whether one is loaded. The destructor releases both groups.
 */
#include "FakeHallHost.h"

#include "data/Game_Unpack.h"
#include "tool/Tool.h"

namespace {
const char* const kPageArmatures[] = {"HeShang", "Happy", "ShengJi", "F_Ch_Arm", "HB_U_TS", "HB_XF_DH"};
}

FakeHallHost::FakeHallHost(int levelCap) : heroes(Game_Unpack::unpackFightNPCInfoList(1, 0)), cap(levelCap) {
    for (const char* name : kPageArmatures) {
        std::string file = Tool::getResNameWithLanguage(name);
        Tool::initXMLCache(file, -1);
        loaded_.push_back(file);
    }
}

FakeHallHost::~FakeHallHost() {
    for (std::string& name : loaded_) Tool::removeXMLCache(name, 0);
    for (auto& entry : files) {
        std::string name = entry.first;
        Tool::removeXMLCache(name, 0);
    }
}

int FakeHallHost::getUserStateNPCInfoNum(int owned) {
    int n = 0;
    for (const FIGHT_NPC_INFO& h : heroes) n += h.owned == owned ? 1 : 0;
    return n;
}

// Gives back the hero it was handed, so paging stays on the same one.
FIGHT_NPC_INFO* FakeHallHost::getNextNPCInfo(FIGHT_NPC_INFO* shown, bool) { return shown; }

void FakeHallHost::addNPCResCache(const std::string& name) {
    std::string file = name;
    Tool::initXMLCache(file, -1);
    files[name] = 1;
}

FIGHT_NPC_INFO* FakeHallHost::hero(int id) {
    for (FIGHT_NPC_INFO& h : heroes)
        if (h.id == id) return &h;
    return nullptr;
}
