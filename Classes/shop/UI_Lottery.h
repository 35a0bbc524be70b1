#pragma once
// The festival's lottery tab: the current draw (title, drawn numbers or a
// waiting text, three prize frames whose descriptions pop up, the winners)
// and the player's tickets, one row each with its date, a prize badge and a
// scratch card over its numbers. Scratching a card clean reports the ticket
// (act 125); every lottery record (the festival window's act-121 replies and
// the answers to this panel's own reports, which come as child 121) redraws
// the whole panel. The panel credits nothing.
#include <cstddef>
#include <string>
#include <vector>

#include "engine/RefPtr.h"
#include "engine/ScrollViewDelegate.h"
#include "shop/FestivalPanel.h"
#include "shop/ReplyGuard.h"
#include "shop/UI_GuaGuaLe.h"

class GameEditBox;
class NetCallBack;
class NetPayload;

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Layer;
class LayerColor;
class MenuItemSprite;
class Node;
class Ref;
class ScrollView;
class Sprite;
class Touch;
}

class UI_Lottery : public FestivalPanel, public engine::ScrollViewDelegate, public UI_GuaGuaLeDelegate {
public:
    static constexpr int kLotteryServerId = 3000;
    static constexpr int kDialogZ = 1000;
    static constexpr int kRowFrameTag = 100;
    static constexpr int kRowCardTag = 110;
    static constexpr int kRowDateTag = 120;
    static constexpr int kRowBadgeTag = 200;
    static constexpr int kPrizeBadges = 3;  // "lottery_award_1.png" to "_3"
    static constexpr int kNameBoxTag = 111;
    // Most tickets and winner lines drawn from one record; the rest are left out.
    static constexpr size_t kMaxTickets = 100;
    static constexpr size_t kMaxWinners = 100;

    static UI_Lottery* create();
    static UI_Lottery* getInstance();

    ~UI_Lottery() override;
    const char* typeName() const override { return "UI_Lottery"; }
    void onExit() override;
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void scrollViewDidScroll(engine::ScrollView* view) override;
    void scrollViewDidZoom(engine::ScrollView* view) override;
    void doWhenGuagualeClean(UI_GuaGuaLe* card) override;

    // Redraws the panel from a lottery record; null only lines up the request layer.
    void updateData(const engine::JsonValue* record);
    void updatePrizeIcon(int frame, int type, int num);
    engine::Node* createItemNode(int i);
    void updateItemWithData(const engine::JsonValue& ticket, engine::Node* row);
    void btnAction(engine::Ref* sender);
    void showTipMessage(const std::string& text);
    // The request listener of act 125.
    void toNetGotCallBack(const NetPayload& payload);

    // ---- the name dialog (no screen opens it)
    void toEditName();
    void closeEditName(engine::Ref* sender);
    void editNameSubmit(engine::Ref* sender);
    void editUICloseCallBackToRemove(engine::Node* node);

    // ---- state, for the screens and tests
    engine::Sprite* getFrame() const { return frame; }
    engine::ScrollView* getTicketsList() const { return ticketsList; }
    engine::ScrollView* getWinnersList() const { return winnersList; }
    engine::Label* getTitleLabel() const { return titleLabel; }
    engine::Label* getNumbersLabel() const { return numbersLabel; }
    bool isDrawMade() const { return drawMade; }
    const std::vector<int>& getWinningNumbers() const { return winning; }
    const std::vector<std::string>& getDescriptions() const { return descriptions; }
    engine::Sprite* getPrizeIcon(int frame) const;
    engine::MenuItemSprite* getPrizeFrame(int frame) const;
    engine::Label* getCountLabel() const { return countLabel; }
    // The ticket rows in order.
    std::vector<engine::Node*> getRows() const;
    static UI_GuaGuaLe* cardOf(engine::Node* row);
    engine::LayerColor* getNameDimLayer() const { return nameDim; }
    engine::Layer* getNameDialog() const { return nameDialog; }
    const ReplyGuard& getScratchGuard() const { return scratchGuard; }

private:
    friend class engine::FactoryAccess;
    UI_Lottery();

    bool createUI();
    void removePanelListeners() override;
    void afterFadeStep() override;
    void resetPrizeIcons();
    void fillPrizes(const engine::JsonValue& record);
    void fillWinners(const engine::JsonValue& record);
    void fillTickets(const engine::JsonValue& record);

    engine::RefPtr<engine::EventListenerTouchOneByOne> nameTouchListener;
    engine::Sprite* frame = nullptr;
    engine::ScrollView* ticketsList = nullptr;
    engine::ScrollView* winnersList = nullptr;
    engine::Label* titleLabel = nullptr;
    engine::Label* numbersLabel = nullptr;
    bool drawMade = false;
    std::vector<int> winning;
    NetCallBack* scratchListener = nullptr;
    std::vector<std::string> descriptions;
    engine::LayerColor* nameDim = nullptr;
    engine::Layer* nameDialog = nullptr;  // child while open
    engine::Sprite* prizeIcons[3] = {nullptr, nullptr, nullptr};
    engine::MenuItemSprite* prizeFrames[3] = {nullptr, nullptr, nullptr};
    engine::Label* countLabel = nullptr;
    ReplyGuard scratchGuard;
};
