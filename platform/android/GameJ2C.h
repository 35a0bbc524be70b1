#pragma once
// The Java-to-native exports of the activity's class GameJ2C. Each export
// copies its arguments on the calling Java thread and posts the work to the
// game thread (the engine's queue of posted functions), where the handler the
// game installed runs; exports run in the order Java called them. With no
// handler installed the work logs and does nothing.
#include <jni.h>

#include <functional>
#include <string>

namespace android {

struct GameJ2CHandlers {
    std::function<void(int flag)> closePayUI;
    std::function<void(const std::string& order, int payType)> insertPLog;
    std::function<void(int value)> updateGameSound;
    std::function<void()> uploadData;
    std::function<void()> videoAdReward;
};

class GameJ2C {
public:
    static void setHandlers(const GameJ2CHandlers& handlers);
    static void clearHandlers();

    // What the exports post; the host calls these in place of Java.
    static void postClosePayUI(int flag);
    static void postInsertPLog(const std::string& order, int payType);
    static void postUpdateGameSound(int value);
    static void postUploadData();
    static void postVideoAdReward();
};

} // namespace android

extern "C" {
JNIEXPORT void JNICALL Java_com_game_pobu_pek_GameJ2C_closePayUI(JNIEnv* env, jobject self, jint flag);
JNIEXPORT void JNICALL Java_com_game_pobu_pek_GameJ2C_inserPLog(JNIEnv* env, jobject self, jstring order,
                                                              jint payType);
JNIEXPORT void JNICALL Java_com_game_pobu_pek_GameJ2C_updateGameSound(JNIEnv* env, jobject self, jint value);
JNIEXPORT void JNICALL Java_com_game_pobu_pek_GameJ2C_uploadData(JNIEnv* env, jobject self);
JNIEXPORT void JNICALL Java_com_game_pobu_pek_GameJ2C_videoAdReward(JNIEnv* env, jobject self);
}
