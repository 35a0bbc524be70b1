#pragma once
// What the festival's two panels (eggs and lottery) share: a colour layer
// whose own colour stays transparent, its own request layer, which is kept
// lined up with the screen, and the entrance fade of the first reply: every
// node to opacity 0, then after 0.5 s and every 0.1 s the opacity rises by
// dt x 255 (whole part, at most 255) until it has passed 254.
#include "engine/LayerColor.h"

class CurlHttp;

class FestivalPanel : public engine::LayerColor {
public:
    static constexpr float kFadeDelay = 0.5f;
    static constexpr float kFadeInterval = 0.1f;

    ~FestivalPanel() override;
    void onExit() override;

    void uiInAction();
    void opaThread(float dt);

    CurlHttp* getRequestLayer() const { return curlHttp; }
    int getFadeOpacity() const { return fadeOpacity; }
    bool isWaitingForFirstData() const { return firstData; }

protected:
    // The layer of that colour; the request layer at z 1100000.
    bool initPanel(const engine::Color4B& colour);
    // The request layer moves to the negative of the panel's position.
    void lineUpRequestLayer();
    // The first reply fades the panel in, once.
    void fadeInOnFirstData();
    // After the fade's opacity has been applied to the panel and its nodes.
    virtual void afterFadeStep() {}
    // The panel leaves the scene: its listeners go.
    virtual void removePanelListeners() = 0;

    CurlHttp* curlHttp = nullptr;  // child
    bool firstData = true;
    int fadeOpacity = 0;
};
