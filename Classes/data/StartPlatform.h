#pragma once
// The calls that launch, lifecycle and start-up make into the subsystems
// above the data layer: the start screen (scene flow), the platform bridge
// and the UI kit. Each owner installs its functions when the game library
// starts (SceneStart, NetStart, ToolStart); tests may replace any of them
// through calls(). A call with neither does nothing (no start scene).
#include <functional>
#include <string>

namespace engine {
class Scene;
}

class StartPlatform {
public:
    struct Calls {
        std::function<void()> initSDK;
        std::function<void()> pushClnData;
        std::function<void()> uploadUserDB;
        std::function<void()> setTalkingDataAccount;
        std::function<void()> gamePauseInEnterBackground;
        std::function<void()> checkTCAutoPJCallBackMsgBox;
        std::function<void(const std::string&)> recordAdjustEvent;
        std::function<engine::Scene*()> startScene;
    };

    // Replacements; an empty member means the owner's function.
    static Calls& calls();
    static void resetCalls();
    // The owners' functions.
    static Calls& owners();

    static void initSDK();
    static void pushClnData();
    static void uploadUserDB();
    static void setTalkingDataAccount();
    static void gamePauseInEnterBackground();
    static void checkTCAutoPJCallBackMsgBox();
    static void recordAdjustEvent(const std::string& token);
    // A new start scene (Scene_Logo::scene), or null.
    static engine::Scene* startScene();

    // The edition's Adjust token of the returning-player event; empty for an
    // edition without one.
    static std::string returningPlayerToken(int packageVersion);
};
