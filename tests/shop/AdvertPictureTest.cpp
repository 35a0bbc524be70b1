// The advert picture: a PNG from the local server shows over the running
// scene (never over the transition scene); addresses that are not allowed,
// bodies too long or not PNG, and calls while a download runs show nothing
// and leave the downloader idle.
#include "EventFixture.h"

#include "engine/FileUtils.h"
#include "engine/HttpClient.h"
#include "engine/MenuItemSprite.h"
#include "engine/Sprite.h"
#include "shop/HttpGetADImg.h"
#include "shop/UI_AD.h"

namespace shoptest {
namespace {

// Runs the shared picture downloader against the fixture's local server and judges the outcome by
// the UI_AD nodes directly under the running scene. SetUp loads the settings and publishes one
// real picture and one plain text body under .png names; fetch starts a download and waits for it,
// and popups reads the result. The settings sit in a singleton, so allowLocal has to run before
// the download it governs. Refused addresses and bodies form a table run through one parameterised
// test.
class AdvertPicture : public EventFixture {
protected:
    void SetUp() override {
        EventFixture::SetUp();
        allowLocal(true);
        server_->setPicture("ad.png", fixture("advert.png"));
        server_->setPicture("text.png", "this is not a picture");
    }

    // The package settings with the local server allowed (or not) and a body bound.
    static void allowLocal(bool allowed, const std::string& maxBytes = "1048576") {
        // Reads the file afresh, so a later call replaces both values instead of building on
        // earlier edits.
        std::string text = testsupport::readFile(testsupport::assetsDir() + "/settings.json");
        // Swaps the text between the quotes of a key's value: it finds the quoted key, the colon
        // after it, then the next pair of quotes. The key must be present and its value a quoted
        // string, which is why the byte bound travels as text.
        auto set = [&](const std::string& key, const std::string& value) {
            const size_t at = text.find("\"" + key + "\"");
            const size_t from = text.find('"', text.find(':', at) + 1);
            const size_t to = text.find('"', from + 1);
            text.replace(from + 1, to - from - 1, value);
        };
        set("adImageAllowLocal", allowed ? "true" : "false");
        set("adImageMaxBytes", maxBytes);
        ASSERT_TRUE(GameSettings::getInstance()->loadText(text));
    }

    std::string picture(const std::string& name) { return server_->baseUrl() + "/picture/" + name; }

    // Every advert popup of the running scene.
    static std::vector<UI_AD*> popups() {
        std::vector<UI_AD*> out;
        for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
            if (auto* ad = dynamic_cast<UI_AD*>(child)) out.push_back(ad);
        return out;
    }

