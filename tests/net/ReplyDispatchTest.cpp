// Reply children reach the handlers and the listeners: request listeners
// with the payload, key listeners with each child, in document order.
#include "engine/JsonReader.h"
#include "NetFixture.h"
#include "net/NetReplyHandlers.h"
#include "engine/NodeDump.h"

using namespace nettest;

namespace {

// Sends replies through the network layer, either from the test server with sendData and pumpIdle
// or directly with parse, and records what the listeners hear. Request listeners belong to the act
// that was asked for and get one payload per reply, while key listeners belong to a child's act
// and run for each such child. Listeners have to be registered before the reply is parsed. They
// mostly write into local variables of the test, which are compared afterwards.
std::string fixtureText(const std::string& name) {
    return testsupport::readFile(std::string(NET_FIXTURES_DIR) + "/acts/" + name);
}

// Loads the recorded act replies into the test server on top of the network fixture, so that
// sendData has something to answer with.
class ReplyDispatch : public NetFixture {
protected:
    void SetUp() override {
        NetFixture::SetUp();
        ASSERT_GE(server_->loadFixtures(std::string(NET_FIXTURES_DIR) + "/acts"), 3);
    }
};

} // namespace

// Three characters are skipped, whatever they are, and digits are read up to the first other
// character: "zev1060x7" gives 1060. Names with no digit there, and numbers too large for an int
// such as 99999999999, give 0.
TEST(NetChildName, ActIsTheNumberFromTheFourthCharacter) {
    const std::pair<const char*, int> cases[] = {{"zev10", 10},         {"abc1060", 1060}, {"ab", 0},
                                                 {"abc", 0},            {"abcx", 0},       {"zev1060x7", 1060},
                                                 {"zev99999999999", 0}, {"zev0", 0},       {"xyz4444", 4444}};
    for (const auto& c : cases) EXPECT_EQ(CurlHttp::actOfChildName(c.first), c.second) << c.first;
}

TEST_F(ReplyDispatch, ChildrenOfSeveralActsInDocumentOrder) {
    setToday(20240315);  // the fixture's server day
    std::vector<std::string> order;
    bool payRecordStoredFirst = false;
    CurlHttp::addEventListener(1088, [&](const NetPayload& payload) {
        const engine::JsonValue* child = CurlHttp::payloadJson(payload);
        order.push_back("request:" + (child ? engine::JsonReader::getString(*child, "savePOrder") : "null"));
        // Looked up inside the callback, because afterwards the record would be there in either
        // order. It proves that the reply's records are stored before the request's listeners run.
        payRecordStoredFirst = userNetPayInfoMap.count(501) == 1;
    });
    // The registration order 32, 1060, 10, 1088 differs from the expected 10, 1060, 1088, 32, so
    // the calls can only follow the order of the children.
    for (int act : {32, 1060, 10, 1088}) {
        CurlHttp::addKeyEventListener(act, [&order, act](const NetPayload& payload) {
            order.push_back("key:" + std::to_string(act) + (payload ? "" : ":null"));
        });
    }
    CurlHttp* layer = addLayer();
    layer->sendData(1088, NetMode::kModal, 0, 3, 30, 0, 0, "product");
    ASSERT_TRUE(pumpIdle());
    // The request's listener comes first, although its own child stands third among the four.
    EXPECT_EQ(order, (std::vector<std::string>{"request:S1", "key:10", "key:1060", "key:1088", "key:32"}));
    EXPECT_TRUE(payRecordStoredFirst);
    EXPECT_EQ(netTimeConfigInfo.serverDay, 20240315);
    EXPECT_EQ(netTimeConfigInfo.returnTime, 600);
}

TEST_F(ReplyDispatch, PayloadIsThePassThroughChildNotTheLaterStoredOne) {
    const engine::JsonValue* seen = nullptr;
    int pidx = -1;
    CurlHttp::addEventListener(1059, [&](const NetPayload& payload) {
        seen = CurlHttp::payloadJson(payload);
        // The number is read while the callback runs; after it the pointer is only compared with
        // null.
        if (seen) pidx = engine::JsonReader::getInt(*seen, "pidx", -1);
    });
    parse(addLayer(), 1059, fixtureText("1059.json"));
    EXPECT_NE(seen, nullptr);
    EXPECT_EQ(pidx, 50);
    // The other child's record was stored too, even though it did not become the payload.
    EXPECT_EQ(userNetPayInfoMap.count(777), 1u);
}

