/*
 * Sets up an endless battle's field with a real top bar, so that scores can be read from it. The
 * constructor loads the ally mark and the bar's plates before it creates the bar, and the
 * destructor releases both after units, goods and doors have left.
 */
#include "FakeEndlessField.h"

#include "endless/FightPieces_WJ.h"
#include "endless/UI_WJ_TopLayer.h"
#include "data/GameGlobal.h"
#include "tool/Tool.h"

namespace testsupport {

namespace {
// The mark of a rescued ally (kind 4).
std::string allyMark() { return Tool::getResNameWithLanguage("F_ZhuZhan_1"); }
// The top bar's plates.
std::string barSheet() { return "wjPlist" + languageSuffix; }
} // namespace

FakeEndlessField::FakeEndlessField() {
    setCurrent(this);
    std::string mark = allyMark();
    Tool::initXMLCache(mark, -1);
    std::string sheet = barSheet();
    Tool::initPlistCache(sheet, -1);
    topLayer = UI_WJ_TopLayer::createLayer();
    if (topLayer) uiLayer->addChild(topLayer, 100);
}

FakeEndlessField::~FakeEndlessField() {
    tearDownUnits();
    for (const auto& g : goods) g->leaveField();
    goods.clear();
    // Doors are children of mapLayer, so they leave before the base destructor removes the layers.
    for (const auto& entry : doors) entry.second->leaveField();
    std::string mark = allyMark();
    Tool::removeXMLCache(mark, 0);
    std::string sheet = barSheet();
    Tool::removePlistCache(sheet, 0);
}

FightDoor_WJ* FakeEndlessField::getFightDoor(int lane) const {
    auto it = doors.find(lane);
    return it == doors.end() ? nullptr : it->second;
}

void FakeEndlessField::initPlayer() { calls.push_back("initPlayer"); }

// Without a top bar the score reads 0.
int FakeEndlessField::score() const { return topLayer ? topLayer->fen : 0; }

} // namespace testsupport
