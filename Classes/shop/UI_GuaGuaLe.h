#pragma once
// A scratch card over one lottery ticket's numbers. The player rubs the
// cover away; stamps of the brush cut it out (an inverted clip). The card is
// clean once stamps have come within 30 px of three anchors on the cover's
// horizontal centre line (left edge, centre, right edge); it then drops its
// cover and tells its delegate once. When the draw is known, the ticket's
// winning numbers turn green.
//
// Each move stamps the way from the last stamped point to the finger, so a
// long drag stamps its path once; the stamps drawn are capped, while every
// stamp still counts for the anchors.
#include <map>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/RefPtr.h"
#include "engine/Vec2.h"

class UI_GuaGuaLe;

namespace engine {
class ClippingNode;
class Event;
class EventListenerTouchOneByOne;
class Label;
class Node;
class Sprite;
class SpriteBatchNode;
class Touch;
}

class UI_GuaGuaLeDelegate {
public:
    virtual ~UI_GuaGuaLeDelegate() = default;
    virtual void doWhenGuagualeClean(UI_GuaGuaLe* card) = 0;
};

class UI_GuaGuaLe : public engine::Layer {
public:
    static constexpr float kAnchorReach = 30.0f;
    static constexpr float kStampStep = 15.0f;
    // Stamps drawn at most; later ones count for the anchors only.
    static constexpr size_t kMaxStamps = 400;

    // What the card keeps of its ticket record.
    struct Ticket {
        int status = 0;
        int id = 0;
        std::string info;
    };

    static UI_GuaGuaLe* create();

    ~UI_GuaGuaLe() override;
    const char* typeName() const override { return "UI_GuaGuaLe"; }
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);

    // The delegate must outlive the card (the lottery panel is its ancestor).
    void setDelegate(UI_GuaGuaLeDelegate* delegate) { delegate_ = delegate; }
    // Keeps the record, then setLockState(status) and setIndex(id).
    void setData(const Ticket& ticket);
    const Ticket& getData() const { return data_; }
    void setLockState(int status);
    void setItemNumbers(const std::vector<int>& numbers);
    void setPriceNumbers(const std::vector<int>& winning);
    void setIndex(int index) { index_ = index; }
    int getIndex() const { return index_; }
    bool isClean() const;
    void doWhenClean();
    // One stamp at a point in the cover's coordinates.
    void addToBatchNode(const engine::Vec2& point);
    void addListener();
    void removeListener();

    // ---- state, for the screens and tests
    engine::Sprite* getCover() const { return cover_; }
    engine::ClippingNode* getClip() const { return clip_; }
    engine::Node* getNumberHolder() const { return holder_; }
    engine::SpriteBatchNode* getBrushBatch() const { return brush_; }
    const std::vector<int>& getNumbers() const { return numbers_; }
    engine::Label* getNumberLabel(int number) const;
    const std::vector<engine::Vec2>& getStamps() const { return stamps_; }
    size_t getStampCount() const { return stampCount_; }
    bool isLocked() const { return locked_; }
    bool hasCleaned() const { return cleaned_; }
    bool isListening() const;
    // The cover's lower-left corner on screen.
    engine::Vec2 coverOrigin() const;

private:
    friend class engine::FactoryAccess;
    UI_GuaGuaLe() = default;

    void createUI();
    void checkClean();
    void stampTowards(const engine::Vec2& screenPoint);

    engine::Node* holder_ = nullptr;  // child
    std::map<int, engine::Label*> labels_;  // children of the holder
    std::vector<int> numbers_;
    engine::ClippingNode* clip_ = nullptr;  // child
    engine::SpriteBatchNode* brush_ = nullptr;  // the clip's stencil
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;
    engine::Sprite* cover_ = nullptr;  // child of the clip
    engine::Vec2 strokeStart_;
    std::vector<engine::Vec2> stamps_;  // drawn ones, in the cover's coordinates
    size_t stampCount_ = 0;             // every stamp, drawn or not
    bool nearLeft_ = false;
    bool nearCentre_ = false;
    bool nearRight_ = false;
    bool cleaned_ = false;
    Ticket data_;
    UI_GuaGuaLeDelegate* delegate_ = nullptr;
    int index_ = 0;
    bool locked_ = false;
};
