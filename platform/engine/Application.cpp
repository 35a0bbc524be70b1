/*
 * Registers the application object and turns the host's launch, background and foreground calls
 * into its callbacks. Launch asks for the drawing attributes first and then runs the finish
 * callback. Going to the background or foreground runs the callback before the custom event, so
 * listeners see the application's own handling already done. The attributes are global and need no
 * object.
 */
#include "engine/Application.h"

#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "globals/GlobalReset.h"
#include "log/PlatformLog.h"

namespace engine {

namespace {
Application* g_application = nullptr;
GLContextAttrs g_attrs;
ZAMO_RESET_TO_START(g_application);
ZAMO_RESET_TO_START(g_attrs);
} // namespace

Application* Application::getInstance() { return g_application; }

Application::Application() {
    if (g_application) PLOG_E("engine", "a second application object replaces the first");
    g_application = this;
}

Application::~Application() {
    // An object that was already replaced must not unregister the newer one.
    if (g_application == this) g_application = nullptr;
}

void Application::setGLContextAttrs(const GLContextAttrs& attrs) { g_attrs = attrs; }
GLContextAttrs Application::getGLContextAttrs() { return g_attrs; }

bool Application::launch() {
    if (launched_) {
        PLOG_W("engine", "application already launched");
        return true;
    }
    initGLContextAttrs();
    // Set before the callback, so a launch call made from inside it does not run it again.
    launched_ = true;
    bool ok = applicationDidFinishLaunching();
    if (!ok) PLOG_E("engine", "application launch failed");
    return ok;
}

const char* const Application::EVENT_COME_TO_BACKGROUND = "event_come_to_background";
const char* const Application::EVENT_COME_TO_FOREGROUND = "event_come_to_foreground";

void Application::enterBackground() {
    applicationDidEnterBackground();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_COME_TO_BACKGROUND);
}

void Application::enterForeground() {
    applicationWillEnterForeground();
    Director::getInstance()->getEventDispatcher()->dispatchCustomEvent(EVENT_COME_TO_FOREGROUND);
}

} // namespace engine
