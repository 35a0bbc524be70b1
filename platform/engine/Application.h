#pragma once
// The application base: one object per process, created by the library's
// load hook; the host (in the activity's place) calls its three callbacks.
namespace engine {

struct GLContextAttrs {
    int redBits = 8;
    int greenBits = 8;
    int blueBits = 8;
    int alphaBits = 8;
    int depthBits = 24;
    int stencilBits = 8;
};

class Application {
public:
    // The one application object, or null before it is created.
    static Application* getInstance();

    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Launch: the engine is ready; false means the launch failed.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
    // The drawing-surface attributes the application asks for.
    virtual void initGLContextAttrs() {}

    static void setGLContextAttrs(const GLContextAttrs& attrs);
    static GLContextAttrs getGLContextAttrs();

    // Custom events sent after the background and foreground callbacks.
    static const char* const EVENT_COME_TO_BACKGROUND;  // "event_come_to_background"
    static const char* const EVENT_COME_TO_FOREGROUND;  // "event_come_to_foreground"

    // Host helpers: launch runs once; the other two run the callback and
    // then send the matching custom event.
    bool launch();
    void enterBackground();
    void enterForeground();
    bool hasLaunched() const { return launched_; }

private:
    bool launched_ = false;
};

} // namespace engine

// The library's load hook on the Linux host (the Android glue's role):
// creates the application object. Defined by the game library.
extern "C" void zamoLibraryLoad();
