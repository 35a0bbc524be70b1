/*
 * Runs the application's life cycle: launch, going to the background and coming back. Launch
 * prepares files, language, server addresses and the view before the first scene starts, and the
 * platform services follow the scene. The background and foreground handlers mirror each other for
 * the director and the music. zamoLibraryLoad creates the application object on which these
 * handlers run.
 */
#include "data/Game_App.h"

#include <string>
#include <vector>

#include "engine/AudioEngine.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/GLView.h"
#include "data/DBTool.h"
#include "data/DeviceIdStore.h"
#include "data/GameGlobal.h"
#include "data/GameSettings.h"
#include "log/PlatformLog.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "data/StartPlatform.h"

namespace {

constexpr float kDesignHeight = 640.0f;
constexpr int kMinDesignWidth = 960;

void ensureView(engine::Director* director) {
    // A view that already exists is kept, with its own frame size; the 1136 x 640 below applies
    // only to one created here.
    if (director->getOpenGLView()) return;
    engine::GLView* view = engine::GLView::create("ZAMO HD");
    view->setFrameSize(1136.0f, 640.0f);
    director->setOpenGLView(view);
}

// Needs the view from ensureView, which it uses without a null check.
void setDesignResolution(engine::Director* director) {
    engine::GLView* view = director->getOpenGLView();
    const engine::Size frame = view->getFrameSize();
    const int width = Game_App::designWidthFor(frame.width, frame.height);
    view->setDesignResolutionSize(static_cast<float>(width), kDesignHeight,
                                  engine::ResolutionPolicy::SHOW_ALL);
}

// The server base addresses come from the settings unless the host set them.
void loadServerAddresses() {
    GameSettings* settings = GameSettings::getInstance();
    if (gameNetURL.empty()) gameNetURL = settings->getString("serverURL");
    if (internationURL.empty()) internationURL = settings->getString("internationURL");
}

// The files the game writes in its writable folder through a temporary file
// beside them: the two databases, the backup copy and a downloaded backup,
// the stored settings and the device id.
std::vector<std::string> temporaryWriteTargets() {
    // A file newly written through a temporary has to be added here, or its leftovers are not
    // cleared at launch.
    return {DB_USER, DB_GAME, DBTool::userFileName(".bak"), DBTool::userFileName(".dl"),
            engine::UserDefault::kFileName, DeviceIdStore::kFileName};
}

} // namespace

Game_App::~Game_App() { engine::AudioEngine::getInstance()->end(); }

void Game_App::initGLContextAttrs() {
    engine::GLContextAttrs attrs;
    attrs.redBits = 8;
    attrs.greenBits = 8;
    attrs.blueBits = 8;
    attrs.alphaBits = 8;
    attrs.depthBits = 24;
    attrs.stencilBits = 8;
    setGLContextAttrs(attrs);
}

void Game_App::applyEdition(int packageVersion) {
    // Edition 0 has no suffix; every other number takes the "_en" suffix and language type 1.
    if (packageVersion == 0) {
        languageSuffix.clear();
        languageType = 0;
    } else {
        languageSuffix = "_en";
        languageType = 1;
    }
}

int Game_App::designWidthFor(float frameWidth, float frameHeight) {
    // Avoids dividing by zero when the frame has no height yet.
    if (frameHeight <= 0.0f) return kMinDesignWidth;
    const float scaled = frameWidth * kDesignHeight / frameHeight;
    // A 1920 x 1080 frame gives 1920 * 640 / 1080 = 1137.8, cut to 1137. A 1024 x 768 frame gives
    // 853, which is raised to 960.
    const int width = static_cast<int>(scaled);
    return width < kMinDesignWidth ? kMinDesignWidth : width;
}

bool Game_App::applicationDidFinishLaunching() {
    // A write cut short by a kill left its new file beside the old one.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    // Comes first, before the later steps can begin a new write whose temporary file would be
    // removed with the old ones.
    files->removeTemporaryLeftovers(files->getWritablePath(), temporaryWriteTargets());
    applyEdition(gamePackageVersion);
    loadServerAddresses();
    engine::Director* director = engine::Director::getInstance();
    ensureView(director);
    director->setProjection(engine::Director::Projection::_2D);
    director->setAnimationInterval(1.0 / 60.0);
    setDesignResolution(director);

    // Without a start scene the launch goes on: the SDK is still set up and the result is still
    // true.
    if (engine::Scene* scene = StartPlatform::startScene()) director->runWithScene(scene);

    StartPlatform::initSDK();
    StartPlatform::pushClnData();
    return true;
}

void Game_App::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    director->pause();
    director->stopAnimation();
    engine::AudioEngine::getInstance()->pauseBackgroundMusic();
    StartPlatform::gamePauseInEnterBackground();
    // The upload comes last, after the director, the music and the game have been paused.
    StartPlatform::uploadUserDB();
}

void Game_App::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->resume();
    director->startAnimation();
    engine::AudioEngine::getInstance()->resumeBackgroundMusic();
    StartPlatform::checkTCAutoPJCallBackMsgBox();
    StartPlatform::setTalkingDataAccount();
}

extern "C" void zamoLibraryLoad() {
    PLOG_D("main", "zamoLibraryLoad: creating the application");
    // A repeated call ends here once an application exists, so no second one is created.
    if (engine::Application::getInstance()) return;
    new Game_App();  // lives for the process
}
