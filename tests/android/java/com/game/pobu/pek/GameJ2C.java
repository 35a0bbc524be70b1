package com.game.pobu.pek;

// The native exports of the game, called by the activity.
public class GameJ2C {
    public static native void closePayUI(int flag);
    public static native void inserPLog(String order, int payType);
    public static native void updateGameSound(int value);
    public static native void uploadData();
    public static native void videoAdReward();

    // Calls every export from a Java thread of its own, as the store and the
    // advert networks do, and waits for it.
    public static void callExportsFromJavaThread(final String order) throws InterruptedException {
        Thread t = new Thread(() -> {
            closePayUI(1);
            inserPLog(order, 5);
            updateGameSound(0);
            uploadData();
            videoAdReward();
            inserPLog(null, 3);
            closePayUI(0);
        }, "store-callback");
        t.start();
        t.join();
    }
}