// With several pass-through children in one reply, a request's listeners
// get the child of their own act wherever it stands; key listeners get each
// child of theirs.
TEST_F(ReplyDispatch, EachListenerGetsItsOwnActsChildAmongSeveral) {
    struct Case {
        int act;
        const char* reply;
        const char* key;
        int expected;
    };
    // A null key marks an act whose payload is text. There the day itself is the expected number,
    // so "20240102" becomes 20240102.
    const Case cases[] = {
        {101, "{\"zev101\":{\"exist\":1},\"zev110\":{\"remain\":4}}", "exist", 1},
        {110, "{\"zev110\":{\"remain\":4},\"zev122\":{\"status\":1,\"id\":7}}", "remain", 4},
        {110, "{\"zev1059\":{\"pidx\":3},\"zev110\":{\"remain\":2},\"zev30\":{\"remain\":9}}", "remain",
         2},
        {1033, "{\"zev1033\":{\"time\":\"20240102\"},\"zev1052\":{\"time\":\"20991231\"}}", nullptr,
         20240102},
    };
    CurlHttp* layer = addLayer();
    for (const Case& c : cases) {
        std::vector<int> got;
        std::vector<int> keyActs;
        NetCallBack* request = CurlHttp::addEventListener(c.act, [&](const NetPayload& payload) {
            EXPECT_EQ(payload.act(), c.act) << c.reply;
            // Both forms are tried and each adds an entry, so a payload readable as text and as
            // JSON at once would give two values and fail the comparison.
            if (const std::string* text = CurlHttp::payloadText(payload)) got.push_back(std::atoi(text->c_str()));
            if (const engine::JsonValue* child = CurlHttp::payloadJson(payload))
                got.push_back(engine::JsonReader::getInt(*child, c.key, -1));
        });
        NetCallBack* key = CurlHttp::addKeyEventListener(c.act, [&](const NetPayload& payload) {
            keyActs.push_back(payload.act());
        });
        parse(layer, c.act, c.reply);
        EXPECT_EQ(got, std::vector<int>{c.expected}) << c.reply;
        EXPECT_EQ(keyActs, std::vector<int>{c.act}) << c.reply;
        // Both listeners hold references to this round's vectors. Left registered, they would
        // write to dead objects when act 110 is parsed again in the next round.
        CurlHttp::removeEventListener(c.act, request);
        CurlHttp::removeKeyEventListener(c.act, key);
    }
}

// The fixture's reply yields the id 2000 from another child. The second reply holds nothing but
// act 119's own child, which sets no payload, so the listener gets null, recorded as 0. An id
// missing from a child would show as -1.
TEST_F(ReplyDispatch, ActWithoutHandlerGetsAnotherChildsPayloadOrNull) {
    std::vector<int> ids;
    CurlHttp::addEventListener(119, [&](const NetPayload& payload) {
        const engine::JsonValue* child = CurlHttp::payloadJson(payload);
        ids.push_back(child ? engine::JsonReader::getInt(*child, "id", -1) : 0);
    });
    CurlHttp* layer = addLayer();
    parse(layer, 119, fixtureText("119.json"));
    parse(layer, 119, "{\"zev119\":{\"status\":1}}");
    EXPECT_EQ(ids, (std::vector<int>{2000, 0}));
}

// The day arrives as text and not as a JSON child. When act 1052's child has no time, the payload
// falls back to the current day.
TEST_F(ReplyDispatch, DayTextPayloadOfPvpAndEndlessCards) {
    std::vector<std::string> days;
    for (int act : {1033, 1052}) {
        CurlHttp::addEventListener(act, [&](const NetPayload& payload) {
            const std::string* text = CurlHttp::payloadText(payload);
            days.push_back(text ? *text : "null");
        });
    }
    CurlHttp* layer = addLayer();
    parse(layer, 1033, "{\"zev1033\":{\"time\":\"20240102\"}}");
    parse(layer, 1052, "{\"zev1052\":{}}");
    EXPECT_EQ(days, (std::vector<std::string>{"20240102", std::to_string(Tool::getcurrTime())}));
}

// Payload act and request act can differ: in the second reply the listener of 119 is handed the
// child of 1059, and the payload names 1059. Asking a payload for the other kind gives null.
TEST_F(ReplyDispatch, PayloadKindIsCheckedAndNamesTheChildsAct) {
    struct Seen {
        NetPayload::Kind kind;
        int act;
        bool json;
        bool text;
    };
    std::vector<Seen> seen;
    auto record = [&](const NetPayload& payload) {
        seen.push_back({payload.kind(), payload.act(), CurlHttp::payloadJson(payload) != nullptr,
                        CurlHttp::payloadText(payload) != nullptr});
    };
    CurlHttp::addEventListener(1033, record);
    CurlHttp::addEventListener(119, record);
    CurlHttp::addKeyEventListener(1059, record);
    CurlHttp* layer = addLayer();
    parse(layer, 1033, "{\"zev1033\":{\"time\":\"20240102\"}}");
    // The request's listeners get the child of another act that set the payload.
    parse(layer, 119, "{\"zev1059\":{\"pidx\":50},\"zev119\":{}}");
    // One call comes from the first reply and two from the second.
    ASSERT_EQ(seen.size(), 3u);
    EXPECT_EQ(seen[0].kind, NetPayload::Kind::Text);
    EXPECT_EQ(seen[0].act, 1033);
    EXPECT_FALSE(seen[0].json);  // a text is never read as JSON
    EXPECT_TRUE(seen[0].text);
    for (size_t i : {1u, 2u}) {  // the request's listener, then the key listener
        EXPECT_EQ(seen[i].kind, NetPayload::Kind::Json) << i;
        EXPECT_EQ(seen[i].act, 1059) << i;
        EXPECT_TRUE(seen[i].json) << i;
        EXPECT_FALSE(seen[i].text) << i;
    }
}

