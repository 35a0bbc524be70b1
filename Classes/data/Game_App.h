#pragma once
// The application object: launch, background and foreground sequences.
#include "engine/Application.h"

class Game_App : public engine::Application {
public:
    Game_App() = default;
    ~Game_App() override;

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
    void initGLContextAttrs() override;

    // Sets languageSuffix and languageType for an edition.
    static void applyEdition(int packageVersion);
    // Design width for a frame: height 640, width scaled in single
    // precision, truncated, at least 960.
    static int designWidthFor(float frameWidth, float frameHeight);
};
