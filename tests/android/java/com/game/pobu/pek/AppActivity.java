package com.game.pobu.pek;

import java.util.ArrayList;
import java.util.HashMap;
import java.util.List;
import java.util.Map;

// The activity's Java side as the native game sees it: every method records
// its call; answers and failures are set by the test through the controls.
public class AppActivity {
    private static final List<String> calls = new ArrayList<>();
    private static final Map<String, String> answers = new HashMap<>();
    private static String throwing = "";
    private static AppActivity instance = new AppActivity();

    private static synchronized void record(String call) {
        calls.add(call);
        if (throwing.equals(call.substring(0, call.indexOf('(')))) {
            throw new IllegalStateException("asked to fail: " + call);
        }
    }

    // Text answer set for this method, or null.
    private static synchronized String answer(String method) {
        return answers.get(method);
    }

    private static int intAnswer(String method) {
        String a = answer(method);
        return a == null ? 0 : Integer.parseInt(a);
    }

    // ---- controls for the test
    public static synchronized String takeCalls() {
        String out = String.join("\n", calls);
        calls.clear();
        return out;
    }

    public static synchronized void setAnswer(String method, String value) {
        if (value == null) answers.remove(method); else answers.put(method, value);
    }

    public static synchronized void throwFrom(String method) {
        throwing = method;
    }

    public static synchronized void setInstance(int kind) {
        instance = kind == 1 ? new AppActivity() : null;
    }

    public static synchronized void resetAll() {
        calls.clear();
        answers.clear();
        throwing = "";
        instance = new AppActivity();
    }

    public static String liveThread(String name) {
        for (Thread t : Thread.getAllStackTraces().keySet()) {
            if (t.getName().equals(name)) return "alive";
        }
        return "gone";
    }

    public static String currentThreadName() {
        return Thread.currentThread().getName();
    }

    // ---- the methods the game calls
    public static synchronized Object rtnActivity() {
        record("rtnActivity()");
        if ("stranger".equals(answers.get("rtnActivity"))) return "not an activity";
        return instance;
    }

    public String getChannelId() {
        record("getChannelId()");
        return answer("getChannelId");
    }

    public static String getUUID() {
        record("getUUID()");
        return answer("getUUID");
    }

    public static void gameToPay(String msg, String order, int payType, int price, int payId, String name) {
        record("gameToPay(" + msg + "|" + order + "|" + payType + "|" + price + "|" + payId + "|" + name + ")");
    }

    public void zfbPay(String msg, String order, int payType) {
        record("zfbPay(" + msg + "|" + order + "|" + payType + ")");
    }

    public static void launchAppDetail() {
        record("launchAppDetail()");
    }

    public static void copyStrToPhone(String text) {
        record("copyStrToPhone(" + text + ")");
        setAnswer("clipboard", text);
    }

    public static String getItemPriceStringbyIdx(int payId) {
        record("getItemPriceStringbyIdx(" + payId + ")");
        return answer("getItemPriceStringbyIdx");
    }

    public static String getItemCurrencybyIdx(int payId) {
        record("getItemCurrencybyIdx(" + payId + ")");
        return answer("getItemCurrencybyIdx");
    }

    public static String getItemShowPricebyIdx(int payId) {
        record("getItemShowPricebyIdx(" + payId + ")");
        return answer("getItemShowPricebyIdx");
    }

    public static void recordAdjustEvent(String token) {
        record("recordAdjustEvent(" + token + ")");
    }

    public static void callAdjustRevenue(String currency, float price, String orderId) {
        record("callAdjustRevenue(" + currency + "|" + price + "|" + orderId + ")");
    }

    public static void cacheVungleVideoAd() {
        record("cacheVungleVideoAd()");
    }

    public static int getVungleVideoAavailable() {
        record("getVungleVideoAavailable()");
        return intAnswer("getVungleVideoAavailable");
    }

    public static void showVungleAD() {
        record("showVungleAD()");
    }

    public static void cacheChartboostVideoAd() {
        record("cacheChartboostVideoAd()");
    }

    public static int getChartboostVideoAavailable() {
        record("getChartboostVideoAavailable()");
        return intAnswer("getChartboostVideoAavailable");
    }

    public static void showChartboostAD() {
        record("showChartboostAD()");
    }

    public static int getUnityAdsAavailable() {
        record("getUnityAdsAavailable()");
        return intAnswer("getUnityAdsAavailable");
    }

    public static void showUnityAD() {
        record("showUnityAD()");
    }

    // A float answer, to check float results.
    public static float getVolume() {
        record("getVolume()");
        return 0.75f;
    }

    // Echoes its text, to check text passing both ways.
    public static String echo(String text) {
        record("echo()");
        return text;
    }
}