// An empty object is still a valid reply, so the listener runs once with null. Text that does not
// parse, the empty string included, adds no call.
TEST_F(ReplyDispatch, EmptyObjectCallsRequestListenersWithNullAndNotJsonCallsNobody) {
    std::vector<bool> nulls;
    CurlHttp::addEventListener(30, [&](const NetPayload& payload) { nulls.push_back(payload.isNull()); });
    CurlHttp* layer = addLayer();
    parse(layer, 30, "{}");
    parse(layer, 30, "not json");
    parse(layer, 30, "");
    EXPECT_EQ(nulls, (std::vector<bool>{true}));
}

// The walk has to cope with a list that changes under it. Listener a removes itself and b is still
// called; b removes c before its turn, so c stays silent; b also adds one more, which is reached
// in the same walk.
TEST_F(ReplyDispatch, ListenersMayRemoveThemselvesAndOthersDuringTheWalk) {
    std::vector<std::string> calls;
    // The handles exist only after addEventListener returns, so the callbacks capture these
    // variables by reference and read them when they run.
    NetCallBack* a = nullptr;
    NetCallBack* c = nullptr;
    NetCallBack* d = nullptr;
    a = CurlHttp::addEventListener(30, [&](const NetPayload&) {
        calls.push_back("a");
        CurlHttp::removeEventListener(30, a);  // itself
    });
    CurlHttp::addEventListener(30, [&](const NetPayload&) {
        calls.push_back("b");
        CurlHttp::removeEventListener(30, c);  // a later one
        CurlHttp::addEventListener(30, [&](const NetPayload&) { calls.push_back("late"); });
    });
    c = CurlHttp::addEventListener(30, [&](const NetPayload&) { calls.push_back("c"); });
    d = CurlHttp::addEventListener(30, [&](const NetPayload&) { calls.push_back("d"); });
    parse(addLayer(), 30, "{\"zev30\":{}}");
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b", "d", "late"}));
    EXPECT_EQ(NetListenerRegistry::count(gameNetListener, 30), 3u);  // b, d, late
    (void)d;
}

TEST_F(ReplyDispatch, ListenerRegisteredTwiceIsCalledTwiceUntilRemovedOnce) {
    int calls = 0;
    NetCallBack* handle = CurlHttp::addEventListener(30, [&](const NetPayload&) { ++calls; });
    // Puts the same handle into the registry a second time under the same act.
    NetListenerRegistry::add(gameNetListener, 30, handle);
    CurlHttp* layer = addLayer();
    parse(layer, 30, "{\"zev30\":{}}");
    EXPECT_EQ(calls, 2);
    // One removal takes away one of the two registrations, so the next reply adds a single call: 2
    // + 1 = 3.
    CurlHttp::removeEventListener(30, handle);
    parse(layer, 30, "{\"zev30\":{}}");
    EXPECT_EQ(calls, 3);
}

TEST_F(ReplyDispatch, KeyListenersHearChildrenOfAnyRequest) {
    std::vector<int> prices;
    CurlHttp::addKeyEventListener(132, [&](const NetPayload& payload) {
        // The payload is dereferenced without a null check, which holds here because both children
        // of act 132 are JSON objects.
        prices.push_back(engine::JsonReader::getInt(*CurlHttp::payloadJson(payload), "price", -1));
    });
    CurlHttp* layer = addLayer();
    // The request is 131, yet the listener of 132 runs. The name occurs twice in the object and
    // both children have to be delivered, so the reply cannot be reduced to one value per name.
    parse(layer, 131, "{\"zev132\":{\"price\":5},\"zev1\":{},\"zev132\":{\"price\":6}}");
    EXPECT_EQ(prices, (std::vector<int>{5, 6}));
}

// Gives the notice tests a suite of their own and serves as the base of the address tests below.
class ServerNotice : public ReplyDispatch {};

