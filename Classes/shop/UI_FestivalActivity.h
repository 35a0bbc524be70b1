#pragma once
// The festival window with a tab per running activity, 122 the eggs and 121
// the lottery (least form: its tabs and the replies it was handed). One at a
// time.
#include <map>
#include <utility>
#include <vector>

#include "Layer.h"

class NetPayload;

class UI_FestivalActivity : public engine::Layer {
public:
    static constexpr int kEggs = 122;
    static constexpr int kLottery = 121;

    static UI_FestivalActivity* getInstance();
    // A new window without tabs; null while one is open.
    static UI_FestivalActivity* createUI();
    ~UI_FestivalActivity() override;
    const char* typeName() const override { return "UI_FestivalActivity"; }

    // Adds the tab of an activity (121 or 122; others are ignored), selected
    // or not; an activity gets one tab.
    void createActivityUI(int act, bool selected);
    // A reply of the activity; kept only as a count, the payload is read
    // during the call.
    void updateDataByActivityId(int act, const NetPayload& payload);
    void closeUI();

    // (act, selected) in the order added.
    const std::vector<std::pair<int, bool>>& getTabs() const { return tabs_; }
    int getUpdates(int act) const;

private:
    friend class engine::FactoryAccess;
    UI_FestivalActivity() = default;

    std::vector<std::pair<int, bool>> tabs_;
    std::map<int, int> updates_;
};
