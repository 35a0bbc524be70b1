#pragma once
// The chapter map inside the world hub (least form): the chapter pictures
// side by side on one strip in a horizontal scroll view, the point of each
// stage on it, and the calls the hub makes. The stage icons, figures, lock
// cloud, unlock sequences and stage entry come with the campaign road.
#include <map>

#include "Layer.h"
#include "Size.h"
#include "Vec2.h"

namespace engine {
class FactoryAccess;
class ScrollView;
}
struct CK_INFO;
class MapHost;

class UI_Map : public engine::Layer {
public:
    // A new map for the host (its parent) in normal or hard mode; ckId above
    // 0 names the stage the view starts on. Null when it cannot be made.
    static UI_Map* createMap(MapHost* host, bool hard, int ckId);
    ~UI_Map() override;
    const char* typeName() const override { return "UI_Map"; }

    void worldInit();
    // Called once by the hub right after its tutorial check.
    void worldInitHeadArm();
    // The hub's main loop, while nothing covers the map.
    void updatePassCk(float dt);
    // The tutorial overlay holds the map (true) or lets it go (false).
    void updateHelpStateTouch(bool held);
    // (posx + the chapter's left edge on the strip, posy); offset 0 for a
    // chapter that is not on the strip.
    engine::Vec2 getCKPoint(const CK_INFO* stage) const;

    // The host is gone: the map calls it no more.
    void clearHost() { host_ = nullptr; }

    engine::ScrollView* getScrollView() const { return scrollView; }
    engine::Layer* getMapLayer() const { return mapLayer; }
    bool getIsHard() const { return isHard; }
    int getZhiShiCkId() const { return zhiShiCkId; }
    bool isHeldByHelp() const { return heldByHelp_; }
    float getMinScrollX() const { return minScrollX; }
    const std::map<int, float>& getMapPosXMap() const { return mapPosXMap; }

private:
    friend class engine::FactoryAccess;
    UI_Map() = default;

    bool initMap(MapHost* host, bool hard, int ckId);
    void layChapters();
    void placeStartView();
    void centreOn(float x);

    MapHost* host_ = nullptr;  // the parent; cleared by it when it goes
    engine::Size winSize;
    bool isHard = false;
    int zhiShiCkId = 0;
    float minScrollX = 0.0f;
    float stripWidth = 0.0f;
    bool heldByHelp_ = false;
    std::map<int, float> mapPosXMap;
    engine::Layer* mapLayer = nullptr;          // in the scroll view
    engine::ScrollView* scrollView = nullptr;   // child
};