// A notice with status 1 silences the listeners of act 1041 although that act's child is in the
// reply, while the key listener of 4444 still runs. With status 0 the request's listener is called
// as usual. No box appears because parse is called without a modal request.
TEST_F(ServerNotice, WithoutModalRequestNoBoxAndRequestListenersSuppressed) {
    int requestCalls = 0;
    int keyCalls = 0;
    CurlHttp::addEventListener(1041, [&](const NetPayload&) { ++requestCalls; });
    CurlHttp::addKeyEventListener(4444, [&](const NetPayload&) { ++keyCalls; });
    CurlHttp* layer = addLayer();
    parse(layer, 1041, "{\"zev4444\":{\"status\":1,\"msg\":\"down\"},\"zev1041\":{}}");
    EXPECT_EQ(requestCalls, 0);
    EXPECT_EQ(keyCalls, 1);
    EXPECT_TRUE(boxesOf(layer).empty());
    parse(layer, 1041, "{\"zev4444\":{\"status\":0},\"zev1041\":{}}");
    EXPECT_EQ(requestCalls, 1);
}

// A notice without a text of its own shows the text table's notice, with no
// placeholder left in it.
TEST_F(ServerNotice, WithoutMsgTheBoxShowsTheTableTextWithoutAPlaceholder) {
    for (const char* edition : {"", "_en"}) {
        languageSuffix = edition;
        // The texts have to be dropped after the suffix changes, so that the next lookup reads the
        // table of this edition.
        Tool::resetStringsForTest();
        const std::string raw = Tool::getString("TS_USER_DATA_ERR_NOIN_NET");
        // If the raw text had no placeholder, the checks below would pass without proving
        // anything.
        ASSERT_NE(raw.find("%s"), std::string::npos) << edition;
        // A msg that is missing and one that is a number both count as no text.
        for (const char* child : {R"({"status":1})", R"({"status":1,"msg":7})"}) {
            server_->setReply(1041, std::string(R"({"zev4444":)") + child + "}");
            CurlHttp* layer = addLayer();
            layer->sendData(1041, NetMode::kModal);
            ASSERT_TRUE(pumpIdle());
            ASSERT_EQ(boxesOf(layer).size(), 1u) << child;
            const std::string shown = engine::NodeDump::dump(boxesOf(layer).front());
            EXPECT_EQ(shown.find("%s"), std::string::npos) << shown;
            const std::string expected = NetReplyHandlers::defaultNoticeText();
            EXPECT_EQ(expected.find("%s"), std::string::npos);
            // Only the first twelve bytes are looked for, enough to tell that the box shows this
            // text.
            EXPECT_NE(shown.find(expected.substr(0, 12)), std::string::npos) << shown;
            layer->removeFromParent();
        }
    }
    // The suffix and the loaded texts are global, so they are put back for the tests that follow.
    languageSuffix = "";
    Tool::resetStringsForTest();
}

// The flag tells whether pressing OK must hand the address to the opener.
struct NoticeUrlCase {
    const char* name;
    const char* url;
    bool opened;
};

class NoticeUrls : public ServerNotice, public ::testing::WithParamInterface<NoticeUrlCase> {};

TEST_P(NoticeUrls, ModalRequestShowsTheBoxWhoseOkOpensOnlyWebAddresses) {
    const NoticeUrlCase& c = GetParam();
    std::vector<std::string> opened;
    // The recorder stands in for the real opener, so addresses are collected and nothing is
    // launched.
    CurlHttp::setUrlOpener([&](const std::string& url) { opened.push_back(url); });
    server_->setNotice(1, "maintenance", c.url);
    server_->setFault(1041, gameserver::Fault::Notice, 1);
    int requestCalls = 0;
    CurlHttp::addEventListener(1041, [&](const NetPayload&) { ++requestCalls; });
    CurlHttp* layer = addLayer();
    layer->sendData(1041, NetMode::kModal);
    ASSERT_TRUE(pumpIdle());
    // The notice takes the place of the answer, so the request's listener stays silent in the
    // modal case too.
    EXPECT_EQ(requestCalls, 0);
    auto boxes = boxesOf(layer);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes.front()->getKind(), UI_MsgBox::KIND_CONTENT_EVENT);
    // Presses OK directly; no sender is needed for it.
    boxes.front()->touchSubmit(nullptr);
    EXPECT_EQ(opened.size(), c.opened ? 1u : 0u);
    if (c.opened) {
        EXPECT_EQ(opened.front(), c.url);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Urls, NoticeUrls,
    ::testing::Values(NoticeUrlCase{"Https", "https://example.org/news", true},
                      NoticeUrlCase{"HttpUpperCase", "HTTP://example.org", true},
                      NoticeUrlCase{"Empty", "", false}, NoticeUrlCase{"Script", "javascript:alert(1)", false},
                      NoticeUrlCase{"File", "file:///etc/passwd", false},
                      NoticeUrlCase{"Intent", "intent://pay#Intent;end", false}),
    [](const auto& info) { return std::string(info.param.name); });