    // True means that the wait ended, not that a picture appeared: refused addresses are expected
    // to return true as well.
    bool fetch(const std::string& url, const std::string& link = "https://velmor.example/event") {
        HttpGetADImg::getInstance()->getADImg(url, link);
        return pumpIdle();
    }
};

TEST_F(AdvertPicture, ALocalPictureShowsBelowItsCloseButton) {
    ASSERT_TRUE(fetch(picture("ad.png")));
    EXPECT_FALSE(HttpGetADImg::getInstance()->isBusy());
    const std::vector<UI_AD*> shown = popups();
    ASSERT_EQ(shown.size(), 1u);
    UI_AD* ad = shown.front();
    EXPECT_EQ(ad->getLocalZOrder(), HttpGetADImg::kPopupZ);
    EXPECT_EQ(ad->getLink(), "https://velmor.example/event");
    const engine::Size p = ad->getPicture()->getContentSize();
    EXPECT_FLOAT_EQ(p.width, 200.0f);
    EXPECT_FLOAT_EQ(p.height, 120.0f);
    engine::MenuItemSprite* close = ad->getCloseButton();
    // The picture's top edge, its centre plus 60, lies 10 below the button's bottom edge.
    EXPECT_FLOAT_EQ(ad->getPicture()->getPositionY() + p.height / 2,
                    close->getPositionY() - close->getContentSize().height / 2 - 10);
    // A tap on the picture leaves it open; the close button closes it.
    ASSERT_TRUE(tap(ad->getPicture()));
    EXPECT_EQ(popups().size(), 1u);
    ASSERT_TRUE(tap(close));
    EXPECT_FALSE(close->isEnabled());
    EXPECT_FALSE(ad->hasTouchListener());
    // The checks on the button come first because the popup leaves the scene during these steps;
    // ad and close must not be used afterwards.
    step(0.1f, 3);
    EXPECT_TRUE(popups().empty());
}

TEST_F(AdvertPicture, APictureArrivingDuringTheTransitionIsDropped) {
    engine::Scene* transition = engine::Scene::create();
    transition->setTag(10);
    engine::Director::getInstance()->replaceScene(transition);
    // Stepped before the download starts, so the transition is in place when the picture arrives.
    step();
    ASSERT_TRUE(fetch(picture("ad.png")));
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(HttpGetADImg::getInstance()->isBusy());
}

// The name becomes part of the test's name, so it must be unique and hold only characters
// GoogleTest accepts there.
struct RefusedCase {
    const char* name;
    bool local;            // the local server allowed
    const char* address;   // "@" is the local server's base address
    const char* maxBytes;  // the body bound
};

class AdvertRefused : public AdvertPicture, public ::testing::WithParamInterface<RefusedCase> {};

TEST_P(AdvertRefused, ShowsNothingAndLeavesTheDownloaderIdle) {
    const RefusedCase& c = GetParam();
    allowLocal(c.local, c.maxBytes);
    std::string address = c.address;
    // The server's address is known only at run time, so the table marks it with "@". Only a
    // leading one is replaced: "@/picture/ad.png" gets the base address, while the "@" inside the
    // UserInTheAddress row stays.
    if (address.rfind("@", 0) == 0) address = server_->baseUrl() + address.substr(1);
    const size_t before = server_->requestCount();
    ASSERT_TRUE(fetch(address));
    EXPECT_TRUE(popups().empty());
    EXPECT_FALSE(HttpGetADImg::getInstance()->isBusy());
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
    // With the local server not allowed, the refusal has to come before any request; the other
    // local rows need their request to reach the server.
    if (!c.local) {
        EXPECT_EQ(server_->requestCount(), before);
    }
}

// The last four rows use an allowed address, so their refusal rests on the answer: Oversized asks
// for the picture that shows elsewhere, but with a bound of 100 bytes.
const RefusedCase kRefused[] = {
    {"LocalNotAllowed", false, "@/picture/ad.png", "1048576"},
    {"OtherHost", true, "https://elsewhere.example/ad.png", "1048576"},
    {"PlainHttpOfTheAdvertHost", true, "http://ads.velmor.example/ad.png", "1048576"},
    {"UserInTheAddress", true, "https://ads.velmor.example@elsewhere.example/ad.png", "1048576"},
    {"FileAddress", true, "file:///etc/passwd", "1048576"},
    {"NoScheme", true, "ads.velmor.example/ad.png", "1048576"},
    {"Oversized", true, "@/picture/ad.png", "100"},
    {"NotAPicture", true, "@/picture/text.png", "1048576"},
    {"Missing", true, "@/picture/none.png", "1048576"},
    {"Redirected", true, "@/picture-moved/ad.png", "1048576"},
};

INSTANTIATE_TEST_SUITE_P(Cases, AdvertRefused, ::testing::ValuesIn(kRefused),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdvertPicture, ACallWhileBusyIsDroppedWithItsLink) {
    HttpGetADImg* downloader = HttpGetADImg::getInstance();
    downloader->getADImg(picture("ad.png"), "first");
    EXPECT_TRUE(downloader->isBusy());
    // Both calls name the same picture, so only the link can tell which one produced the popup.
    downloader->getADImg(picture("ad.png"), "second");
    ASSERT_TRUE(pumpIdle());
    ASSERT_EQ(popups().size(), 1u);
    EXPECT_EQ(popups().front()->getLink(), "first");
    EXPECT_FALSE(downloader->isBusy());
}

TEST_F(AdvertPicture, OnlyTheAdvertHostsHttpsAddressesAreAllowed) {
    allowLocal(false);
    EXPECT_TRUE(HttpGetADImg::isAllowedAddress("https://ads.velmor.example/a.png"));
    // Upper case in the host, the explicit default port and a query make no difference.
    EXPECT_TRUE(HttpGetADImg::isAllowedAddress("https://ADS.velmor.example:443/a.png?x=1"));
    EXPECT_FALSE(HttpGetADImg::isAllowedAddress("https://ads.velmor.example:8443/a.png"));
    // The allowed host is only the start of this one, so the whole host has to be compared.
    EXPECT_FALSE(HttpGetADImg::isAllowedAddress("https://ads.velmor.example.evil.example/a.png"));
    EXPECT_FALSE(HttpGetADImg::isAllowedAddress("https://127.0.0.1/a.png"));
    EXPECT_FALSE(HttpGetADImg::isAllowedAddress("https://ads.velmor.example/a b.png"));
    allowLocal(true);
    EXPECT_TRUE(HttpGetADImg::isAllowedAddress("http://127.0.0.1:8080/a.png"));
    EXPECT_FALSE(HttpGetADImg::isAllowedAddress("ftp://127.0.0.1/a.png"));
}

} // namespace
} // namespace shoptest
