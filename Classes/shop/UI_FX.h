#pragma once
// The share and invitation dialog over the world hub: the player's own code
// and how many players entered it, copying the code, the share menu, a
// friend's code for a one-time welcome reward, and the invitation tiers,
// each claimable once its target is reached and only once (its bit in the
// claimed mask set in the same grant as its reward). A new dialog is made
// for every share reply; closing removes it.
#include <functional>
#include <string>

#include "engine/LabelAlignment.h"
#include "data/Unpack_Grant.h"
#include "shop/ReplyGuard.h"
#include "shop/ShopPopup.h"

class CurlHttp;
class GameEditBox;
class NetCallBack;
class NetPayload;

namespace engine {
class Label;
class Menu;
class MenuItemSprite;
class Node;
class Ref;
class Sprite;
}

class UI_FX : public ShopPopup {
public:
    using CloseCallBack = std::function<void(void*)>;
    static constexpr int kPopupZ = 1000000;
    static constexpr int kHelpZ = 2000;
    // The tag of the hub's popups.
    static constexpr int kHubTag = 118880;
    // A tier's mark and claim button are tagged with its id plus this.
    static constexpr int kTierTag = 5000;
    // The welcome reward of an accepted friend code.
    static constexpr int kWelcomeCoins = 10000;
    static constexpr int kWelcomePremium = 88;
    // Bits of the kinds-claimed mask.
    enum KindBit { KindCoins = 1, KindPremium = 2, KindHero = 4, KindItem = 8 };

    // A dialog for the player's code and the menu flag ("smenu": 1 adds the
    // share button, any value but 0 raises the panel); null on failure.
    static UI_FX* createFX(std::string code, int smenu, CloseCallBack onClose);
    // What the hub does with a share answer (act 1045): the share texts go
    // to the share service's content, the invitation count is stored (when
    // it is a count within its bound), and a new dialog for the code and the
    // menu flag is added to the hub. Null when the payload is no answer of
    // act 1045 or no dialog can be made.
    static UI_FX* openFromReply(engine::Node* hub, const NetPayload& reply, CloseCallBack onClose);
    ~UI_FX() override;
    const char* typeName() const override { return "UI_FX"; }

    bool initFX();
    void checkMenu();
    void submitFX(engine::Ref* sender);
    void copyYQM(engine::Ref* sender);
    void getBonus(engine::Ref* sender);
    void toNetYQMCallBack(const NetPayload& payload);
    void getYQMBonus(engine::Ref* button);
    bool updateGetBonusCallBack(void* unused);
    void showHelp(engine::Ref* sender);
    // The close button: pops out, then closeUICallBack (once).
    void closeUI(engine::Ref* sender);
    void closeUICallBack() override;

    // ---- state, for the hub and tests
    engine::Sprite* getBackground() const { return background; }
    engine::MenuItemSprite* getTierButton(int tierId) const;
    engine::Node* getTierMark(int tierId) const;
    engine::MenuItemSprite* getShareButton() const { return shareItem; }
    engine::MenuItemSprite* getCopyButton() const { return copyItem; }
    engine::MenuItemSprite* getFriendCodeButton() const { return friendItem; }
    engine::MenuItemSprite* getCloseButton() const { return closeItem; }
    engine::MenuItemSprite* getHelpButton() const { return helpItem; }
    engine::Label* getCountLabel() const { return countLabel; }
    engine::Label* getCodeLabel() const { return codeLabel; }
    GameEditBox* getCodeBox() const { return codeEdit; }
    CurlHttp* getRequestLayer() const { return curlHttp; }
    int getKindsClaimed() const { return kindsClaimed; }
    const std::string& getCode() const { return code; }

private:
    friend class engine::FactoryAccess;
    UI_FX();

    void buildTexts(float bx, float by);
    void buildMenu(float bx, float by);
    void buildTiers(float bx, float by);
    void showMessage(const std::string& text, engine::TextHAlignment align);
    // The welcome reward of an accepted friend code, with its claim.
    static Game_Unpack::GrantOutcome grantWelcome();

    int smenu = 0;
    int kindsClaimed = 0;
    engine::Menu* menu = nullptr;
    std::string code;
    GameEditBox* codeEdit = nullptr;
    NetCallBack* codeListener = nullptr;  // held by the listener registry until removed
    ReplyGuard codeGuard;
    CloseCallBack closeCallBack;
    CurlHttp* curlHttp = nullptr;  // child once made
    engine::Sprite* background = nullptr;
    engine::Label* countLabel = nullptr;
    engine::Label* codeLabel = nullptr;
    engine::MenuItemSprite* shareItem = nullptr;
    engine::MenuItemSprite* copyItem = nullptr;
    engine::MenuItemSprite* friendItem = nullptr;
    engine::MenuItemSprite* closeItem = nullptr;
    engine::MenuItemSprite* helpItem = nullptr;
};
