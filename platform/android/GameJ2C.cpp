/*
 * Carries calls from Java over to the game thread. Each export hands its arguments to the matching
 * post method, and postToGame queues a closure that looks up the handler and runs it. The
 * installed handlers are shared between threads, so they are read and replaced under g_mutex.
 * Because the lookup happens when the closure runs, handlers installed after a call was posted can
 * still receive it.
 */
#include "android/GameJ2C.h"

#include "engine/Director.h"
#include "globals/GlobalReset.h"
#include "android/JavaString.h"
#include "log/PlatformLog.h"

#include <mutex>

namespace android {

namespace {

const char* const kTag = "GameJ2C";

std::mutex g_mutex;
ZAMO_RESET_KEEP(g_mutex, "a lock holds nothing between calls");
GameJ2CHandlers g_handlers;

// Returns a copy so that the lock is released before a handler runs. A handler can then call
// setHandlers itself without deadlocking on the non-recursive mutex.
GameJ2CHandlers currentHandlers() {
    std::lock_guard<std::mutex> lock(g_mutex);
    return g_handlers;
}

// Goes through clearHandlers so that the handlers are emptied under the lock.
ZAMO_RESET_WITH(g_handlers, [] { GameJ2C::clearHandlers(); });

// Posts a call of the handler that pick() selects, read when the work runs.
template <class Pick, class Run>
void postToGame(const char* name, Pick pick, Run run) {
    // The closure keeps copies of its captures because it can outlive this call. name is copied
    // only as a pointer, so callers must pass a string literal or other lasting text.
    engine::Director::getInstance()->performFunctionInGameThread([name, pick, run]() {
        auto handler = pick(currentHandlers());
        if (!handler) {
            PLOG_W(kTag, "%s: no handler", name);
            return;
        }
        run(handler);
    });
}

} // namespace

void GameJ2C::setHandlers(const GameJ2CHandlers& handlers) {
    std::lock_guard<std::mutex> lock(g_mutex);
    g_handlers = handlers;
}

void GameJ2C::clearHandlers() { setHandlers(GameJ2CHandlers()); }

void GameJ2C::postClosePayUI(int flag) {
    postToGame(
        "closePayUI", [](const GameJ2CHandlers& h) { return h.closePayUI; },
        [flag](const std::function<void(int)>& f) { f(flag); });
}

void GameJ2C::postInsertPLog(const std::string& order, int payType) {
    postToGame(
        "inserPLog", [](const GameJ2CHandlers& h) { return h.insertPLog; },
        [order, payType](const std::function<void(const std::string&, int)>& f) { f(order, payType); });
}

void GameJ2C::postUpdateGameSound(int value) {
    postToGame(
        "updateGameSound", [](const GameJ2CHandlers& h) { return h.updateGameSound; },
        [value](const std::function<void(int)>& f) { f(value); });
}

void GameJ2C::postUploadData() {
    postToGame(
        "uploadData", [](const GameJ2CHandlers& h) { return h.uploadData; },
        [](const std::function<void()>& f) { f(); });
}

void GameJ2C::postVideoAdReward() {
    postToGame(
        "videoAdReward", [](const GameJ2CHandlers& h) { return h.videoAdReward; },
        [](const std::function<void()>& f) { f(); });
}

} // namespace android

extern "C" {

JNIEXPORT void JNICALL Java_com_game_pobu_pek_GameJ2C_closePayUI(JNIEnv* /*env*/, jobject /*self*/, jint flag) {
    android::GameJ2C::postClosePayUI(static_cast<int>(flag));
}

JNIEXPORT void JNICALL Java_com_game_pobu_pek_GameJ2C_inserPLog(JNIEnv* env, jobject /*self*/, jstring order,
                                                              jint payType) {
    if (!order) {
        PLOG_W(android::kTag, "inserPLog without an order: dropped");
        return;
    }
    // The string is converted here, before posting, because env and the local reference order are
    // valid only on this thread and during this call.
    android::GameJ2C::postInsertPLog(android::JavaString::toNative(env, order), static_cast<int>(payType));
}

JNIEXPORT void JNICALL Java_com_game_pobu_pek_GameJ2C_updateGameSound(JNIEnv* /*env*/, jobject /*self*/,
                                                                    jint value) {
    android::GameJ2C::postUpdateGameSound(static_cast<int>(value));
}

JNIEXPORT void JNICALL Java_com_game_pobu_pek_GameJ2C_uploadData(JNIEnv* /*env*/, jobject /*self*/) {
    android::GameJ2C::postUploadData();
}

JNIEXPORT void JNICALL Java_com_game_pobu_pek_GameJ2C_videoAdReward(JNIEnv* /*env*/, jobject /*self*/) {
    android::GameJ2C::postVideoAdReward();
}

} // extern "C"
