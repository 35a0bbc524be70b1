/*
 * Turns the window size into fixed battlefield rectangles once, in the constructor, and then
 * answers questions about single sites from them. Ids and cells convert both ways through siteId
 * and cellOf; the rectangle, centre and standing point of a site all go through cellOf.
 */
#include "pvp/PvpGeometry.h"

#include "data/GameGlobal.h"

PvpGeometry::PvpGeometry(const engine::Size& w) : window(w) {
    const float cx = w.width / 2, cy = w.height / 2;
    left = cx - 448.0f;
    top = cy + 33.0f;
    const float bottom = cy - 209.0f;
    // In a 960 x 640 window left is 32, top 353 and bottom 111, so this area is 829 wide and 365
    // high.
    fightRect = engine::Rect(left, bottom, (cx + 381.0f) - left, (cy + 156.0f) - bottom);
    // top is the lower edge of lane 0, so two heights down is the lower edge of lane 2.
    const float gateY = top - 2 * fightSiteHeight;
    myGateRect = engine::Rect(0.0f, gateY, left, 3 * fightSiteHeight);
    const float right = fightRect.getMaxX();
    enGateRect = engine::Rect(right, gateY, w.width - right, 3 * fightSiteHeight);
    myGatePos = engine::Vec2(left - 100.0f, 110.0f);
    enGatePos = engine::Vec2(right + 35.0f, 110.0f);
}

int PvpGeometry::siteId(int lane, int column) {
    // Lane 1, column 5 is 103 and column 3 is 105, because the right half counts inwards.
    return column <= 2 ? lane * 3 + column : 100 + lane * 3 + (5 - column);
}

bool PvpGeometry::cellOf(int id, int& lane, int& column) {
    const bool opponent = id >= 100;
    const int i = opponent ? id - 100 : id;
    // Ids 9 to 99 and those above 108 fail here, leaving lane and column untouched.
    if (i < 0 || i > 8) return false;
    lane = i / 3;
    column = opponent ? 5 - i % 3 : i % 3;
    return true;
}

std::vector<int> PvpGeometry::siteIds() {
    std::vector<int> ids;
    for (int lane = 0; lane < 3; ++lane) {
        for (int column = 0; column < 6; ++column) ids.push_back(siteId(lane, column));
    }
    return ids;
}

engine::Rect PvpGeometry::siteRect(int id) const {
    int lane = 0, column = 0;
    if (!cellOf(id, lane, column)) return engine::Rect();
    return engine::Rect(left + column * fightSiteWidth, top - lane * fightSiteHeight, fightSiteWidth,
                        fightSiteHeight);
}

engine::Vec2 PvpGeometry::siteCentre(int id) const {
    const engine::Rect r = siteRect(id);
    return engine::Vec2(r.getMidX(), r.getMidY());
}

engine::Vec2 PvpGeometry::standPoint(int id) const {
    const engine::Rect r = siteRect(id);
    return engine::Vec2(r.getMidX(), r.origin.y + 0.3f * fightSiteHeight);
}
