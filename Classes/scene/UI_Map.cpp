#include "scene/UI_Map.h"

#include <algorithm>
#include <cstdio>

#include "AutoreleasePool.h"
#include "Director.h"
#include "ScrollView.h"
#include "Sprite.h"
#include "Texture2D.h"

#include "data/GameGlobal.h"
#include "data/Game_Unpack.h"
#include "scene/MapHost.h"

namespace {

constexpr const char* kPictureRoot = "DUV_QOV_RPG/PNG/";
constexpr int kChapterTagBase = 30000;

} // namespace

UI_Map* UI_Map::createMap(MapHost* host, bool hard, int ckId) {
    return engine::createWith<UI_Map>([&](UI_Map& map) { return map.initMap(host, hard, ckId); });
}

UI_Map::~UI_Map() = default;

bool UI_Map::initMap(MapHost* host, bool hard, int ckId) {
    if (!engine::Layer::init()) return false;
    host_ = host;
    isHard = hard;
    zhiShiCkId = ckId;
    winSize = engine::Director::getInstance()->getWinSize();
    setContentSize(winSize);
    worldInit();
    return true;
}

void UI_Map::worldInit() {
    mapLayer = engine::Layer::create();
    layChapters();
    mapLayer->setContentSize(engine::Size(stripWidth, winSize.height));
    scrollView = engine::ScrollView::create(winSize, mapLayer);
    scrollView->setDirection(engine::ScrollView::Direction::HORIZONTAL);
    scrollView->setBounceable(false);
    scrollView->setContentOffset(engine::Vec2(0.0f, 0.0f), false);
    addChild(scrollView, 0);
    placeStartView();
}

void UI_Map::layChapters() {
    float x = 0.0f;
    for (const MAP_INFO& chapter : mapInfoList) {
        char name[32];
        std::snprintf(name, sizeof(name), "map_%i", chapter.pic);
        if (host_) host_->addSysPicResCacheMark(name);
        engine::Sprite* picture = engine::Sprite::create(std::string(kPictureRoot) + name + ".png");
        if (!picture) continue;
        if (picture->getTexture()) picture->getTexture()->setAliasTexParameters();
        const float w = picture->getContentSize().width;
        picture->setPosition(x + w / 2, winSize.height / 2);
        mapPosXMap[chapter.id] = x;
        mapLayer->addChild(picture, 1, chapter.id + kChapterTagBase);
        x += w - 2;
    }
    stripWidth = x;
    minScrollX = std::min(winSize.width - stripWidth, 0.0f);
}

void UI_Map::placeStartView() {
    if (zhiShiCkId > 0) {
        if (CK_INFO* stage = Game_Unpack::getCKInfo(zhiShiCkId)) {
            centreOn(getCKPoint(stage).x);
            return;
        }
    }
    const int chosen = isHard ? userSetting.touch_kck_id : userSetting.touch_ck_id;
    if (CK_INFO* stage = Game_Unpack::getCKInfo(chosen)) centreOn(getCKPoint(stage).x);
}

void UI_Map::centreOn(float x) {
    const float offset = std::max(std::min(winSize.width / 2 - x, 0.0f), minScrollX);
    scrollView->setContentOffset(engine::Vec2(offset, scrollView->getContentOffset().y), false);
}

void UI_Map::worldInitHeadArm() {}

void UI_Map::updatePassCk(float) {}

void UI_Map::updateHelpStateTouch(bool held) {
    heldByHelp_ = held;
    if (scrollView) scrollView->setTouchEnabled(!held);
}

engine::Vec2 UI_Map::getCKPoint(const CK_INFO* stage) const {
    if (!stage) return engine::Vec2();
    auto it = mapPosXMap.find(stage->map_id);
    const float offset = it == mapPosXMap.end() ? 0.0f : it->second;
    return engine::Vec2(stage->posx + offset, static_cast<float>(stage->posy));
}
