#include "copy/UI_Fight_Cho.h"

#include <algorithm>

#include "AutoreleasePool.h"

UI_Fight_Cho* UI_Fight_Cho::createCho() {
    return engine::createWith<UI_Fight_Cho>([](UI_Fight_Cho& c) { return c.initCho(); });
}

UI_Fight_Cho::~UI_Fight_Cho() = default;

bool UI_Fight_Cho::initCho() { return Layer::init(); }

std::string UI_Fight_Cho::describe() const { return shown_ ? "shown" : "waiting"; }

void UI_Fight_Cho::show() { shown_ = true; }

int UI_Fight_Cho::getSite(const std::vector<int>& occupied, int column) {
    for (int lane = 0; lane < 3; ++lane) {
        const int site = lane * 3 + column;
        if (std::find(occupied.begin(), occupied.end(), site) == occupied.end()) return site;
    }
    return -1;
}

int UI_Fight_Cho::getNPCSite(const std::vector<int>& occupied, int rtype) {
    static const int kFront[] = {2, 1, 0};
    static const int kRanged[] = {0, 1, 2};
    static const int kSupport[] = {1, 2, 0};
    const int* columns = rtype == 0 ? kFront : rtype == 1 ? kRanged : kSupport;
    for (int i = 0; i < 3; ++i) {
        const int site = getSite(occupied, columns[i]);
        if (site != -1) return site;
    }
    return -1;
}
