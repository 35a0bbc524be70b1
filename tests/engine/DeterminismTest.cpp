// The same inputs give the same tree and the same order of callbacks; the
// application helpers run the callbacks and send the lifecycle events.
#include "EngineFixture.h"

#include "engine/ActionEase.h"
#include "engine/ActionInstant.h"
#include "engine/ActionTransform.h"
#include "engine/Application.h"
#include "engine/EventDispatcher.h"
#include "engine/NodeDump.h"
#include "engine/Repeat.h"
#include "engine/Sequence.h"
#include "engine/TouchInput.h"

#include <string>
#include <vector>

using namespace engine;

namespace {

using Determinism = EngineTest;

// Builds a busy scene, runs it and returns the dump plus the callback log.
std::string runOnce(EngineTest* t) {
    // The lambdas below copy this pointer, so the vector has to outlive the last mainLoop call of
    // the run.
    std::vector<std::string>* log = new std::vector<std::string>();
    Scene* scene = Scene::create();
    Director::getInstance()->runWithScene(scene);
    for (int i = 0; i < 40; ++i) {
        Node* n = Node::create();
        n->setContentSize(Size(20, 20));
        n->setPosition(Vec2(static_cast<float>(i * 7 % 300), static_cast<float>(i * 13 % 200)));
        // Ten nodes share each z from 0 to 3, so the dump also depends on how ties in z are
        // ordered.
        scene->addChild(n, i % 4, i);
        // Durations run from 0.3 s to 0.69 s while the loop covers 30 / 60 = 0.5 s. Early nodes
        // get to log their "a" entry, and those above i = 20 are still moving when the dump is
        // taken.
        n->runAction(Sequence::create(EaseSineInOut::create(MoveBy::create(0.3f + 0.01f * i, Vec2(5, 3))),
                                      CallFunc::create([log, i] { log->push_back("a" + std::to_string(i)); }),
                                      nullptr));
        n->schedule([log, i](float) { log->push_back("t" + std::to_string(i)); }, 0.05f * (i % 5), "t");
    }
    for (int f = 0; f < 30; ++f) {
        Director::getInstance()->mainLoop(1.0f / 60.0f);
        if (f == 10) TouchInput::tap(50, 500);
    }
    std::string out = NodeDump::dump(scene);
    for (const auto& s : *log) out += s + ",";
    delete log;
    // Both runs happen inside one test, where the fixture does not reset between them, so the
    // second needs this to start from the same state.
    Director::getInstance()->reset();
    (void)t;
    return out;
}

TEST_F(Determinism, TwoRunsGiveTheSameDumpAndCallbackOrder) {
    std::string first = runOnce(this);
    std::string second = runOnce(this);
    EXPECT_EQ(first, second);
    // Two empty logs would also compare equal; this proves that action callbacks really ran.
    EXPECT_NE(first.find("a0,"), std::string::npos);
}

class TestApp : public Application {
public:
    std::vector<std::string> calls;
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }
};

TEST_F(Determinism, ApplicationHelpersRunCallbacksAndSendLifecycleEvents) {
    TestApp app;
    EXPECT_EQ(Application::getInstance(), &app);
    // The expected list puts "event" after "foreground": the virtual method is called before the
    // event goes out to listeners.
    director()->getEventDispatcher()->addCustomEventListener(Application::EVENT_COME_TO_FOREGROUND,
                                                            [&](EventCustom*) { app.calls.push_back("event"); });
    EXPECT_TRUE(app.launch());
    EXPECT_TRUE(app.launch());  // once only
    app.enterBackground();
    app.enterForeground();
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background", "foreground", "event"}));
}

} // namespace
