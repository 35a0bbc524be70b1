#pragma once
// The game-thread work of the Java-to-native exports: the store's purchase
// results, the sound switch, the upload request and the video reward.
#include <string>

class Data_OCCB {
public:
    Data_OCCB() = delete;

    // Hands these functions to the exports (they post them to the game thread).
    static void installJavaHandlers();

    // Flag 1: the worker shows the pay-wait notice 0.1 s later; else nothing.
    static void closePayUI(int flag);
    // Stores the store's order as a pay log waiting for upload, shows the
    // pay-wait notice, closes the open offers and arms the pay-log upload.
    static void insertPLog(const std::string& order, int payType);
    static void updateGameSound(int value);
    static void javaCallUploadDataToServer();
    static void videoADComplate();
    // Blocks every touch below the current worker, when there is one.
    static void addPNTouchListener();
};
